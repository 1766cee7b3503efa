/// @file
/// OpenGL state services of the scene toolkit: noting and putting back the state
/// overlays change, a default 3D state, a pixel-exact 2D projection, one-call
/// debug drawing (each call leaves 2D texturing and depth testing on), quads from
/// arrays, packed
/// colours 0x00BBGGRR, a red/blue byte swap and a texture refreshed from a
/// pixel buffer only when the buffer's frame number changes.
#pragma once
#include <cstdint>

#include "../numeric/vectors.h"
#include "picking.h"

constexpr int STREAM_TEXTURE_SIZE = 256;  ///< the uploaded picture is this many pixels square
constexpr int STREAM_TEXTURE_BYTES = STREAM_TEXTURE_SIZE * STREAM_TEXTURE_SIZE * 3;  ///< bytes of its RGB pixels

/// The texturing, blending, shading and colour state that drawing changes.
struct DrawState {
    bool texturing;           ///< GL_TEXTURE_2D enabled
    bool blending;            ///< GL_BLEND enabled
    int32_t shadeModel;       ///< GL_FLAT or GL_SMOOTH
    int32_t textureEnvMode;   ///< GL_TEXTURE_ENV_MODE of the texture environment
    float colour[4];          ///< current colour r, g, b, a
};

/// What an overlay (a gizmo, bitmap text) changes and puts back: the draw state,
/// plus the depth-test enable, the texture environment's colour and the viewport.
struct OverlayState {
    DrawState draw;       ///< texturing, blending, shading and colour
    bool depthTest;       ///< GL_DEPTH_TEST enabled
    float envColour[4];   ///< GL_TEXTURE_ENV_COLOR
    int32_t viewport[4];  ///< x, y, width, height
};

/// A rectangle by its four edges.
struct Rect2D {
    float left;    ///< x of the left edge
    float right;   ///< x of the right edge
    float bottom;  ///< y of the lower edge
    float top;     ///< y of the upper edge
};

/// The owner writes the pixels, then raises frame; bindStreamTexture uploads once
/// per new frame number.
struct StreamTexture {
    uint8_t pixels[STREAM_TEXTURE_BYTES];  ///< RGB, row after row; the first row is the texture's row t = 0
    int32_t frame = -1;                    ///< number of the picture in pixels; -1: none yet
    int32_t uploadedFrame = -1;            ///< number of the picture the GL texture holds
    bool created = false;                  ///< the GL texture exists
    uint32_t textureName = 0;              ///< its GL name
};

void saveDrawState(DrawState& state);               ///< Reads the draw state from GL into the record.
void restoreDrawState(const DrawState& state);      ///< Puts the recorded draw state back into GL.
void noteOverlayState(OverlayState& state);         ///< Reads the overlay state from GL into the record.
void restoreOverlayState(const OverlayState& state);  ///< Puts the recorded overlay state back into GL.
/// Blending off, model-view, depth test on, 2D texturing on with GL_REPLACE,
/// flat shading, no s/t generation, lighting off, linear filters on the bound texture.
void setDefault3DState();
/// Viewport (0, 0, width, height) and a one-unit-per-pixel projection, y up (or
/// down when yDown); model-view current afterwards and unchanged.
void setOrtho2D(int width, int height, bool yDown);

/// A line from (x1, y1, z1) to (x2, y2, z2), width pixels wide, in (r, g, b).
void drawDebugLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b,
                   float width);
/// Rows 0, 1, 2 of the basis from (x, y, z) in red, green and blue.
void drawBasisLines(float x, float y, float z, const ViewBasis& basis);
/// A point of size pixels at (x, y, z) in (r, g, b); the point size stays set.
void drawDebugPoint(float x, float y, float z, float size, float r, float g, float b);
/// The rectangle's outline as a line loop in (r, g, b). size goes to
/// glPointSize (and stays set), which does not widen the lines.
void drawDebugRect2D(const Rect2D& rect, float size, float r, float g, float b);
/// drawDebugRect2D of the rectangle with these four edges.
void drawDebugRectCorners2D(float left, float bottom, float right, float top, float size, float r, float g,
                            float b);
/// A point of size pixels at (x, y) in (r, g, b); the point size stays set.
void drawDebugPoint2D(int x, int y, float size, float r, float g, float b);

/// Draws vertexCount vertices as GL_QUADS from client arrays: 3 floats a position,
/// 2 a texture coordinate and, unless colours is null (then the current colour),
/// 4 a colour. One draw whatever was sent before it; the caller's vertex array
/// state is left as it was.
void drawQuadArrays(const float* positions, const float* texCoords, const float* colours, int vertexCount);

/// out = the three low bytes of packed (red lowest) divided by 255.
void colourFromPacked(int32_t packed, Float3& out);
/// out = 0x00BBGGRR from each component times 255, truncated towards zero.
void colourToPacked(const Float3& colour, int32_t& out);
/// Exchanges bytes 0 and 2 of count pixels, stride bytes apart.
void swapRedBlue(uint8_t* pixels, int count, int stride);
/// Binds the texture, creating it or uploading a new frame; nothing while frame is -1.
void bindStreamTexture(StreamTexture& texture);
