// vorlak-scene-demo: the scene toolkit at work in the toolkit's own native
// window. One scene shows every family at once: a sky box, a textured sphere,
// rounded boxes, the axis gizmo of a gliding node, a grid mesh picked under the
// mouse, a stem marker playing its frames, a key row, a bitmap-font title with
// gradient and echo, and window-pixel texts of the mouse and the camera.
//
// Keys: Z S forward and back, Q D turn, E A sideways (right, left), W space down
// and up, 2 level forward (the fly scheme); R puts the camera back where it
// started; middle-drag to look, wheel to zoom; click the grid to mark a
// triangle; F1 to F10 press the keys of the row; T runs the tunnel fade; F11
// full screen; B the window frame on and off; H the help on and off; P saves
// the camera to "camera.node", L loads it; Escape, closing the window or its
// destruction by another program quits.
//
// It reads its pictures and font from the folder "SceneDemo" of the working
// directory and writes "camera.node" there; the build folder is such a place.
// With VORLAK_DEMO_CLOCK_MS set to a number of milliseconds, the clock stands
// at that time in every frame, so that the scene is the same picture frame
// after frame (a capture for a test).
//
// A frame draws only what changed since the picture on screen. Left alone, the
// turning sphere and box, the gliding spinner and the marker move: each frame
// redraws the window rectangles they cover now and covered in the picture shown,
// the whole scene drawn under a scissor of each, and shows those rectangles alone
// (GLX_MESA_copy_sub_buffer, through the native window). Anything else (input,
// the camera or a key of the row moving, the tunnel, the texts, an expose, a new
// size, a server without the extension) draws the whole frame and swaps; a frame
// with no change draws nothing. Each rectangle's pass leaves out the parts
// that do not show in it: the long blocks of vertices (the sphere, the texts)
// go as arrays, one draw each, so where Mesa cuts what it is sent does not
// follow from what a pass left out, and a later whole drawing matches.
// Two more variables are for measures and tests: VORLAK_DEMO_FRAMES=N ends the
// demo after N frames, with a line of what they cost on standard output;
// VORLAK_DEMO_CHECK_EVERY=N compares, every N frames, what the window shows with
// a full drawing of the same frame, and ends the demo with status 1 and a line
// on standard error at the first difference.
// The program has the four stages of a demo: initialisation, then each frame
// the update and the drawing, and the end, which is the process exit.
#include <GL/gl.h>


#include <algorithm>  // Required for: min(), max()
#include <cerrno>   // Required for: errno
#include <cmath>    // Required for: sin(), cos(), isfinite()
#include <cstdio>   // Required for: fopen(), printf(), rename(), remove()
#include <cstdlib>  // Required for: exit(), getenv(), strtod(), free()
#include <cstring>  // Required for: strerror()
#include <ctime>    // Required for: clock()
#include <string>
#include <vector>

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/view_size.h"  // windowWidth, windowHeight: the area of window-pixel text
#include "ground/helpers/program_options.h"
#include "media/pictures/bmp.h"
#include "media/pictures/icon_picture.h"
#include "media/pictures/texture.h"
#include "toolkit/scene/bitmap_font.h"
#include "toolkit/scene/camera_controls.h"
#include "toolkit/scene/gl_state.h"
#include "toolkit/scene/markers.h"
#include "toolkit/scene/picking.h"
#include "toolkit/scene/primitives.h"
#include "toolkit/scene/scene_node.h"
#include "platform/system.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/window/native_window.h"

// The desktop icon's PNG file, compiled in by the build (demo_icon.cpp.in).
extern const unsigned char DEMO_ICON_PNG[];
extern const size_t DEMO_ICON_PNG_SIZE;

static const char* DEMO_TITLE = "Vorlak scene demo";
// The window's class (instance and class), which the desktop entry names too.
static const char* DEMO_CLASS = "vorlak-scene-demo";
static const int DEMO_WIDTH = 1024;
static const int DEMO_HEIGHT = 768;
static const std::string DATA = "SceneDemo/";
static const char* CAMERA_FILE = "camera.node";
// Saves go here first, then replace camera.node whole: a failed save leaves the old one.
static const char* CAMERA_FILE_NEW = "camera.node.new";
static const float CAMERA_SPEED = 3.0f;  // scene units per second
// One wheel notch moves the camera this far along the view, at any frame rate.
static const float WHEEL_STEP = 0.75f;
static const float NEAR_PLANE = 0.1f;
static const float FAR_PLANE = 120.0f;
static const float SKY_HALF_SIZE = 50.0f;
static const double FRAME_MS = 1000.0 / 60.0;  // frames are paced to at most 60 a second

// The shapes that move when the demo is left alone, where they stand.
static const Float3 PLANET_CENTRE = {-2.6f, 0.6f, -0.6f};
static const float PLANET_RADIUS = 1.1f;
static const Float3 TURNING_BOX_PLACE = {0.0f, 0.3f, -2.2f};  // drawRoundedBox's (x, y, z)
static const Float3 TURNING_BOX_SIZE = {1.6f, 1.1f, 0.35f};   // width, height, depth
static const float TURNING_BOX_TILT = 10.0f;                   // degrees about x
static float turningBoxDegrees(float atMs) { return atMs / 40.0f; }
static const Float3 FRONT_BOX_PLACE = {1.1f, -0.6f, 0.9f};  // the rounded box that stands still
static const Float3 FRONT_BOX_SIZE = {0.8f, 0.8f, 0.8f};
static const Float3 FRONT_BOX_TURNS = {0.0f, -25.0f, 8.0f};  // degrees about x, y and z
static const Float3 MARKER_PLACE = {3.6f, -1.0f, -2.0f};
static const float MARKER_SIZE = 0.35f;
static const int MARKER_MODE = 2;
// The spinner's cube (0.35 wide) and its axis arrows (along +x, +y and +z, 0.4
// long with cones to 0.54) lie within this box of its node.
static const Float3 SPINNER_LOW = {-0.18f, -0.18f, -0.18f};
static const Float3 SPINNER_HIGH = {0.56f, 0.56f, 0.56f};
// The title in the scene: its base line's centre, its glyphs' sizes, its echo's alpha and offset.
static const Float3 TITLE_PLACE = {0.0f, 2.3f, -3.0f};
static const float TITLE_SIZE_X = 0.55f;
static const float TITLE_SIZE_Y = 0.75f;
static const float TITLE_ECHO_ALPHA = 0.35f;
static const Float3 TITLE_ECHO = {0.5f, -0.5f, 0.0f};
// Around each rectangle of a shape: room for lines wider than a pixel.
static const int REGION_MARGIN_PX = 2;
// Changes covering more than this share of the window are drawn as a whole frame.
static const float REGIONS_SHARE = 0.5f;

// The grid mesh: a gently waving ground of GRID_COLUMNS x GRID_ROWS points,
// drawn and picked as GRID_ROWS - 1 triangle strips.
static const int GRID_COLUMNS = 12;
static const int GRID_ROWS = 9;
static const float GRID_STEP = 0.8f;
static const float GRID_HEIGHT = -1.2f;
static const int GRID_INDEX_COUNT = (GRID_ROWS - 1) * 2 * GRID_COLUMNS;

// The key row: a full key every twelfth key, so function key Fn presses key 1 + 12 (n - 1).
static const int ROW_KEYS = 10;
static const int KEY_ROW_COUNT = 1 + 12 * ROW_KEYS;
static const int MARKER_FRAME_COUNT = 8;
static const float TUNNEL_MS = 2500.0f;
static const float STATUS_MS = 2500.0f;

