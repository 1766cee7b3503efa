// Scene drawing against a real GL (run under tests/with_xvfb.sh). Vertex counts
// come from GL's own primitive query (quads, triangles of a fan, counted before
// clipping) and positions, colours and texture coordinates from feedback mode
// (after transformation, as triangles). Screenshots of every shape family and
// of bitmap-font text go to scene_draw_shapes.png and scene_draw_text.png in
// the working folder, checked on pixels that a wrong shape would change. Font
// and picture files of the tests are written to the temporary folder.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glut.h>    // Required for: the window and its GL context
#include <GL/glext.h>   // Required for: GL_PRIMITIVES_GENERATED queries
#include <GL/glu.h>     // Required for: gluPerspective()
#include <SDL_image.h>  // Required for: IMG_SavePNG()

#include <algorithm>   // Required for: std::copy_n(), std::min(), std::max()
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>  // Required for: temp_directory_path()
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>  // Required for: getpid()

#include "ground/state/frame_clock.h"
#include "ground/state/view_size.h"
#include "toolkit/scene/bitmap_font.h"
#include "toolkit/scene/gl_state.h"
#include "toolkit/scene/markers.h"
#include "toolkit/scene/primitives.h"
#include "toolkit/scene/scene_node.h"
#include "tests/golden_picture.h"

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr float PIXELS_PER_UNIT = 128.0f;  // of the test projection below

namespace {

// ---------------------------------------------------------------------------
// GL helpers.

// x -4 .. 4 and y -3 .. 3 over the window, 128 pixels a unit, z -10 .. 10;
// identity model-view; no texturing, depth test or blending; nothing bound.
void resetGl()
{
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);
    glShadeModel(GL_FLAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

struct Vertex {
    float x, y, z;  // scene units, back from the test projection
    float colour[4];
    float s, t;     // after the texture matrix
};

struct Primitive {
    int kind;  // 3: triangle, 2: line, 1: point
    std::vector<Vertex> vertices;
};

Vertex sceneVertex(const float* values)
{
    Vertex v;
    v.x = values[0] / PIXELS_PER_UNIT - 4.0f;
    v.y = values[1] / PIXELS_PER_UNIT - 3.0f;
    v.z = 10.0f * (1.0f - 2.0f * values[2]);
    std::copy_n(values + 3, 4, v.colour);
    v.s = values[7];
    v.t = values[8];
    return v;
}

// What the drawing sends, as GL's feedback mode reports it.
std::vector<Primitive> feedback(const std::function<void()>& draw)
{
    static std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer too small";
    std::vector<Primitive> primitives;
    const int stride = 11;  // x, y, z, 4 colour, 4 texture
    for (int i = 0; i < count;) {
        const int token = int(buffer[size_t(i++)]);
        Primitive p{};
        int n = 0;
        if (token == GL_POLYGON_TOKEN) {
            n = int(buffer[size_t(i++)]);
            p.kind = 3;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            n = 2;
            p.kind = 2;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            n = 1;
            p.kind = 1;
        } else {
            i += 1;  // pass-through value
            continue;
        }
        for (int k = 0; k < n; k++, i += stride) p.vertices.push_back(sceneVertex(&buffer[size_t(i)]));
        primitives.push_back(p);
    }
    return primitives;
}

// Primitives GL assembled from what was sent (a quad is one, a fan of n
// vertices n - 2), counted before any clipping.
unsigned primitivesSent(const std::function<void()>& draw)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint result = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &result);
    glDeleteQueries(1, &query);
    return result;
}

bool near(const Vertex& v, float x, float y, float z, float tolerance = 2e-3f)
{
    return std::fabs(v.x - x) < tolerance && std::fabs(v.y - y) < tolerance && std::fabs(v.z - z) < tolerance;
}

std::string where(const Vertex& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v.x, v.y, v.z);
    return text;
}

// The texture environment mode, the four floats of a state and the viewport.
GLint textureEnvMode()
{
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

std::array<GLfloat, 4> glFloats4(GLenum state)
{
    std::array<GLfloat, 4> values{};
    glGetFloatv(state, values.data());
    return values;
}

std::array<GLint, 4> currentViewport()
{
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

GLuint boundTexture()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return GLuint(name);
}

GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t pixels[4 * 3] = {r, g, b, r, g, b, r, g, b, r, g, b};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return name;
}

GLuint checkerTexture(const uint8_t a[3], const uint8_t b[3])
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const uint8_t* c = ((x + y) % 2) ? a : b;
            pixels.insert(pixels.end(), c, c + 3);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

