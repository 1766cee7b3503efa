// The scene toolkit against a real GL (run under tests/with_xvfb.sh): picking on
// gluUnProject with the current matrices, node placement read back from the
// matrix stacks, the 2D projection, draw-state notes, debug drawing and the
// stream texture. Writes scene_debug.png into SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <GL/glut.h>    // Required for: the window and its GL context
#include <SDL_image.h>  // Required for: IMG_SavePNG()
#include <sys/stat.h>   // Required for: mkdir()

#include <algorithm>  // Required for: std::copy_n()
#include <cmath>      // Required for: M_PI, tan()
#include <cstdint>
#include <string>
#include <vector>

#include "ground/state/frame_clock.h"
#include "toolkit/scene/gl_state.h"
#include "toolkit/scene/picking.h"
#include "toolkit/scene/primitives.h"
#include "toolkit/scene/scene_node.h"

constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;

namespace {

// Identity matrices, model-view current, a viewport of the given size at (0, 0).
void resetGl(int width = 100, int height = 100)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

struct Matrix {
    float m[16];
};

Matrix readMatrix(GLenum which)
{
    Matrix matrix;
    glGetFloatv(which, matrix.m);
    return matrix;
}

// expected is column-major, as GL stores it.
void expectMatrix(const Matrix& actual, const float (&expected)[16], const char* what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected[i], 1e-5) << what << " element " << i;
}

void expectPoint(const Float3& p, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-5) << what;
    EXPECT_NEAR(p.y, y, 1e-5) << what;
    EXPECT_NEAR(p.z, z, 1e-5) << what;
}

GLint matrixMode()
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

// A node at rest, placed at once.
SceneNode restedNode(bool camera)
{
    nowMs = 0.0f;
    SceneNode node{};
    initSceneNode(node, camera, 1.0f);
    nowMs = 10000.0f;
    return node;
}

// ---------------------------------------------------------------------------
// Picking.

TEST(Picking, PickRayUnderIdentity)
{
    resetGl();
    PickRay ray{};
    EXPECT_NE(pickRayFromMouse(ray, 49, 49), 0);
    // x: 49 of 100 is -0.02; y: 100 - 49 - 1 = 50 is 0.
    EXPECT_NEAR(ray.nearX, -0.02f, 1e-6);
    EXPECT_NEAR(ray.nearY, 0.0f, 1e-6);
    EXPECT_NEAR(ray.nearZ, -1.0f, 1e-6);
    EXPECT_NEAR(ray.farX, ray.nearX, 1e-6);
    EXPECT_NEAR(ray.farY, ray.nearY, 1e-6);
    EXPECT_NEAR(ray.farZ, 1.0f, 1e-6);
    EXPECT_EQ(ray.mouseX, 49.0f);
    EXPECT_EQ(ray.mouseY, 49.0f);

    // A pointer left of the window keeps its signed position.
    EXPECT_NE(pickRayFromMouse(ray, -1, 120), 0);
    EXPECT_EQ(ray.mouseX, -1.0f);
    EXPECT_EQ(ray.mouseY, 120.0f);
    EXPECT_NEAR(ray.nearX, -1.02f, 1e-6);
    EXPECT_NEAR(ray.nearY, -1.42f, 1e-6);
}