// Window-pixel texts: one line of the bitmap font every LINE_PX, the first base
// line TEXT_BASE_PX above a panel's lower edge, TEXT_MARGIN_PX from the left.
static const float LINE_PX = 28.0f;
static const float TEXT_BASE_PX = 10.0f;
static const float TEXT_MARGIN_PX = 12.0f;
// The panels together cover at most this share of the window's height; the
// mouse lines, then the help (all but its hint), then the camera lines give
// way when they would cover more.
static const float PANELS_SHARE = 0.4f;
static const float PANEL_ALPHA = 0.88f;

// The help at the foot of the window, item by item; lines break between items.
static const char* const HELP_ITEMS[] = {
    "Z S: forward, back", "Q D: turn", "E A: right, left", "W space: down, up", "2: forward, level",
    "R: back to the start", "middle drag: look", "wheel: zoom", "click: mark a triangle", "F1-F10: key row",
    "T: tunnel", "F11: full screen", "B: frame", "H: help", "P: save camera", "L: load camera", "Esc: quit"};
static const char* const HELP_HINT = "H: help";
static const char* const CAMERA_LEGEND =
    "tetX tetY tetZ: turns about x, y, z (radians); x y z: the eye, negated";

// The help: shown while it fits (HELP_AUTO), or as H last chose.
enum HelpMode { HELP_AUTO, HELP_ON, HELP_OFF };

// What the window-pixel texts show: the panels' lines and the frame rate.
struct TextLayout {
    std::vector<std::string> top;   // the upper panel, first line first; empty: only the frame rate's corner
    std::vector<std::string> foot;  // the lower panel
    std::string frameRate;
};

// The shapes that move on their own, by number.
enum MovingShape { SHAPE_PLANET, SHAPE_TURNING_BOX, SHAPE_SPINNER, SHAPE_MARKER, MOVING_SHAPE_COUNT };

// The parts of the scene a pass under a scissor draws only where they show.
enum ScenePart {
    PART_GRID,
    PART_PLANET,
    PART_TURNING_BOX,
    PART_FRONT_BOX,
    PART_SPINNER,
    PART_KEYS,
    PART_MARKER,
    PART_TITLE,
    PART_FOOT_TEXTS,
    PART_TOP_TEXTS,
    SCENE_PART_COUNT
};

// What the picture on screen was drawn from, to tell what a new frame changes.
struct ShownPicture {
    bool trusted;            // false: the next frame draws everything (start, input, expose, size)
    float nowMs;
    float viewWidth;
    float viewHeight;
    bool fullScreen;
    float camera[6];         // the camera's present turns and position
    float cameraScales[4];
    int hoveredTriangle;
    int markedTriangle;
    TextLayout texts;
    bool spinnerMoving;
    bool keysPressed;        // keys of the row were drawn sunk (drawing lets them rise a step)
    WindowRect shapeRects[MOVING_SHAPE_COUNT];  // where each moving shape was drawn
};

// How a frame reaches the window.
enum RedrawKind { REDRAW_NOTHING, REDRAW_REGIONS, REDRAW_WHOLE };
struct DemoScene {
    Camera camera;            // the viewer; its node sits on the projection matrix
    SceneNode spinner;        // a node that glides between poses; its axes are shown
    SkyBox sky;
    uint32_t planetTexture;
    uint32_t roundedFrontTexture;  // the rounded boxes' front face: a rim and the shape's name
    uint32_t roundedSideTexture;   // their back and sides: bands that show the rounded edges' segments
    uint32_t cubeTexture;          // the spinner's cube
    uint32_t groundTexture;
    uint32_t tunnelTexture;
    Float3 gridVertices[GRID_COLUMNS * GRID_ROWS];
    Float3 gridLow, gridHigh;  // the box around the grid's points and the marked triangle above them
    int32_t gridIndices[GRID_INDEX_COUNT];
    int hoveredTriangle;      // index-array position of the triangle under the mouse; -1 none
    int markedTriangle;       // the one last clicked; -1 none
    StemMarker marker;
    KeyRow keyRow;
    BitmapFont* font;         // window-pixel texts
    BitmapFont* titleFont;    // the same glyphs, filtered for the title in the scene
    ViewBasis basis;          // the screen's directions, measured with the camera applied
    float nextPoseMs;         // when the spinner glides to its next pose
    int poseNumber;
    float tunnelStartMs;      // 0: no tunnel
    bool frameShown;          // the window has its caption and frame
    bool fullScreenAsked;     // F11 toggles this; the display follows when it can
    std::string status;       // the last save or load, shown for a while
    float statusUntilMs;
    SceneNode startCamera;    // the camera as it started, which R brings back
    HelpMode helpMode;
    bool helpShown;           // the full help was drawn in the last frame
    bool clockFixed;          // VORLAK_DEMO_CLOCK_MS holds the clock
    float fixedClockMs;
    TextLayout texts;         // this frame's window-pixel texts
    ShownPicture shown;       // what the window shows
    int frameLimit;           // VORLAK_DEMO_FRAMES: frames before the end; 0 no end
    int checkEvery;           // VORLAK_DEMO_CHECK_EVERY: frames between checks; 0 none
};

static DemoScene scene;

// --- initialisation ---

static void buildGrid()
{
    for (int row = 0; row < GRID_ROWS; row++) {
        for (int column = 0; column < GRID_COLUMNS; column++) {
            float x = (float(column) - float(GRID_COLUMNS - 1) / 2) * GRID_STEP;
            float z = (float(row) - float(GRID_ROWS - 1) / 2) * GRID_STEP;
            float y = GRID_HEIGHT + 0.12f * std::sin(x * 1.3f) * std::cos(z * 1.1f);
            scene.gridVertices[row * GRID_COLUMNS + column] = Float3{x, y, z};
        }
    }
    // The marked triangle is drawn a little above the points.
    Float3 low = scene.gridVertices[0], high = low;
    for (const Float3& p : scene.gridVertices) {
        low = Float3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = Float3{std::max(high.x, p.x), std::max(high.y, p.y + 0.02f), std::max(high.z, p.z)};
    }
    scene.gridLow = low;
    scene.gridHigh = high;
    // Strip r joins point rows r - 1 and r, column by column.
    int k = 0;
    for (int strip = 1; strip < GRID_ROWS; strip++) {
        for (int column = 0; column < GRID_COLUMNS; column++) {
            scene.gridIndices[k++] = (strip - 1) * GRID_COLUMNS + column;
            scene.gridIndices[k++] = strip * GRID_COLUMNS + column;
        }
    }
}

// A new texture from one of the demo's pictures (made by
// tools/make_demo_pictures.py); smooth gives linear filtering, else nearest. A
// missing or broken picture ends the program through fatalError with its name.
static uint32_t loadDemoPicture(const std::string& fileName, bool smooth)
{
    Texture texture{};
    loadTexture(texture, fileName, false);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    return texture.glName;
}

// VORLAK_DEMO_CLOCK_MS: a number of milliseconds (0 or more) at which the clock
// stands in every frame; anything else is reported and leaves the clock running.
static void readFixedClock()
{
    const char* text = std::getenv("VORLAK_DEMO_CLOCK_MS");
    if (!text) return;
    char* end = nullptr;
    double valueMs = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(valueMs) || valueMs < 0 || valueMs > 1e9) {
        std::fprintf(stderr, "VORLAK_DEMO_CLOCK_MS=\"%s\" is not a number of milliseconds from 0 to 1e9: "
                             "the clock runs\n", text);
        return;
    }
    scene.clockFixed = true;
    scene.fixedClockMs = float(valueMs);
}