struct Screen {
    std::vector<uint8_t> rgb;  // bottom row first
    struct Pixel {
        int r, g, b;
    };
    Pixel at(int x, int y) const
    {
        const size_t i = (size_t(y) * SCREEN_WIDTH + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The pixel under the scene point (x, y) of the test projection.
    Pixel atScene(float x, float y) const
    {
        return at(int((x + 4.0f) * PIXELS_PER_UNIT), int((y + 3.0f) * PIXELS_PER_UNIT));
    }
};

Screen readScreen()
{
    Screen screen;
    screen.rgb.resize(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, screen.rgb.data());
    return screen;
}

bool writePng(const Screen& screen, const char* path)
{
    std::vector<uint8_t> topFirst(screen.rgb.size());
    const size_t rowBytes = 3 * SCREEN_WIDTH;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        std::copy_n(&screen.rgb[(SCREEN_HEIGHT - 1 - y) * rowBytes], rowBytes, &topFirst[y * rowBytes]);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topFirst.data(), SCREEN_WIDTH, SCREEN_HEIGHT, 24,
                                                              int(rowBytes), SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    const bool written = IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
    return written;
}

bool sameColour(const Screen::Pixel& p, int r, int g, int b, int tolerance = 8)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string describe(const Screen::Pixel& p)
{
    return "rgb(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// ---------------------------------------------------------------------------
// Font files written by the tests: the format's example block on a 64 x 64 sheet.

const char* const EXAMPLE_FONT_TEXT =
    "%%%%%%%%% LIGNE 1 %%%%%%%%\n"
    "yup    =10\n"
    "yalign =40\n"
    "ydown  =50\n"
    "A 5 25 7\n"
    "B 30 48 21.5\n";

// A 24-bit BMP, bottom row first, rows padded to 4 bytes.
void writeBmp(const std::string& path, int width, int height,
              const std::function<void(int x, int y, uint8_t rgb[3])>& pixel)
{
    const int padding = (4 - (3 * width) % 4) % 4;
    const int dataSize = (3 * width + padding) * height;
    std::string bytes(54, '\0');
    const auto put32 = [&](int at, int value) {
        for (int k = 0; k < 4; k++) bytes[size_t(at + k)] = char((value >> (8 * k)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, dataSize);
    for (int y = height - 1; y >= 0; y--) {
        for (int x = 0; x < width; x++) {
            uint8_t rgb[3];
            pixel(x, y, rgb);
            bytes += char(rgb[2]);
            bytes += char(rgb[1]);
            bytes += char(rgb[0]);
        }
        bytes.append(size_t(padding), '\0');
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string tempBase(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("vorlak_scene_draw_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// The example font, its sheet all white.
void loadExampleFont(BitmapFont& font)
{
    const std::string base = tempBase("example");
    std::ofstream(base + ".txt", std::ios::binary) << EXAMPLE_FONT_TEXT;
    writeBmp(base + ".bmp", 64, 64, [](int, int, uint8_t rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 255; });
    font = BitmapFont{};
    loadBitmapFont(font, base);
}

BitmapFont exampleFont;
BitmapFont generatedFont;

}  // namespace

// ---------------------------------------------------------------------------
// Vertex tables: each shape's quads, corner by corner, against the geometry
// worked out from the shapes' own definitions (positions, texture corners,
// order and winding), through matrices built here.

namespace {

struct Mat {
    double m[16];  // column-major, as GL
};

Mat identityMat()
{
    Mat r{};
    for (int k = 0; k < 4; k++) r.m[5 * k] = 1;
    return r;
}

Mat operator*(const Mat& a, const Mat& b)
{
    Mat r{};
    for (int col = 0; col < 4; col++)
        for (int row = 0; row < 4; row++)
            for (int k = 0; k < 4; k++) r.m[4 * col + row] += a.m[4 * k + row] * b.m[4 * col + k];
    return r;
}

Mat translation(double x, double y, double z)
{
    Mat r = identityMat();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat scaling(double x, double y, double z)
{
    Mat r = identityMat();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// A turn by degrees about an axis, right-handed (counter-clockwise seen from
// the axis's tip); the axis need not be of unit length.
Mat turn(double degrees, double ax, double ay, double az)
{
    const double length = std::sqrt(ax * ax + ay * ay + az * az);
    const double x = ax / length, y = ay / length, z = az / length;
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180), k = 1 - c;
    Mat r = identityMat();
    r.m[0] = x * x * k + c;
    r.m[1] = y * x * k + z * s;
    r.m[2] = x * z * k - y * s;
    r.m[4] = x * y * k - z * s;
    r.m[5] = y * y * k + c;
    r.m[6] = y * z * k + x * s;
    r.m[8] = x * z * k + y * s;
    r.m[9] = y * z * k - x * s;
    r.m[10] = z * z * k + c;
    return r;
}

struct Corner {
    float x, y, z, s, t;
};
using Quad = std::array<Corner, 4>;

Corner placed(const Mat& m, const Corner& c)
{
    Corner r = c;
    r.x = float(m.m[0] * c.x + m.m[4] * c.y + m.m[8] * c.z + m.m[12]);
    r.y = float(m.m[1] * c.x + m.m[5] * c.y + m.m[9] * c.z + m.m[13]);
    r.z = float(m.m[2] * c.x + m.m[6] * c.y + m.m[10] * c.z + m.m[14]);
    return r;
}

bool matches(const Vertex& v, const Corner& c, bool checkTexture, float tolerance)
{
    return near(v, c.x, c.y, c.z, tolerance) &&
           (!checkTexture || (std::fabs(v.s - c.s) < 1e-3f && std::fabs(v.t - c.t) < 1e-3f));
}

std::array<double, 3> cross(double ax, double ay, double az, double bx, double by, double bz)
{
    return {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
}

// Feedback gives each quad as triangles. The triangles must come quad after
// quad in the listed order, each vertex one of its quad's corners with that
// corner's texture coordinate, wound as the quad (Newell's normal, which also
// serves quads with two corners in one place), and together they must reach
// every corner. A quad of no area (as where a strip's arc meets its straight
// part) may be left out. The corners are placed by m first.
void expectQuads(const std::vector<Primitive>& fed, const std::vector<Quad>& quads, const Mat& m,
                 bool checkTexture = true, float tolerance = 2e-3f)
{
    size_t next = 0;
    for (size_t q = 0; q < quads.size(); q++) {
        SCOPED_TRACE("quad " + std::to_string(q));
        Quad c;
        for (int k = 0; k < 4; k++) c[size_t(k)] = placed(m, quads[q][size_t(k)]);
        double n[3] = {0, 0, 0};
        for (int k = 0; k < 4; k++) {
            const Corner& a = c[size_t(k)];
            const Corner& b = c[size_t((k + 1) % 4)];
            n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
            n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
            n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
        }
        bool covered[4] = {false, false, false, false};
        int triangles = 0;
        for (; next < fed.size(); next++) {
            const Primitive& p = fed[next];
            if (p.kind != 3 || p.vertices.size() != 3) break;
            int which[3];
            bool all = true;
            for (int v = 0; v < 3 && all; v++) {
                which[v] = -1;
                for (int k = 0; k < 4 && which[v] < 0; k++)
                    if (matches(p.vertices[size_t(v)], c[size_t(k)], checkTexture, tolerance)) which[v] = k;
                all = which[v] >= 0;
            }
            if (!all) break;
            for (int v = 0; v < 3; v++) covered[which[v]] = true;
            const Vertex& a = p.vertices[0];
            const Vertex& b = p.vertices[1];
            const Vertex& d = p.vertices[2];
            const auto t = cross(b.x - a.x, b.y - a.y, b.z - a.z, d.x - a.x, d.y - a.y, d.z - a.z);
            const double tn = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
            const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (tn > 1e-5 && nn > 1e-5) {
                EXPECT_GT(t[0] * n[0] + t[1] * n[1] + t[2] * n[2], 0) << "wound backwards";
            }
            triangles++;
        }
        const bool flat = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) < 1e-6;
        if (triangles == 0 && flat) continue;  // a quad of no area may be fed back as nothing
        if (triangles == 0) {
            ADD_FAILURE() << "no triangle of this quad at triangle " << next << " of " << fed.size()
                          << (next < fed.size() && !fed[next].vertices.empty()
                                  ? "; it starts at " + where(fed[next].vertices[0]) + " s " +
                                        std::to_string(fed[next].vertices[0].s) + " t " +
                                        std::to_string(fed[next].vertices[0].t)
                                  : std::string())
                          << "; expected first corner (" << c[0].x << ", " << c[0].y << ", " << c[0].z << ") s "
                          << c[0].s << " t " << c[0].t;
            return;
        }
        for (int k = 0; k < 4; k++) {
            bool shared = false;  // a corner in the place of another can go with its triangle
            for (int j = 0; j < 4; j++)
                shared = shared || (j != k && near(Vertex{c[size_t(k)].x, c[size_t(k)].y, c[size_t(k)].z, {}, 0, 0},
                                                   c[size_t(j)].x, c[size_t(j)].y, c[size_t(j)].z, tolerance));
            EXPECT_TRUE(covered[k] || shared) << "corner " << k << " is missing";
        }
    }
    EXPECT_EQ(next, fed.size()) << "triangles beyond the listed quads";
}

// A tilted view, so that no face is seen edge-on.
Mat tiltedView() { return turn(30, 1, 0, 0) * turn(40, 0, 1, 0); }

void loadModelView(const Mat& m)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(m.m);
}

// The six faces of drawBox from (0, 0, 0) to (sx, sy, sz), texture corners
// (0,0), (1,0), (1,1), (0,1), moved by (x, y, z).
std::vector<Quad> boxQuads(float x, float y, float z, float sx, float sy, float sz)
{
    const float f[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 1}},
        {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}}, {{1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}},
    };
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Quad> quads;
    for (const auto& face : f) {
        Quad q;
        for (int k = 0; k < 4; k++)
            q[size_t(k)] = {x + face[k][0] * sx, y + face[k][1] * sy, z + face[k][2] * sz, tex[k][0], tex[k][1]};
        quads.push_back(q);
    }
    return quads;
}

// A quad strip's points as its quads: (0, 1, 3, 2), (2, 3, 5, 4), ...
std::vector<Quad> stripQuads(const std::vector<Corner>& points)
{
    std::vector<Quad> quads;
    for (size_t k = 0; k + 3 < points.size(); k += 2)
        quads.push_back({points[k], points[k + 1], points[k + 3], points[k + 2]});
    return quads;
}

void append(std::vector<Quad>& to, const std::vector<Quad>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace


// ---------------------------------------------------------------------------
// Cone and sphere.

TEST(SceneDrawShapes, ConeIsAFanFromTheApexRoundElevenRimPoints)
{
    resetGl();
    // 12 vertices in a fan make 10 triangles.
    EXPECT_EQ(primitivesSent([] { drawCone(2.0f, 1.0f); }), 10u);
    const auto triangles = feedback([] { drawCone(2.0f, 1.0f); });
    ASSERT_EQ(triangles.size(), 10u);
    EXPECT_TRUE(near(triangles[0].vertices[0], 0, 0, 2)) << where(triangles[0].vertices[0]);
    std::vector<Vertex> rim;
    for (const Primitive& p : triangles) {
        ASSERT_EQ(p.kind, 3);
        int apexes = 0;
        for (const Vertex& v : p.vertices) {
            if (near(v, 0, 0, 2)) {
                apexes++;
            } else {
                EXPECT_NEAR(std::hypot(v.x, v.y), 1.0f, 2e-3f) << where(v);
                EXPECT_NEAR(v.z, 0.0f, 2e-3f);
                rim.push_back(v);
            }
        }
        EXPECT_EQ(apexes, 1);
    }
    // The fan closes: its first rim point is (1, 0, 0) and so is its last.
    EXPECT_TRUE(near(triangles.front().vertices[1], 1, 0, 0)) << where(triangles.front().vertices[1]);
    EXPECT_TRUE(near(triangles.back().vertices[2], 1, 0, 0)) << where(triangles.back().vertices[2]);
}

TEST(SceneDrawShapes, SphereQuadsStartAtTheTopPole)
{
    resetGl();
    EXPECT_EQ(primitivesSent([] { drawSphere(1.0f, 2, 4); }), 8u);
    EXPECT_EQ(primitivesSent([] { drawSphere(1.0f, 0, 4); }), 0u);
    EXPECT_EQ(primitivesSent([] { drawSphere(1.0f, 3, -1); }), 0u);
    const auto triangles = feedback([] { drawSphere(1.0f, 2, 4); });
    ASSERT_EQ(triangles.size(), 16u);  // each quad as two triangles
    const Vertex& first = triangles[0].vertices[0];
    EXPECT_TRUE(near(first, 0, 1, 0)) << where(first);
    EXPECT_NEAR(first.s, 1.0f, 1e-5f);
    EXPECT_NEAR(first.t, 1.0f, 1e-5f);
    for (const Primitive& p : triangles)
        for (const Vertex& v : p.vertices) {
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.0f, 3e-3f) << where(v);
            // t is 1 at the top pole, 0.5 on the equator, 0 at the bottom pole.
            EXPECT_NEAR(v.t, 0.5f + 0.5f * v.y, 3e-3f) << where(v);
        }
}

TEST(SceneDrawShapes, SphereAtMovesShapeAndTextureAndPutsTheMatricesBack)
{
    resetGl();
    const GLuint texture = solidTexture(10, 20, 30);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_TEXTURE_2D);  // GL applies the texture matrix to enabled units only
    const auto triangles = feedback([&] { drawSphereAt(1, 0, 0, 0.5f, 2, 4, texture, 0.25f, 0.5f); });
    ASSERT_EQ(triangles.size(), 16u);
    EXPECT_TRUE(near(triangles[0].vertices[0], 1, 0.5f, 0)) << where(triangles[0].vertices[0]);
    EXPECT_NEAR(triangles[0].vertices[0].s, 1.25f, 1e-5f);
    EXPECT_NEAR(triangles[0].vertices[0].t, 1.5f, 1e-5f);
    EXPECT_EQ(boundTexture(), texture);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    EXPECT_EQ(textureMatrix[12], 0.0f);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f);
    glDeleteTextures(1, &texture);
}

// ---------------------------------------------------------------------------
// Textures: 0xFFFFFFFF binds nothing; no shape touches the texturing switch.

TEST(SceneDrawShapes, NoTextureKeepsTheBindingAndTexturingIsLeftAlone)
{
    resetGl();
    const GLuint kept = solidTexture(1, 2, 3);
    const GLuint passed = solidTexture(4, 5, 6);
    const std::pair<const char*, std::function<void(uint32_t)>> shapes[] = {
        {"drawSphereAt", [](uint32_t t) { drawSphereAt(0, 0, 0, 1, 2, 4, t, 0, 0); }},
        {"drawTexturedQuad", [](uint32_t t) { drawTexturedQuad(0, 0, 1, 1, 0, 30, t); }},
        {"drawBox", [](uint32_t t) { drawBox(0, 0, 0, 1, 1, 1, t); }},
        {"drawBoxCentred", [](uint32_t t) { drawBoxCentred(0, 0, 0, 1, 1, 1, t); }},
        {"drawRoundedRect", [](uint32_t t) { drawRoundedRect(0, 0, 0, 1, 1, 0.5f, 8, t); }},
        {"drawRoundedRectImmediate", [](uint32_t t) { drawRoundedRectImmediate(0, 0, 0, 1, 1, 0.5f, 8, t); }},
        {"drawRoundedBox", [](uint32_t t) { drawRoundedBox(0, 0, 0, 1, 1, 1, 0.5f, 8, 0, 0, 0, t, t); }},
        {"drawTunnel", [](uint32_t t) { drawTunnel(t, false, 0, false, 0, 0, 0, false); }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.first);
        for (bool texturing : {false, true}) {
            if (texturing) glEnable(GL_TEXTURE_2D);
            else glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, kept);
            shape.second(NO_TEXTURE);
            EXPECT_EQ(boundTexture(), kept);
            shape.second(passed);
            EXPECT_EQ(boundTexture(), passed);
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texturing ? GL_TRUE : GL_FALSE);
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &kept);
    glDeleteTextures(1, &passed);
}

// ---------------------------------------------------------------------------
// Rounded rectangles.

TEST(SceneDrawShapes, RoundedRectVertexCounts)
{
    resetGl();
    // A quad strip of n vertices is n / 2 - 1 quads: 4 x 30 + 8 = 128 vertices
    // are 63 quads, 4 x 40 + 8 = 168 are 83.
    struct Case {
        int segments;
        unsigned arrayQuads;
        unsigned immediateQuads;
    };
    const Case cases[] = {{40, 63, 83}, {30, 63, 63}, {8, 19, 19}, {1, 5, 5}, {0, 5, 5}, {-5, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("segments " + std::to_string(c.segments));
        EXPECT_EQ(primitivesSent([&] { drawRoundedRect(0, 0, 0, 2, 1, 0.5f, c.segments, NO_TEXTURE); }),
                  c.arrayQuads);
        EXPECT_EQ(primitivesSent([&] { drawRoundedRectImmediate(0, 0, 0, 2, 1, 0.5f, c.segments, NO_TEXTURE); }),
                  c.immediateQuads);
    }
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(SceneDrawShapes, RoundedRectOfNoWidthOrHeightDrawsAndBindsNothing)
{
    resetGl();
    const GLuint kept = solidTexture(1, 2, 3);
    const GLuint passed = solidTexture(4, 5, 6);
    for (auto size : {std::pair<float, float>{0, 1}, {1, 0}, {0, 0}}) {
        glBindTexture(GL_TEXTURE_2D, kept);
        EXPECT_EQ(primitivesSent([&] { drawRoundedRect(0, 0, 0, size.first, size.second, 0.5f, 8, passed); }), 0u);
        EXPECT_EQ(primitivesSent([&] {
                      drawRoundedRectImmediate(0, 0, 0, size.first, size.second, 0.5f, 8, passed);
                  }),
                  0u);
        EXPECT_EQ(boundTexture(), kept);
    }
    glDeleteTextures(1, &kept);
    glDeleteTextures(1, &passed);
}

TEST(SceneDrawShapes, RoundedRectOutlineAndTextureCoordinates)
{
    resetGl();
    // Both forms send the same points; the texture spans the bounding rectangle.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "arrays");
        const auto draw = [&](float roundness) {
            return feedback([&] {
                if (immediate) drawRoundedRectImmediate(1, 0.5f, 0.25f, 2, 1, roundness, 12, NO_TEXTURE);
                else drawRoundedRect(1, 0.5f, 0.25f, 2, 1, roundness, 12, NO_TEXTURE);
            });
        };
        // Roundness 0: every point is a corner of the 2 x 1 rectangle round (1, 0.5).
        for (const Primitive& p : draw(0.0f))
            for (const Vertex& v : p.vertices) {
                EXPECT_TRUE(std::fabs(std::fabs(v.x - 1) - 1) < 2e-3f && std::fabs(std::fabs(v.y - 0.5f) - 0.5f) < 2e-3f)
                    << where(v);
                EXPECT_NEAR(v.z, 0.25f, 2e-3f);
                EXPECT_NEAR(v.s, 0.5f + 0.5f * (v.x - 1), 2e-3f);
                EXPECT_NEAR(v.t, 0.5f + 0.5f * (v.y - 0.5f) / 0.5f, 2e-3f);
            }
        // Roundness 1: the radius is half the height (0.5); the arcs reach the
        // left and right edges at mid-height and nothing lies outside the arcs.
        float left = 10, right = -10;
        for (const Primitive& p : draw(1.0f))
            for (const Vertex& v : p.vertices) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                const float cx = v.x < 1 ? 0.5f : 1.5f;  // arc centres at x 0.5 and 1.5
                if (std::fabs(v.x - 1) > 0.5f + 1e-3f) {
                    EXPECT_NEAR(std::hypot(v.x - cx, v.y - 0.5f), 0.5f, 2e-3f) << where(v);
                }
            }
        EXPECT_NEAR(left, 0.0f, 2e-3f);
        EXPECT_NEAR(right, 2.0f, 2e-3f);
    }
}

TEST(SceneDrawShapes, RoundedBoxFacesSidesAndEdges)
{
    resetGl();
    // Two faces of 2 x 8 + 3 quads, four flat sides, four edges of 8 quads; the
    // faces' arrays stop at 30 segments, the edges do not.
    EXPECT_EQ(primitivesSent([] { drawRoundedBox(0, 0, 0, 2, 1, 1, 0.5f, 8, 0, 0, 0, NO_TEXTURE, NO_TEXTURE); }),
              2u * 19 + 4 + 4 * 8);
    EXPECT_EQ(primitivesSent([] { drawRoundedBox(0, 0, 0, 2, 1, 1, 0.5f, 40, 0, 0, 0, NO_TEXTURE, NO_TEXTURE); }),
              2u * 63 + 4 + 4 * 40);
    // Unturned, a box of depth -1 at z 2 spans z 1 .. 2 round (1, -1).
    float low[3] = {99, 99, 99};
    float high[3] = {-99, -99, -99};
    for (const Primitive& p :
         feedback([] { drawRoundedBox(1, -1, 2, 2, 1, -1, 0.5f, 8, 0, 0, 0, NO_TEXTURE, NO_TEXTURE); }))
        for (const Vertex& v : p.vertices) {
            const float xyz[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; k++) {
                low[k] = std::min(low[k], xyz[k]);
                high[k] = std::max(high[k], xyz[k]);
            }
        }
    const float expectedLow[3] = {0, -1.5f, 1};
    const float expectedHigh[3] = {2, -0.5f, 2};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(low[k], expectedLow[k], 2e-3f) << "axis " << k;
        EXPECT_NEAR(high[k], expectedHigh[k], 2e-3f) << "axis " << k;
    }
}

// ---------------------------------------------------------------------------
// Boxes, quads, sky box.

TEST(SceneDrawShapes, BoxesSpanTheirCorners)
{
    resetGl();
    EXPECT_EQ(primitivesSent([] { drawBox(0, 0, 0, 1, 1, 1, NO_TEXTURE); }), 6u);
    struct Case {
        const char* name;
        std::function<void()> draw;
        float low[3];
        float high[3];
    };
    const Case cases[] = {
        {"drawBox", [] { drawBox(1, 2, 3, 0.5f, -1, 2, NO_TEXTURE); }, {1, 1, 3}, {1.5f, 2, 5}},
        {"drawBoxCentred", [] { drawBoxCentred(1, 2, 3, 0.5f, 1, 2, NO_TEXTURE); }, {0.75f, 1.5f, 2}, {1.25f, 2.5f, 4}},
        {"drawTexturedQuad", [] { drawTexturedQuad(-1, 1, 2, 1, 0.5f, 90, NO_TEXTURE); }, {-1.5f, 0, 0.5f},
         {-0.5f, 2, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float low[3] = {99, 99, 99};
        float high[3] = {-99, -99, -99};
        for (const Primitive& p : feedback(c.draw))
            for (const Vertex& v : p.vertices) {
                const float xyz[3] = {v.x, v.y, v.z};
                for (int k = 0; k < 3; k++) {
                    low[k] = std::min(low[k], xyz[k]);
                    high[k] = std::max(high[k], xyz[k]);
                }
            }
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(low[k], c.low[k], 2e-3f) << "axis " << k;
            EXPECT_NEAR(high[k], c.high[k], 2e-3f) << "axis " << k;
        }
    }
}

TEST(SceneDrawShapes, SkyBoxLeavesDepthTestAndDepthWritesOn)
{
    SkyBox sky{};
    GLuint faces[6];
    for (int f = 0; f < 6; f++) faces[f] = sky.faceTextures[f] = solidTexture(uint8_t(40 * f), 0, 0);
    sky.faceTurns[0] = 1;
    for (bool before : {false, true}) {
        resetGl();
        if (before) glEnable(GL_DEPTH_TEST);
        glDepthMask(before ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(primitivesSent([&] { drawSkyBox(sky, 2.0f, 0.0f); }), 6u);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_TRUE(writes);
    }
    // The texture matrix keeps face 0's quarter turn; the model-view is put back.
    GLfloat texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    EXPECT_NEAR(texture[0], 0.0f, 1e-6f);
    EXPECT_NEAR(texture[1], 1.0f, 1e-6f);
    EXPECT_NEAR(texture[4], -1.0f, 1e-6f);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[0], 1.0f);
    for (GLuint face : faces) {
        glBindTexture(GL_TEXTURE_2D, face);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_NEAREST);
    }
    // The last face drawn is face 0, mirrored by the box's scale of -1 onto z = -A.
    resetGl();
    sky.faceTurns[0] = 0;
    const auto quads = feedback([&] { drawSkyBox(sky, 2.0f, 0.0f); });
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_TRUE(near(quads[10].vertices[0], 2, 2, -2)) << where(quads[10].vertices[0]);
    EXPECT_NEAR(quads[10].vertices[0].s, 0.0f, 1e-6f);
    EXPECT_TRUE(near(quads[0].vertices[0], 2, 2, 2)) << where(quads[0].vertices[0]);
    glDeleteTextures(6, faces);
}

// ---------------------------------------------------------------------------
// Axes and gizmos.

TEST(SceneDrawShapes, DirectionLineIsNormalisedAndScaled)
{
    resetGl();
    const auto lines = feedback([] { drawDirectionLine(2, 1, 0, 0, 0, 3, 0, 0.25f, 0.5f, 1); });
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].kind, 2);
    EXPECT_TRUE(near(lines[0].vertices[0], 1, 0, 0));
    EXPECT_TRUE(near(lines[0].vertices[1], 1, 2, 0)) << where(lines[0].vertices[1]);
    EXPECT_NEAR(lines[0].vertices[0].colour[1], 0.5f, 1e-3f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_NEAR(width, 1.2f, 1e-6f);
}

TEST(SceneDrawShapes, AxisGizmoHasThreeColouredArrows)
{
    resetGl();
    const auto primitives = feedback([] { drawAxisGizmo(1.0f); });
    std::vector<Primitive> lines;
    int triangles = 0;
    for (const Primitive& p : primitives) {
        if (p.kind == 2) lines.push_back(p);
        if (p.kind == 3) triangles++;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(triangles, 30);  // three cones of ten triangles
    const float ends[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; axis++) {
        SCOPED_TRACE("axis " + std::to_string(axis));
        EXPECT_TRUE(near(lines[size_t(axis)].vertices[1], ends[axis][0], ends[axis][1], ends[axis][2]));
        for (int c = 0; c < 3; c++) EXPECT_NEAR(lines[size_t(axis)].vertices[0].colour[c], ends[axis][c], 1e-3f);
    }
    // The x cone's apex lies on the x axis at 1.35.
    bool apexFound = false;
    for (const Primitive& p : primitives)
        for (const Vertex& v : p.vertices) apexFound = apexFound || near(v, 1.35f, 0, 0);
    EXPECT_TRUE(apexFound);
}

TEST(SceneDrawShapes, NodeGizmosSitOnTheNodeAndPutTheStateBack)
{
    nowMs = 0;
    SceneNode node;
    initSceneNode(node, false, 1.0f);
    snapAnimatedFloat(node.posX, 1.0f);
    snapAnimatedFloat(node.posY, -1.0f);
    ViewBasis basis{};
    setFloat3(basis.rows[0], 0, 1, 0);  // the local x axis drawn along y
    setFloat3(basis.rows[1], -1, 0, 0);
    setFloat3(basis.rows[2], 0, 0, 1);
    struct Gizmo {
        const char* name;
        bool placed;
        std::function<void()> draw;
    };
    const Gizmo gizmos[] = {
        {"drawNodeGizmo", false, [&] { drawNodeGizmo(node, basis); }},
        {"drawNodeGizmoPlaced", true, [&] { drawNodeGizmoPlaced(node); }},
    };
    for (const Gizmo& gizmo : gizmos) {
        SCOPED_TRACE(gizmo.name);
        resetGl();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        glTranslatef(3, 0, 0);  // replaced inside, put back afterwards
        const auto primitives = feedback(gizmo.draw);
        ASSERT_FALSE(primitives.empty());
        ASSERT_EQ(primitives[0].kind, 2);
        EXPECT_TRUE(near(primitives[0].vertices[0], 1, -1, 0)) << where(primitives[0].vertices[0]);
        const float endX = gizmo.placed ? 1.4f : 1.0f;   // placed: along x
        const float endY = gizmo.placed ? -1.0f : -0.6f;  // basis: x drawn along y
        EXPECT_TRUE(near(primitives[0].vertices[1], endX, endY, 0)) << where(primitives[0].vertices[1]);
        glViewport(5, 6, 700, 500);
        gizmo.draw();
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(textureEnvMode(), GL_REPLACE);
        std::array<GLfloat, 4> colour = glFloats4(GL_CURRENT_COLOR);
        EXPECT_NEAR(colour[2], 0.3f, 1e-6f);
        EXPECT_NEAR(colour[3], 0.4f, 1e-6f);
        std::array<GLint, 4> viewport = currentViewport();
        EXPECT_EQ(viewport[0], 5);
        EXPECT_EQ(viewport[3], 500);
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        EXPECT_EQ(modelView[12], 3.0f);
    }
}

// ---------------------------------------------------------------------------
// Bitmap fonts.

TEST(SceneDrawBitmapFont, GeneratedFontLoads)
{
    EXPECT_EQ(generatedFont.sheetWidth, 512);
    EXPECT_GT(generatedFont.sheetHeight, 0);
    EXPECT_NE(generatedFont.sheetTexture, 0u);
    EXPECT_TRUE(glIsTexture(generatedFont.sheetTexture));
    for (unsigned char c : std::string("AZaz09%\xE9\xC7\xFF")) {
        EXPECT_NE(generatedFont.glyphs[c].leftColumn, 0) << "byte " << int(c);
        EXPECT_GT(generatedFont.glyphs[c].pixelAdvance, 0.0f) << "byte " << int(c);
    }
    EXPECT_EQ(generatedFont.glyphs[uint8_t(' ')].leftColumn, 0);
    EXPECT_EQ(generatedFont.glyphs[0xAD].leftColumn, 0);
    EXPECT_GT(generatedFont.maxAscent, generatedFont.maxDescent);
    EXPECT_EQ(generatedFont.maxAscent + generatedFont.maxDescent, generatedFont.maxLineHeight);
}

TEST(SceneDrawBitmapFont, SecondLoadDeletesTheOldSheetAndKeepsUnlistedGlyphs)
{
    static BitmapFont font;
    loadExampleFont(font);
    const GLuint first = font.sheetTexture;
    ASSERT_TRUE(glIsTexture(first));
    const std::string base = tempBase("second");
    std::ofstream(base + ".txt", std::ios::binary) << "%%%%%%%%% LIGNE 1 %%%%%%%%\nyup    =1\nyalign =5\nydown  =7\nA 1 4\n";
    writeBmp(base + ".bmp", 6, 8, [](int, int, uint8_t rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 9; });
    loadBitmapFont(font, base);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(font.sheetTexture));
    EXPECT_EQ(font.sheetWidth, 6);
    EXPECT_EQ(font.sheetHeight, 8);
    EXPECT_EQ(font.glyphs[uint8_t('A')].rightColumn, 4);
    EXPECT_FLOAT_EQ(font.glyphs[uint8_t('A')].pixelAdvance, 7.0f);  // no advance on the new line
    EXPECT_EQ(font.glyphs[uint8_t('B')].rightColumn, 48);
    EXPECT_FLOAT_EQ(font.glyphs[uint8_t('B')].pixelAdvance, 21.5f);
    EXPECT_EQ(font.maxGlyphWidth, 3);
    // The sheet's brightness is its alpha.
    std::vector<uint8_t> texels(6 * 8 * 4);
    glBindTexture(GL_TEXTURE_2D, font.sheetTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[3], 9);
}

TEST(SceneDrawBitmapFont, QuadsAtScaledSizesWithSheetCoordinates)
{
    resetGl();
    // sizeX = sizeY = 2: A is 2 x 20 / 20 wide, 2 x 40 / 40 high, its base line
    // at y 0 with a quarter below it; the pen moves by each width + 0.14.
    float travel = 0;
    const auto triangles = feedback([&] { travel = drawBitmapText(exampleFont, -3, 0, 0.5f, 2, 2, "A B", 0.0f); });
    EXPECT_FLOAT_EQ(travel, 2 + 0.14f + 0.6f + 1.8f + 0.14f);
    EXPECT_NEAR(travel, measureBitmapText(exampleFont, 2, "A B"), 1e-5f);
    ASSERT_EQ(triangles.size(), 4u);
    // Each glyph's corners in the order lower left, upper left, upper right,
    // lower right, with (column, row) / 64 as texture coordinates: A from -3,
    // B from -3 + 2 + 0.14 + 0.6 = -0.26.
    const float s = 1.0f / 64;
    const std::vector<Quad> glyphs = {
        {{{-3, -0.5f, 0.5f, 5 * s, 50 * s}, {-3, 1.5f, 0.5f, 5 * s, 10 * s}, {-1, 1.5f, 0.5f, 25 * s, 10 * s},
          {-1, -0.5f, 0.5f, 25 * s, 50 * s}}},
        {{{-0.26f, -0.5f, 0.5f, 30 * s, 50 * s}, {-0.26f, 1.5f, 0.5f, 30 * s, 10 * s},
          {1.54f, 1.5f, 0.5f, 48 * s, 10 * s}, {1.54f, -0.5f, 0.5f, 48 * s, 50 * s}}},
    };
    expectQuads(triangles, glyphs, identityMat());
}

TEST(SceneDrawBitmapFont, PixelSizesAdvanceByPixelAdvance)
{
    resetGl();
    float travel = 0;
    glScalef(0.05f, 0.05f, 1);  // pixel sizes are large in scene units: keep them in view
    const auto triangles = feedback([&] { travel = drawBitmapText(exampleFont, 0, 0, 0, -1, -1, "AB", 0.0f); });
    EXPECT_FLOAT_EQ(travel, 7.0f + 21.5f);
    ASSERT_EQ(triangles.size(), 4u);
    float low = 99, high = -99;
    for (int k = 0; k < 2; k++)
        for (const Vertex& v : triangles[size_t(k)].vertices) {
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
    EXPECT_NEAR(low / 0.05f, -10.0f, 0.05f);  // 40 pixels high, 10 below the base line
    EXPECT_NEAR(high / 0.05f, 30.0f, 0.05f);
    EXPECT_TRUE(near(triangles[2].vertices[0], 7 * 0.05f, -10 * 0.05f, 0)) << where(triangles[2].vertices[0]);
}

TEST(SceneDrawBitmapFont, GlyphWithoutHeightDrawsNothing)
{
    resetGl();
    static BitmapFont font;
    font = exampleFont;
    readBitmapFontDescription(font, std::string(EXAMPLE_FONT_TEXT) + "%%%% LIGNE 2 %%%%\nyup =60\nyalign =60\nydown =60\nC 1 9\n");
    for (float size : {1.0f, -1.0f}) {
        float travel = -1;
        EXPECT_EQ(primitivesSent([&] { travel = drawBitmapText(font, 0, 0, 0, size, size, "C", 0.0f); }), 0u);
        EXPECT_EQ(travel, 0.0f);
    }
    EXPECT_EQ(primitivesSent([&] { drawBitmapText(font, 0, 0, 0, 1, 1, "ACA", 0.0f); }), 2u);
}

TEST(SceneDrawBitmapFont, StyleNumberPicksTheGradient)
{
    exampleFont.styles[2].topColour = 0xFF0000;
    exampleFont.styles[2].bottomColour = 0x0000FF;
    exampleFont.styles[8].topColour = 0x00FF00;
    struct Case {
        float style;
        float top[3];     // expected colour at the upper corners, current colour (1, 1, 0.5)
        float bottom[3];
    };
    const float r = 255.0f / 256;
    const Case cases[] = {
        {0.25f, {r, 0, 0}, {0, 0, r * 0.5f}},
        {1.0f, {1, 1, 0.5f}, {1, 1, 0.5f}},  // style 0: no colours, the current colour
        {1.25f, {r, 0, 0}, {0, 0, r * 0.5f}},
        {-0.3f, {0, r, 0}, {0, 0, 0}},      // -2.99 truncated: -2, style 8
        {NAN, {1, 1, 0.5f}, {1, 1, 0.5f}},
        {1e30f, {1, 1, 0.5f}, {1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        resetGl();
        glColor4f(1, 1, 0.5f, 1);
        const auto triangles = feedback([] { drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "A", 0.0f); });
        const auto styled = feedback([&] { drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "A", c.style); });
        ASSERT_EQ(styled.size(), 2u);
        for (const Vertex& v : styled[0].vertices) {
            const float* expected = v.y > 0 ? c.top : c.bottom;
            for (int k = 0; k < 3; k++) EXPECT_NEAR(v.colour[k], expected[k], 2e-3f) << where(v) << " channel " << k;
        }
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, GL_FLAT);
    }
    exampleFont.styles[2] = TextStyle{};
    exampleFont.styles[8] = TextStyle{};
}

TEST(SceneDrawBitmapFont, TextPutsTheStateBack)
{
    resetGl();
    glEnable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const GLfloat envColour[4] = {0.5f, 0.25f, 0.125f, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColour);
    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    glViewport(10, 20, 300, 200);
    drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "AB", 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(textureEnvMode(), GL_REPLACE);
    std::array<GLfloat, 4> colour = glFloats4(GL_CURRENT_COLOR);
    EXPECT_NEAR(colour[3], 0.8f, 1e-6f);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour.data());
    EXPECT_NEAR(colour[1], 0.25f, 1e-6f);
    std::array<GLint, 4> viewport = currentViewport();
    EXPECT_EQ(viewport[2], 300);
    GLfloat textureMatrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, textureMatrix);
    EXPECT_EQ(textureMatrix[0], 1.0f);
    EXPECT_EQ(boundTexture(), exampleFont.sheetTexture);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST(SceneDrawBitmapFont, CentredAndEcho)
{
    resetGl();
    const float width = measureBitmapText(exampleFont, 2, "AB");
    const auto centred = feedback([] { drawBitmapTextCentred(exampleFont, 1, 0, 0, 2, 2, "AB", 0.0f); });
    ASSERT_EQ(centred.size(), 4u);
    EXPECT_NEAR(centred[0].vertices[0].x, 1 - width / 2, 2e-3f);

    glColor4f(1, 1, 1, 1);
    bitmapTextAlpha = 0.3f;
    const auto echo = feedback([] { drawBitmapTextEcho(exampleFont, 0, 0, 0, 2, 4, "A", 0.0f, 0.5f, 1, -1); });
    EXPECT_EQ(bitmapTextAlpha, 1.0f);
    ASSERT_EQ(echo.size(), 4u);
    const Vertex& main = echo[0].vertices[0];
    const Vertex& copy = echo[2].vertices[0];  // drawn after, so over the main text
    EXPECT_NEAR(main.colour[3], 1.0f, 1e-3f);
    EXPECT_NEAR(copy.colour[3], 0.5f, 1e-3f);
    EXPECT_NEAR(copy.x - main.x, 0.2f, 2e-3f);   // 2 x 1 x 0.1
    EXPECT_NEAR(copy.y - main.y, -0.4f, 2e-3f);  // 4 x -1 x 0.1
}