TEST(Picking, RayFromMouseSeesTheCurrentMatrices)
{
    resetGl();
    Ray ray{};
    EXPECT_NE(rayFromMouse(ray, 74, 24), 0);  // window (74, 75)
    expectPoint(ray.origin, 0.48f, 0.5f, -1, "origin");
    expectPoint(ray.direction, 0, 0, 2, "direction: far minus near, not normalised");

    // A model-view that moves everything by (1, 2, 3) puts the ray at minus that.
    glTranslatef(1, 2, 3);
    EXPECT_NE(rayFromMouse(ray, 74, 24), 0);
    expectPoint(ray.origin, -0.52f, -1.5f, -4, "moved origin");
    // A projection that halves x doubles it back.
    glMatrixMode(GL_PROJECTION);
    glScalef(0.5f, 1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_NE(rayFromMouse(ray, 74, 24), 0);
    expectPoint(ray.origin, 0.96f, 0.5f, -1, "scaled origin");
}

TEST(Picking, FailedUnprojectionStoresZerosAndReportsIt)
{
    resetGl();
    const GLdouble zero[16] = {};
    glLoadMatrixd(zero);
    PickRay pick;
    pick.nearX = pick.nearY = pick.nearZ = pick.farX = pick.farY = pick.farZ = 7.0f;
    EXPECT_EQ(pickRayFromMouse(pick, 10, 10), 0);
    EXPECT_EQ(pick.nearX, 0.0f);
    EXPECT_EQ(pick.nearZ, 0.0f);
    EXPECT_EQ(pick.farY, 0.0f);
    EXPECT_EQ(pick.mouseX, 10.0f);

    Ray ray;
    ray.origin = ray.direction = {7, 7, 7};
    EXPECT_EQ(rayFromMouse(ray, 10, 10), 0);
    expectPoint(ray.origin, 0, 0, 0, "origin");
    expectPoint(ray.direction, 0, 0, 0, "direction");

    Float3 point = {7, 7, 7};
    EXPECT_EQ(unprojectPoint(5, 5, 0.5f, point), 0);
    expectPoint(point, 0, 0, 0, "point");
    point = {7, 7, 7};
    EXPECT_EQ(screenCentrePoint(point), 0);
    expectPoint(point, 0, 0, 0, "centre");

    ViewBasis basis;
    basis.rows[0] = basis.rows[1] = basis.rows[2] = {7, 7, 7};
    viewBasis(basis);
    for (const Float3& row : basis.rows) expectPoint(row, 0, 0, 0, "a zero row stays zero");
    resetGl();
}

TEST(Picking, ViewBasisUnderIdentity)
{
    resetGl();
    ViewBasis basis{};
    viewBasis(basis);
    expectPoint(basis.rows[0], 1, 0, 0, "right");
    expectPoint(basis.rows[1], 0, 1, 0, "up");
    expectPoint(basis.rows[2], 0, 0, -1, "towards the viewer");

    // Turned a quarter about z, the screen's right is the scene's -y.
    glRotatef(90, 0, 0, 1);
    viewBasis(basis);
    expectPoint(basis.rows[0], 0, -1, 0, "turned right");
    expectPoint(basis.rows[1], 1, 0, 0, "turned up");
}

TEST(Picking, FrustumCornersInOrder)
{
    resetGl();
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    FrustumCorners corners{};
    frustumCorners(corners);
    const float expected[8][3] = {{-2, -1, -1},  {2, -1, -1},  {2, 1, -1},  {-2, 1, -1},
                                  {-2, -1, -10}, {2, -1, -10}, {2, 1, -10}, {-2, 1, -10}};
    for (int i = 0; i < 8; ++i) expectPoint(corners.corners[i], expected[i][0], expected[i][1], expected[i][2], "corner");

    SceneNode node = restedNode(true);
    snapAnimatedFloat(node.posX, 1);
    snapAnimatedFloat(node.posY, -2);
    snapAnimatedFloat(node.posZ, 3);
    float pyramid[15];
    viewPyramid(node, pyramid);
    for (int i = 0; i < 4; ++i) {
        expectPoint({pyramid[3 * i], pyramid[3 * i + 1], pyramid[3 * i + 2]}, expected[4 + i][0], expected[4 + i][1],
                    expected[4 + i][2], "far corner");
    }
    EXPECT_EQ(pyramid[12], -1.0f);
    EXPECT_EQ(pyramid[13], 2.0f);
    EXPECT_EQ(pyramid[14], -3.0f);
}

TEST(Picking, CentreAndWindowPoints)
{
    resetGl(101, 51);  // halves truncated: centre (50, 25)
    Float3 centre{};
    EXPECT_NE(screenCentrePoint(centre), 0);
    expectPoint(centre, 2 * 50 / 101.0f - 1, 2 * 25 / 51.0f - 1, -0.8f, "centre at depth 0.1");

    resetGl();
    Float3 point{};
    EXPECT_NE(unprojectPoint(75, 25, 0.75f, point), 0);
    expectPoint(point, 0.5f, -0.5f, 0.5f, "window point");

    const PlaneAxes xy = {{1, 0, 0}, {0, 1, 0}};
    dragPointInPlane(75, 25, xy, {0, 0, 2}, point);
    expectPoint(point, 0.5f, -0.5f, 2, "far point in the plane z = 2");
}

// Vertices and strips for pickGridTriangle: each strip is one quad of side 1
// around the z axis at its own depth, listed a0 b0 a1 b1, so its triangles are
// (a0, b0, a1), the lower left half, and (b0, a1, b1), the upper right half.
struct Grid {
    std::vector<Float3> vertices;
    std::vector<int32_t> indices;
    void addQuad(float z)
    {
        const int32_t base = int32_t(vertices.size());
        vertices.push_back({-0.5f, -0.5f, z});  // a0
        vertices.push_back({-0.5f, 0.5f, z});   // b0
        vertices.push_back({0.5f, -0.5f, z});   // a1
        vertices.push_back({0.5f, 0.5f, z});    // b1
        for (int32_t i = 0; i < 4; ++i) indices.push_back(base + i);
    }
};

TEST(Picking, GridTriangleNearestTiesAndNoHit)
{
    resetGl();
    // Mouse (65, 44) is window (65, 55): scene (0.3, 0.1), in the upper right halves.
    struct Case {
        std::vector<float> depths;
        int rows;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {{0.5f, -0.5f}, 3, 5, "the nearer, later strip"},
        {{-0.5f, 0.5f}, 3, 1, "the nearer, earlier strip"},
        {{0.0f, 0.0f}, 3, 1, "a tie goes to the first tested"},
        {{0.25f}, 2, 1, "one strip"},
        {{0.5f, -0.5f}, 1, -1, "rows = 1 tests nothing"},
        {{0.5f, -0.5f}, 0, -1, "rows = 0 tests nothing"},
    };
    for (const Case& c : cases) {
        Grid grid;
        for (float z : c.depths) grid.addQuad(z);
        Ray ray{};
        EXPECT_EQ(pickGridTriangle(ray, 65, 44, grid.vertices.data(), grid.indices.data(), 2, c.rows), c.expected)
            << c.what;
        expectPoint(ray.origin, 0.3f, 0.1f, -1, "the ray stays filled");
    }
    Grid grid;
    grid.addQuad(0.0f);
    Ray ray{};
    EXPECT_EQ(pickGridTriangle(ray, 5, 5, grid.vertices.data(), grid.indices.data(), 2, 2), -1) << "no hit";
    // Mouse (20, 79) is scene (-0.6, -0.6)... (-0.4, -0.4): the lower left half.
    EXPECT_EQ(pickGridTriangle(ray, 30, 69, grid.vertices.data(), grid.indices.data(), 2, 2), 0);
}

TEST(Picking, GridTriangleAtDistanceZeroCountsAsNotFoundYet)
{
    resetGl();
    // Mouse (50, 49) is the scene's z axis; the ray starts at (0, 0, -1).
    Grid grid;
    grid.vertices = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0},  // strip 1: a hit with its first vertex at the origin
                     {-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}};          // strip 2: hits farther away
    // Strip 1's second triangle (1, 2, 3) lies beyond x + y = 1 and is missed;
    // strip 2's two triangles are the same one, so the first of them wins.
    grid.indices = {0, 1, 2, 3, 4, 5, 6, 4};
    Ray ray{};
    EXPECT_EQ(pickGridTriangle(ray, 50, 49, grid.vertices.data(), grid.indices.data(), 2, 3), 4);
}