// The font's sheet again, as a texture of white whose alpha is the sheet's
// brightness; smooth gives linear filtering, else nearest. The sheet's own
// texture keeps the grey of the glyphs' edges as colour as well as alpha, which
// darkens those edges twice over: a dark fringe round every glyph, which shows
// most where the title is magnified in the scene.
static uint32_t loadCoverageSheet(const std::string& fileName, bool smooth)
{
    uint8_t* rgb = nullptr;
    int widthPx = 0, heightPx = 0;
    readBmp(fileName, rgb, widthPx, heightPx, 3);
    const size_t count = size_t(widthPx) * size_t(heightPx);
    std::vector<uint8_t> rgba(count * 4, 255);
    for (size_t i = 0; i < count; i++) {
        uint8_t brightest = rgb[3 * i] > rgb[3 * i + 1] ? rgb[3 * i] : rgb[3 * i + 1];
        if (rgb[3 * i + 2] > brightest) brightest = rgb[3 * i + 2];
        rgba[4 * i + 3] = brightest;
    }
    std::free(rgb);
    uint32_t name = makeTexture(GL_RGBA8, GL_RGBA, widthPx, heightPx, rgba.data());
    glBindTexture(GL_TEXTURE_2D, name);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    return name;
}

// A whole number of at least 1 from the variable; 0 (and a line on standard
// error for anything else) when it is not set.
static int readCountVariable(const char* name)
{
    const char* text = std::getenv(name);
    if (!text) return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 1000000000L) {
        std::fprintf(stderr, "%s=\"%s\" is not a whole number from 1 to 1e9: it is left out\n", name, text);
        return 0;
    }
    return int(value);
}

static void loadScene()
{
    for (int face = 0; face < 6; face++) {
        scene.sky.faceTextures[face] = loadDemoPicture(DATA + "sky" + std::to_string(face) + ".png", false);
        scene.sky.faceTurns[face] = 0;
    }
    scene.planetTexture = loadDemoPicture(DATA + "planet.png", true);
    scene.roundedFrontTexture = loadDemoPicture(DATA + "rounded_front.png", true);
    scene.roundedSideTexture = loadDemoPicture(DATA + "rounded_side.png", true);
    scene.cubeTexture = loadDemoPicture(DATA + "box_back.png", true);
    scene.groundTexture = loadDemoPicture(DATA + "ground.png", true);
    scene.tunnelTexture = loadDemoPicture(DATA + "tunnel.png", true);

    scene.marker.baseTexture = loadDemoPicture(DATA + "marker_base.png", true);
    scene.marker.stemTexture = loadDemoPicture(DATA + "marker_stem.png", true);
    setMarkerFrameCount(scene.marker, DATA + "marker", MARKER_FRAME_COUNT);

    KeyRow& row = scene.keyRow;
    row.keyCount = KEY_ROW_COUNT;
    row.x = -2.9f;
    row.y = -0.9f;
    row.z = 2.6f;
    row.keyWidth = 0.5f;
    row.keyHeight = 0.18f;
    row.keyDepth = 0.9f;
    row.angleX = 0;
    row.angleY = 0;
    row.angleZ = 0;
    row.narrowTexture = loadDemoPicture(DATA + "key_narrow.png", true);
    row.fullTexture = loadDemoPicture(DATA + "key_full.png", true);

    scene.font = &bitmapFonts[0];
    loadBitmapFont(*scene.font, DATA + "lato_24");
    GLuint sheet = scene.font->sheetTexture;
    glDeleteTextures(1, &sheet);
    // Window-pixel text at the sheet's size takes texels one for one; the title,
    // scaled in the scene, the same glyphs filtered.
    scene.font->sheetTexture = loadCoverageSheet(DATA + "lato_24.bmp", false);
    scene.titleFont = &bitmapFonts[1];
    *scene.titleFont = *scene.font;
    scene.titleFont->sheetTexture = loadCoverageSheet(DATA + "lato_24.bmp", true);
    scene.titleFont->styles[1].topColour = 0xFFE070;     // gold at the top of the glyphs
    scene.titleFont->styles[1].bottomColour = 0xE04818;  // to red at their foot

    buildGrid();
    scene.hoveredTriangle = -1;
    scene.markedTriangle = -1;

    // initSceneNode resets the shared camera tables, so the camera comes last.
    initSceneNode(scene.spinner, false, 1.0f);
    scene.spinner.yaw.easing = EASE_SINE;
    scene.spinner.pitch.easing = EASE_SINE;
    snapAnimatedFloat(scene.spinner.posX, 2.6f);
    snapAnimatedFloat(scene.spinner.posY, 0.4f);
    snapAnimatedFloat(scene.spinner.posZ, -0.4f);
    initSceneNode(scene.camera.node, true, CAMERA_SPEED);
    // The stored position of a camera is its eye negated: the eye at (0, 1.2, 8).
    snapAnimatedFloat(scene.camera.node.posY, -1.2f);
    snapAnimatedFloat(scene.camera.node.posZ, -8.0f);
    snapAnimatedFloat(scene.camera.node.pitch, 0.12f);
    // A drag up looks up, as a drag right looks right: the view follows the pointer.
    mouseLookSensitivityY = -1.0f;
    scene.startCamera = scene.camera.node;
    scene.frameShown = true;
    scene.helpMode = HELP_AUTO;
    readFixedClock();
    scene.frameLimit = readCountVariable("VORLAK_DEMO_FRAMES");
    scene.checkEvery = readCountVariable("VORLAK_DEMO_CHECK_EVERY");
}

// --- update ---

// With a fixed clock, every frame happens at the same time and lasts one paced frame.
static void holdClockIfFixed()
{
    if (!scene.clockFixed) return;
    nowMs = scene.fixedClockMs;
    frameClock.frameSeconds = float(FRAME_MS / 1000.0);
}