// measureBitmapTextPixels lays out what drawBitmapTextPixels draws: the same
// pen travel from a whole pixel, for spaces, glyphs, bytes without a glyph.
TEST(SceneDrawBitmapFont, PixelTextMeasureIsTheDrawnTravel)
{
    resetGl();
    glViewport(0, 0, 100, 100);
    for (const char* text : {"", "A", "A B", "  ", "AB A", "A\x01B"}) {
        float travel = 0;
        feedback([&] { travel = drawBitmapTextPixels(exampleFont, 12, 40, text); });
        EXPECT_FLOAT_EQ(measureBitmapTextPixels(exampleFont, text), travel) << '"' << text << '"';
    }
    EXPECT_FLOAT_EQ(measureBitmapTextPixels(exampleFont, "A B"), 20 + 3 + 6 + 18 + 3);
}

TEST(SceneDrawBitmapFont, PixelTextInWindowPixels)
{
    resetGl();
    glViewport(0, 0, 100, 100);
    glTranslatef(0.5f, 0, 0);  // the model-view applies to the text: half a unit is 64 pixels here
    float travel = 0;
    // In feedback the window coordinates are pixels; undo the test mapping.
    const auto triangles = feedback([&] { travel = drawBitmapTextPixels(exampleFont, 10.7f, 100.2f, "A B"); });
    EXPECT_FLOAT_EQ(travel, 10 + 20 + 3 + 6 + 18 + 3 - 10.7f);
    ASSERT_EQ(triangles.size(), 4u);
    const Vertex& a = triangles[0].vertices[0];
    const float px = (a.x + 4) * PIXELS_PER_UNIT;
    const float py = (a.y + 3) * PIXELS_PER_UNIT;
    EXPECT_NEAR(px, 10.5f, 1e-2f);  // pen 10 truncated; the translation of 0.5 pixel
    EXPECT_NEAR(py, 90.0f, 1e-2f);  // 100 - (50 - 40), truncated
    EXPECT_NEAR(a.s, 5.0f / 64, 1e-6f);
    EXPECT_NEAR(a.t, 51.0f / 64, 1e-6f);  // the lower corners take the row under the box
    std::array<GLint, 4> viewport = currentViewport();
    EXPECT_EQ(viewport[2], SCREEN_WIDTH);
    EXPECT_EQ(viewport[3], SCREEN_HEIGHT);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 2.0f / 8, 1e-6f);  // the test's projection, put back
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.5f);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// The generated font on screen: upright glyphs, the gradient top to bottom,
// pixel text at the sheet's size.
TEST(SceneDrawBitmapFont, ScreenshotOfGeneratedFont)
{
    resetGl();
    glClearColor(0.05f, 0.05f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    generatedFont.styles[1].topColour = 0xFFE040;
    generatedFont.styles[1].bottomColour = 0xFF3010;
    glColor4f(1, 1, 1, 1);
    drawBitmapTextCentred(generatedFont, 0, 1.6f, 0, 0.45f, 0.9f, "Vorlak : bitmap font", 0.1f);
    drawBitmapTextEcho(generatedFont, -3.7f, 0.3f, 0, 0.3f, 0.6f,
                       "\xC9t\xE9 \xE0 No\xEBl, \xE7" "a g\xE8le ! 0123456789", 0.1f, 0.4f, 1, -1);
    glColor4f(0.5f, 0.8f, 1, 1);
    drawBitmapText(generatedFont, -3.7f, -0.8f, 0, 0.3f, 0.6f, "sizeX 0.3, sizeY 0.6: the current colour", 0.0f);
    drawBitmapTextPixels(generatedFont, 30, 120, "drawBitmapTextPixels: TTTT  LLLL  \xC0 la ligne");
    const Screen screen = readScreen();
    EXPECT_TRUE(writePng(screen, "scene_draw_text.png")) << IMG_GetError();
    expectGoldenPictureOnItsRenderer("scene-bitmap-font", readGlPicture(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));

    // The 'T's in pixels: base line at y 120, so the bar is near the top of the
    // glyph box and the stem below; flipped glyphs would put the bar at the bottom.
    const GlyphBox& t = generatedFont.glyphs[uint8_t('T')];
    const int ascent = t.baseRow - t.topRow;
    int x0 = 30;
    for (char c : std::string("drawBitmapTextPixels: ")) {
        x0 += c == ' ' ? PIXEL_SPACE_WIDTH : generatedFont.glyphs[(unsigned char)c].rightColumn -
                                                 generatedFont.glyphs[(unsigned char)c].leftColumn + PIXEL_GLYPH_GAP;
    }
    const int width = t.rightColumn - t.leftColumn;
    const auto litInRow = [&](int y) {
        int lit = 0;
        for (int x = x0; x < x0 + width; x++) lit += screen.at(x, y).r > 128;
        return lit;
    };
    int barRow = 0, barLit = 0;
    for (int y = 120; y < 120 + ascent; y++)
        if (litInRow(y) > barLit) {
            barLit = litInRow(y);
            barRow = y;
        }
    EXPECT_GT(barRow, 120 + ascent / 2) << "the T's bar lies in its lower half: the glyph is upside down";
    EXPECT_GE(barLit, width - 3);
    EXPECT_LE(litInRow(121), width / 2);
    EXPECT_EQ(litInRow(118), 0);  // nothing of a T below its base line

    // The title's gradient: yellow near the glyph tops, red near the base line.
    // The line band's 25 sheet rows are 0.9 units, 115 pixels, high; the capitals'
    // 17 rows reach 78 pixels above the base line, so 70 is just under their tops.
    int yellowish = 0, reddish = 0;
    const int baseY = int((1.6f + 3) * PIXELS_PER_UNIT);
    for (int x = 200; x < 824; x++) {
        const Screen::Pixel top = screen.at(x, baseY + 70);
        const Screen::Pixel low = screen.at(x, baseY + 6);
        if (top.r > 200 && top.g > 150) yellowish++;
        if (low.r > 200 && low.g < 120) reddish++;
    }
    EXPECT_GT(yellowish, 20);
    EXPECT_GT(reddish, 20);
    generatedFont.styles[1] = TextStyle{};
}

// ---------------------------------------------------------------------------
// Markers, key rows, tunnel.

TEST(SceneDrawMarkers, StemMarkerHeadFramesForEachMode)
{
    resetGl();
    StemMarker marker{};
    GLuint frames[5];
    glGenTextures(5, frames);
    for (int f = 0; f < 5; f++) {
        glBindTexture(GL_TEXTURE_2D, frames[f]);
        marker.frameTextures[f] = frames[f];
    }
    marker.baseTexture = NO_TEXTURE;
    glGenTextures(1, &marker.stemTexture);
    glBindTexture(GL_TEXTURE_2D, marker.stemTexture);
    struct Case {
        int mode;
        int frameCount;
        std::vector<int> frames;  // head frame at ticks 0, 1, ...; -1: no head
    };
    const Case cases[] = {
        {2, 4, {0, 1, 2, 3, 2, 1, 0, 1}},
        {1, 3, {0, 1, 2, 0, 1}},
        {0, 3, {-1, -1}},
        {3, 3, {-1, -1}},
        {-1, 3, {-1}},
        {2, 1, {0, 0, 0}},      // a single frame goes nowhere
        {1, 0, {0, 0}},         // frameCount below 1 counts as 1
        {1, 5, {0, 1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.frameCount) + " frames");
        marker.frameCount = c.frameCount;
        for (size_t tick = 0; tick < c.frames.size(); tick++) {
            const unsigned quads = primitivesSent([&] { drawStemMarker(marker, 0, 0, 0, 1, 0.1f, c.mode, int(tick)); });
            if (c.frames[tick] < 0) {
                EXPECT_EQ(quads, 2u) << "tick " << tick;
                EXPECT_EQ(boundTexture(), marker.stemTexture) << "tick " << tick;
            } else {
                EXPECT_EQ(quads, 3u) << "tick " << tick;
                EXPECT_EQ(boundTexture(), frames[c.frames[tick]]) << "tick " << tick;
            }
            EXPECT_EQ(stemMarkerFrame(marker, c.mode, int(tick)), c.frames[tick]);
        }
    }
    // Far ticks and negative ticks stay inside the frames in use.
    marker.frameCount = 4;
    EXPECT_EQ(stemMarkerFrame(marker, 1, -1), 3);
    EXPECT_EQ(stemMarkerFrame(marker, 2, -1), 1);
    marker.frameCount = 999;
    EXPECT_EQ(stemMarkerFrame(marker, 1, 60), 10);  // 50 frames at most
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glDeleteTextures(5, frames);
    glDeleteTextures(1, &marker.stemTexture);
}

TEST(SceneDrawMarkers, StemMarkerGeometry)
{
    resetGl();
    StemMarker marker{};
    marker.baseTexture = NO_TEXTURE;
    marker.frameCount = 1;
    for (uint32_t& f : marker.frameTextures) f = NO_TEXTURE;
    // Level 0: no stem height; the head (1.4 x size) is centred on the base's upper edge.
    const auto level0 = feedback([&] { drawStemMarker(marker, 1, 0, 0, 1, 0.0f, 1, 0); });
    ASSERT_EQ(level0.size(), 6u);
    const float cx = 1 + 0.3f * 0.125f;
    float low = 99, high = -99, left = 99, right = -99;
    for (size_t k = 4; k < 6; k++)
        for (const Vertex& v : level0[k].vertices) {
            low = std::min(low, v.y);
            high = std::max(high, v.y);
            left = std::min(left, v.x);
            right = std::max(right, v.x);
        }
    EXPECT_NEAR((low + high) / 2, 0.5f, 2e-3f);
    EXPECT_NEAR(high - low, 1.4f, 2e-3f);
    EXPECT_NEAR((left + right) / 2, cx, 2e-3f);
    // Level 0.1 at size 0.25: the stem is 0.25 x 8 x 0.1 x 2.9 = 0.58 high, its texture t up to the level.
    const auto stem = feedback([&] { drawStemMarker(marker, 0, 0, 0, 0.25f, 0.1f, 0, 0); });
    ASSERT_EQ(stem.size(), 4u);
    float top = -99, topT = -1;
    for (size_t k = 2; k < 4; k++)
        for (const Vertex& v : stem[k].vertices)
            if (v.y > top) {
                top = v.y;
                topT = v.t;
            }
    EXPECT_NEAR(top, 0.125f + 0.58f, 2e-3f);
    EXPECT_NEAR(topT, 0.1f, 1e-5f);
}

// The box of stemMarkerBox holds every vertex the marker draws, and each of its
// four sides is reached by one: nothing drawn falls outside a region redrawn
// from it, and the region is no larger than the marker.
TEST(SceneDrawMarkers, StemMarkerBoxIsTheBoxOfWhatItDraws)
{
    resetGl();
    StemMarker marker{};
    marker.baseTexture = NO_TEXTURE;
    marker.frameCount = 3;
    for (uint32_t& f : marker.frameTextures) f = NO_TEXTURE;
    struct Case {
        float x, y, z, size, level;
        int mode;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0.0f, 1},      {1, -0.5f, 0.2f, 0.5f, 0.1f, 2}, {-1, 0.3f, 0, 0.35f, 0.09f, 2},
        {0.5f, 0, 0, 0.25f, 0.1f, 0},  // no head: the box still holds one, the frames being the caller's
        {0, 0, 0, 0.3f, 0.2f, 1},   // a stem taller than the head
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " level " + std::to_string(c.level));
        Float3 low{}, high{};
        stemMarkerBox(c.x, c.y, c.z, c.size, c.level, low, high);
        const auto drawn = feedback([&] { drawStemMarker(marker, c.x, c.y, c.z, c.size, c.level, c.mode, 1); });
        ASSERT_FALSE(drawn.empty());
        float left = 99, right = -99, bottom = 99, top = -99;
        for (const Primitive& p : drawn)
            for (const Vertex& v : p.vertices) {
                EXPECT_GE(v.x, low.x - 2e-3f);
                EXPECT_LE(v.x, high.x + 2e-3f);
                EXPECT_GE(v.y, low.y - 2e-3f);
                EXPECT_LE(v.y, high.y + 2e-3f);
                EXPECT_NEAR(v.z, c.z, 2e-3f);
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                bottom = std::min(bottom, v.y);
                top = std::max(top, v.y);
            }
        if (c.mode == 0) continue;  // without the head the box is larger than the drawing
        EXPECT_NEAR(left, low.x, 2e-3f);
        EXPECT_NEAR(right, high.x, 2e-3f);
        EXPECT_NEAR(bottom, low.y, 2e-3f);
        EXPECT_NEAR(top, high.y, 2e-3f);
        EXPECT_EQ(low.z, c.z);
        EXPECT_EQ(high.z, c.z);
    }
}

