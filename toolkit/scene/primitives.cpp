// 3D primitives, in immediate mode but for the sphere and the rounded faces
// (vertex arrays). Every matrix pushed here is popped in the same mode.
#include "toolkit/scene/primitives.h"

#include <GL/gl.h>

#include <cmath>  // Required for: cos(), sin(), fabs()

#include "toolkit/numeric/vectors.h"
#include "toolkit/scene/gl_state.h"

void bindTextureUnlessNone(uint32_t texture)
{
    if (texture != NO_TEXTURE) glBindTexture(GL_TEXTURE_2D, texture);
}

// ---------------------------------------------------------------------------
// Cone and sphere.

void drawCone(float height, float radius)
{
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, height);
    for (int k = 0; k <= CONE_SEGMENTS; k++) {
        // The step is a tenth of a full turn, so it holds only while CONE_SEGMENTS is 10: k = 10
        // gives 6.2831853 and the last rim point closes the fan on the first. Changing the
        // constant alone would leave a gap or go round more than once.
        const double angle = k * 0.62831853;
        glVertex3f(float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0.0f);
    }
    glEnd();
}



// The sphere's quads are sent as arrays of up to this many, so a sphere of
// that size is one draw whatever was sent before it.
static const int SPHERE_BATCH_QUADS = 2048;
// Four corners of three floats for each quad of a batch. The arrays are static and refilled by
// each drawSphere call, so two calls must not run at the same time.
static float spherePositions[SPHERE_BATCH_QUADS * 4 * 3];
static float sphereTexCoords[SPHERE_BATCH_QUADS * 4 * 2];

// Writes one vertex at index at and moves it on. at counts vertices, not floats, and is not
// checked against the array size here: drawSphere has to empty the batch in time. latitude is
// measured from the top pole, 0 there and pi at the bottom one.
static void sphereVertex(double radius, double latitude, double longitude, double s, double t, int& at)
{
    sphereTexCoords[2 * at] = float(s);
    sphereTexCoords[2 * at + 1] = float(t);
    spherePositions[3 * at] = float(radius * std::sin(latitude) * std::cos(longitude));
    spherePositions[3 * at + 1] = float(radius * std::cos(latitude));
    spherePositions[3 * at + 2] = float(radius * std::sin(latitude) * std::sin(longitude));
    at++;
}

void drawSphere(float radius, int rings, int segments)
{
    // Both counts are divisors below.
    if (rings <= 0 || segments <= 0) return;
    int at = 0;
    for (int i = 1; i <= rings; i++) {
        // Ring i lies between the polar angles a0 and a1. With 4 rings, ring 1 runs from 0 to pi /
        // 4 and its t from 1 down to 0.75.
        const double a0 = double(i - 1) / rings * PI;
        const double a1 = double(i) / rings * PI;
        const double t0 = 1.0 - double(i - 1) / rings;
        const double t1 = 1.0 - double(i) / rings;
        for (int j = 1; j <= segments; j++) {
            // With 4 segments, segment 4 runs from 3/2 pi to 2 pi and s from 0.25 to 0. The seam
            // thus has its own vertices with s = 0 beside those of segment 1 with s = 1; sharing
            // them would squeeze the whole texture into one segment.
            const double b0 = double(j - 1) / segments * 2.0 * PI;
            const double b1 = double(j) / segments * 2.0 * PI;
            const double s0 = 1.0 - double(j - 1) / segments;
            const double s1 = 1.0 - double(j) / segments;
            // Upper edge first, then the lower one backwards, which goes round the quad without
            // crossing. In the first ring both upper corners fall on the pole, in the last ring
            // both lower ones, so those quads show as triangles.
            sphereVertex(radius, a0, b0, s0, t0, at);
            sphereVertex(radius, a0, b1, s1, t0, at);
            sphereVertex(radius, a1, b1, s1, t1, at);
            sphereVertex(radius, a1, b0, s0, t1, at);
            // Tested after whole quads only, so at meets the limit of 8192 exactly and no quad is
            // split between two draws. A sphere of 32 rings and 64 segments fills one batch here,
            // and the call after the loops then gets a count of 0.
            if (at == SPHERE_BATCH_QUADS * 4) {
                drawQuadArrays(spherePositions, sphereTexCoords, nullptr, at);
                at = 0;
            }
        }
    }
    drawQuadArrays(spherePositions, sphereTexCoords, nullptr, at);
}