static void setStatus(const std::string& text)
{
    scene.status = text;
    scene.statusUntilMs = nowMs + STATUS_MS;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Why camera.node cannot be read: "" when it is a regular file that opens,
// "missing", "not a regular file" (a FIFO, whose opening would wait for a
// writer, a directory, a device), or what the system said.
static std::string cameraFileProblem()
{
    errno = 0;
    if (canReadFile(CAMERA_FILE)) return "";
    int error = errno;  // the regular-file check leaves errno at 0 for a file of another kind
    if (error == ENOENT) return "missing";
    if (error == 0) return "not a regular file";
    return std::strerror(error);
}

// A camera record's positions and angles stay within this; its scales are above
// 0 and at most CAMERA_RECORD_MAX_SCALE. The demo's scene is a few units across.
static const float CAMERA_RECORD_MAX_PLACEMENT = 100000.0f;
static const float CAMERA_RECORD_MAX_SCALE = 1000.0f;

static bool allFinite(const SceneNode& node)
{
    const float fields[] = {node.posX.to, node.posY.to, node.posZ.to, node.pitch.to, node.yaw.to,
                            node.roll.to, node.scale,   node.scaleX,  node.scaleY,   node.scaleZ};
    for (float field : fields)
        if (!std::isfinite(field)) return false;
    return true;
}

// "" for a camera record whose values the demo can fly from, else what is wrong.
static std::string cameraRecordProblem(const SceneNode& node)
{
    if (!allFinite(node)) return "a field is not a finite number";
    if (!node.cameraMode) return "it holds no camera (its camera flag is off)";
    const float placement[] = {node.posX.to, node.posY.to, node.posZ.to, node.pitch.to, node.yaw.to, node.roll.to};
    for (float value : placement)
        if (std::fabs(value) > CAMERA_RECORD_MAX_PLACEMENT) return "a position or angle is beyond 100000";
    const float scales[] = {node.scale, node.scaleX, node.scaleY, node.scaleZ};
    for (float value : scales)
        if (!(value > 0.0f && value <= CAMERA_RECORD_MAX_SCALE)) return "a scale is not above 0 and at most 1000";
    return "";
}

static void saveCamera()
{
    std::string problem = cameraFileProblem();
    if (problem == "not a regular file") {
        setStatus(std::string("Cannot write ") + CAMERA_FILE + ": it is not a regular file");
        return;
    }
    FILE* file = std::fopen(CAMERA_FILE_NEW, "wb");
    int error = file ? 0 : errno;
    int written = saveSceneNode(scene.camera.node, file);
    if (written != 1 && !error) error = errno;
    if (file && std::fclose(file) != 0) {
        if (written == 1) error = errno;
        written = 0;
    }
    if (written == 1 && std::rename(CAMERA_FILE_NEW, CAMERA_FILE) != 0) {
        error = errno;
        written = 0;
    }
    if (written == 1) {
        setStatus(std::string("Camera saved to ") + CAMERA_FILE + ": " + nodeLabel(scene.camera.node));
        return;
    }
    if (file) std::remove(CAMERA_FILE_NEW);
    std::string reason = error ? std::string(": ") + std::strerror(error) : "";
    setStatus(std::string("Cannot write ") + CAMERA_FILE + reason);
}

static void loadCamera()
{
    std::string problem = cameraFileProblem();
    if (problem == "missing") {
        setStatus(std::string("No ") + CAMERA_FILE + " to load (P saves one)");
        return;
    }
    if (!problem.empty()) {
        setStatus(std::string("Cannot read ") + CAMERA_FILE + ": " +
                  (problem == "not a regular file" ? "it is not a regular file" : problem));
        return;
    }
    FILE* file = std::fopen(CAMERA_FILE, "rb");
    if (!file) {
        setStatus(std::string("Cannot read ") + CAMERA_FILE + ": " + std::strerror(errno));
        return;
    }
    // A file of another size is no record the demo saved: refused whole, so the
    // camera never takes half a record, nor the first bytes of some other file.
    long sizeBytes = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) sizeBytes = std::ftell(file);
    std::rewind(file);
    if (sizeBytes != NODE_FILE_SIZE) {
        std::fclose(file);
        setStatus(std::string(CAMERA_FILE) + " is not a camera record: it has " + std::to_string(sizeBytes) +
                  " bytes, not " + std::to_string(NODE_FILE_SIZE));
        return;
    }
    SceneNode loaded = scene.camera.node;
    int read = loadSceneNode(loaded, file);
    std::fclose(file);
    if (read != 1) {
        setStatus(std::string(CAMERA_FILE) + " is not a camera record");
        return;
    }
    // Not a number or an infinity would make every later position the same; a
    // flag or values the demo never saves are some other file's bytes.
    const std::string recordProblem = cameraRecordProblem(loaded);
    if (!recordProblem.empty()) {
        setStatus(std::string(CAMERA_FILE) + " is not a camera record: " + recordProblem);
        return;
    }
    scene.camera.node = loaded;
    setStatus(std::string("Camera loaded from ") + CAMERA_FILE + ": " + nodeLabel(scene.camera.node));
}

static bool pressed(int32_t key) { return keyCounters[key] == 1; }

static void handleKeys()
{
    if (pressed(KEY_ESCAPE)) std::exit(0);
    if (pressed(KEY_F11)) {
        scene.fullScreenAsked = !scene.fullScreenAsked;
        setFullscreen(scene.fullScreenAsked, 0, 0);
        scene.frameShown = !scene.fullScreenAsked;
    }
    if (pressed(KEY_B)) {
        scene.frameShown = !scene.frameShown;
        setWindowBorder(scene.frameShown);
    }
    if (pressed(KEY_P)) saveCamera();
    if (pressed(KEY_L)) loadCamera();
    if (pressed(KEY_R)) {
        scene.camera.node = scene.startCamera;
        setStatus("Camera back where it started");
    }
    if (pressed(KEY_H)) scene.helpMode = scene.helpShown ? HELP_OFF : HELP_ON;
    if (pressed(KEY_T)) scene.tunnelStartMs = nowMs > 0 ? nowMs : 1;  // 0 would mean a tunnel without end
    for (int key = 0; key < ROW_KEYS; key++) {
        // F1 to F10 stay down while held.
        if (keyCounters[KEY_F1 + key] > 0) scene.keyRow.press[1 + 12 * key] = 100;
    }
}

// Camera on the projection matrix, model-view at identity: scene coordinates.
static void applyCamera()
{
    float aspect = viewHeight > 0 ? viewWidth / viewHeight : 1.0f;
    glViewport(0, 0, int(viewWidth), int(viewHeight));
    setPerspective(scene.camera, 0, aspect, NEAR_PLANE, FAR_PLANE);
    applySceneNode(scene.camera.node);
    glLoadIdentity();
}

static void moveCamera()
{
    applyCamera();
    viewBasis(scene.basis);
    flyKeys(scene.camera.node);
    mouseLookFromMouse(scene.camera.node);
    // wheelZoom moves a notch frameSeconds x the forward speed x WHEEL_ZOOM_FACTOR:
    // for a step of WHEEL_STEP at any frame rate, that speed is set for the call.
    if (mouseWheel != 0) {
        setCameraSpeeds(WHEEL_STEP / (frameClock.frameSeconds * WHEEL_ZOOM_FACTOR), DEFAULT_ANGULAR_SPEED);
        wheelZoom(scene.camera.node, scene.basis);
        setCameraSpeeds(CAMERA_SPEED, DEFAULT_ANGULAR_SPEED);
    }
}

// Every two seconds the spinner glides to another pose.
static void moveSpinner()
{
    if (nowMs < scene.nextPoseMs) return;
    scene.nextPoseMs = nowMs + 2000;
    scene.poseNumber++;
    retargetAnimatedFloat(scene.spinner.yaw, 1.2f * float(scene.poseNumber));
    retargetAnimatedFloat(scene.spinner.pitch, (scene.poseNumber % 2) ? 0.5f : -0.3f);
    retargetAnimatedFloat(scene.spinner.posY, (scene.poseNumber % 2) ? 0.7f : 0.3f);
}

// --- drawing, one family a function ---