// A marker moves when its head plays frames; a key row while a key comes back,
// until the drawing after the one that brought its last key back to 0.
TEST(SceneDrawMarkers, MarkersAndKeyRowsTellWhetherTheyMove)
{
    StemMarker marker{};
    struct MarkerCase {
        int frameCount, mode;
        bool moving;
    };
    const MarkerCase markerCases[] = {{8, 1, true}, {8, 2, true}, {2, 2, true}, {1, 1, false}, {0, 2, false},
                                      {8, 0, false}, {8, 3, false}, {80, 1, true}};
    for (const MarkerCase& c : markerCases) {
        marker.frameCount = c.frameCount;
        EXPECT_EQ(stemMarkerMoving(marker, c.mode), c.moving) << c.frameCount << " frames, mode " << c.mode;
    }

    resetGl();
    KeyRow row{};
    row.keyCount = 14;
    row.keyWidth = 0.2f;
    row.keyHeight = 0.5f;
    row.keyDepth = 0.3f;
    EXPECT_FALSE(keyRowMoving(row));
    row.press[0] = 100;  // never drawn
    EXPECT_FALSE(keyRowMoving(row));
    row.press[14] = 100;  // beyond the keys drawn
    EXPECT_FALSE(keyRowMoving(row));
    row.press[13] = -20;
    EXPECT_TRUE(keyRowMoving(row));
    row.press[13] = 0;
    row.press[5] = 30;
    std::vector<bool> moving;
    for (int call = 0; call < 4; call++) {
        moving.push_back(keyRowMoving(row));
        primitivesSent([&] { drawKeyRow(row); });
    }
    EXPECT_EQ(moving, (std::vector<bool>{true, true, true, false}));
}

// Every corner of every key the row draws, turned or not, pressed or raised,
// lies in the row's window rectangle.
TEST(SceneDrawMarkers, KeyRowWindowRectangleHoldsEveryKey)
{
    struct Case {
        float angleX, angleY, angleZ;
        int16_t press;
    };
    const Case cases[] = {{0, 0, 0, 0}, {0, 0, 0, 100}, {0, 0, 0, -100}, {20, 35, 10, 50}, {-30, 80, -15, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turns " + std::to_string(c.angleX) + " " + std::to_string(c.angleY) + " " +
                     std::to_string(c.angleZ) + ", press " + std::to_string(c.press));
        resetGl();
        KeyRow row{};
        row.keyCount = 40;
        row.x = -2.5f;
        row.y = -0.5f;
        row.keyWidth = 0.3f;
        row.keyHeight = 0.4f;
        row.keyDepth = 0.5f;
        row.angleX = c.angleX;
        row.angleY = c.angleY;
        row.angleZ = c.angleZ;
        for (int i = 1; i < 40; i++) row.press[i] = c.press;
        WindowRect rect{};
        ASSERT_TRUE(windowRectOfKeyRow(row, rect));
        const auto drawn = feedback([&] { drawKeyRow(row); });
        ASSERT_FALSE(drawn.empty());
        for (const Primitive& p : drawn)
            for (const Vertex& v : p.vertices) {
                const float x = (v.x + 4.0f) * PIXELS_PER_UNIT, y = (v.y + 3.0f) * PIXELS_PER_UNIT;
                EXPECT_GE(x, float(rect.x));
                EXPECT_LE(x, float(rect.x + rect.widthPx));
                EXPECT_GE(y, float(rect.y));
                EXPECT_LE(y, float(rect.y + rect.heightPx));
            }
    }
}

TEST(SceneDrawMarkers, SetMarkerFrameCountClampsAndLoadsFramesOnlyForAPrefix)
{
    StemMarker marker{};
    for (uint32_t& f : marker.frameTextures) f = 7;
    setMarkerFrameCount(marker, "", 12);
    EXPECT_EQ(marker.frameCount, 12);
    setMarkerFrameCount(marker, "", 80);
    EXPECT_EQ(marker.frameCount, MARKER_FRAME_SLOTS);
    setMarkerFrameCount(marker, "", -3);
    EXPECT_EQ(marker.frameCount, 1);
    EXPECT_EQ(marker.frameTextures[0], 7u);

    const std::string prefix = tempBase("frame");
    for (int n = 1; n <= 2; n++)
        writeBmp(prefix + std::to_string(n) + ".bmp", 2, 2, [n](int x, int, uint8_t rgb[3]) {
            rgb[0] = uint8_t(x == 0 ? 0 : 100 * n);
            rgb[1] = rgb[2] = 0;
        });
    setMarkerFrameCount(marker, prefix, 2);
    EXPECT_EQ(marker.frameCount, 2);
    for (int n = 1; n <= 2; n++) {
        ASSERT_TRUE(glIsTexture(marker.frameTextures[n - 1]));
        uint8_t texels[16];
        glBindTexture(GL_TEXTURE_2D, marker.frameTextures[n - 1]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        EXPECT_EQ(texels[3], 0);        // pure black: transparent
        EXPECT_EQ(texels[4], 100 * n);  // the picture of its own number
        EXPECT_EQ(texels[7], 255);
    }
    EXPECT_EQ(marker.frameTextures[2], 7u);
}

TEST(SceneDrawMarkers, KeyRowPressesComeBackInTenCalls)
{
    resetGl();
    KeyRow row{};
    row.keyCount = 14;
    row.keyWidth = 0.2f;
    row.keyHeight = 0.5f;
    row.keyDepth = 0.3f;
    row.press[1] = 100;
    row.press[2] = 30;
    row.press[13] = 5;   // not a multiple of 10: back to 0, never below
    row.press[0] = 100;  // never drawn nor changed
    std::vector<int> seen;
    for (int call = 0; call < 11; call++) {
        if (call == 0) {
            // 13 boxes of six quads; key 1, a full key pressed all the way, sinks by H.
            const auto quads = feedback([&] { drawKeyRow(row); });
            EXPECT_EQ(quads.size(), 13u * 12);
            float low = 99;
            for (size_t k = 0; k < 12; k++)
                for (const Vertex& v : quads[k].vertices) low = std::min(low, v.y);
            EXPECT_NEAR(low, -0.5f, 2e-3f);
        } else {
            EXPECT_EQ(primitivesSent([&] { drawKeyRow(row); }), 13u * 6);
        }
        seen.push_back(row.press[1]);
        if (call == 0) {
            EXPECT_EQ(row.press[2], 20);
            EXPECT_EQ(row.press[13], 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}));
    EXPECT_EQ(row.press[0], 100);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f);
}