// ---------------------------------------------------------------------------
// Nodes on the matrices.

TEST(NodeMatrices, ObjectNodeReplacesTheCurrentMatrix)
{
    resetGl();
    glScalef(5, 5, 5);  // replaced, not multiplied onto
    SceneNode node = restedNode(false);
    snapAnimatedFloat(node.posX, 1);
    snapAnimatedFloat(node.posY, 2);
    snapAnimatedFloat(node.posZ, 3);
    snapAnimatedFloat(node.yaw, float(M_PI / 2));
    applySceneNode(node);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    // x turns to -z, z to x.
    const float yawOnly[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), yawOnly, "yaw");

    // Roll turns first, then yaw: x -> y -> y, y -> -x -> z, z -> z -> x.
    snapAnimatedFloat(node.roll, float(M_PI / 2));
    applySceneNode(node);
    const float yawRoll[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), yawRoll, "yaw and roll");

    // Pitch turns about (cos yaw, 0, sin yaw): with yaw 0 that is x.
    node = restedNode(false);
    snapAnimatedFloat(node.pitch, float(M_PI / 2));
    applySceneNode(node);
    const float pitchOnly[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), pitchOnly, "pitch");

    // With yaw a quarter turn the pitch axis is z, after the yaw: the same matrix as yaw and roll.
    snapAnimatedFloat(node.yaw, float(M_PI / 2));
    snapAnimatedFloat(node.posX, 1);
    snapAnimatedFloat(node.posY, 2);
    snapAnimatedFloat(node.posZ, 3);
    applySceneNode(node);
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), yawRoll, "yaw and pitch");
}

TEST(NodeMatrices, ScaleStep)
{
    resetGl();
    SceneNode node = restedNode(false);
    node.scale = 2.0f;
    node.scaleX = 0.5f;
    applySceneNode(node);
    const float scaled[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), scaled, "glScalef(1, 2, 2)");

    // Products of exactly 1 skip the step; the matrix is the bare placement.
    node.scale = 4.0f;
    node.scaleX = node.scaleY = node.scaleZ = 0.25f;
    applySceneNode(node);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(readMatrix(GL_MODELVIEW_MATRIX), identity, "no scale");

    // The object node leaves any current mode as it was.
    glMatrixMode(GL_PROJECTION);
    node.scale = 3.0f;
    applySceneNode(node);
    EXPECT_EQ(matrixMode(), GL_PROJECTION);
    const float onProjection[16] = {0.75f, 0, 0, 0, 0, 0.75f, 0, 0, 0, 0, 0.75f, 0, 0, 0, 0, 1};
    expectMatrix(readMatrix(GL_PROJECTION_MATRIX), onProjection, "object node on the projection");
    resetGl();
}

