// GL state notes, the default 3D state, the 2D pixel projection, debug drawing,
// packed colours and the stream texture.
#include "toolkit/scene/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>  // Required for: gluOrtho2D()

#include <cmath>    // Required for: trunc()
#include <cstddef>  // Required for: ptrdiff_t

// Asks GL for the values instead of keeping a shadow copy, so it records whatever was set last, by
// whatever code. It needs a current context, as does the restore.
void saveDrawState(DrawState& state)
{
    state.texturing = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    state.blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    state.shadeModel = value;
    value = 0;
    // The environment mode belongs to the active texture unit, so the matching restore must run
    // with the same unit active.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    state.textureEnvMode = value;
    glGetFloatv(GL_CURRENT_COLOR, state.colour);
}

static void setEnabled(GLenum capability, bool on)
{
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Texture binding, blend function, matrices, line width and point size are not in the record; a
// caller that changes those puts them back itself.
void restoreDrawState(const DrawState& state)
{
    setEnabled(GL_TEXTURE_2D, state.texturing);
    setEnabled(GL_BLEND, state.blending);
    glShadeModel(GLenum(state.shadeModel));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state.textureEnvMode);
    glColor4f(state.colour[0], state.colour[1], state.colour[2], state.colour[3]);
}

void noteOverlayState(OverlayState& state)
{
    saveDrawState(state.draw);
    state.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, state.envColour);
    glGetIntegerv(GL_VIEWPORT, state.viewport);
}

void restoreOverlayState(const OverlayState& state)
{
    restoreDrawState(state.draw);
    setEnabled(GL_DEPTH_TEST, state.depthTest);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, state.envColour);
    glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
}

void setDefault3DState()
{
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glShadeModel(GL_FLAT);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    // Filters are stored in the texture object bound at this moment, not in the context, so a
    // texture bound later keeps its own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void setOrtho2D(int width, int height, bool yDown)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    // gluOrtho2D multiplies onto the current matrix, so without this reset repeated calls would
    // compound.
    glLoadIdentity();
    if (yDown) {
        // Passing height as the bottom edge puts y = 0 at the top: at 640 x 480, (0, 0) is the
        // upper left corner here and the lower left one in the other branch. The flip also
        // reverses the winding of polygons, which matters when face culling is on.
        gluOrtho2D(0.0, width, height, 0.0);
    } else {
        gluOrtho2D(0.0, width, 0.0, height);
    }
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------
// Quads from client arrays.

void drawQuadArrays(const float* positions, const float* texCoords, const float* colours, int vertexCount)
{
    if (vertexCount <= 0) return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);  // the caller's arrays stay as they were
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colours) glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    if (colours) glColorPointer(4, GL_FLOAT, 0, colours);
    // Vertices are taken four at a time and an incomplete last quad is dropped: 10 vertices draw
    // two quads.
    glDrawArrays(GL_QUADS, 0, vertexCount);
    glPopClientAttrib();
}

// ---------------------------------------------------------------------------
// Debug drawing: untextured, no depth test, then both back on.

static void beginDebug(float r, float g, float b)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    // This mode and the colour outlast endDebug, which touches only the two enables, so textured
    // drawing that follows is multiplied by the colour until either is set again.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor3f(r, g, b);
}

// Switches both on whatever they were before; a caller that had one off can bracket the debug call
// with noteOverlayState and restoreOverlayState.
static void endDebug()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

void drawDebugLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b,
                   float width)
{
    beginDebug(r, g, b);
    glPointSize(width);
    // The width stays set for later lines. GL rejects a width of zero or less and keeps the
    // previous one.
    glLineWidth(width);
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
    endDebug();
}

void drawBasisLines(float x, float y, float z, const ViewBasis& basis)
{
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Float3& row = basis.rows[i];
        // Rows are drawn at their own length, so a scaled basis shows as longer or shorter lines.
        drawDebugLine(x, y, z, x + row.x, y + row.y, z + row.z, colours[i][0], colours[i][1], colours[i][2], 1.0f);
    }
}

void drawDebugPoint(float x, float y, float z, float size, float r, float g, float b)
{
    beginDebug(r, g, b);
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
    endDebug();
}