TEST(SceneDrawMarkers, KeyRowPlacesFullAndNarrowKeys)
{
    resetGl();
    static KeyRow row{};
    row.keyCount = 300;  // at most 256 keys are read
    row.keyWidth = 0.1f;
    row.keyHeight = 0.5f;
    row.keyDepth = 0.3f;
    EXPECT_EQ(primitivesSent([&] { drawKeyRow(row); }), 255u * 6);
    row.keyCount = 26;
    const auto quads = feedback([&] { drawKeyRow(row); });
    ASSERT_EQ(quads.size(), 25u * 12);
    // Each box's first corner: full keys (1, 13, 25) at x 0, 1.05 W, 2.1 W;
    // the narrow keys between them stacked half a width before the next full key.
    const auto corner = [&](int key) { return quads[size_t(key - 1) * 12].vertices[0]; };
    EXPECT_TRUE(near(corner(1), 0, 0, 0)) << where(corner(1));
    EXPECT_TRUE(near(corner(13), 0.105f, 0, 0)) << where(corner(13));
    EXPECT_TRUE(near(corner(25), 0.21f, 0, 0)) << where(corner(25));
    for (int key : {2, 7, 12}) EXPECT_TRUE(near(corner(key), 0.105f - 0.05f, 0.5f / 1.2f, -0.15f)) << where(corner(key));
    EXPECT_TRUE(near(corner(14), 0.21f - 0.05f, 0.5f / 1.2f, -0.15f)) << where(corner(14));
}

TEST(SceneDrawMarkers, TunnelRowsFollowTheClock)
{
    struct Case {
        float nowMs, startMs, durationMs;
        bool finished;
        unsigned rows;
    };
    const Case cases[] = {
        {1500, 1000, 1000, false, 15}, {2001, 1000, 1000, true, 0},  {2000, 1000, 1000, false, 0},
        {1000, 1000, 1000, false, 31}, {5000, 0, 0, false, 31},      {999999, 0, 10, false, 31},
        {500, 1000, 1000, false, 31},  {1000, 1000, 0, false, 0},    {1250, 1000, 1000, false, 23},
        {500, 1000, 0, false, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("now " + std::to_string(c.nowMs) + ", start " + std::to_string(c.startMs) + ", duration " +
                     std::to_string(c.durationMs));
        resetGl();
        bool finished = false;
        const unsigned quads =
            primitivesSent([&] { finished = drawTunnel(NO_TEXTURE, true, 0, false, c.nowMs, c.startMs, c.durationMs, false); });
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(quads, c.rows * 12);
        if (!c.finished) {
            EXPECT_EQ(tunnelRows(c.nowMs, c.startMs, c.durationMs), int(c.rows));
        }
    }
    // The fade: shown 1 never ends; shown 0.5 draws about half the rows.
    resetGl();
    EXPECT_EQ(primitivesSent([] { drawTunnelFade(NO_TEXTURE, false, 3, false, 4000, 1.0f, false); }), 31u * 12);
    EXPECT_EQ(primitivesSent([] { drawTunnelFade(NO_TEXTURE, false, 3, false, 4000, 0.5f, false); }), 15u * 12);
    EXPECT_TRUE(drawTunnelFade(NO_TEXTURE, false, 3, false, 4000, -0.1f, false));
}

TEST(SceneDrawMarkers, TunnelPutsTheModelViewAndStateBackAndTints)
{
    resetGl();
    glTranslatef(1, 2, 3);
    glEnable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawTunnel(NO_TEXTURE, false, 10, false, 0, 0, 0, true);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 1.0f);
    EXPECT_EQ(modelView[14], 3.0f);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 1.0f / std::tan(22.5 * M_PI / 180), 1e-4);  // left at 45 degrees, aspect 1
    EXPECT_EQ(textureEnvMode(), GL_REPLACE);
    std::array<GLfloat, 4> colour = glFloats4(GL_CURRENT_COLOR);
    EXPECT_NEAR(colour[0], 0.5f, 1e-6f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Tinted, the rows beyond the fifteenth darken towards the far end; untinted
    // every row has the current colour. (Smooth shading gives the vertices that
    // clipping makes an interpolated colour; flat shading leaves theirs undefined.)
    glShadeModel(GL_SMOOTH);
    for (bool tint : {false, true}) {
        SCOPED_TRACE(tint ? "tint" : "no tint");
        float darkest = 1, brightest = 0;
        for (const Primitive& p : feedback([&] { drawTunnel(NO_TEXTURE, false, 10, false, 0, 0, 0, tint); }))
            for (const Vertex& v : p.vertices) {
                darkest = std::min(darkest, v.colour[0]);
                brightest = std::max(brightest, v.colour[0]);
            }
        EXPECT_NEAR(brightest, 0.5f, 1e-3f);
        if (tint) {
            EXPECT_LT(darkest, 0.2f);
        } else {
            EXPECT_NEAR(darkest, 0.5f, 1e-3f);
        }
    }
}

// ---------------------------------------------------------------------------
// Every shape family in one picture.

TEST(SceneDrawScreenshot, EveryShapeFamily)
{
    resetGl();
    glClearColor(0.0f, 0.0f, 0.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const uint8_t white[3] = {240, 240, 240}, blue[3] = {40, 90, 220}, orange[3] = {240, 140, 30},
                  grey[3] = {90, 90, 100};
    const GLuint checker = checkerTexture(white, blue);
    const GLuint warm = checkerTexture(orange, white);
    const GLuint green = solidTexture(60, 200, 80);
    const GLuint keyWhite = solidTexture(235, 235, 225);
    const GLuint keyBlack = solidTexture(30, 30, 30);
    const GLuint stem = solidTexture(250, 220, 60);
    const GLuint head = solidTexture(230, 60, 200);
    const GLuint dark = checkerTexture(grey, blue);
    SkyBox sky{};
    const uint8_t skyColours[6][3] = {{20, 30, 70}, {70, 100, 150}, {30, 50, 100}, {45, 70, 120}, {10, 14, 35},
                                      {50, 40, 90}};
    for (int f = 0; f < 6; f++) sky.faceTextures[f] = solidTexture(skyColours[f][0], skyColours[f][1], skyColours[f][2]);

    // The sky in perspective, looking down -z: face 0 fills the middle.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(100, double(SCREEN_WIDTH) / SCREEN_HEIGHT, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawSkyBox(sky, 10, 0.25f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();

    // The shapes in the test's orthographic view, 128 pixels a unit.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);

    // Top row: sphere, cone, box, rounded box.
    glPushMatrix();
    glRotatef(20, 1, 0, 0);
    drawSphereAt(-3, 1.9f, 0, 0.8f, 16, 24, checker, 0, 0);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(-1, 1.3f, 0);
    glRotatef(-80, 1, 0, 0);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(240, 140, 30);
    drawCone(1.4f, 0.6f);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(1, 2, 0);
    glRotatef(25, 1, 0, 0);
    glRotatef(35, 0, 1, 0);
    drawBoxCentred(0, 0, 0, 1, 1, 1, warm);
    glPopMatrix();
    drawRoundedBox(3, 2, 0, 1.4f, 1, 0.5f, 0.4f, 10, 25, 30, 0, checker, dark);

    // Middle row: textured quad, rounded rectangles (arrays and immediate), gizmo.
    drawTexturedQuad(-3, 0, 1.2f, 0.8f, 0, 20, green);
    drawRoundedRect(-1, 0, 0, 1.6f, 1, 0.6f, 30, checker);
    drawRoundedRectImmediate(1, 0, 0, 1.6f, 1, 1.0f, 40, warm);
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(3, -0.4f, 0);
    glRotatef(20, 1, 0, 0);
    glRotatef(-30, 0, 1, 0);
    drawAxisGizmo(0.8f);
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // Bottom row: stem marker, key row, tunnel.
    StemMarker marker{};
    marker.baseTexture = green;
    marker.stemTexture = stem;
    marker.frameCount = 1;
    marker.frameTextures[0] = head;
    drawStemMarker(marker, -3.2f, -2.6f, 0, 0.4f, 0.12f, 1, 0);
    static KeyRow row{};
    row.keyCount = 61;
    row.x = -2.3f;
    row.y = -2.4f;
    row.keyWidth = 0.3f;
    row.keyHeight = 0.6f;
    row.keyDepth = 0.3f;
    row.angleX = 20;
    row.fullTexture = keyWhite;
    row.narrowTexture = keyBlack;
    row.press[13] = 100;
    drawKeyRow(row);
    glViewport(640, 20, 360, 240);
    glColor4f(1, 1, 1, 1);
    drawTunnel(checker, false, 40, false, 0, 0, 0, true);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);
    glMatrixMode(GL_MODELVIEW);

    const Screen screen = readScreen();
    EXPECT_TRUE(writePng(screen, "scene_draw_shapes.png")) << IMG_GetError();
    expectGoldenPictureOnItsRenderer("scene-shapes", readGlPicture(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));

    const auto expectColour = [&](const char* what, float x, float y, int r, int g, int b) {
        const Screen::Pixel p = screen.atScene(x, y);
        EXPECT_TRUE(sameColour(p, r, g, b)) << what << " at (" << x << ", " << y << "): " << describe(p);
    };
    const auto expectSky = [&](const char* what, float x, float y) {
        const Screen::Pixel p = screen.atScene(x, y);
        bool sky = false;
        for (const auto& c : skyColours) sky = sky || sameColour(p, c[0], c[1], c[2], 3);
        EXPECT_TRUE(sky) << what << " at (" << x << ", " << y << "): " << describe(p);
    };
    expectColour("the sky's face 0 ahead", 0, 1, 20, 30, 70);
    expectColour("the sky's face 1 above", 0, 2.95f, 70, 100, 150);
    expectColour("the sky's face 5 below", 0, -2.95f, 50, 40, 90);
    const Screen::Pixel sphere = screen.atScene(-3, 1.9f * std::cos(20 * M_PI / 180));
    EXPECT_TRUE(sameColour(sphere, 240, 240, 240) || sameColour(sphere, 40, 90, 220)) << describe(sphere);
    expectSky("outside the sphere", -3 + 0.85f, 1.6f);
    expectColour("the cone near its base", -1, 1.35f, 240, 140, 30);
    expectSky("beside the cone's apex", -1 + 0.4f, 2.6f);
    expectColour("the textured quad", -3, 0, 60, 200, 80);
    expectSky("the rounded rectangle's cut corner", -1 - 0.78f, 0.48f);
    const Screen::Pixel rect = screen.atScene(-1 - 0.7f, 0);
    EXPECT_TRUE(sameColour(rect, 240, 240, 240) || sameColour(rect, 40, 90, 220)) << describe(rect);
    expectSky("the fully rounded rectangle's corner", 1 - 0.75f, 0.45f);
    const Screen::Pixel round = screen.atScene(1, 0.45f);
    EXPECT_TRUE(sameColour(round, 240, 140, 30) || sameColour(round, 240, 240, 240)) << describe(round);
    expectColour("the marker's base", -3.2f, -2.6f, 60, 200, 80);
    expectColour("the marker's stem", -3.2f + 0.015f, -2.6f + 0.6f, 250, 220, 60);
    expectColour("the marker's head", -3.2f + 0.015f, -2.6f + 0.2f + 0.4f * 8 * 0.12f * 2.9f, 230, 60, 200);
    expectColour("the first full key", -2.3f + 0.15f, -2.4f + 0.1f, 235, 235, 225);
    expectSky("above the pressed full key", -2.3f + 0.315f + 0.15f, -2.4f + 0.45f);
    expectColour("the next full key at that height", -2.3f + 0.63f + 0.15f, -2.4f + 0.45f, 235, 235, 225);
    const Screen::Pixel tunnel = screen.at(820, 140);
    EXPECT_FALSE(sameColour(tunnel, 20, 30, 70, 3)) << "the tunnel: " << describe(tunnel);
    bool redArrow = false;
    for (int x = int((3 + 0.2f + 4) * PIXELS_PER_UNIT); x < int((3 + 0.6f + 4) * PIXELS_PER_UNIT); x++)
        for (int y = int((-0.9f + 3) * PIXELS_PER_UNIT); y < int((0.1f + 3) * PIXELS_PER_UNIT); y++)
            redArrow = redArrow || (screen.at(x, y).r > 200 && screen.at(x, y).g < 60 && screen.at(x, y).b < 60);
    EXPECT_TRUE(redArrow) << "the gizmo's red x arrow";

    // The turned rounded box: the front shows the checker (white among its
    // squares, none of the dark texture's grey); turned about -x and -y, its
    // right side comes round at its right edge in the back texture's grey.
    const auto count = [&](float left, float right, float bottom, float top, int r, int g, int b) {
        int found = 0;
        for (int x = int((left + 4) * PIXELS_PER_UNIT); x < int((right + 4) * PIXELS_PER_UNIT); x++)
            for (int y = int((bottom + 3) * PIXELS_PER_UNIT); y < int((top + 3) * PIXELS_PER_UNIT); y++)
                found += sameColour(screen.at(x, y), r, g, b) ? 1 : 0;
        return found;
    };
    EXPECT_GT(count(2.6f, 3.3f, 1.8f, 2.3f, 240, 240, 240), 1500) << "the rounded box's front in its texture";
    EXPECT_EQ(count(2.6f, 3.3f, 1.8f, 2.3f, 90, 90, 100), 0) << "the rounded box's front in its texture";
    EXPECT_GT(count(3.56f, 3.68f, 1.7f, 2.3f, 90, 90, 100), 300) << "the rounded box's right side in the back texture";
    EXPECT_EQ(count(3.56f, 3.68f, 1.7f, 2.3f, 240, 240, 240), 0) << "the rounded box's right side in the back texture";
}

// ---------------------------------------------------------------------------
// Vertex tables of the shapes.