void drawSphereAt(float x, float y, float z, float radius, int rings, int segments, uint32_t texture,
                  float offsetS, float offsetT)
{
    bindTextureUnlessNone(texture);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(x, y, z);
    // The texture is shifted through the texture matrix, so drawSphere can write the same
    // coordinates for any offset. The caller's own texture matrix still applies, as the shift is
    // multiplied onto it.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glTranslatef(offsetS, offsetT, 0.0f);
    drawSphere(radius, rings, segments);
    // glPopMatrix acts on the current mode, which is still the texture one here; the model-view
    // matrix is popped only after switching back.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Axes and gizmos.

void drawDirectionLine(float length, float x, float y, float z, float dx, float dy, float dz, float r, float g,
                       float b)
{
    // Line width, environment mode and colour all stay set on return. drawAxisGizmo relies on
    // this: its cones take the colour of the line drawn just before.
    glLineWidth(1.2f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor3f(r, g, b);
    Float3 direction;
    setFloat3(direction, dx, dy, dz);
    // Only the direction's heading counts, not its size: (0, 3, 4) with a length of 2 ends the
    // line at an offset of (0, 1.2, 1.6).
    normalize3(direction);
    direction = scaleFloat3(direction, length);
    glBegin(GL_LINES);
    glVertex3f(x, y, z);
    glVertex3f(x + direction.x, y + direction.y, z + direction.z);
    glEnd();
}

void drawAxisGizmo(float length)
{
    // x: the cone's local z turned onto +x; y: onto +y; z: as it is.
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double turns[3][4] = {{90, 0, 1, 0}, {90, -1, 0, 0}, {0, 0, 0, 1}};
    for (int axis = 0; axis < 3; axis++) {
        const float* a = axes[axis];
        glPushMatrix();
        // The axis vector serves as the colour too: (1, 0, 0) is both +x and red.
        drawDirectionLine(length, 0, 0, 0, a[0], a[1], a[2], a[0], a[1], a[2]);
        glPopMatrix();
        glPushMatrix();
        // Moved first and turned second, so that the cone turns about its own base, which sits on
        // the line's end. For a length of 0.4 the apex lies 0.4 + 0.14 = 0.54 from the origin.
        glTranslatef(length * a[0], length * a[1], length * a[2]);
        if (turns[axis][0] != 0) glRotated(turns[axis][0], turns[axis][1], turns[axis][2], turns[axis][3]);
        drawCone(0.35f * length, 0.1f * length);
        glPopMatrix();
    }
}

// First half of a pair: the caller multiplies its placement onto the identity left here, then
// calls endGizmo, which draws and undoes the push. The state has to be noted before the lines
// below change it.
static void beginGizmo(OverlayState& noted)
{
    noteOverlayState(noted);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(5.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Drops the caller's model-view matrix until endGizmo, so the placement that follows is taken
    // in eye coordinates.
    glLoadIdentity();
}

// Draws with whatever placement has been multiplied on since beginGizmo, then pops its matrix and
// hands back the noted state. Must be given the same OverlayState.
static void endGizmo(const OverlayState& noted)
{
    drawAxisGizmo(GIZMO_LENGTH);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    restoreOverlayState(noted);
}

void drawNodeGizmo(const SceneNode& node, const ViewBasis& basis)
{
    OverlayState noted;
    beginGizmo(noted);
    // Position before basis: the arrows are turned about the node, whereas the other order would
    // swing the node's position round the origin.
    glTranslatef(animatedValue(node.posX), animatedValue(node.posY), animatedValue(node.posZ));
    double matrix[16];
    basisToMatrix(basis, matrix);
    glMultMatrixd(matrix);
    endGizmo(noted);
}

void drawNodeGizmoPlaced(const SceneNode& node)
{
    OverlayState noted;
    beginGizmo(noted);
    applySceneNode(node);
    endGizmo(noted);
}

// ---------------------------------------------------------------------------
// Sky box.

struct SkyCorner {
    float s, t;     // texture coordinate
    float x, y, z;  // vertex, in units of the half size
};

struct SkyFace {
    int face;             // index into the sky box's textures and turns
    SkyCorner corners[4];
};

// Corners of a cube from -1 to 1. Face 2 is z = -1, 5 is y = 1, 3 is x = -1, 4 is x = 1, 1 is y =
// -1 and 0 is z = 1, all before drawSkyBox mirrors them.
static const SkyFace SKY_FACES[] = {
    {2, {{1, 0, -1, -1, -1}, {0, 0, 1, -1, -1}, {0, 1, 1, 1, -1}, {1, 1, -1, 1, -1}}},
    {5, {{1, 0, -1, 1, -1}, {0, 0, 1, 1, -1}, {0, 1, 1, 1, 1}, {1, 1, -1, 1, 1}}},
    {3, {{1, 1, -1, 1, 1}, {0, 1, -1, 1, -1}, {0, 0, -1, -1, -1}, {1, 0, -1, -1, 1}}},
    {4, {{0, 1, 1, 1, 1}, {1, 1, 1, 1, -1}, {1, 0, 1, -1, -1}, {0, 0, 1, -1, 1}}},
    {1, {{1, 1, -1, -1, -1}, {0, 1, 1, -1, -1}, {0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}}},
    {0, {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}}},
};
static_assert(sizeof SKY_FACES / sizeof SKY_FACES[0] == 6, "a sky box has six faces");

void drawSkyBox(const SkyBox& sky, float halfSize, float turn)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Mirrors every corner through the origin, so the face listed at z = -1 lands on the +z side,
    // and each face's winding as seen from inside is reversed.
    glScalef(-1.0f, -1.0f, -1.0f);
    // Radians to degrees with 6.28 as the full turn: 3.14 gives 180.
    glRotatef(turn * 360.0f / 6.28f, 0.0f, 1.0f, 0.0f);
    // Without the test the box paints over what is already in the window, so it belongs before the
    // scene. The depth buffer stays untouched, so later shapes cover the sky however small
    // halfSize is.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (const SkyFace& face : SKY_FACES) {
        glBindTexture(GL_TEXTURE_2D, sky.faceTextures[face.face]);
        // Filtering is stored with the texture, so it lasts beyond this call wherever the same
        // texture is used.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glShadeModel(GL_FLAT);
        glMatrixMode(GL_TEXTURE);
        // Replaces the texture matrix without a push: each face starts afresh instead of adding to
        // the turn of the one before, and the caller's texture matrix is lost.
        glLoadIdentity();
        // Turns about the texture's corner (0, 0), not its middle: one quarter turn takes (1, 1)
        // to (-1, 1). That shows the same picture as a turn about the centre when the texture
        // wraps by repeating.
        glRotatef(float(sky.faceTurns[face.face]) * 90.0f, 0.0f, 0.0f, 1.0f);
        // Also what makes the glPopMatrix after the loop act on the matrix pushed at the start.
        glMatrixMode(GL_MODELVIEW);
        glBegin(GL_QUADS);
        for (const SkyCorner& c : face.corners) {
            glTexCoord2f(c.s, c.t);
            glVertex3f(c.x * halfSize, c.y * halfSize, c.z * halfSize);
        }
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Quads and boxes.

void drawTexturedQuad(float x, float y, float width, float height, float z, float angle, uint32_t texture)
{
    bindTextureUnlessNone(texture);
    glPushMatrix();
    // Moved, then turned, so the quad spins about its own centre. The push uses the current matrix
    // mode, so the caller must have model-view current.
    glTranslated(x, y, z);
    glRotated(angle, 0.0, 0.0, 1.0);
    const float hw = width / 2;
    const float hh = height / 2;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-hw, -hh, 0);
    glTexCoord2f(1, 0);
    glVertex3f(hw, -hh, 0);
    glTexCoord2f(1, 1);
    glVertex3f(hw, hh, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-hw, hh, 0);
    glEnd();
    glPopMatrix();
}

void drawBox(float x, float y, float z, float sx, float sy, float sz, uint32_t texture)
{
    // Corners of each face as fractions of (sx, sy, sz), with the texture
    // corners (0,0), (1,0), (1,1), (0,1) in this order.
    static const float FACES[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},  // z = 0
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // y = 0
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // x = 0
        {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}},  // x = sx
        {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}},  // y = sy
        {{1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}},  // z = sz
    };
    static const float TEXTURE_CORNERS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    bindTextureUnlessNone(texture);
    glPushMatrix();
    glTranslatef(x, y, z);
    glBegin(GL_QUADS);
    for (const auto& face : FACES) {
        for (int corner = 0; corner < 4; corner++) {
            glTexCoord2fv(TEXTURE_CORNERS[corner]);
            // A fraction of 1 picks the far side: with sizes (2, 3, 4) the corner {1, 0, 1}
            // becomes (2, 0, 4), counted from the box's (x, y, z).
            glVertex3f(face[corner][0] * sx, face[corner][1] * sy, face[corner][2] * sz);
        }
    }
    glEnd();
    glPopMatrix();
}

