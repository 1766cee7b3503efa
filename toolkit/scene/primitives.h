/// @file
/// Ready-made 3D shapes in immediate mode (the sphere, and the rounded
/// rectangle also, from vertex arrays): a cone, a textured sphere, axis arrows and node gizmos, a sky
/// box, textured quads and boxes, rounded rectangles and rounded boxes. Each is
/// drawn in the current model-view space; sizes are scene units, angles degrees
/// where they go to glRotate and radians elsewhere.
///
/// Texture arguments are GL texture names; NO_TEXTURE (0xFFFFFFFF, -1 as a
/// signed value) binds nothing and keeps the current binding. No shape turns 2D
/// texturing on or off (the node gizmos excepted, which put it back): the caller
/// sets it.
#pragma once
#include <cstdint>


#include "media/pictures/texture.h"  ///< NO_TEXTURE, the texture name that binds nothing
#include "gl_state.h"  ///< OverlayState
#include "picking.h"
#include "scene_node.h"

const int CONE_SEGMENTS = 10;             ///< rim steps of drawCone (11 rim points, the last on the first)
const float GIZMO_LENGTH = 0.4f;          ///< arrow length of the node gizmos
const int ROUNDED_MAX_SEGMENTS = 30;      ///< arc steps of drawRoundedRect's vertex arrays
const int ROUNDED_MAX_VERTICES = 4 * ROUNDED_MAX_SEGMENTS + 8;  ///< vertices of the largest such array

/// The six face textures of a sky box and how each is turned.
struct SkyBox {
    uint32_t faceTextures[6];  ///< by face number (drawn in the order 2, 5, 3, 4, 1, 0)
    int8_t faceTurns[6];       ///< quarter turns of each face's texture about its centre
};

/// Binds the texture unless it is NO_TEXTURE.
void bindTextureUnlessNone(uint32_t texture);


/// A fan from the apex (0, 0, height) round 11 rim points of the circle of the
/// radius at z = 0: 12 vertices. The base is open.
void drawCone(float height, float radius);
/// Quads from the top pole (0, radius, 0) down, ring by ring, segment by
/// segment; t runs from 1 at the top pole to 0 at the bottom one, s from 1 to 0
/// round the y axis. Nothing when rings or segments is 0 or less. Sent as
/// vertex arrays of up to 2048 quads, each one draw whatever was sent before
/// it; the caller's vertex arrays are left as they were.
void drawSphere(float radius, int rings, int segments);
/// The sphere at (x, y, z), its texture shifted by (offsetS, offsetT); leaves the
/// model-view matrix current.
void drawSphereAt(float x, float y, float z, float radius, int rings, int segments, uint32_t texture,
                  float offsetS, float offsetT);
/// A line of the length from (x, y, z) along (dx, dy, dz), 1.2 wide, in (r, g, b).
void drawDirectionLine(float length, float x, float y, float z, float dx, float dy, float dz, float r, float g,
                       float b);
/// Arrows of the length along x (red), y (green) and z (blue), each a line and a cone.
void drawAxisGizmo(float length);
/// Axis arrows at the node's present position, turned by the view basis (the
/// screen's right, up and towards-viewer directions), untextured and above
/// everything. Puts the noted state back.
void drawNodeGizmo(const SceneNode& node, const ViewBasis& basis);
/// The same, placed by applySceneNode (the node's position, turns and scales).
void drawNodeGizmoPlaced(const SceneNode& node);
/// A box of half size halfSize round the current origin (the eye, for a sky),
/// turned by turn radians about y, drawn without depth test and depth writes,
/// which are both on afterwards. Each face binds its texture (always) and sets
/// it to nearest filtering; the texture matrix keeps the turn of face 0.
void drawSkyBox(const SkyBox& sky, float halfSize, float turn);
/// A quad of width x height centred on (x, y, z), turned by angle degrees about z.
void drawTexturedQuad(float x, float y, float width, float height, float z, float angle, uint32_t texture);
/// A box from (x, y, z) to (x + sx, y + sy, z + sz), each face with the whole texture.
void drawBox(float x, float y, float z, float sx, float sy, float sz, uint32_t texture);
/// The same box centred on (x, y, z).
void drawBoxCentred(float x, float y, float z, float sx, float sy, float sz, uint32_t texture);
/// A rectangle centred on (x, y) at depth z whose corners are quarter circles of
/// radius roundness x half the shorter side, as one quad strip of 4 x segments
/// + 8 vertices; the texture covers the bounding rectangle. Nothing drawn or
/// bound when width or height is 0; segments below 1 count as 1. The array form
/// draws at most ROUNDED_MAX_SEGMENTS segments; the immediate form any number.
///@{
void drawRoundedRect(float x, float y, float z, float width, float height, float roundness, int segments,
                     uint32_t texture);
void drawRoundedRectImmediate(float x, float y, float z, float width, float height, float roundness, int segments,
                              uint32_t texture);
///@}
/// A rounded rectangle of the depth, centred on (x, y, z - |depth| / 2) and
/// turned about its centre by angleX, angleZ and angleY degrees (about -x, -z,
/// -y); frontTexture on the face towards +z, backTexture on the back face and
/// the sides. Segments below 1 count as 1.
void drawRoundedBox(float x, float y, float z, float width, float height, float depth, float roundness,
                    int segments, float angleX, float angleY, float angleZ, uint32_t frontTexture,
                    uint32_t backTexture);
/// The window pixels the rounded box of these arguments covers, turned as
/// drawRoundedBox turns it: windowRectOfBox (picking.h) of its turned bounds.
bool windowRectOfRoundedBox(float x, float y, float z, float width, float height, float depth, float angleX,
                            float angleY, float angleZ, WindowRect& out);