TEST(SceneDrawTables, TexturedQuadBoxAndCone)
{
    // drawTexturedQuad: corners (-w/2, -h/2) .. (w/2, h/2) turned by the angle
    // counter-clockwise about z, then moved to (x, y, z).
    resetGl();
    const Mat quadPlace = translation(0.5, -0.5, 0.25) * turn(30, 0, 0, 1);
    expectQuads(feedback([] { drawTexturedQuad(0.5f, -0.5f, 2, 1, 0.25f, 30, NO_TEXTURE); }),
                {{{{-1, -0.5f, 0, 0, 0}, {1, -0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}, {-1, 0.5f, 0, 0, 1}}}}, quadPlace);

    // drawBox and drawBoxCentred under a tilted view.
    const Mat view = tiltedView();
    resetGl();
    loadModelView(view);
    expectQuads(feedback([] { drawBox(0.5f, -0.25f, 0.1f, 1, 0.5f, 2, NO_TEXTURE); }),
                boxQuads(0.5f, -0.25f, 0.1f, 1, 0.5f, 2), view);
    expectQuads(feedback([] { drawBoxCentred(0.5f, -0.25f, 0.1f, 1, 0.5f, 2, NO_TEXTURE); }),
                boxQuads(0, -0.5f, -0.9f, 1, 0.5f, 2), view);

    // drawCone(2, 1): a fan from the apex (0, 0, 2) round the rim points at
    // angles 0, 36, 72, ... degrees, counter-clockwise seen from the apex.
    std::vector<Quad> fan;
    for (int k = 0; k < 10; k++) {
        const double a0 = k * 36 * M_PI / 180, a1 = (k + 1) * 36 * M_PI / 180;
        const Corner apex = {0, 0, 2, 0, 0};
        const Corner p0 = {float(std::cos(a0)), float(std::sin(a0)), 0, 0, 0};
        const Corner p1 = {float(std::cos(a1)), float(std::sin(a1)), 0, 0, 0};
        fan.push_back({apex, p0, p1, p1});
    }
    expectQuads(feedback([] { drawCone(2, 1); }), fan, view, false);
}

TEST(SceneDrawTables, SphereLongitudesAndWinding)
{
    // drawSphere(1, 2, 4): latitude 0 at the top pole, longitudes 0, 90, 180,
    // 270 degrees from +x towards +z; s = 1 - j / 4 and t = 1 - i / 2 at ring
    // line i and meridian j.
    const Corner pole = {0, 1, 0, 0, 0};
    const Corner south = {0, -1, 0, 0, 0};
    const Corner meridians[5] = {{1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {-1, 0, 0, 0, 0}, {0, 0, -1, 0, 0}, {1, 0, 0, 0, 0}};
    const auto at = [](Corner c, float s, float t) {
        c.s = s;
        c.t = t;
        return c;
    };
    std::vector<Quad> quads;
    for (int j = 1; j <= 4; j++) {
        const float s0 = 1 - (j - 1) / 4.0f, s1 = 1 - j / 4.0f;
        quads.push_back({at(pole, s0, 1), at(pole, s1, 1), at(meridians[j], s1, 0.5f), at(meridians[j - 1], s0, 0.5f)});
    }
    for (int j = 1; j <= 4; j++) {
        const float s0 = 1 - (j - 1) / 4.0f, s1 = 1 - j / 4.0f;
        quads.push_back({at(meridians[j - 1], s0, 0.5f), at(meridians[j], s1, 0.5f), at(south, s1, 0), at(south, s0, 0)});
    }
    const Mat view = tiltedView();
    resetGl();
    loadModelView(view);
    expectQuads(feedback([] { drawSphere(1, 2, 4); }), quads, view);
}

// The sky box's six quads as drawn with half size 1 under the tilted view,
// taken back to the box's own space (after its mirror), in drawing order; each
// quad's four distinct corners with their texture coordinates after the
// texture matrix.
std::vector<Quad> drawnSkyQuads(const SkyBox& sky, float turnRadians)
{
    const Mat view = tiltedView();
    resetGl();
    loadModelView(view);
    glEnable(GL_TEXTURE_2D);  // the texture matrix applies to an enabled unit only
    const auto fed = feedback([&] { drawSkyBox(sky, 1, turnRadians); });
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(fed.size(), 12u) << "two triangles a face";
    std::vector<Quad> quads;
    for (size_t q = 0; q + 1 < fed.size(); q += 2) {
        Quad quad{};
        size_t corners = 0;
        for (size_t k = q; k < q + 2; k++)
            for (const Vertex& v : fed[k].vertices) {
                // The view is a pure turn: its transpose takes it back.
                const Corner c{float(view.m[0] * v.x + view.m[1] * v.y + view.m[2] * v.z),
                               float(view.m[4] * v.x + view.m[5] * v.y + view.m[6] * v.z),
                               float(view.m[8] * v.x + view.m[9] * v.y + view.m[10] * v.z), v.s, v.t};
                bool seen = false;
                for (size_t j = 0; j < corners; j++)
                    seen = seen || (std::fabs(quad[j].x - c.x) + std::fabs(quad[j].y - c.y) +
                                        std::fabs(quad[j].z - c.z) < 1e-2f);
                if (!seen && corners < 4) quad[corners++] = c;
            }
        EXPECT_EQ(corners, 4u) << "face " << q / 2 << " is not a quad of four corners";
        quads.push_back(quad);
    }
    return quads;
}

// (s, t) turned by n quarter turns counter-clockwise, as a texture matrix of n x 90 degrees about z does.
std::array<float, 2> quarterTurned(float s, float t, int n)
{
    for (int k = 0; k < n; k++) {
        const float was = s;
        s = -t;
        t = was;
    }
    return {s, t};
}

// How many quarter turns take each corner's texture coordinate of plain to that of turned, or -1.
int quarterTurnsBetween(const Quad& plain, const Quad& turned)
{
    for (int n = 0; n < 4; n++) {
        bool all = true;
        for (size_t k = 0; k < 4; k++) {
            const auto st = quarterTurned(plain[k].s, plain[k].t, n);
            all = all && std::fabs(st[0] - turned[k].s) < 1e-3f && std::fabs(st[1] - turned[k].t) < 1e-3f;
        }
        if (all) return n;
    }
    return -1;
}

TEST(SceneDrawTables, SkyBoxFacesSurroundTheViewer)
{
    // Which texture each quad shows is read from the quarter turns: in two draws
    // the faces take the turns (0, 0), (1, 1), (2, 2), (3, 3), (0, 1), (1, 0),
    // a pair no two faces share.
    SkyBox sky{};
    GLuint textures[6];
    for (int f = 0; f < 6; f++) textures[f] = sky.faceTextures[f] = solidTexture(uint8_t(40 * f), 0, 0);
    const std::vector<Quad> plain = drawnSkyQuads(sky, 0);
    const int8_t firstTurns[6] = {0, 1, 2, 3, 0, 1};
    const int8_t secondTurns[6] = {0, 1, 2, 3, 1, 0};
    std::copy_n(firstTurns, 6, sky.faceTurns);
    const std::vector<Quad> first = drawnSkyQuads(sky, 0);
    std::copy_n(secondTurns, 6, sky.faceTurns);
    const std::vector<Quad> second = drawnSkyQuads(sky, 0);
    ASSERT_EQ(plain.size(), 6u);
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 6u);
    int faceOfQuad[6];
    for (size_t q = 0; q < 6; q++) {
        const int a = quarterTurnsBetween(plain[q], first[q]), b = quarterTurnsBetween(plain[q], second[q]);
        faceOfQuad[q] = -1;
        for (int f = 0; f < 6; f++)
            if (firstTurns[f] == a && secondTurns[f] == b) faceOfQuad[q] = f;
        ASSERT_GE(faceOfQuad[q], 0) << "quad " << q << " turns with no face's turns (" << a << ", " << b << ")";
    }
    // Drawn back to front of the order that leaves face 0's turn in the texture matrix.
    EXPECT_EQ(std::vector<int>(faceOfQuad, faceOfQuad + 6), (std::vector<int>{2, 5, 3, 4, 1, 0}));

    // Where each face is, seen from the centre looking down -z with y up.
    struct Place {
        const char* where;
        int out[3];    // the face's outward direction
        bool side;     // one of the four upright faces around the viewer
    };
    const Place places[6] = {{"ahead", {0, 0, -1}, true},       {"above", {0, 1, 0}, false},
                             {"behind", {0, 0, 1}, true},       {"to the right", {1, 0, 0}, true},
                             {"to the left", {-1, 0, 0}, true}, {"below", {0, -1, 0}, false}};
    // Per face: the corners of its picture, (s, t) = (0, 0), (1, 0), (0, 1), found by texture coordinate.
    std::array<std::array<float, 3>, 3> pictureCorners[6];
    for (size_t q = 0; q < 6; q++) {
        const int f = faceOfQuad[q];
        const Place& place = places[f];
        SCOPED_TRACE(std::string("face ") + std::to_string(f) + " " + place.where);
        bool found[2][2] = {{false, false}, {false, false}};
        for (const Corner& c : plain[q]) {
            const float xyz[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; k++) {
                if (place.out[k] != 0)
                    EXPECT_NEAR(xyz[k], float(place.out[k]), 2e-3f) << "off the face's side of the box, axis " << k;
                else
                    EXPECT_NEAR(std::fabs(xyz[k]), 1.0f, 2e-3f) << "not at the box's corner, axis " << k;
            }
            const int s = int(std::lround(c.s)), t = int(std::lround(c.t));
            ASSERT_TRUE((s == 0 || s == 1) && (t == 0 || t == 1)) << "texture coordinate " << c.s << ", " << c.t;
            found[s][t] = true;
            if (t == 0) pictureCorners[f][size_t(s)] = {c.x, c.y, c.z};
            if (s == 0 && t == 1) pictureCorners[f][2] = {c.x, c.y, c.z};
        }
        EXPECT_TRUE(found[0][0] && found[0][1] && found[1][0] && found[1][1]) << "the whole picture on the face";
    }
    const auto along = [](const std::array<std::array<float, 3>, 3>& p, size_t to) {
        return std::array<float, 3>{p[to][0] - p[0][0], p[to][1] - p[0][1], p[to][2] - p[0][2]};
    };
    // Every face is seen from inside the same way round: (s, t) against the
    // outward direction turns as on face 0.
    const auto handedness = [&](int f) {
        const auto s = along(pictureCorners[f], 1), t = along(pictureCorners[f], 2);
        const auto n = cross(s[0], s[1], s[2], t[0], t[1], t[2]);
        return n[0] * places[f].out[0] + n[1] * places[f].out[1] + n[2] * places[f].out[2];
    };
    for (int f = 0; f < 6; f++) {
        SCOPED_TRACE(std::string("face ") + std::to_string(f) + " " + places[f].where);
        EXPECT_GT(handedness(f) * handedness(0), 0) << "the picture is mirrored against face 0's";
        const auto t = along(pictureCorners[f], 2);
        if (places[f].side) {
            EXPECT_NEAR(t[1], -2.0f, 2e-3f) << "the picture's top row is not at the top";
        }
    }
    // The ceiling's top row meets the face ahead, the floor's the face behind.
    EXPECT_NEAR(pictureCorners[1][0][2], -1.0f, 2e-3f);
    EXPECT_NEAR(pictureCorners[1][1][2], -1.0f, 2e-3f);
    EXPECT_NEAR(pictureCorners[5][0][2], 1.0f, 2e-3f);
    EXPECT_NEAR(pictureCorners[5][1][2], 1.0f, 2e-3f);
    // Around the viewer the pictures run on: where two upright faces meet, the
    // last column of one stands on the first column of the other.
    for (int f = 0; f < 6; f++)
        for (int g = 0; g < 6; g++) {
            if (f == g || !places[f].side || !places[g].side) continue;
            const auto& end = pictureCorners[f][1];   // f's top row at s = 1
            const auto& start = pictureCorners[g][0];  // g's top row at s = 0
            const bool meet =
                std::fabs(end[0] - start[0]) + std::fabs(end[1] - start[1]) + std::fabs(end[2] - start[2]) < 1e-2f;
            const bool neighbours = places[f].out[0] * places[g].out[0] + places[f].out[2] * places[g].out[2] == 0;
            if (neighbours && !meet) {
                // Neighbours meet at exactly one shared column: this way round or the other.
                const auto& otherEnd = pictureCorners[g][1];
                const auto& otherStart = pictureCorners[f][0];
                EXPECT_LT(std::fabs(otherEnd[0] - otherStart[0]) + std::fabs(otherEnd[2] - otherStart[2]), 1e-2f)
                    << places[f].where << " and " << places[g].where << " share no column of their pictures";
            }
        }

    // The quarter turns and the turn about y, in radians by 360 / 6.28 degrees:
    // the plain drawing turned about y, each face's texture turned by its own quarter turns.
    const int8_t turns[6] = {0, 1, 2, 3, 1, 2};
    std::copy_n(turns, 6, sky.faceTurns);
    const float turnRadians = 0.5f;
    const std::vector<Quad> turned = drawnSkyQuads(sky, turnRadians);
    ASSERT_EQ(turned.size(), 6u);
    const Mat aboutY = turn(turnRadians * 360 / 6.28, 0, 1, 0);
    for (size_t q = 0; q < 6; q++)
        for (size_t k = 0; k < 4; k++) {
            SCOPED_TRACE("quad " + std::to_string(q) + " corner " + std::to_string(k));
            const Corner want = placed(aboutY, plain[q][k]);
            const auto st = quarterTurned(plain[q][k].s, plain[q][k].t, turns[faceOfQuad[q]]);
            EXPECT_NEAR(turned[q][k].x, want.x, 2e-3f);
            EXPECT_NEAR(turned[q][k].y, want.y, 2e-3f);
            EXPECT_NEAR(turned[q][k].z, want.z, 2e-3f);
            EXPECT_NEAR(turned[q][k].s, st[0], 1e-3f);
            EXPECT_NEAR(turned[q][k].t, st[1], 1e-3f);
        }
    glDeleteTextures(6, textures);
}

// Seen from the centre, each face of the sky box shows its own texture in the
// direction the mirror through the centre puts it: face 0 ahead (-z), 1 above,
// 2 behind, 3 to the right (+x), 4 to the left, 5 below.
TEST(SceneDrawPixels, SkyBoxFaceTexturesByDirection)
{
    SkyBox sky{};
    const uint8_t colours[6][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
    GLuint textures[6];
    for (int f = 0; f < 6; f++) textures[f] = sky.faceTextures[f] = solidTexture(colours[f][0], colours[f][1], colours[f][2]);
    struct Case {
        int face;
        float angle, ax, ay;  // the view turn that looks that way
    };
    const Case cases[] = {{0, 0, 0, 1}, {1, -90, 1, 0}, {2, 180, 0, 1}, {3, 90, 0, 1}, {4, -90, 0, 1}, {5, 90, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face));
        resetGl();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60, double(SCREEN_WIDTH) / SCREEN_HEIGHT, 0.1, 100);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(c.angle, c.ax, c.ay, 0);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSkyBox(sky, 10, 0);
        const Screen::Pixel p = readScreen().at(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        EXPECT_TRUE(sameColour(p, colours[c.face][0], colours[c.face][1], colours[c.face][2], 2)) << describe(p);
    }
    glDeleteTextures(6, textures);
    resetGl();
}