static void useTexturing(bool on)
{
    if (on) {
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor3f(1, 1, 1);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Centred on the eye, so the sky never comes nearer.
static void drawSky()
{
    useTexturing(true);
    glPushMatrix();
    const SceneNode& eye = scene.camera.node;
    glTranslatef(-animatedValue(eye.posX), -animatedValue(eye.posY), -animatedValue(eye.posZ));
    drawSkyBox(scene.sky, SKY_HALF_SIZE, 0.0f);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);  // the sky box leaves its last face's turn there
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

static void drawPlanet()
{
    useTexturing(true);
    drawSphereAt(PLANET_CENTRE.x, PLANET_CENTRE.y, PLANET_CENTRE.z, PLANET_RADIUS, 18, 28, scene.planetTexture,
                 nowMs / 24000.0f, 0.0f);
}

static void drawTurningBox()
{
    useTexturing(true);
    drawRoundedBox(TURNING_BOX_PLACE.x, TURNING_BOX_PLACE.y, TURNING_BOX_PLACE.z, TURNING_BOX_SIZE.x,
                   TURNING_BOX_SIZE.y, TURNING_BOX_SIZE.z, 0.45f, 12, TURNING_BOX_TILT, turningBoxDegrees(nowMs),
                   0.0f, scene.roundedFrontTexture, scene.roundedSideTexture);
}

static void drawFrontBox()
{
    useTexturing(true);
    drawRoundedBox(FRONT_BOX_PLACE.x, FRONT_BOX_PLACE.y, FRONT_BOX_PLACE.z, FRONT_BOX_SIZE.x, FRONT_BOX_SIZE.y,
                   FRONT_BOX_SIZE.z, 0.9f, 10, FRONT_BOX_TURNS.x, FRONT_BOX_TURNS.y, FRONT_BOX_TURNS.z,
                   scene.roundedFrontTexture, scene.roundedSideTexture);
}

static void drawSpinner()
{
    useTexturing(true);
    glPushMatrix();
    applySceneNode(scene.spinner);
    drawBoxCentred(0, 0, 0, 0.35f, 0.35f, 0.35f, scene.cubeTexture);
    glPopMatrix();
    glLoadIdentity();
    drawNodeGizmoPlaced(scene.spinner);
    glLoadIdentity();
}

static void drawTriangle(int k)
{
    for (int corner = 0; corner < 3; corner++) {
        const Float3& p = scene.gridVertices[scene.gridIndices[k + corner]];
        glVertex3f(p.x, p.y + 0.02f, p.z);
    }
}

// The triangle under the mouse, and the one clicked, with the camera of this frame.
static void pickUnderMouse()
{
    applyCamera();
    Ray ray;
    int mouseX = mouseState.x;
    int mouseY = int(viewHeight) - mouseState.y;  // picking counts y down from the top
    scene.hoveredTriangle =
        pickGridTriangle(ray, mouseX, mouseY, scene.gridVertices, scene.gridIndices, GRID_COLUMNS, GRID_ROWS);
    if (mouseState.leftFrames == 1 && scene.hoveredTriangle >= 0) scene.markedTriangle = scene.hoveredTriangle;
}

// The grid, the triangle under the mouse outlined and the clicked one filled.
static void drawGrid()
{
    useTexturing(true);
    glBindTexture(GL_TEXTURE_2D, scene.groundTexture);
    for (int strip = 1; strip < GRID_ROWS; strip++) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < 2 * GRID_COLUMNS; j++) {
            int index = scene.gridIndices[(strip - 1) * 2 * GRID_COLUMNS + j];
            const Float3& p = scene.gridVertices[index];
            glTexCoord2f(float(index % GRID_COLUMNS), float(index / GRID_COLUMNS));
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
    useTexturing(false);
    if (scene.markedTriangle >= 0) {
        glColor3f(1, 1, 0);
        glBegin(GL_TRIANGLES);
        drawTriangle(scene.markedTriangle);
        glEnd();
    }
    if (scene.hoveredTriangle >= 0) {
        glColor3f(1, 1, 1);
        glLineWidth(2);
        glBegin(GL_LINE_LOOP);
        drawTriangle(scene.hoveredTriangle);
        glEnd();
    }
    glColor3f(1, 1, 1);
}

// The marker's level and tick follow the clock.
static float markerLevel(float atMs) { return 0.05f + 0.04f * std::sin(atMs / 700.0f); }
static int markerTick(float atMs) { return int(atMs / 110.0f); }

static void drawMarker()
{
    useTexturing(true);
    glPushMatrix();
    glTranslatef(MARKER_PLACE.x, MARKER_PLACE.y, MARKER_PLACE.z);
    drawStemMarker(scene.marker, 0, 0, 0, MARKER_SIZE, markerLevel(nowMs), MARKER_MODE, markerTick(nowMs));
    glPopMatrix();
}

static void drawKeys()
{
    useTexturing(true);
    drawKeyRow(scene.keyRow);
}

static void drawTitle()
{
    BitmapFont& font = *scene.titleFont;
    glColor3f(1, 1, 1);
    float x = -0.5f * measureBitmapText(font, TITLE_SIZE_X, DEMO_TITLE);
    drawBitmapTextEcho(font, x, TITLE_PLACE.y, TITLE_PLACE.z, TITLE_SIZE_X, TITLE_SIZE_Y, DEMO_TITLE, 0.1f,
                       TITLE_ECHO_ALPHA, TITLE_ECHO.x, TITLE_ECHO.y);
}

// Started by T: the tunnel covers the scene and shortens until it is gone.
static void drawTunnelFade()
{
    if (scene.tunnelStartMs == 0) return;
    useTexturing(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    bool finished =
        drawTunnel(scene.tunnelTexture, true, 0.0f, false, nowMs, scene.tunnelStartMs, TUNNEL_MS, true);
    if (finished) scene.tunnelStartMs = 0;
}

// A dark band behind text in window pixels, y up from the bottom edge.
static void drawPanel(float left, float bottom, float right, float top)
{
    useTexturing(false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.05f, PANEL_ALPHA);
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

static float textWidthPx(const std::string& text) { return measureBitmapTextPixels(*scene.font, text); }

// Pieces laid in lines no wider than widthPx, joined by separator, after the
// lines already there; a piece wider than a line has a line of its own (and is
// cut at the window's edge). The panel's first line is shorter by firstLineCutPx.
static void wrapPieces(const std::vector<std::string>& pieces, const std::string& separator, float widthPx,
                       std::vector<std::string>& lines, float firstLineCutPx = 0)
{
    std::string line;
    for (const std::string& piece : pieces) {
        std::string longer = line.empty() ? piece : line + separator + piece;
        float lineWidthPx = lines.empty() ? widthPx - firstLineCutPx : widthPx;
        if (!line.empty() && textWidthPx(longer) > lineWidthPx) {
            lines.push_back(line);
            line = piece;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
}

// A text broken between its words into lines no wider than widthPx.
static void wrapWords(const std::string& text, float widthPx, std::vector<std::string>& lines,
                      float firstLineCutPx = 0)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    wrapPieces(words, " ", widthPx, lines, firstLineCutPx);
}

// Lines from the top of a panel (the first line first) whose lower edge is at bottomPx.
static void drawPanelLines(const std::vector<std::string>& lines, float bottomPx)
{
    if (lines.empty()) return;
    float topPx = bottomPx + LINE_PX * float(lines.size()) + 6;
    drawPanel(0, bottomPx, viewWidth, topPx);
    for (size_t i = 0; i < lines.size(); i++) {
        float baseLine = bottomPx + TEXT_BASE_PX + LINE_PX * float(lines.size() - 1 - i);
        drawBitmapTextPixels(*scene.font, TEXT_MARGIN_PX, baseLine, lines[i]);
    }
}

// "60 fps" from the clock's measure of the last second; "-- fps" before one.
static std::string frameRateText()
{
    if (frameClock.fps <= 0 || scene.clockFixed) return "-- fps";
    return std::to_string(int(frameClock.fps + 0.5f)) + " fps";
}

// Window-pixel texts, drawn over everything: at the top the mouse, the camera
// and its legend; at the foot the last save or load and the help; the frame
// rate in the upper right corner. In a small window the help shrinks to its
// hint and then the mouse lines go, so the panels leave the scene in view.
static void layOutTexts(TextLayout& layout)
{
    const float lineWidthPx = viewWidth - 2 * TEXT_MARGIN_PX;
    const std::string frameRate = frameRateText();
    const float frameRateWidthPx = textWidthPx(frameRate) + TEXT_MARGIN_PX;

    // The top panel's first line leaves room for the frame rate at its right.
    std::vector<std::string> mouseLines, cameraLines, cameraFirstLines;
    wrapWords(describeMouseButtons(mouseState), lineWidthPx, mouseLines, frameRateWidthPx);
    wrapWords(describeMouseMotion(mouseState), lineWidthPx, mouseLines);
    for (std::vector<std::string>* lines : {&cameraLines, &cameraFirstLines}) {
        wrapWords(nodeLabel(scene.camera.node), lineWidthPx, *lines, lines == &cameraFirstLines ? frameRateWidthPx : 0);
        wrapWords(CAMERA_LEGEND, lineWidthPx, *lines);
    }
    std::vector<std::string> statusLines, helpLines, hintLines;
    if (!scene.status.empty() && nowMs < scene.statusUntilMs) wrapWords(scene.status, lineWidthPx, statusLines);
    wrapPieces(std::vector<std::string>(std::begin(HELP_ITEMS), std::end(HELP_ITEMS)), "   ", lineWidthPx,
               helpLines);
    hintLines.push_back(HELP_HINT);

    const size_t budgetLines = size_t(viewHeight * PANELS_SHARE / LINE_PX);
    const size_t fullLines = mouseLines.size() + cameraLines.size() + statusLines.size() + helpLines.size();
    bool mouse = fullLines <= budgetLines;
    bool help = scene.helpMode == HELP_ON || (scene.helpMode == HELP_AUTO && fullLines - mouseLines.size() <= budgetLines);
    std::vector<std::string> foot = statusLines;
    foot.insert(foot.end(), help ? helpLines.begin() : hintLines.begin(), help ? helpLines.end() : hintLines.end());
    std::vector<std::string> top = mouse ? mouseLines : cameraFirstLines;
    if (mouse) top.insert(top.end(), cameraLines.begin(), cameraLines.end());
    if (!mouse && top.size() + foot.size() > budgetLines) top.clear();
    scene.helpShown = help;
    layout.top = top;
    layout.foot = foot;
    layout.frameRate = frameRate;
}

static bool sameTexts(const TextLayout& a, const TextLayout& b)
{
    return a.top == b.top && a.foot == b.foot && a.frameRate == b.frameRate;
}

static void drawTexts(const TextLayout& layout)
{
    windowWidth = int(viewWidth);
    windowHeight = int(viewHeight);
    setOrtho2D(windowWidth, windowHeight, false);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    const float frameRateWidthPx = textWidthPx(layout.frameRate) + TEXT_MARGIN_PX;
    drawPanelLines(layout.foot, 0);
    if (!layout.top.empty()) drawPanelLines(layout.top, viewHeight - LINE_PX * float(layout.top.size()) - 6);
    else drawPanel(viewWidth - frameRateWidthPx - TEXT_MARGIN_PX, viewHeight - LINE_PX - 6, viewWidth, viewHeight);
    float frameRateBase = viewHeight - 6 - LINE_PX + TEXT_BASE_PX;
    drawBitmapTextPixels(*scene.font, viewWidth - frameRateWidthPx, frameRateBase, layout.frameRate);
    glEnable(GL_DEPTH_TEST);
}

// The whole scene, or a pass of it under the scissor of the window rectangle
// pass, which leaves out the parts whose rectangles (parts, by ScenePart) it
// does not meet. Each part sets the GL state it draws with, so what a part
// leaves behind changes no later one; the sky, which covers every pixel, is
// always drawn.
static void drawFrame(const WindowRect* pass = nullptr, const WindowRect* parts = nullptr)
{
    const auto shows = [&](ScenePart part) { return !pass || windowRectsOverlap(*pass, parts[part]); };
    glViewport(0, 0, int(viewWidth), int(viewHeight));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    applyCamera();
    drawSky();
    if (shows(PART_GRID)) drawGrid();
    if (shows(PART_PLANET)) drawPlanet();
    if (shows(PART_TURNING_BOX)) drawTurningBox();
    if (shows(PART_FRONT_BOX)) drawFrontBox();
    if (shows(PART_SPINNER)) drawSpinner();
    if (shows(PART_KEYS)) drawKeys();
    if (shows(PART_MARKER)) drawMarker();
    if (shows(PART_TITLE)) drawTitle();
    drawTunnelFade();
    if (shows(PART_FOOT_TEXTS) || shows(PART_TOP_TEXTS)) drawTexts(scene.texts);
}

// --- what changed since the picture shown, and how it reaches the window ---

// Any message of the window (input, an expose, a new size) asks for a whole frame.
static void noteWindowMessage(NativeWindowId, uint32_t, uintptr_t, intptr_t) { scene.shown.trusted = false; }

static void cameraPlacement(float placement[6], float scales[4])
{
    const SceneNode& node = scene.camera.node;
    const AnimatedFloat* values[6] = {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ};
    for (int i = 0; i < 6; i++) placement[i] = animatedValue(*values[i]);
    scales[0] = node.scale;
    scales[1] = node.scaleX;
    scales[2] = node.scaleY;
    scales[3] = node.scaleZ;
}

static bool anyKeyDown()
{
    for (int32_t counter : keyCounters)
        if (counter != 0) return true;
    return false;
}

// Grown by the margin each way, within the window (which alone can be shown).
static void growRect(WindowRect& rect, int marginPx)
{
    if (rect.widthPx <= 0 || rect.heightPx <= 0) return;
    int left = rect.x - marginPx, bottom = rect.y - marginPx;
    int right = rect.x + rect.widthPx + marginPx, top = rect.y + rect.heightPx + marginPx;
    if (left < 0) left = 0;
    if (bottom < 0) bottom = 0;
    if (right > int(viewWidth)) right = int(viewWidth);
    if (top > int(viewHeight)) top = int(viewHeight);
    rect = right > left && top > bottom ? WindowRect{left, bottom, right - left, top - bottom} : WindowRect{0, 0, 0, 0};
}

// The window rectangle each shape that moves on its own covers now.
static void measureShapeRects(WindowRect rects[MOVING_SHAPE_COUNT])
{
    applyCamera();
    for (int shape = 0; shape < MOVING_SHAPE_COUNT; shape++) rects[shape] = WindowRect{0, 0, 0, 0};
    windowRectOfSphere(PLANET_CENTRE, PLANET_RADIUS, rects[SHAPE_PLANET]);
    windowRectOfRoundedBox(TURNING_BOX_PLACE.x, TURNING_BOX_PLACE.y, TURNING_BOX_PLACE.z, TURNING_BOX_SIZE.x,
                           TURNING_BOX_SIZE.y, TURNING_BOX_SIZE.z, TURNING_BOX_TILT, turningBoxDegrees(nowMs), 0.0f,
                           rects[SHAPE_TURNING_BOX]);
    glPushMatrix();
    applySceneNode(scene.spinner);
    windowRectOfBox(SPINNER_LOW, SPINNER_HIGH, rects[SHAPE_SPINNER]);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(MARKER_PLACE.x, MARKER_PLACE.y, MARKER_PLACE.z);
    Float3 low, high;
    stemMarkerBox(0, 0, 0, MARKER_SIZE, markerLevel(nowMs), low, high);
    windowRectOfBox(low, high, rects[SHAPE_MARKER]);
    glPopMatrix();
    for (int shape = 0; shape < MOVING_SHAPE_COUNT; shape++) growRect(rects[shape], REGION_MARGIN_PX);
}

// The window rectangle of each part of the scene; the moving shapes' from now.
static void measureSceneParts(const WindowRect now[MOVING_SHAPE_COUNT], WindowRect parts[SCENE_PART_COUNT])
{
    applyCamera();
    for (int part = 0; part < SCENE_PART_COUNT; part++) parts[part] = WindowRect{0, 0, 0, 0};
    windowRectOfBox(scene.gridLow, scene.gridHigh, parts[PART_GRID]);
    parts[PART_PLANET] = now[SHAPE_PLANET];
    parts[PART_TURNING_BOX] = now[SHAPE_TURNING_BOX];
    windowRectOfRoundedBox(FRONT_BOX_PLACE.x, FRONT_BOX_PLACE.y, FRONT_BOX_PLACE.z, FRONT_BOX_SIZE.x,
                           FRONT_BOX_SIZE.y, FRONT_BOX_SIZE.z, FRONT_BOX_TURNS.x, FRONT_BOX_TURNS.y,
                           FRONT_BOX_TURNS.z, parts[PART_FRONT_BOX]);
    parts[PART_SPINNER] = now[SHAPE_SPINNER];
    windowRectOfKeyRow(scene.keyRow, parts[PART_KEYS]);
    parts[PART_MARKER] = now[SHAPE_MARKER];
    // The title's glyphs stand within a size each way of its base line, its
    // echo a step beside them.
    const float widthX = measureBitmapText(*scene.titleFont, TITLE_SIZE_X, DEMO_TITLE);
    const float echoX = std::fabs(TITLE_SIZE_X * TITLE_ECHO.x * ECHO_OFFSET_FACTOR);
    const float echoY = std::fabs(TITLE_SIZE_Y * TITLE_ECHO.y * ECHO_OFFSET_FACTOR);
    windowRectOfBox(Float3{-0.5f * widthX - echoX - TITLE_SIZE_X, TITLE_PLACE.y - TITLE_SIZE_Y - echoY, TITLE_PLACE.z},
                    Float3{0.5f * widthX + echoX + TITLE_SIZE_X, TITLE_PLACE.y + TITLE_SIZE_Y + echoY, TITLE_PLACE.z},
                    parts[PART_TITLE]);
    for (ScenePart part : {PART_GRID, PART_FRONT_BOX, PART_KEYS, PART_TITLE}) growRect(parts[part], REGION_MARGIN_PX);
    // The texts' panels across the window, a line more for glyphs beyond them.
    const int widthPx = int(viewWidth), heightPx = int(viewHeight);
    const int footTopPx = int(LINE_PX * float(scene.texts.foot.size() + 1)) + 6;
    const int topBottomPx = heightPx - int(LINE_PX * float(scene.texts.top.size() + 2)) - 6;
    if (!scene.texts.foot.empty()) parts[PART_FOOT_TEXTS] = WindowRect{0, 0, widthPx, footTopPx};
    parts[PART_TOP_TEXTS] = WindowRect{0, topBottomPx, widthPx, heightPx - topBottomPx};
}

// Whether the shape looks otherwise than in the picture shown.
static bool shapeChanged(int shape)
{
    const ShownPicture& shown = scene.shown;
    if (nowMs == shown.nowMs) return false;  // nothing moves while the clock stands
    switch (shape) {
    case SHAPE_SPINNER: return sceneNodeMoving(scene.spinner) || shown.spinnerMoving;
    case SHAPE_MARKER:
        return markerLevel(nowMs) != markerLevel(shown.nowMs) ||
               (stemMarkerMoving(scene.marker, MARKER_MODE) &&
                stemMarkerFrame(scene.marker, MARKER_MODE, markerTick(nowMs)) !=
                    stemMarkerFrame(scene.marker, MARKER_MODE, markerTick(shown.nowMs)));
    default: return true;  // the sphere's picture and the box turn with the clock
    }
}

// Everything but the shapes that move on its own: a change there draws the whole frame.
static bool restChanged()
{
    const ShownPicture& shown = scene.shown;
    if (!shown.trusted || anyKeyDown()) return true;
    if (viewWidth != shown.viewWidth || viewHeight != shown.viewHeight || nativeWindow.fullscreen != shown.fullScreen)
        return true;
    if (scene.tunnelStartMs != 0 || keyRowMoving(scene.keyRow) || shown.keysPressed) return true;
    if (nowMs != shown.nowMs && cameraMoving(scene.camera)) return true;
    float placement[6], scales[4];
    cameraPlacement(placement, scales);
    for (int i = 0; i < 6; i++)
        if (placement[i] != shown.camera[i]) return true;
    for (int i = 0; i < 4; i++)
        if (scales[i] != shown.cameraScales[i]) return true;
    if (scene.hoveredTriangle != shown.hoveredTriangle || scene.markedTriangle != shown.markedTriangle) return true;
    return !sameTexts(scene.texts, shown.texts);
}

// Overlapping rectangles become one, until none overlap.
static void mergeRects(WindowRect* rects, int& count)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count && !merged; i++) {
            for (int j = i + 1; j < count && !merged; j++) {
                if (!windowRectsOverlap(rects[i], rects[j])) continue;
                uniteWindowRects(rects[i], rects[j]);
                rects[j] = rects[--count];
                merged = true;
            }
        }
    }
}

// What this frame draws: nothing, the rectangles of regions, or the whole window.
static RedrawKind chooseRedraw(const WindowRect now[MOVING_SHAPE_COUNT], WindowRect regions[MOVING_SHAPE_COUNT],
                               int& regionCount)
{
    regionCount = 0;
    if (restChanged()) return REDRAW_WHOLE;
    for (int shape = 0; shape < MOVING_SHAPE_COUNT; shape++) {
        if (!shapeChanged(shape)) continue;
        // Where the shape is now and where it was, which it leaves.
        WindowRect region = now[shape];
        uniteWindowRects(region, scene.shown.shapeRects[shape]);
        if (region.widthPx > 0 && region.heightPx > 0) regions[regionCount++] = region;
    }
    mergeRects(regions, regionCount);
    if (regionCount == 0) return REDRAW_NOTHING;
    if (!nativeWindowPresentsRegions()) return REDRAW_WHOLE;
    float areaPx = 0;
    for (int i = 0; i < regionCount; i++) areaPx += float(regions[i].widthPx) * float(regions[i].heightPx);
    return areaPx > REGIONS_SHARE * viewWidth * viewHeight ? REDRAW_WHOLE : REDRAW_REGIONS;
}

// The scene under a scissor of each region, each pass leaving out the parts
// that do not show in it, then those regions shown;
// false when the window cannot show regions after all.
static bool drawRegions(const WindowRect* regions, int regionCount, const WindowRect now[MOVING_SHAPE_COUNT])
{
    WindowRect parts[SCENE_PART_COUNT];
    measureSceneParts(now, parts);
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < regionCount; i++) {
        glScissor(regions[i].x, regions[i].y, regions[i].widthPx, regions[i].heightPx);
        drawFrame(&regions[i], parts);
    }
    glDisable(GL_SCISSOR_TEST);
    for (int i = 0; i < regionCount; i++) {
        if (!presentNativeWindowRegion(regions[i].x, regions[i].y, regions[i].widthPx, regions[i].heightPx))
            return false;
    }
    return true;
}

static void noteShownPicture(const WindowRect now[MOVING_SHAPE_COUNT], bool keysPressed)
{
    ShownPicture& shown = scene.shown;
    shown.trusted = true;
    shown.nowMs = nowMs;
    shown.viewWidth = viewWidth;
    shown.viewHeight = viewHeight;
    shown.fullScreen = nativeWindow.fullscreen;
    cameraPlacement(shown.camera, shown.cameraScales);
    shown.hoveredTriangle = scene.hoveredTriangle;
    shown.markedTriangle = scene.markedTriangle;
    shown.texts = scene.texts;
    shown.spinnerMoving = sceneNodeMoving(scene.spinner);
    shown.keysPressed = keysPressed;
    for (int shape = 0; shape < MOVING_SHAPE_COUNT; shape++) shown.shapeRects[shape] = now[shape];
}

// Draws what changed and shows it; returns what it did.
static RedrawKind redraw()
{
    WindowRect now[MOVING_SHAPE_COUNT], regions[MOVING_SHAPE_COUNT];
    measureShapeRects(now);
    int regionCount = 0;
    RedrawKind kind = chooseRedraw(now, regions, regionCount);
    if (kind == REDRAW_NOTHING) return kind;
    const bool keysPressed = keyRowMoving(scene.keyRow);
    if (kind == REDRAW_REGIONS && !drawRegions(regions, regionCount, now)) kind = REDRAW_WHOLE;
    if (kind == REDRAW_WHOLE) {
        drawFrame();
        swapNativeWindow();
    }
    noteShownPicture(now, keysPressed);
    return kind;
}

// What the window shows against a whole drawing of this frame, drawn in the
// back buffer (where nothing shown comes from after it: a whole frame draws all
// of it again, a region frame shows only what it draws). Drawing lets the key
// row's keys rise and may end the tunnel: the check draws them as the frame
// found them (keysBefore, tunnelStartMsBefore) and leaves them as the frame left
// them. A difference ends the demo with status 1.
static void checkAgainstWholeDrawing(int frameNumber, const KeyRow& keysBefore, float tunnelStartMsBefore)
{
    // A message still to come (an expose, a new size, input) draws the next frame
    // whole: the window may show anything until then.
    if (platformEventsPendingAfterSync(nativeWindow.display)) return;
    const int widthPx = int(viewWidth), heightPx = int(viewHeight);
    const size_t bytes = size_t(widthPx) * size_t(heightPx) * 3;
    std::vector<uint8_t> shownPixels(bytes), drawnPixels(bytes);
    if (!platformReadWindowPixels(nativeWindow.display, nativeWindow.window, widthPx, heightPx, shownPixels.data())) {
        std::fprintf(stderr, "frame %d: the window cannot be read back\n", frameNumber);
        std::exit(1);
    }
    const KeyRow keys = scene.keyRow;
    const float tunnelStartMs = scene.tunnelStartMs;
    scene.keyRow = keysBefore;
    scene.tunnelStartMs = tunnelStartMsBefore;
    drawFrame();
    scene.keyRow = keys;
    scene.tunnelStartMs = tunnelStartMs;
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, widthPx, heightPx, GL_RGB, GL_UNSIGNED_BYTE, drawnPixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < bytes; i += 3) {
        if (shownPixels[i] == drawnPixels[i] && shownPixels[i + 1] == drawnPixels[i + 1] &&
            shownPixels[i + 2] == drawnPixels[i + 2])
            continue;
        if (differing++ == 0) first = i / 3;
    }
    if (differing == 0) return;
    // Rows counted down from the top, as window pixels are.
    const int x = int(first % size_t(widthPx)), y = heightPx - 1 - int(first / size_t(widthPx));
    std::fprintf(stderr,
                 "frame %d: %zu pixels of the window differ from a whole drawing, the first at x=%d y=%d "
                 "(shown %d %d %d, drawn %d %d %d)\n",
                 frameNumber, differing, x, y, shownPixels[3 * first], shownPixels[3 * first + 1],
                 shownPixels[3 * first + 2], drawnPixels[3 * first], drawnPixels[3 * first + 1],
                 drawnPixels[3 * first + 2]);
    std::exit(1);
}