void drawDebugRect2D(const Rect2D& rect, float size, float r, float g, float b)
{
    beginDebug(r, g, b);
    glPointSize(size);
    // The loop draws the closing edge from the last vertex back to the first, so four vertices are
    // enough.
    glBegin(GL_LINE_LOOP);
    glVertex2f(rect.left, rect.bottom);
    glVertex2f(rect.right, rect.bottom);
    glVertex2f(rect.right, rect.top);
    glVertex2f(rect.left, rect.top);
    glEnd();
    endDebug();
}

void drawDebugRectCorners2D(float left, float bottom, float right, float top, float size, float r, float g,
                            float b)
{
    // Rect2D lists left, right, bottom, top, which differs from the parameter order.
    const Rect2D rect = {left, right, bottom, top};
    drawDebugRect2D(rect, size, r, g, b);
}

void drawDebugPoint2D(int x, int y, float size, float r, float g, float b)
{
    beginDebug(r, g, b);
    glPointSize(size);
    glBegin(GL_POINTS);
    // The point passes through the current matrices, so x and y are pixels only under a projection
    // such as setOrtho2D's with an identity model-view.
    glVertex2f(float(x), float(y));
    glEnd();
    endDebug();
}

// ---------------------------------------------------------------------------
// Packed colours 0x00BBGGRR.

void colourFromPacked(int32_t packed, Float3& out)
{
    // Signed remainders of arithmetic shifts: the three bytes for 0 to 0xFFFFFF.
    out.x = float((packed % 256) / 255.0);
    // For 0x00FF8040 the shift leaves 0xFF80 and the remainder is 128, so y is about 0.502, while
    // x is 64 / 255 and z is 1. A packed value of -1 gives -1 / 255 in all three.
    out.y = float(((packed >> 8) % 256) / 255.0);
    out.z = float(((packed >> 16) % 256) / 255.0);
}

// 255 * c truncated towards zero, kept within int32 so a wild component cannot
// overflow the conversion.
static int64_t channel(float c)
{
    double value = std::trunc(255.0 * double(c));
    // The test is negated because NaN fails every ordered comparison; a plain less-than would let
    // it through to the integer conversion, which is undefined for NaN.
    if (!(value >= -2147483648.0)) value = -2147483648.0;  // also NaN
    if (value > 2147483647.0) value = 2147483647.0;
    return int64_t(value);
}

void colourToPacked(const Float3& colour, int32_t& out)
{
    // Channels are added, not masked, so one outside 0 to 255 carries into its neighbour: a red of
    // 2.0 gives 510, which leaves 254 in the red byte and adds 1 to green. In range, (1, 0.5, 0)
    // gives 127 * 256 + 255 = 0x7FFF.
    const int64_t packed = (channel(colour.z) * 256 + channel(colour.y)) * 256 + channel(colour.x);
    // Going through unsigned types keeps the low 32 bits by well-defined wrapping.
    out = int32_t(uint32_t(uint64_t(packed)));
}

void swapRedBlue(uint8_t* pixels, int count, int stride)
{
    for (int i = 0; i < count; ++i) {
        // Widening before the multiplication keeps the offset of a large image from overflowing
        // int.
        uint8_t* pixel = pixels + ptrdiff_t(i) * stride;
        const uint8_t red = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = red;
    }
}

void bindStreamTexture(StreamTexture& texture)
{
    // Returns before any bind, so the previously bound texture stays current.
    if (texture.frame == -1) return;
    if (!texture.created) {
        texture.created = true;
        GLuint name = 0;
        glGenTextures(1, &name);
        texture.textureName = name;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only level 0 is supplied, and GL's default minifying filter expects mipmaps; without
        // this line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // A row is 256 * 3 = 768 bytes, a multiple of 4, so GL's default unpack alignment adds no
        // padding between rows.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, STREAM_TEXTURE_SIZE, STREAM_TEXTURE_SIZE, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, texture.pixels);
        texture.uploadedFrame = texture.frame;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture.textureName);
    // Any different number triggers an upload, even a lower one; pixels rewritten under the same
    // number are not noticed.
    if (texture.frame != texture.uploadedFrame) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, STREAM_TEXTURE_SIZE, STREAM_TEXTURE_SIZE, GL_RGB, GL_UNSIGNED_BYTE,
                        texture.pixels);
        texture.uploadedFrame = texture.frame;
    }
}