TEST(NodeMatrices, CameraNodeMultipliesOntoTheProjection)
{
    resetGl();
    glMatrixMode(GL_PROJECTION);
    glScalef(1, 1, 2);  // a projection already loaded, kept and multiplied onto
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(7, 7, 7);
    const Matrix modelView = readMatrix(GL_MODELVIEW_MATRIX);

    SceneNode camera = restedNode(true);
    snapAnimatedFloat(camera.posX, 1);
    snapAnimatedFloat(camera.posY, 2);
    snapAnimatedFloat(camera.posZ, 3);
    snapAnimatedFloat(camera.yaw, float(M_PI / 2));
    camera.scale = 2.0f;
    glMatrixMode(GL_PROJECTION);  // whatever was current, model-view is afterwards
    applySceneNode(camera);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    // P = Scale(1, 1, 2) Scale(2) Ry(90) T(1, 2, 3): columns Ry x = (0, 0, -1),
    // Ry y = y, Ry z = x, translation Ry (1, 2, 3) = (3, 2, -1); then scaled by (2, 2, 4).
    const float expected[16] = {0, 0, -4, 0, 0, 2, 0, 0, 2, 0, 0, 0, 6, 4, -4, 1};
    expectMatrix(readMatrix(GL_PROJECTION_MATRIX), expected, "camera");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(readMatrix(GL_MODELVIEW_MATRIX).m[i], modelView.m[i]);
    resetGl();
}

TEST(NodeMatrices, SetPerspective)
{
    resetGl();
    glMatrixMode(GL_PROJECTION);
    glScalef(9, 9, 9);
    Camera camera{};
    setPerspective(camera, 12, 2.0f, 1.0f, 10.0f);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_EQ(camera.projectionTag, 12);
    EXPECT_EQ(camera.nearPlane, 1.0f);
    EXPECT_EQ(camera.farPlane, 10.0f);
    // f = 1 / tan(22.5 degrees) = 2.4142136.
    const float expected[16] = {1.2071068f, 0, 0, 0, 0, 2.4142136f, 0, 0, 0, 0, -11.0f / 9, -1, 0, 0, -20.0f / 9, 0};
    expectMatrix(readMatrix(GL_PROJECTION_MATRIX), expected, "45 degree perspective");
    resetGl();
}

// ---------------------------------------------------------------------------
// GL state.

struct Screen {
    std::vector<uint8_t> rgb;  // bottom row first, as glReadPixels gives it
    const uint8_t* at(int x, int y) const { return &rgb[3 * (y * WINDOW_WIDTH + x)]; }
};

Screen readScreen()
{
    Screen screen;
    screen.rgb.resize(3 * WINDOW_WIDTH * WINDOW_HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, screen.rgb.data());
    return screen;
}

bool writePng(const Screen& screen, const char* path)
{
    std::vector<uint8_t> topFirst(screen.rgb.size());
    const size_t rowBytes = 3 * WINDOW_WIDTH;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        std::copy_n(&screen.rgb[(WINDOW_HEIGHT - 1 - y) * rowBytes], rowBytes, &topFirst[y * rowBytes]);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), WINDOW_WIDTH, WINDOW_HEIGHT, 24,
                                                              int(rowBytes), SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    const bool written = IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
    return written;
}

void clearScreen()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(GlState, Ortho2DBothWays)
{
    resetGl();
    glTranslatef(3, 4, 5);
    const Matrix modelView = readMatrix(GL_MODELVIEW_MATRIX);
    glMatrixMode(GL_PROJECTION);
    glScalef(9, 9, 9);

    setOrtho2D(800, 600, false);
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    const float up[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    expectMatrix(readMatrix(GL_PROJECTION_MATRIX), up, "y up");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(readMatrix(GL_MODELVIEW_MATRIX).m[i], modelView.m[i]);

    // On screen: pixel-centre points near (0, 0) and (800, 600).
    glLoadIdentity();
    clearScreen();
    glColor3f(1, 1, 1);
    glPointSize(1);
    glBegin(GL_POINTS);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(799.5f, 599.5f);
    glEnd();
    Screen screen = readScreen();
    EXPECT_EQ(screen.at(0, 0)[0], 255) << "(0, 0) is the lower left corner";
    EXPECT_EQ(screen.at(799, 599)[0], 255) << "(800, 600) is the upper right corner";
    EXPECT_EQ(screen.at(0, 599)[0], 0);

    setOrtho2D(800, 600, true);
    const float down[16] = {2.0f / 800, 0, 0, 0, 0, -2.0f / 600, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    expectMatrix(readMatrix(GL_PROJECTION_MATRIX), down, "y down");
    clearScreen();
    glBegin(GL_POINTS);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    screen = readScreen();
    EXPECT_EQ(screen.at(0, 599)[0], 255) << "with y down, (0, 0) is the upper left corner";
    EXPECT_EQ(screen.at(0, 0)[0], 0);
    resetGl();
}

TEST(GlState, SaveAndRestoreDrawState)
{
    resetGl();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    DrawState state{};
    saveDrawState(state);
    EXPECT_TRUE(state.texturing);
    EXPECT_FALSE(state.blending);
    EXPECT_EQ(state.shadeModel, GL_SMOOTH);
    EXPECT_EQ(state.textureEnvMode, GL_DECAL);
    EXPECT_FLOAT_EQ(state.colour[0], 0.25f);
    EXPECT_FLOAT_EQ(state.colour[3], 0.125f);

    // Restore with nothing changed leaves GL as it was; then after changes, puts it back.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            glDisable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glShadeModel(GL_FLAT);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glColor4f(1, 0, 0, 1);
        }
        restoreDrawState(state);
        DrawState after{};
        saveDrawState(after);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << round;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << round;
        EXPECT_EQ(after.shadeModel, GL_SMOOTH) << round;
        EXPECT_EQ(after.textureEnvMode, GL_DECAL) << round;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(after.colour[i], state.colour[i]) << round;
    }

    // The other way round: texturing off, blending on.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    saveDrawState(state);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    restoreDrawState(state);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    resetGl();
}