void drawBoxCentred(float x, float y, float z, float sx, float sy, float sz, uint32_t texture)
{
    drawBox(x - sx / 2, y - sy / 2, z - sz / 2, sx, sy, sz, texture);
}

// ---------------------------------------------------------------------------
// Rounded rectangles and boxes.

// The arcs of the rounded shapes take pi to five decimals, as they always have.
static const double ARC_PI = 3.14159;

struct RoundedShape {
    float x, y, z;   // centre and depth
    float hw, hh;    // half width and height
    float radius;    // of the corner arcs
    float ix, iy;    // inner half sizes: where the arcs start
    int segments;    // arc steps, at least 1
};

// Works out the measures shared by the flat shapes and the box's edges, so their outlines agree.
// Width 8, height 4 and roundness 0.5 give hw 4, hh 2, radius 1, ix 3 and iy 1.
static RoundedShape roundedShape(float x, float y, float z, float width, float height, float roundness, int segments)
{
    RoundedShape shape;
    shape.x = x;
    shape.y = y;
    shape.z = z;
    shape.hw = width / 2;
    shape.hh = height / 2;
    // The shorter half side is the base, so a roundness of 1 turns the short ends into half
    // circles. Roundness is not limited here; above 1 the inner half size of the shorter side goes
    // negative.
    shape.radius = roundness * (shape.hw < shape.hh ? shape.hw : shape.hh);
    shape.ix = shape.hw - shape.radius;
    shape.iy = shape.hh - shape.radius;
    // The arc loops divide by this.
    shape.segments = segments < 1 ? 1 : segments;
    return shape;
}