// The quads the rounded box should give, worked out point by point from its
// shape: the front and back strips, the sides and the rounded edges.
std::vector<Quad> roundedBoxQuads(float width, float height, float depth, float roundness, int n)
{
    const double pi = 3.14159;
    const float hw = width / 2, hh = height / 2, hd = std::fabs(depth / 2);
    const float R = roundness * std::min(hw, hh), ix = hw - R, iy = hh - R;
    const auto rect = [&](float z) {
        std::vector<Corner> points;
        const auto point = [&](double px, double py) {
            points.push_back({float(px), float(py), z, float(0.5 + 0.5 * px / hw), float(0.5 + 0.5 * py / hh)});
        };
        for (int k = 0; k <= n; k++) {
            const double a = 0.5 * k * pi / n;
            point(-ix - R * std::cos(a), iy + R * std::sin(a));
            point(-ix - R * std::cos(a), -iy - R * std::sin(a));
        }
        point(-ix, hh);
        point(-ix, -hh);
        point(ix, hh);
        point(ix, -hh);
        for (int k = n; k >= 0; k--) {
            const double a = 0.5 * k * pi / n;
            point(ix + R * std::cos(a), iy + R * std::sin(a));
            point(ix + R * std::cos(a), -iy - R * std::sin(a));
        }
        return stripQuads(points);
    };
    std::vector<Quad> quads = rect(-hd);
    append(quads, rect(hd));
    const float side[4][4][3] = {
        {{-ix, -hh, -hd}, {ix, -hh, -hd}, {ix, -hh, hd}, {-ix, -hh, hd}},
        {{-ix, hh, -hd}, {ix, hh, -hd}, {ix, hh, hd}, {-ix, hh, hd}},
        {{-hw, iy, -hd}, {-hw, iy, hd}, {-hw, -iy, hd}, {-hw, -iy, -hd}},
        {{hw, iy, -hd}, {hw, iy, hd}, {hw, -iy, hd}, {hw, -iy, -hd}},
    };
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& s : side) {
        Quad q;
        for (int k = 0; k < 4; k++) q[size_t(k)] = {s[k][0], s[k][1], s[k][2], tex[k][0], tex[k][1]};
        quads.push_back(q);
    }
    // Edges: top-left and bottom-left with the angle growing along the strip,
    // top-right and bottom-right with it shrinking.
    const struct {
        float sx, sy;
        bool growing;
    } edges[4] = {{-1, 1, true}, {1, 1, false}, {1, -1, false}, {-1, -1, true}};
    for (const auto& e : edges) {
        std::vector<Corner> points;
        for (int k = 0; k <= n; k++) {
            const double a = 0.5 * (e.growing ? k : n - k) * pi / n;
            const float px = float(e.sx * (ix + R * std::cos(a))), py = float(e.sy * (iy + R * std::sin(a)));
            points.push_back({px, py, hd, 0, float(k) / n});
            points.push_back({px, py, -hd, depth, float(k + 1) / n});
        }
        append(quads, stripQuads(points));
    }
    return quads;
}

TEST(SceneDrawTables, RoundedBoxTurnsAndEdges)
{
    // Turned about -x, then -z, then -y, through the centre at (x, y, z - depth / 2).
    struct Case {
        float angleX, angleY, angleZ, depth;
    };
    const Case cases[] = {{30, 40, 50, 0.8f}, {-20, 10, 0, -0.6f}, {0, 0, 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("angles " + std::to_string(c.angleX) + " " + std::to_string(c.angleY) + " " +
                     std::to_string(c.angleZ));
        resetGl();
        const float hd = std::fabs(c.depth / 2);
        const Mat place = translation(0.2, -0.1, 0.5 - hd) * turn(c.angleX, -1, 0, 0) * turn(c.angleZ, 0, 0, -1) *
                          turn(c.angleY, 0, -1, 0);
        const Mat view = c.angleX == 0 ? tiltedView() : identityMat();
        loadModelView(view);
        expectQuads(feedback([&] {
                        drawRoundedBox(0.2f, -0.1f, 0.5f, 2, 1, c.depth, 0.5f, 2, c.angleX, c.angleY, c.angleZ,
                                       NO_TEXTURE, NO_TEXTURE);
                    }),
                    roundedBoxQuads(2, 1, c.depth, 0.5f, 2), view * place);
    }
}

TEST(SceneDrawTables, KeyRowTurnsAboutItsPivotAndSinksItsKeys)
{
    // Keys 1 (full, pressed 40), 2 (narrow, pressed 50), 3 (narrow); W 1, H 0.5.
    struct Case {
        float depth, angleX, angleY, angleZ;
    };
    const Case cases[] = {{0.8f, 20, 30, 40}, {-0.8f, 0, 0, 35}, {0.6f, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("depth " + std::to_string(c.depth) + " angle z " + std::to_string(c.angleZ));
        resetGl();
        static KeyRow row{};
        row = KeyRow{};
        row.keyCount = 4;
        row.x = 0.2f;
        row.y = -0.3f;
        row.z = 0.1f;
        row.keyWidth = 1;
        row.keyHeight = 0.5f;
        row.keyDepth = c.depth;
        row.angleX = c.angleX;
        row.angleY = c.angleY;
        row.angleZ = c.angleZ;
        row.fullTexture = row.narrowTexture = NO_TEXTURE;
        row.press[1] = 40;
        row.press[2] = 50;
        const float W = 1, H = 0.5f, D = c.depth;
        const double pivot = 1.05 * W * 4 / 3.5;
        const Mat place = translation(0.2, -0.3, 0.1) * translation(pivot, 0, -D / 2) * turn(c.angleZ, 0, 0, D / 2) *
                          translation(-pivot, 0, D / 2) * turn(c.angleY, 0, 1, 0) * turn(c.angleX, 1, 0, 0);
        std::vector<Quad> quads = boxQuads(0, -0.4f * H, 0, W, H, -D);
        // The narrow keys, half a width before the next full key's place 1.05 W.
        append(quads, boxQuads(1.05f * W - 0.5f * W, H / 1.2f - 0.5f * H / 1.9f, -D / 2, 0.7f * W, 0.8f * H, -D / 2));
        append(quads, boxQuads(1.05f * W - 0.5f * W, H / 1.2f, -D / 2, 0.7f * W, 0.8f * H, -D / 2));
        const Mat view = c.angleX == 0 ? tiltedView() : identityMat();
        loadModelView(scaling(0.5, 0.5, 0.5) * view);
        expectQuads(feedback([] { drawKeyRow(row); }), quads, scaling(0.5, 0.5, 0.5) * view * place);
    }
}

TEST(SceneDrawTables, StemMarkerBaseStemAndHead)
{
    resetGl();
    StemMarker marker{};
    marker.baseTexture = marker.stemTexture = NO_TEXTURE;
    marker.frameCount = 1;
    marker.frameTextures[0] = NO_TEXTURE;
    // Size 1, level 0.1 at (0.5, -2.5, 0.2): the stem 1/4 wide centred 0.0375
    // right of x, from y + 0.5 up 8 x 0.1 x 2.9 = 2.32; the head 1.4 square on its top.
    const float x = 0.5f, y = -2.5f, z = 0.2f, cx = 0.5375f, top = -2.0f + 2.32f;
    const std::vector<Quad> quads = {
        {{{x - 0.5f, y - 0.5f, z, 0, 0}, {x + 0.5f, y - 0.5f, z, 1, 0}, {x + 0.5f, y + 0.5f, z, 1, 1},
          {x - 0.5f, y + 0.5f, z, 0, 1}}},
        {{{cx - 0.125f, -2, z, 0, 0}, {cx + 0.125f, -2, z, 1, 0}, {cx + 0.125f, top, z, 1, 0.1f},
          {cx - 0.125f, top, z, 0, 0.1f}}},
        {{{cx - 0.7f, top - 0.7f, z, 0, 0}, {cx + 0.7f, top - 0.7f, z, 1, 0}, {cx + 0.7f, top + 0.7f, z, 1, 1},
          {cx - 0.7f, top + 0.7f, z, 0, 1}}},
    };
    expectQuads(feedback([&] { drawStemMarker(marker, x, y, z, 1, 0.1f, 1, 0); }), quads, identityMat());
}

// The tunnel's own projection (45 degrees, aspect 1, near 1, far 100) and eye
// 4.2 before the grid: every corner of a quad inside the view volume must be
// fed back where that projection puts it, with its texture coordinate, and
// every vertex fed back must be such a corner or lie on the volume's boundary.
TEST(SceneDrawTables, TunnelGridThroughItsOwnProjection)
{
    struct Case {
        const char* name;
        bool useClock;
        float time, clockMs;
        double q;  // the grid's time
    };
    const Case cases[] = {{"time 37", false, 37, 0, 37}, {"clock 1400 ms", true, 0, 1400, 100}};
    const double f = 1 / std::tan(22.5 * M_PI / 180);
    const auto project = [&](double x, double y, double z, double clip[4]) {
        const double ze = z - 4.2;
        clip[0] = f * x;
        clip[1] = f * y;
        clip[2] = (101.0 / -99.0) * ze + (2 * 100.0 / -99.0);
        clip[3] = -ze;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGl();
        const double q = c.q;
        const double ox = -2 * std::sin(q / 29) - std::cos(q / 13), oy = -2 * std::cos(q / 33) + std::sin(q / -17);
        const auto grid = [&](int i, int l, double clip[4]) {
            const double theta = i * M_PI / 6, r = 3 - l / 12.0, u = 2 * l + q;
            project(std::cos(u / 13) + r * std::cos(theta) + 2 * std::sin(u / 29) + ox,
                    std::sin(u / 17) + r * std::sin(theta) + 2 * std::cos(u / 33) + oy, -l, clip);
        };
        struct Expected {
            double x, y, z;  // window
            float s, t;
            bool inside;
        };
        std::vector<std::array<Expected, 4>> quads;
        for (int h = 0; h < 31; h++)
            for (int i = 0; i < 12; i++) {
                const int ci[4] = {i, i + 1, i + 1, i}, cl[4] = {h, h, h + 1, h + 1};
                const float s[4] = {(i - 3) / 12.0f, (i - 2) / 12.0f, (i - 2) / 12.0f, (i - 3) / 12.0f};
                std::array<Expected, 4> quad;
                bool inside = true;
                for (int k = 0; k < 4; k++) {
                    double clip[4];
                    grid(ci[k], cl[k], clip);
                    for (int a = 0; a < 3; a++) inside = inside && std::fabs(clip[a]) < 0.98 * clip[3];
                    quad[size_t(k)] = {(clip[0] / clip[3] + 1) / 2 * SCREEN_WIDTH,
                                       (clip[1] / clip[3] + 1) / 2 * SCREEN_HEIGHT, (clip[2] / clip[3] + 1) / 2,
                                       s[k], float((cl[k]) * 0.03125 + q * 0.02), false};
                }
                for (auto& e : quad) e.inside = inside;
                quads.push_back(quad);
            }
        const auto fed = feedback([&] { drawTunnel(NO_TEXTURE, c.useClock, c.time, false, c.clockMs, 0, 0, false); });
        const auto same = [](const Vertex& v, const Expected& e) {
            const double wx = (v.x + 4) * PIXELS_PER_UNIT, wy = (v.y + 3) * PIXELS_PER_UNIT,
                         wz = (1 - v.z / 10) / 2;
            return std::fabs(wx - e.x) < 0.05 && std::fabs(wy - e.y) < 0.05 && std::fabs(wz - e.z) < 2e-5 &&
                   std::fabs(v.s - e.s) < 1e-4f && std::fabs(v.t - e.t) < 1e-4f;
        };
        int insideQuads = 0, strays = 0;
        std::vector<bool> seen(quads.size() * 4, false);
        for (const Primitive& p : fed)
            for (const Vertex& v : p.vertices) {
                bool known = false;
                for (size_t k = 0; k < quads.size() * 4; k++)
                    if (same(v, quads[k / 4][k % 4])) {
                        known = true;
                        seen[k] = true;
                    }
                const double wx = (v.x + 4) * PIXELS_PER_UNIT, wy = (v.y + 3) * PIXELS_PER_UNIT;
                const bool onBoundary = wx < 0.5 || wx > SCREEN_WIDTH - 0.5 || wy < 0.5 || wy > SCREEN_HEIGHT - 0.5;
                if (!known && !onBoundary && strays++ < 3) ADD_FAILURE() << "a vertex of no grid corner: " << where(v);
            }
        for (size_t k = 0; k < quads.size() * 4; k++) {
            if (!quads[k / 4][k % 4].inside) continue;
            if (k % 4 == 0) insideQuads++;
            EXPECT_TRUE(seen[k]) << "grid corner " << k % 4 << " of row " << k / 48 << " segment " << (k / 4) % 12
                                 << " not drawn";
        }
        EXPECT_GT(insideQuads, 40);
        EXPECT_EQ(strays, 0);
    }
    resetGl();
}

// ---------------------------------------------------------------------------
// Pixels of state that vertex tables cannot show: the textures bound, tests
// and blending. Solid colours, so exact on any renderer.

TEST(SceneDrawPixels, RoundedBoxFrontBackAndSides)
{
    const GLuint front = solidTexture(220, 30, 30);
    const GLuint back = solidTexture(30, 200, 40);
    struct Case {
        const char* name;
        float angleX, angleY;
        int r, g, b;  // at the box centre
    };
    // Unturned the front faces the viewer; a quarter turn about -y brings the
    // right side round (-y turned: x goes to +z), a half turn the back.
    const Case cases[] = {
        {"front", 0, 0, 220, 30, 30}, {"right side", 0, 90, 30, 200, 40}, {"back", 0, 180, 30, 200, 40},
        {"top side", -90, 0, 30, 200, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGl();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // The test's projection sees +z as near (glOrtho maps z 10 to depth 0).
        drawRoundedBox(0, 0, 1, 2, 2, 2, 0.2f, 6, c.angleX, c.angleY, 0, front, back);
        const Screen screen = readScreen();
        const Screen::Pixel p = screen.atScene(0, 0);
        EXPECT_TRUE(sameColour(p, c.r, c.g, c.b, 2)) << describe(p);
    }
    resetGl();
    glDeleteTextures(1, &front);
    glDeleteTextures(1, &back);
}

// Alpha testing on (a texel of alpha 0 leaves the picture behind) and depth
// testing off (the marker shows in front of anything drawn before).
TEST(SceneDrawPixels, StemMarkerAlphaAndDepthTests)
{
    resetGl();
    // Left texel transparent black, right texel opaque red.
    const uint8_t texels[8] = {0, 0, 0, 0, 230, 20, 20, 255};
    GLuint base = 0;
    glGenTextures(1, &base);
    glBindTexture(GL_TEXTURE_2D, base);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The depth buffer holds a quad nearer than the marker everywhere; the colour is blue.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3f(-4, -3, 5);
    glVertex3f(4, -3, 5);
    glVertex3f(4, 3, 5);
    glVertex3f(-4, 3, 5);
    glEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    StemMarker marker{};
    marker.baseTexture = base;
    marker.stemTexture = base;
    marker.frameCount = 1;
    drawStemMarker(marker, 0, 0, 0, 2, 0, 0, 0);
    const Screen screen = readScreen();
    const Screen::Pixel right = screen.atScene(0.5f, 0);
    const Screen::Pixel left = screen.atScene(-0.5f, 0);
    EXPECT_TRUE(sameColour(right, 230, 20, 20, 2)) << "the opaque half over the nearer quad: " << describe(right);
    EXPECT_TRUE(sameColour(left, 0, 0, 255, 2)) << "the transparent half leaves the background: " << describe(left);
    glDeleteTextures(1, &base);
    resetGl();
}

// With tint the texture is modulated by the noted colour, whatever environment
// mode was set before.
TEST(SceneDrawPixels, TunnelTintModulates)
{
    resetGl();
    const GLuint white = solidTexture(255, 255, 255);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 0, 0, 1);
    drawTunnel(white, false, 40, false, 0, 0, 0, true);
    const Screen screen = readScreen();
    int red = 0, other = 0;
    for (int y = 0; y < SCREEN_HEIGHT; y += 4)
        for (int x = 0; x < SCREEN_WIDTH; x += 4) {
            const Screen::Pixel p = screen.at(x, y);
            if (p.r > 100 && p.g < 10 && p.b < 10) red++;
            else if (p.g > 10 || p.b > 10) other++;
        }
    EXPECT_GT(red, 1000);
    EXPECT_EQ(other, 0) << "pixels of the untinted texture";
    glDeleteTextures(1, &white);
    resetGl();
}

// drawBitmapText blends with (source alpha, 1 - source alpha) and lets every
// texel of alpha above 0 through. A sheet of grey 77 has alpha 77 / 255 (its
// brightest channel): white text over blue gives 0.3 x 0.3 of red and green
// and 0.3 x 0.3 + 0.7 of blue.
TEST(SceneDrawPixels, BitmapTextBlendsFaintTexels)
{
    static BitmapFont faint;
    const std::string base = tempBase("faint");
    std::ofstream(base + ".txt", std::ios::binary) << EXAMPLE_FONT_TEXT;
    writeBmp(base + ".bmp", 64, 64, [](int, int, uint8_t rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 77; });
    faint = BitmapFont{};
    loadBitmapFont(faint, base);
    resetGl();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    drawBitmapText(faint, -3, 0, 0, 2, 2, "A", 0.0f);
    const Screen screen = readScreen();
    const Screen::Pixel p = screen.atScene(-2, 0.5f);
    const double a = 77.0 / 255;
    EXPECT_TRUE(sameColour(p, int(255 * a * a + 0.5), int(255 * a * a + 0.5), int(255 * (a * a + 1 - a) + 0.5), 3))
        << describe(p);
    std::error_code ignored;
    std::filesystem::remove(base + ".txt", ignored);
    std::filesystem::remove(base + ".bmp", ignored);
    glDeleteTextures(1, &faint.sheetTexture);
}

// ---------------------------------------------------------------------------
// Text: corner order, the gradient's alpha, the state put back, spaces at
// pixel sizes.

TEST(SceneDrawTables, PixelTextCornersInOrder)
{
    const float s = 1.0f / 64;
    // Pixel text at (100, 200): A from pen 100, its base line 10 rows above
    // its bottom; corners lower left, upper left, upper right, lower right,
    // the lower ones taking the row under the box (51).
    resetGl();
    const auto scene = [](float px, float py) { return std::pair<float, float>{px / PIXELS_PER_UNIT - 4, py / PIXELS_PER_UNIT - 3}; };
    const auto corner = [&](float px, float py, float column, float row) {
        const auto p = scene(px, py);
        return Corner{p.first, p.second, 0, column * s, row * s};
    };
    const std::vector<Quad> pixels = {
        {{corner(100, 190, 5, 51), corner(100, 230, 5, 10), corner(120, 230, 25, 10), corner(120, 190, 25, 51)}},
    };
    glEnable(GL_TEXTURE_2D);
    expectQuads(feedback([] { drawBitmapTextPixels(exampleFont, 100, 200, "A"); }), pixels, identityMat());
    resetGl();
}

TEST(SceneDrawBitmapFont, GradientCornersAreOpaqueWhateverTheTextAlpha)
{
    exampleFont.styles[4].topColour = 0xFFFFFF;
    exampleFont.styles[4].bottomColour = 0x808080;
    resetGl();
    bitmapTextAlpha = 0.4f;
    const auto plain = feedback([] { drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "A", 0.0f); });
    const auto graded = feedback([] { drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "A", 0.4f); });
    bitmapTextAlpha = 1.0f;
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(graded.size(), 2u);
    for (const Primitive& p : plain)
        for (const Vertex& v : p.vertices) EXPECT_NEAR(v.colour[3], 0.4f, 1e-3f);
    for (const Primitive& p : graded)
        for (const Vertex& v : p.vertices) EXPECT_NEAR(v.colour[3], 1.0f, 1e-3f);
    exampleFont.styles[4] = TextStyle{};
}