TEST(GlState, Default3DState)
{
    resetGl();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    setDefault3DState();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_REPLACE);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_FLAT);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glDeleteTextures(1, &texture);
    resetGl();
}

TEST(GlState, DebugDrawingLeavesTexturingAndDepthTestOn)
{
    ViewBasis basis{};
    basis.rows[0] = {1, 0, 0};
    basis.rows[1] = {0, 1, 0};
    basis.rows[2] = {0, 0, 1};
    const Rect2D rect = {10, 20, 10, 20};
    struct Call {
        const char* name;
        void (*draw)(const ViewBasis&, const Rect2D&);
        float pointSize;  // each call sets the point size it is given
    };
    const Call calls[] = {
        {"line", [](const ViewBasis&, const Rect2D&) { drawDebugLine(0, 0, 0, 1, 1, 0, 1, 0, 0, 2); }, 2},
        {"basis", [](const ViewBasis& b, const Rect2D&) { drawBasisLines(0, 0, 0, b); }, 1},
        {"point", [](const ViewBasis&, const Rect2D&) { drawDebugPoint(0, 0, 0, 3, 0, 1, 0); }, 3},
        {"rect", [](const ViewBasis&, const Rect2D& r) { drawDebugRect2D(r, 4, 0, 0, 1); }, 4},
        {"corners", [](const ViewBasis&, const Rect2D&) { drawDebugRectCorners2D(1, 1, 5, 5, 5, 1, 1, 1); }, 5},
        {"point 2D", [](const ViewBasis&, const Rect2D&) { drawDebugPoint2D(3, 3, 6, 1, 1, 0); }, 6},
    };
    for (const Call& call : calls) {
        resetGl();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glPointSize(9.0f);
        call.draw(basis, rect);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << call.name;
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << call.name;
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE) << call.name;
        GLfloat pointSize = 0;
        glGetFloatv(GL_POINT_SIZE, &pointSize);
        EXPECT_EQ(pointSize, call.pointSize) << call.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << call.name;
    }
    glPointSize(1.0f);
    resetGl();
}

// Debug shapes drawn with texturing and depth test on beforehand: they must
// come out untextured in their own colours, over a depth-buffered quad.
TEST(GlState, DebugDrawingOnScreen)
{
    resetGl(WINDOW_WIDTH, WINDOW_HEIGHT);
    setOrtho2D(WINDOW_WIDTH, WINDOW_HEIGHT, false);
    clearScreen();
    // A grey quad nearer than the debug shapes: with depth testing left on they would be hidden.
    glEnable(GL_DEPTH_TEST);
    glColor3f(0.3f, 0.3f, 0.3f);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0.9f);
    glVertex3f(800, 0, 0.9f);
    glVertex3f(800, 600, 0.9f);
    glVertex3f(0, 600, 0.9f);
    glEnd();
    // A bound texture of one black texel: texturing left on would draw black.
    GLuint black = 0;
    glGenTextures(1, &black);
    glBindTexture(GL_TEXTURE_2D, black);
    const uint8_t texel[4] = {0, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);

    drawDebugLine(100, 100, 0, 300, 100, 0, 1, 0, 0, 3);         // red, horizontal at y = 100
    drawDebugPoint(400, 100, 0, 9, 0, 1, 0);                      // green square point
    drawDebugRectCorners2D(500, 50, 700, 150, 1, 0, 0, 1);        // blue outline
    drawDebugPoint2D(600, 300, 7, 1, 1, 0);                       // yellow
    ViewBasis basis{};
    basis.rows[0] = {150, 0, 0};
    basis.rows[1] = {0, 150, 0};
    basis.rows[2] = {-100, -100, 0};
    drawBasisLines(250.5f, 350.5f, 0, basis);
    // A pick ray seen from the side, filled by hand. It keeps depth testing as
    // it is, so it lies in front of the grey quad.
    PickRay ray = {650, 400, 0.95f, 750, 500, 0.95f, 0, 0};
    drawPickRay(ray);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the pick ray leaves texturing off";

    const Screen screen = readScreen();
    mkdir(SCREENSHOT_DIR, 0755);
    const std::string path = std::string(SCREENSHOT_DIR) + "/scene_debug.png";
    EXPECT_TRUE(writePng(screen, path.c_str())) << path << ": " << IMG_GetError();
    struct Probe {
        int x, y;
        uint8_t r, g, b;
        const char* what;
    };
    const Probe probes[] = {
        {200, 100, 255, 0, 0, "red line"},
        {400, 100, 0, 255, 0, "green point"},
        {600, 50, 0, 0, 255, "rectangle bottom edge"},
        {700, 100, 0, 0, 255, "rectangle right edge"},
        {600, 100, 77, 77, 77, "inside the outline: the grey quad"},
        {600, 300, 255, 255, 0, "yellow 2D point"},
        {330, 350, 255, 0, 0, "basis row 0 in red"},
        {250, 430, 0, 255, 0, "basis row 1 in green"},
        {200, 300, 0, 0, 255, "basis row 2 in blue"},
        {700, 450, 0, 128, 51, "pick ray"},
    };
    for (const Probe& probe : probes) {
        const uint8_t* pixel = screen.at(probe.x, probe.y);
        EXPECT_NEAR(pixel[0], probe.r, 2) << probe.what;
        EXPECT_NEAR(pixel[1], probe.g, 2) << probe.what;
        EXPECT_NEAR(pixel[2], probe.b, 2) << probe.what;
    }
    glDeleteTextures(1, &black);
    resetGl();
}