// Calls emit(px, py, s, t) for the strip's 4 x segments + 8 points, upper then
// lower point of each pair, from left to right.
template <typename Emit>
static void roundedStrip(const RoundedShape& shape, Emit emit)
{
    // Maps the bounding rectangle to 0..1 in both directions: px = x - hw gives s = 0, the centre
    // 0.5 and x + hw gives 1. It divides by hw and hh, which is why the callers turn away a zero
    // width or height first.
    const auto point = [&](float px, float py) {
        emit(px, py, 0.5f + 0.5f * (px - shape.x) / shape.hw, 0.5f + 0.5f * (py - shape.y) / shape.hh);
    };
    const float R = shape.radius;
    // Left arcs, upper and lower together: k = 0 is the left edge at y + iy and y - iy, and the
    // last step arrives at the top and bottom edges at x - ix.
    for (int k = 0; k <= shape.segments; k++) {
        const double a = 0.5 * k * ARC_PI / shape.segments;
        const float px = float(shape.x - shape.ix - R * std::cos(a));
        point(px, float(shape.y + shape.iy + R * std::sin(a)));
        point(px, float(shape.y - shape.iy - R * std::sin(a)));
    }
    // The straight middle part, from exact values rather than sines. Two pairs here and segments +
    // 1 pairs on each side make the 4 x segments + 8 points.
    point(shape.x - shape.ix, shape.y + shape.hh);
    point(shape.x - shape.ix, shape.y - shape.hh);
    point(shape.x + shape.ix, shape.y + shape.hh);
    point(shape.x + shape.ix, shape.y - shape.hh);
    // Counts down so that the angle shrinks and px goes on growing; counting up would fold the
    // strip back over itself.
    for (int k = shape.segments; k >= 0; k--) {
        const double a = 0.5 * k * ARC_PI / shape.segments;
        const float px = float(shape.x + shape.ix + R * std::cos(a));
        point(px, float(shape.y + shape.iy + R * std::sin(a)));
        point(px, float(shape.y - shape.iy - R * std::sin(a)));
    }
}