static const char DEMO_HELP[] =
    "Usage: vorlak-scene-demo\n"
    "The scene toolkit at work in the toolkit's own window; it reads its pictures and\n"
    "font from the folder SceneDemo of the working folder.\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Keys: Z S forward and back, Q D turn, E A sideways (E right, A left), W space\n"
    "down and up, 2 level forward, R back to the start; middle-drag to look, wheel to\n"
    "zoom; click the grid to mark a triangle; F1 to F10 press the keys of the row;\n"
    "H help on and off; T tunnel fade; F11 full screen; B window frame; P saves the\n"
    "camera to camera.node, L loads it; Escape quits.\n";

// -1 to go on, else the exit status: 0 after the help or the version, 1 when
// standard output cannot take them, 2 after one line on standard error for a
// bad argument.
static int readDemoOptions(int argumentCount, const char* const* arguments)
{
    static const ProgramOption options[] = {{"--help", nullptr}, {"--version", nullptr}};
    std::vector<GivenOption> given;
    const std::string problem = readProgramOptions(argumentCount, arguments, options, 2, given);
    if (!problem.empty()) {
        std::fprintf(stderr, "vorlak-scene-demo: %s (vorlak-scene-demo --help lists the options)\n", problem.c_str());
        return 2;
    }
    for (const GivenOption& option : given) {
        if (option.option == 0) return printProgramText("vorlak-scene-demo", DEMO_HELP);
        return printProgramText("vorlak-scene-demo", std::string("vorlak-scene-demo ") + VORLAK_VERSION + "\n");
    }
    return -1;
}

