/// @file
/// Picking and unprojection: window positions turned into scene geometry (the
/// ray under the mouse, the grid triangle it points at, the view volume's
/// corners, the screen's own directions, a point dragged in a plane). Every
/// operation reads the current viewport and matrices from GL when called and
/// unprojects with gluUnProject. Where gluUnProject fails (a singular matrix)
/// the point it would have given is stored as (0, 0, 0) and the failure is
/// returned. Mouse positions are window-system ones, y counted down from the top.
/// The other way too: the window rectangle that a box or a sphere of the scene
/// covers under the current viewport and matrices, for programs that redraw only
/// the parts of the window that change (under a scissor of that rectangle).
#pragma once
#include <cstdint>

#include "../numeric/vectors.h"
#include "scene_node.h"

constexpr double RAY_PARALLEL_EPSILON = 0.00001;  ///< |det| below this: ray parallel to the triangle
constexpr double SCREEN_CENTRE_DEPTH = 0.1;       ///< window depth of screenCentrePoint

/// The segment under the mouse, from the near to the far plane.
struct PickRay {
    float nearX;   ///< the point at window depth 0
    float nearY;   ///< the point at window depth 0
    float nearZ;   ///< the point at window depth 0
    float farX;    ///< the point at window depth 1
    float farY;    ///< the point at window depth 1
    float farZ;    ///< the point at window depth 1
    float mouseX;  ///< the mouse position it was made from
    float mouseY;  ///< the mouse position it was made from
};

/// A line through the scene: an origin and a direction.
struct Ray {
    Float3 origin;     ///< the point at window depth 0
    Float3 direction;  ///< far point minus origin, not normalised
};

/// The eight corners of the view volume.
struct FrustumCorners {
    Float3 corners[8];  ///< near (depth 0) then far (depth 1): lower left, lower right, upper right, upper left
};

/// The screen's directions in scene coordinates, each of unit length (a row
/// measured as zero stays zero).
struct ViewBasis {
    Float3 rows[3];  ///< 0: right, 1: up, 2: towards the viewer
};

/// Two directions spanning a plane, normally unit and at right angles.
struct PlaneAxes {
    Float3 u;  ///< the first direction
    Float3 v;  ///< the second direction
};

/// A rectangle of whole window pixels in GL's window coordinates (as glScissor
/// takes it): x, y of its lower left pixel, y up from the window's lower edge.
/// Empty when widthPx or heightPx is 0.
struct WindowRect {
    int32_t x;         ///< the left column
    int32_t y;         ///< the lowest row
    int32_t widthPx;   ///< columns
    int32_t heightPx;  ///< rows
};

/// Near and far point under the mouse. Returns gluUnProject's result (nonzero on
/// success) of the last unprojection.
int pickRayFromMouse(PickRay& ray, int mouseX, int mouseY);
/// Draws the segment near -> far; leaves 2D texturing off.
void drawPickRay(const PickRay& ray);
/// The ray under the mouse: origin at window depth 0, direction to depth 1.
/// Returns gluUnProject's result as pickRayFromMouse does.
int rayFromMouse(Ray& ray, int mouseX, int mouseY);
/// The whole line through the ray, either face; edges and corners count.
bool rayHitsTriangle(const Float3& origin, const Float3& direction, const Float3& a, const Float3& b,
                     const Float3& c);
/// Triangles (a, b, c) then (a, c, d).
bool rayHitsQuad(const Float3& origin, const Float3& direction, const Float3& a, const Float3& b,
                 const Float3& c, const Float3& d);
/// Fills ray from the mouse, then returns the index-array position of the first
/// index of the hit triangle whose first vertex is nearest the ray origin, or -1.
/// indices holds, for each of rows - 1 strips, 2 * columns indices in strip order.
int pickGridTriangle(Ray& ray, int mouseX, int mouseY, const Float3* vertices, const int32_t* indices,
                     int columns, int rows);
/// The eight corners of the view volume, unprojected from the viewport's corners.
void frustumCorners(FrustumCorners& out);
/// out: the four far corners, then (-posX, -posY, -posZ) (a camera's eye point).
void viewPyramid(const SceneNode& node, float out[15]);
/// One window point (OpenGL window coordinates) into scene coordinates.
int unprojectPoint(float x, float y, float depth, Float3& out);
/// The viewport centre at depth SCREEN_CENTRE_DEPTH.
int screenCentrePoint(Float3& out);
/// The screen's right, up and towards-viewer directions in scene coordinates,
/// measured by unprojecting points of the viewport.
void viewBasis(ViewBasis& out);
/// Column-major matrix for glMultMatrixd: local x, y, z onto the basis rows.
void basisToMatrix(const ViewBasis& basis, double out[16]);
/// origin + (d.u) u + (d.v) v with d = p - origin.
void projectOntoPlane(const Float3& p, const Float3& origin, const PlaneAxes& axes, Float3& out);
/// The far point under (x, y) (OpenGL window coordinates) projected onto the plane.
void dragPointInPlane(float x, float y, const PlaneAxes& axes, const Float3& origin, Float3& out);

/// The pixels of the viewport that anything drawn inside the box from low to
/// high (current model-view coordinates) can touch: the box's eight corners
/// projected through the current matrices, the rectangle round them grown by a
/// pixel each way (rasterisation rounds) and cut to the viewport. Lines wider
/// than a pixel at the box's edge need a margin of the caller's. A box with a
/// corner at or behind the eye's plane gives the whole viewport (none when all
/// are). False, and an empty rectangle, when nothing of it can show (wholly
/// beside, beyond or before the view volume, or off the viewport).
bool windowRectOfBox(const Float3& low, const Float3& high, WindowRect& out);
/// The same for the sphere of the radius at centre, from the exact outline of
/// its projection (an ellipse, under any model-view and projection): the
/// rectangle round it, a pixel more each way, cut to the viewport. A sphere
/// reaching the eye's plane gives the whole viewport, one wholly behind it none.
bool windowRectOfSphere(const Float3& centre, float radius, WindowRect& out);
/// into := the smallest rectangle holding into and other; an empty rectangle
/// adds nothing (and takes other's place).
void uniteWindowRects(WindowRect& into, const WindowRect& other);
/// True when the two rectangles share a pixel.
bool windowRectsOverlap(const WindowRect& a, const WindowRect& b);