// The vertex arrays of drawRoundedRect: room for ROUNDED_MAX_SEGMENTS.
static float roundedPositions[ROUNDED_MAX_VERTICES * 3];
static float roundedTexCoords[ROUNDED_MAX_VERTICES * 2];

void drawRoundedRect(float x, float y, float z, float width, float height, float roundness, int segments,
                     uint32_t texture)
{
    if (width == 0 || height == 0) return;
    bindTextureUnlessNone(texture);
    // Keeps the strip within the static arrays: 30 segments make 128 vertices, exactly
    // ROUNDED_MAX_VERTICES.
    if (segments > ROUNDED_MAX_SEGMENTS) segments = ROUNDED_MAX_SEGMENTS;
    const RoundedShape shape = roundedShape(x, y, z, width, height, roundness, segments);
    int count = 0;
    roundedStrip(shape, [&](float px, float py, float s, float t) {
        roundedPositions[3 * count] = px;
        roundedPositions[3 * count + 1] = py;
        roundedPositions[3 * count + 2] = z;
        roundedTexCoords[2 * count] = s;
        roundedTexCoords[2 * count + 1] = t;
        count++;
    });
    // Both arrays are off after the draw, even if the caller had them on. Any other client array
    // the caller left enabled is read by glDrawArrays as well.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, roundedPositions);
    glTexCoordPointer(2, GL_FLOAT, 0, roundedTexCoords);
    glDrawArrays(GL_QUAD_STRIP, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void drawRoundedRectImmediate(float x, float y, float z, float width, float height, float roundness, int segments,
                              uint32_t texture)
{
    if (width == 0 || height == 0) return;
    bindTextureUnlessNone(texture);
    // No upper limit on segments is needed, as the vertices go straight to GL and not into an
    // array.
    const RoundedShape shape = roundedShape(x, y, z, width, height, roundness, segments);
    glBegin(GL_QUAD_STRIP);
    roundedStrip(shape, [&](float px, float py, float s, float t) {
        glTexCoord2f(s, t);
        glVertex3f(px, py, z);
    });
    glEnd();
}

// The rounded box's centre and turns on the current matrix.
static void placeRoundedBox(float x, float y, float z, float depth, float angleX, float angleY, float angleZ)
{
    // Sets the centre half a depth behind z, so an unturned box has its front face at z: z = 5 and
    // depth 2 put the centre at 4. Vertices meet the last call first, so they are turned by
    // angleY, then angleZ, then angleX. Drawing and windowRectOfRoundedBox share this function and
    // must stay in step.
    glTranslatef(x, y, z - std::fabs(depth / 2));
    glRotatef(angleX, -1.0f, 0.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, -1.0f);
    glRotatef(angleY, 0.0f, -1.0f, 0.0f);
}

bool windowRectOfRoundedBox(float x, float y, float z, float width, float height, float depth, float angleX,
                            float angleY, float angleZ, WindowRect& out)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    placeRoundedBox(x, y, z, depth, angleX, angleY, angleZ);
    const float hw = std::fabs(width / 2), hh = std::fabs(height / 2), hd = std::fabs(depth / 2);
    // Has to run before the pop, since windowRectOfBox reads the current matrices. The box is
    // given unturned, in its own space; the absolute half sizes keep low below high when a size is
    // negative.
    const bool shows = windowRectOfBox(Float3{-hw, -hh, -hd}, Float3{hw, hh, hd}, out);
    glPopMatrix();
    return shows;
}

void drawRoundedBox(float x, float y, float z, float width, float height, float depth, float roundness,
                    int segments, float angleX, float angleY, float angleZ, uint32_t frontTexture,
                    uint32_t backTexture)
{
    const float hd = std::fabs(depth / 2);
    glPushMatrix();
    placeRoundedBox(x, y, z, depth, angleX, angleY, angleZ);
    drawRoundedRect(0, 0, -hd, width, height, roundness, segments, backTexture);
    drawRoundedRect(0, 0, hd, width, height, roundness, segments, frontTexture);

    const RoundedShape shape = roundedShape(0, 0, 0, width, height, roundness, segments);
    const float hw = shape.hw;
    const float hh = shape.hh;
    const float ix = shape.ix;
    const float iy = shape.iy;
    const float R = shape.radius;
    // The front face was bound last, so the sides need the back texture again. When that is
    // NO_TEXTURE they keep the front face's binding.
    bindTextureUnlessNone(backTexture);
    // The flat sides reach only to where the arcs start, ix and iy; the strips below fill the
    // corners between them.
    const float sides[4][4][3] = {
        {{-ix, -hh, -hd}, {ix, -hh, -hd}, {ix, -hh, hd}, {-ix, -hh, hd}},  // bottom
        {{-ix, hh, -hd}, {ix, hh, -hd}, {ix, hh, hd}, {-ix, hh, hd}},      // top
        {{-hw, iy, -hd}, {-hw, iy, hd}, {-hw, -iy, hd}, {-hw, -iy, -hd}},  // left
        {{hw, iy, -hd}, {hw, iy, hd}, {hw, -iy, hd}, {hw, -iy, -hd}},      // right
    };
    static const float TEXTURE_CORNERS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (const auto& side : sides) {
        for (int corner = 0; corner < 4; corner++) {
            glTexCoord2fv(TEXTURE_CORNERS[corner]);
            glVertex3fv(side[corner]);
        }
    }
    glEnd();

    // The four rounded edges: (sign of x, sign of y, whether the angle grows with k).
    const int edges[4][3] = {{-1, 1, 1}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 1}};
    const int n = shape.segments;
    for (const auto& edge : edges) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= n; k++) {
            // Reversing the angle on the two right-hand edges makes every strip run from left to
            // right. The upper left one goes from (-hw, iy) to (-ix, hh), the upper right one from
            // (ix, hh) to (hw, iy).
            const double a = 0.5 * (edge[2] ? k : n - k) * ARC_PI / n;
            const float px = float(edge[0] * (ix + R * std::cos(a)));
            const float py = float(edge[1] * (iy + R * std::sin(a)));
            glTexCoord2f(0.0f, float(k) / float(n));
            glVertex3f(px, py, hd);
            // Across the depth s runs from 0 to depth, so a repeating texture comes once per scene
            // unit. The back point's t is one step ahead of the front's, slanting the texture:
            // with n = 4 and k = 1 they are 0.5 and 0.25, and the last back point reaches 1.25.
            glTexCoord2f(depth, float(k + 1) / float(n));
            glVertex3f(px, py, -hd);
        }
        glEnd();
    }
    glPopMatrix();
}