// ---------------------------------------------------------------------------
// The stream texture.

// The texture's first texel row, read back from GL.
std::vector<uint8_t> textureContents(GLuint name)
{
    std::vector<uint8_t> pixels(STREAM_TEXTURE_BYTES);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void paint(StreamTexture& texture, uint8_t seed)
{
    for (int i = 0; i < STREAM_TEXTURE_BYTES; ++i) texture.pixels[i] = uint8_t(seed + i * 7);
}

TEST(StreamTextures, UploadsOncePerFrameNumber)
{
    resetGl();
    static StreamTexture texture;
    EXPECT_EQ(texture.frame, -1);
    EXPECT_FALSE(texture.created);
    bindStreamTexture(texture);
    EXPECT_FALSE(texture.created) << "no picture yet: nothing happens";
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    paint(texture, 1);
    texture.frame = 0;
    bindStreamTexture(texture);
    ASSERT_TRUE(texture.created);
    EXPECT_EQ(texture.uploadedFrame, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture.textureName);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, STREAM_TEXTURE_SIZE);
    std::vector<uint8_t> first(texture.pixels, texture.pixels + STREAM_TEXTURE_BYTES);
    EXPECT_EQ(textureContents(texture.textureName), first);

    // New pixels under the same frame number are not uploaded.
    paint(texture, 100);
    glBindTexture(GL_TEXTURE_2D, 0);
    bindStreamTexture(texture);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture.textureName) << "bound again";
    EXPECT_EQ(textureContents(texture.textureName), first);

    // The owner raises the frame number: the next call uploads.
    const GLuint name = texture.textureName;
    texture.frame = 1;
    bindStreamTexture(texture);
    EXPECT_EQ(texture.textureName, name) << "the same texture, refreshed";
    EXPECT_EQ(texture.uploadedFrame, 1);
    std::vector<uint8_t> second(texture.pixels, texture.pixels + STREAM_TEXTURE_BYTES);
    EXPECT_EQ(textureContents(texture.textureName), second);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    resetGl();
}

// A frame number that goes back to -1 means no picture: the call binds and
// uploads nothing, whatever the buffer holds, and the texture keeps its pixels.
TEST(StreamTextures, FrameBackToNoPictureDoesNothing)
{
    resetGl();
    static StreamTexture texture;
    paint(texture, 7);
    texture.frame = 0;
    bindStreamTexture(texture);
    ASSERT_TRUE(texture.created);
    const std::vector<uint8_t> first(texture.pixels, texture.pixels + STREAM_TEXTURE_BYTES);
    paint(texture, 60);
    texture.frame = -1;
    glBindTexture(GL_TEXTURE_2D, 0);
    bindStreamTexture(texture);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "nothing bound";
    EXPECT_EQ(texture.uploadedFrame, 0);
    EXPECT_EQ(textureContents(texture.textureName), first);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    resetGl();
}