int main(int argumentCount, char** arguments)
{
    const int optionStatus = readDemoOptions(argumentCount, arguments);
    if (optionStatus >= 0) return optionStatus;
    // Initialisation: the shell's clock and input, the bitmap-font table, the
    // window with its default GL state, then the scene.
    initInputAndClock();
    clearBitmapFonts();
    windowWidth = DEMO_WIDTH;
    windowHeight = DEMO_HEIGHT;
    if (!createNativeWindow(DEMO_TITLE, DEMO_WIDTH, DEMO_HEIGHT, 32, false)) return 1;
    // The desktop ties the window to its entry by the class, and shows the icon.
    std::vector<uint32_t> icon;
    int iconWidthPx = 0, iconHeightPx = 0;
    decodeIconPicture(DEMO_ICON_PNG, DEMO_ICON_PNG_SIZE, icon, iconWidthPx, iconHeightPx);
    platformSetWindowIdentity(DEMO_CLASS, icon.data(), iconWidthPx, iconHeightPx);
    initNativeGlState();
    swapNativeWindow();
    loadScene();
    setNativeWindowMessageHandler(noteWindowMessage);

    int64_t frameStartTicks = platformCounter();
    const int64_t firstFrameTicks = frameStartTicks;
    const std::clock_t firstFrameCpu = std::clock();
    int framesRun = 0;
    int framesOfKind[3] = {0, 0, 0};
    for (;;) {
        // Update: messages first, then the frame's clock, keys and mouse.
        pumpNativeWindowMessages();
        // A window destroyed by another program ends the demo as closing it does.
        if (platformWindowDestroyed()) return 0;
        updateFrameClock(frameClock);
        holdClockIfFixed();
        updateKeyboard(frameClock);
        updateMouse(mouseState);
        handleKeys();
        moveCamera();
        moveSpinner();
        pickUnderMouse();
        layOutTexts(scene.texts);
        // Drawing, of what changed.
        const KeyRow keysBefore = scene.keyRow;
        const float tunnelStartMsBefore = scene.tunnelStartMs;
        framesOfKind[redraw()]++;
        framesRun++;
        if (scene.checkEvery > 0 && framesRun % scene.checkEvery == 0)
            checkAgainstWholeDrawing(framesRun, keysBefore, tunnelStartMsBefore);
        if (framesRun == scene.frameLimit) {
            const double wallMs = 1000.0 * double(platformCounter() - firstFrameTicks) / double(platformCounterFrequency());
            const double cpuMs = 1000.0 * double(std::clock() - firstFrameCpu) / CLOCKS_PER_SEC;
            std::printf("%-10s %6d frames  %8.3f ms/frame  %8.3f ms CPU/frame  %7.1f frames/s  "
                        "%d whole, %d regions, %d nothing drawn\n",
                        "demo", framesRun, wallMs / framesRun, cpuMs / framesRun, 1000.0 * framesRun / wallMs,
                        framesOfKind[REDRAW_WHOLE], framesOfKind[REDRAW_REGIONS], framesOfKind[REDRAW_NOTHING]);
            return 0;
        }
        // Paced as the game paces its frames, to at most 60 a second.
        frameStartTicks = sleepRestOfInterval(frameStartTicks, platformCounter(), FRAME_MS);
    }
    // The end: the process exit releases everything (Escape, or the window's close).
}