// A sphere or a line longer than one array of vertices still sends every quad,
// a gradient's colours staying on their corners across the arrays; the caller's
// vertex arrays are left as they were.
TEST(SceneDrawShapes, LongSpheresAndTextsSendEveryQuadAndKeepTheCallersArrays)
{
    resetGl();
    glViewport(0, 0, 100, 100);
    EXPECT_EQ(primitivesSent([] { drawSphere(1.0f, 60, 50); }), 3000u);
    const std::string text(1300, 'A');
    float travel = 0;
    EXPECT_EQ(primitivesSent([&] { travel = drawBitmapTextPixels(exampleFont, 0, 40, text); }), 1300u);
    EXPECT_FLOAT_EQ(travel, measureBitmapTextPixels(exampleFont, text));
    exampleFont.styles[2].topColour = 0xFF0000;
    exampleFont.styles[2].bottomColour = 0x0000FF;
    glColor4f(1, 1, 1, 1);
    const auto graded = feedback([&] { drawBitmapText(exampleFont, -3, 0, 0, 0.004f, 1, text, 0.25f); });
    exampleFont.styles[2] = TextStyle{};
    ASSERT_EQ(graded.size(), 2600u);
    const float r = 255.0f / 256;
    int wrong = 0;
    for (const Primitive& p : graded)
        for (const Vertex& v : p.vertices) wrong += std::fabs(v.colour[0] - (v.y > 0 ? r : 0)) > 2e-3f;
    EXPECT_EQ(wrong, 0);

    static const GLfloat callerPoints[3] = {0, 0, 0};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, callerPoints);
    drawSphere(1.0f, 2, 4);
    drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "A", 0.0f);
    drawBitmapTextPixels(exampleFont, 0, 40, "A");
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, static_cast<const GLvoid*>(callerPoints));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Whatever the enables, environment mode, shade model and colour were before,
// both drawing calls put them back; a gradient style changes the shade model
// and the colour on the way.
TEST(SceneDrawBitmapFont, BothTextCallsPutBackWhatTheyChange)
{
    exampleFont.styles[3].topColour = 0xFF8000;
    exampleFont.styles[3].bottomColour = 0x0080FF;
    struct Call {
        const char* name;
        std::function<void()> draw;
    };
    const Call calls[] = {
        {"drawBitmapText", [] { drawBitmapText(exampleFont, 0, 0, 0, 1, 1, "AB", 0.3f); }},
        {"drawBitmapTextPixels", [] { drawBitmapTextPixels(exampleFont, 10, 10, "AB"); }},
    };
    for (const Call& call : calls)
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(call.name) + (on ? ", enables on" : ", enables off"));
            resetGl();
            if (on) {
                glEnable(GL_TEXTURE_2D);
                glEnable(GL_BLEND);
            }
            glShadeModel(on ? GL_SMOOTH : GL_FLAT);
            const GLint mode = on ? GL_DECAL : GL_BLEND;
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
            glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
            call.draw();
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), on ? GL_TRUE : GL_FALSE);
            EXPECT_EQ(glIsEnabled(GL_BLEND), on ? GL_TRUE : GL_FALSE);
            EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
            EXPECT_EQ(textureEnvMode(), mode);
            GLint shade = 0;
            glGetIntegerv(GL_SHADE_MODEL, &shade);
            EXPECT_EQ(shade, on ? GL_SMOOTH : GL_FLAT);
            const std::array<GLfloat, 4> colour = glFloats4(GL_CURRENT_COLOR);
            const float expected[4] = {0.2f, 0.4f, 0.6f, 0.8f};
            for (int k = 0; k < 4; k++) EXPECT_NEAR(colour[size_t(k)], expected[k], 1e-6f) << "channel " << k;
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    exampleFont.styles[3] = TextStyle{};
    resetGl();
}

// At pixel sizes a space moves the pen by the font's own space width in
// pixels, 0.3 of its widest glyph (20): 6 pixels, forwards.
TEST(SceneDrawBitmapFont, PixelSizeSpacesMoveForwards)
{
    resetGl();
    EXPECT_FLOAT_EQ(pixelSpaceWidth(exampleFont), 6.0f);
    EXPECT_FLOAT_EQ(measureBitmapText(exampleFont, PIXEL_SIZE, "AA"), 14.0f);  // two advances of 7
    EXPECT_FLOAT_EQ(measureBitmapText(exampleFont, PIXEL_SIZE, "A A"), 20.0f);
    EXPECT_FLOAT_EQ(measureBitmapText(exampleFont, PIXEL_SIZE, " "), 6.0f);
    glScalef(0.05f, 0.05f, 1);
    float travel = 0;
    const auto triangles = feedback([&] { travel = drawBitmapText(exampleFont, 0, 0, 0, -1, -1, "A A", 0.0f); });
    EXPECT_FLOAT_EQ(travel, 20.0f);
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_TRUE(near(triangles[2].vertices[0], 13 * 0.05f, -10 * 0.05f, 0)) << where(triangles[2].vertices[0]);
    // Centred at pixel sizes: on the middle of the 20 pixels' travel.
    const auto centred = feedback([] { drawBitmapTextCentred(exampleFont, 0, 0, 0, -1, -1, "A A", 0.0f); });
    ASSERT_EQ(centred.size(), 4u);
    EXPECT_TRUE(near(centred[0].vertices[0], -10 * 0.05f, -10 * 0.05f, 0)) << where(centred[0].vertices[0]);
    // Pixel widths with scaled advances (sizeY not PIXEL_SIZE): each glyph its width less 0.07.
    EXPECT_FLOAT_EQ(drawBitmapText(exampleFont, 0, 0, 0, -1, 1, "A A", 0.0f), 20 - 0.07f + 6 + 20 - 0.07f);
    resetGl();
}

// ---------------------------------------------------------------------------
// Shapes that push the model-view matrix select it first: called with another
// matrix current they draw in model-view space and leave every stack as it was.
TEST(SceneDrawShapes, PushesGoOnTheModelViewWhateverModeIsCurrent)
{
    SceneNode node{};
    nowMs = 0;
    initSceneNode(node, false, 1);
    snapAnimatedFloat(node.posX, 1);
    ViewBasis basis{};
    setFloat3(basis.rows[0], 1, 0, 0);
    setFloat3(basis.rows[1], 0, 1, 0);
    setFloat3(basis.rows[2], 0, 0, 1);
    struct Call {
        const char* name;
        std::function<void()> draw;
        float x, y, z;  // first vertex
    };
    const Call calls[] = {
        {"drawSphereAt", [] { drawSphereAt(1, 0.5f, 0, 0.5f, 2, 4, NO_TEXTURE, 0, 0); }, 1, 1, 0},
        {"drawNodeGizmo", [&] { drawNodeGizmo(node, basis); }, 1, 0, 0},
        {"drawTunnel", [] { drawTunnel(NO_TEXTURE, false, 0, false, 0, 0, 0, false); }, NAN, 0, 0},
    };
    for (const Call& call : calls)
        for (GLenum mode : {GL_PROJECTION, GL_TEXTURE}) {
            SCOPED_TRACE(std::string(call.name) + (mode == GL_PROJECTION ? " from the projection" : " from the texture"));
            resetGl();
            glTranslatef(0, 0, 0.25f);  // the model-view the shapes multiply onto
            GLfloat modelView[16], projection[16], texture[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            glGetFloatv(GL_TEXTURE_MATRIX, texture);
            glMatrixMode(mode);
            const auto fed = feedback(call.draw);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            ASSERT_FALSE(fed.empty());
            if (!std::isnan(call.x)) {
                const float z = call.name == std::string("drawNodeGizmo") ? 0.0f : 0.25f;  // the gizmo loads its own
                EXPECT_TRUE(near(fed[0].vertices[0], call.x, call.y, z)) << where(fed[0].vertices[0]);
            }
            GLfloat after[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, after);
            for (int k = 0; k < 16; k++) EXPECT_EQ(after[k], modelView[k]) << "model-view element " << k;
            if (call.name != std::string("drawTunnel")) {  // the tunnel leaves its projection
                glGetFloatv(GL_PROJECTION_MATRIX, after);
                for (int k = 0; k < 16; k++) EXPECT_EQ(after[k], projection[k]) << "projection element " << k;
            }
            glGetFloatv(GL_TEXTURE_MATRIX, after);
            for (int k = 0; k < 16; k++) EXPECT_EQ(after[k], texture[k]) << "texture element " << k;
        }
    resetGl();
}

// The cones sit on the ends of their lines and point along their axes.
TEST(SceneDrawShapes, AxisGizmoConesPointOutwards)
{
    resetGl();
    loadModelView(tiltedView());
    const auto primitives = feedback([] { drawAxisGizmo(1.0f); });
    const Corner apexes[3] = {{1.35f, 0, 0, 0, 0}, {0, 1.35f, 0, 0, 0}, {0, 0, 1.35f, 0, 0}};
    for (int axis = 0; axis < 3; axis++) {
        const Corner apex = placed(tiltedView(), apexes[axis]);
        int found = 0;
        for (const Primitive& p : primitives)
            for (const Vertex& v : p.vertices) found += near(v, apex.x, apex.y, apex.z);
        EXPECT_EQ(found, 10) << "axis " << axis << ": its cone's ten triangles meet at 1.35 along it";
    }
    resetGl();
}

// Loading frame pictures again replaces the textures made before: their names
// are deleted; a texture the caller put in a slot stays.
TEST(SceneDrawMarkers, SetMarkerFrameCountDeletesTheTexturesItReplaces)
{
    const std::string prefix = tempBase("frame");
    for (int n = 1; n <= 3; n++)
        writeBmp(prefix + std::to_string(n) + ".bmp", 2, 2, [n](int, int, uint8_t rgb[3]) {
            rgb[0] = uint8_t(50 * n);
            rgb[1] = rgb[2] = 0;
        });
    StemMarker marker{};
    GLuint own = 0;
    glGenTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, own);
    marker.frameTextures[2] = own;
    setMarkerFrameCount(marker, prefix, 2);
    const uint32_t first[2] = {marker.frameTextures[0], marker.frameTextures[1]};
    std::vector<uint32_t> earlier = {first[0], first[1]};
    for (int call = 0; call < 50; call++) {
        setMarkerFrameCount(marker, prefix, 2);
        for (uint32_t name : earlier)
            if (name != marker.frameTextures[0] && name != marker.frameTextures[1]) {
                EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " was replaced at call " << call;
            }
        earlier = {marker.frameTextures[0], marker.frameTextures[1]};
        ASSERT_TRUE(glIsTexture(earlier[0]) && glIsTexture(earlier[1]));
    }
    setMarkerFrameCount(marker, prefix, 3);  // the caller's texture in slot 2 is replaced, not deleted
    EXPECT_TRUE(glIsTexture(own));
    EXPECT_NE(marker.frameTextures[2], own);
    GLint live = 0;
    for (GLuint name = 1; name < 400; name++) live += glIsTexture(name) ? 1 : 0;
    for (int call = 0; call < 50; call++) setMarkerFrameCount(marker, prefix, 3);
    GLint liveAfter = 0;
    for (GLuint name = 1; name < 400; name++) liveAfter += glIsTexture(name) ? 1 : 0;
    EXPECT_EQ(liveAfter, live) << "live textures stay as many";
    glDeleteTextures(1, &own);
    for (int n = 1; n <= 3; n++) std::remove((prefix + std::to_string(n) + ".bmp").c_str());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    glutCreateWindow("scene drawing test");
    windowWidth = SCREEN_WIDTH;
    windowHeight = SCREEN_HEIGHT;
    loadExampleFont(exampleFont);
    loadBitmapFont(generatedFont, VORLAK_SCENE_FONT);
    const int status = RUN_ALL_TESTS();
    for (const char* name : {"example", "second", "frame1", "frame2"}) {
        std::error_code ignored;
        std::filesystem::remove(tempBase(name) + ".txt", ignored);
        std::filesystem::remove(tempBase(name) + ".bmp", ignored);
    }
    return status;
}