// Object node: translate, yaw, pitch, roll, then scale; camera node: scale,
// the turns, then translate. A yaw of a quarter turn (x to -z, z to x) and a
// scaleX of 2 tell the orders apart.
TEST(NodeMatrices, ScaleStepComesLastForObjectsAndFirstForCameras)
{
    struct Case {
        bool camera;
        float matrix[16];  // column-major
    };
    const Case cases[] = {
        // T(1, 2, 3) R S: R (2, 0, 0) = (0, 0, -2), R (0, 0, 1) = (1, 0, 0).
        {false, {0, 0, -2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}},
        // S R T(1, 2, 3): S R x = (0, 0, -1), S R z = (2, 0, 0), S R (1, 2, 3) = S (3, 2, -1) = (6, 2, -1).
        {true, {0, 0, -1, 0, 0, 1, 0, 0, 2, 0, 0, 0, 6, 2, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera ? "camera" : "object");
        resetGl();
        SceneNode node = restedNode(c.camera);
        snapAnimatedFloat(node.posX, 1);
        snapAnimatedFloat(node.posY, 2);
        snapAnimatedFloat(node.posZ, 3);
        snapAnimatedFloat(node.yaw, float(M_PI / 2));
        node.scaleX = 2.0f;
        applySceneNode(node);
        expectMatrix(readMatrix(c.camera ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX), c.matrix, "placement");
    }
    resetGl();
}

// The far point under the window position (depth 1), not the near one: under a
// frustum of half-width 1 at the near plane 1 and 10 at the far plane 10, the
// window point (75, 25) of a 100 x 100 viewport lies at (0.5, -0.5) x depth.
// The window rectangle of a box: its corners projected, a pixel more each way,
// within the viewport; the whole viewport for a box reaching behind the eye;
// none for a box out of view.
TEST(WindowRects, BoxesAndSpheresProjectToWindowPixels)
{
    resetGl(100, 80);
    struct Case {
        const char* name;
        Float3 low, high;
        bool perspective;
        bool shows;
        WindowRect expected;
    };
    const Case cases[] = {
        // Identity: x -1 .. 1 over 100 columns, y -1 .. 1 over 80 rows.
        {"centred", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, true, {24, 19, 52, 42}},
        {"corner", {-1, -1, -0.5f}, {-0.97f, -0.96f, 0.5f}, false, true, {0, 0, 3, 3}},
        {"cut at the edges", {0.5f, 0.5f, 0}, {3, 3, 0}, false, true, {74, 59, 26, 21}},
        {"beside the view", {1.5f, -0.5f, 0}, {2, 0.5f, 0}, false, false, {0, 0, 0, 0}},
        {"beyond the far plane", {-0.5f, -0.5f, 1.5f}, {0.5f, 0.5f, 2}, false, false, {0, 0, 0, 0}},
        // 45 degrees, aspect 1.25, 2.5 ahead: half a unit is 0.4828 of the half height
        // (rows 20.7 .. 59.3) and 0.3863 of the half width (columns 30.7 .. 69.3).
        {"ahead", {-0.5f, -0.5f, -2.5f}, {0.5f, 0.5f, -2.5f}, true, true, {29, 19, 42, 42}},
        {"round the eye", {-1, -1, -1}, {1, 1, 1}, true, true, {0, 0, 100, 80}},
        {"behind the eye", {-0.5f, -0.5f, 2}, {0.5f, 0.5f, 3}, true, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (c.perspective) gluPerspective(45.0, 100.0 / 80.0, 0.1, 50.0);
        glMatrixMode(GL_MODELVIEW);
        WindowRect rect{9, 9, 9, 9};
        EXPECT_EQ(windowRectOfBox(c.low, c.high, rect), c.shows);
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.widthPx, c.expected.widthPx);
        EXPECT_EQ(rect.heightPx, c.expected.heightPx);
    }
    // The model-view matrix counts: the centred box moved right by half the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0, 0);
    WindowRect moved{};
    EXPECT_TRUE(windowRectOfBox(Float3{-0.5f, -0.5f, 0}, Float3{0.5f, 0.5f, 0}, moved));
    EXPECT_EQ(moved.x, 49);
    EXPECT_EQ(moved.widthPx, 51);
    glLoadIdentity();
}

// The rectangle of a sphere holds every pixel of it drawn, and no more than a
// pixel and a half beyond it each way, under a perspective, turns and scales.
TEST(WindowRects, SphereRectanglesHoldTheSphereTightly)
{
    struct Case {
        const char* name;
        float x, y, z, radius;
        float turnDegrees, scaleX;
    };
    const Case cases[] = {
        {"ahead", 0, 0, -4, 1, 0, 1},
        {"to the side", 1.2f, 0.6f, -5, 0.7f, 0, 1},
        {"near and wide", -0.4f, 0, -1.6f, 0.9f, 0, 1},  // the rectangle is cut to the viewport
        {"turned and stretched", 0.3f, -0.2f, -4, 0.6f, 40, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGl(100, 80);
        glMatrixMode(GL_PROJECTION);
        gluPerspective(45.0, 100.0 / 80.0, 0.1, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(c.turnDegrees, 0, 0, 1);
        glScalef(c.scaleX, 1, 1);
        WindowRect rect{};
        ASSERT_TRUE(windowRectOfSphere(Float3{c.x, c.y, c.z}, c.radius, rect));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glTranslatef(c.x, c.y, c.z);
        drawSphere(c.radius, 40, 60);
        std::vector<unsigned char> pixels(100 * 80 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 100, 80, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int outside = 0, left = 100, right = -1, bottom = 80, top = -1;
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 100; x++) {
                if (pixels[size_t(y * 100 + x) * 3] < 128) continue;
                outside += !(x >= rect.x && x < rect.x + rect.widthPx && y >= rect.y && y < rect.y + rect.heightPx);
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        EXPECT_EQ(outside, 0);
        ASSERT_GE(right, left);
        // Tight: each edge within two pixels of the drawn sphere, or at the viewport's edge.
        EXPECT_LE(left - rect.x, 2);
        EXPECT_LE(rect.x + rect.widthPx - 1 - right, 2);
        EXPECT_LE(bottom - rect.y, 2);
        EXPECT_LE(rect.y + rect.heightPx - 1 - top, 2);
    }
    // Reaching the eye's plane: the whole viewport; wholly behind it: none.
    glLoadIdentity();
    WindowRect rect{};
    EXPECT_TRUE(windowRectOfSphere(Float3{0, 0, 0}, 1, rect));
    EXPECT_EQ(rect.widthPx, 100);
    EXPECT_EQ(rect.heightPx, 80);
    EXPECT_FALSE(windowRectOfSphere(Float3{0, 0, 5}, 1, rect));
    EXPECT_EQ(rect.widthPx, 0);
    glColor3f(1, 1, 1);
    resetGl();
}

// Pixels drawn inside a box's window rectangle only: a box's faces filled in
// white under a perspective, and not one white pixel outside the rectangle.
TEST(WindowRects, EveryPixelDrawnLiesInTheRectangle)
{
    resetGl(100, 80);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 100.0 / 80.0, 0.1, 50.0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.3f, -0.2f, -3);
    glRotatef(30, 1, 1, 0);
    const Float3 low{-0.4f, -0.3f, -0.5f}, high{0.4f, 0.3f, 0.5f};
    WindowRect rect{};
    ASSERT_TRUE(windowRectOfBox(low, high, rect));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++)
            for (int corner = 0; corner < 4; corner++) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                float p[3];
                p[axis] = side ? (&high.x)[axis] : (&low.x)[axis];
                p[u] = (corner == 1 || corner == 2) ? (&high.x)[u] : (&low.x)[u];
                p[v] = corner >= 2 ? (&high.x)[v] : (&low.x)[v];
                glVertex3fv(p);
            }
    glEnd();
    std::vector<unsigned char> pixels(100 * 80 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 100, 80, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 100; x++) {
            if (pixels[size_t(y * 100 + x) * 3] < 128) continue;
            const bool in = x >= rect.x && x < rect.x + rect.widthPx && y >= rect.y && y < rect.y + rect.heightPx;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    glColor3f(1, 1, 1);
    resetGl();
}

TEST(WindowRects, UnitingAndOverlapping)
{
    struct Case {
        WindowRect a, b;
        WindowRect united;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 15, 10}, false},  // side by side: no pixel shared
        {{20, 30, 5, 5}, {0, 0, 1, 1}, {0, 0, 25, 35}, false},
        {{0, 0, 0, 0}, {3, 4, 5, 6}, {3, 4, 5, 6}, false},       // empty: the other's place
        {{3, 4, 5, 6}, {7, 7, 0, 9}, {3, 4, 5, 6}, false},       // empty: adds nothing
        {{2, 2, 10, 10}, {4, 4, 2, 2}, {2, 2, 10, 10}, true},    // one inside the other
    };
    for (const Case& c : cases) {
        WindowRect united = c.a;
        uniteWindowRects(united, c.b);
        EXPECT_EQ(united.x, c.united.x);
        EXPECT_EQ(united.y, c.united.y);
        EXPECT_EQ(united.widthPx, c.united.widthPx);
        EXPECT_EQ(united.heightPx, c.united.heightPx);
        EXPECT_EQ(windowRectsOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(windowRectsOverlap(c.b, c.a), c.overlap);
    }
}

TEST(Picking, DragPointTakesTheFarPoint)
{
    resetGl();
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    const PlaneAxes xy = {{1, 0, 0}, {0, 1, 0}};
    Float3 point{};
    dragPointInPlane(75, 25, xy, {0, 0, 2}, point);
    EXPECT_NEAR(point.x, 5.0f, 1e-3f);
    EXPECT_NEAR(point.y, -5.0f, 1e-3f);
    EXPECT_NEAR(point.z, 2.0f, 1e-5f);
    resetGl();
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    glutCreateWindow("scene test");
    return RUN_ALL_TESTS();
}
