// Animated values, scene nodes on the GL matrices, the node file record and the
// text forms. The record is written byte by byte in little-endian order, so its
// layout does not depend on the compiler's struct layout or the machine.
#include "toolkit/scene/scene_node.h"

#include <GL/gl.h>
#include <GL/glu.h>  // Required for: gluPerspective()

#include <cmath>    // Required for: sin(), cos()
#include <cstring>  // Required for: memcpy()
#include <vector>

#include "ground/state/frame_clock.h"
#include "ground/helpers/number_text.h"
#include "toolkit/files/text_routines.h"
#include "toolkit/scene/camera_controls.h"

// Computes timed glides, places nodes on the GL matrices, and turns nodes into a file record or
// text and back. A glide stores no current value: animatedValue works it out from both ends, the
// start time and the clock, and retargetAnimatedFloat depends on that reading to begin a new
// glide. Drawing and the text forms read present values, while saving and loading touch only the
// targets. A camera node multiplies onto the projection matrix, so setPerspective has to run
// before it is applied.
void initAnimatedFloat(AnimatedFloat& a, float start, float durationMs, int32_t easing, const float* clock,
                       int32_t tag)
{
    a.from = start;
    a.to = start;
    a.durationMs = durationMs;
    a.easing = easing;
    a.clock = clock;
    a.tag = tag;
}

// With both ends equal, each easing yields v whatever the clock reads, so the start time can stay
// as it is.
void snapAnimatedFloat(AnimatedFloat& a, float v)
{
    a.to = v;
    a.from = v;
}

float animatedValue(const AnimatedFloat& a)
{
    // Also keeps a zero duration out of the division below.
    if (a.durationMs <= 0.0f || a.clock == nullptr) return a.to;
    // Elapsed share of the glide: start 2000, duration 1000 and clock 2250 give t = 0.25. The
    // clamps below hold the value at an end outside the glide.
    double t = (double(*a.clock) - a.glideStartMs) / a.durationMs;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    const double from = a.from;
    const double to = a.to;
    // From 0 to 10 this gives 7.5 at t = 0.25, 10 at 0.5 and 0 at 1, so a finished arc rests on
    // `from`, not on `to`.
    if (a.easing == EASE_ARC) return float(from + 4.0 * t * (1.0 - t) * (to - from));
    if (a.easing == EASE_SINE) {
        // The sine runs from -1 to 1, so the halved sum runs from 0 to 1; from 0 to 10, t = 0.25
        // gives about 1.46.
        return float(from + (to - from) * (std::sin(t * PI - PI / 2) + 1.0) * 0.5);
    }
    return float(to * t + from * (1.0 - t));
}

void retargetAnimatedFloat(AnimatedFloat& a, float target)
{
    // Must be read before from, glideStartMs and to change, since the result depends on all three.
    // A linear glide from 0 to 10 caught halfway continues from 5 without a jump, and takes the
    // full duration again.
    const float present = animatedValue(a);
    a.from = present;
    // With no clock there is no glide to time; the value is then `to` at once.
    a.glideStartMs = a.clock != nullptr ? *a.clock : a.glideStartMs;
    a.to = target;
}

bool animatedFloatMoving(const AnimatedFloat& a)
{
    if (a.durationMs <= 0.0f || a.clock == nullptr || a.from == a.to) return false;
    // Added in double so that a large clock reading does not round the end time.
    return double(*a.clock) < double(a.glideStartMs) + a.durationMs;
}

bool sceneNodeMoving(const SceneNode& node)
{
    for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ})
        if (animatedFloatMoving(*value)) return true;
    return false;
}

bool cameraMoving(const Camera& camera) { return sceneNodeMoving(camera.node); }

void initSceneNode(SceneNode& node, bool cameraMode, float linearSpeed)
{
    // The glide start is set before the first retarget reads the present value:
    // storage that was never initialised may hold anything there (NaN among it).
    for (AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        // The address of nowMs is kept, not its reading, so the glides advance as that clock is
        // updated.
        initAnimatedFloat(*value, 0.0f, NODE_GLIDE_MS, EASE_LINEAR, &nowMs, 0);
        value->glideStartMs = nowMs;
    }
    for (AnimatedFloat* value : {&node.posX, &node.posY, &node.posZ, &node.roll, &node.yaw, &node.pitch}) {
        retargetAnimatedFloat(*value, 0.0f);
    }
    node.cameraMode = cameraMode;
    node.scale = 1.0f;
    node.scaleX = 1.0f;
    node.scaleY = 1.0f;
    node.scaleZ = 1.0f;
    node.spareFlag = 0;
    resetCameraTables(linearSpeed);
}

static double degrees(float radians) { return double(radians) * 180.0 / PI; }

static void applyScale(const SceneNode& node)
{
    const float x = node.scale * node.scaleX;
    const float y = node.scale * node.scaleY;
    const float z = node.scale * node.scaleZ;
    // Scaling by 1 on all axes would leave the matrix unchanged.
    if (x == 1.0f && y == 1.0f && z == 1.0f) return;
    glScalef(x, y, z);
}

// GL applies the last multiplied turn to the vertices first: roll, then pitch, then yaw.
static void applyRotations(const SceneNode& node)
{
    const float yaw = animatedValue(node.yaw);
    glRotated(degrees(yaw), 0.0, 1.0, 0.0);
    // The axis is given in the frame already turned by yaw. Turning (cos yaw, 0, sin yaw) by yaw
    // yields (1, 0, 0), so pitch tilts about the X axis as it was before the yaw; a plain X axis
    // here would tilt about the yawed one.
    glRotated(degrees(animatedValue(node.pitch)), std::cos(double(yaw)), 0.0, std::sin(double(yaw)));
    glRotated(degrees(animatedValue(node.roll)), 0.0, 0.0, 1.0);
}

void applySceneNode(const SceneNode& node)
{
    const double x = animatedValue(node.posX);
    const double y = animatedValue(node.posY);
    const double z = animatedValue(node.posZ);
    if (!node.cameraMode) {
        // The matrix mode is not chosen here, so the caller must have model-view current. Scale
        // reaches the vertices first and translation last, which keeps the position unscaled.
        glLoadIdentity();
        glTranslated(x, y, z);
        applyRotations(node);
        applyScale(node);
        return;
    }
    // The reverse order of an object: the world is shifted by the negated eye position, then
    // turned. Nothing is reset, so applying a camera twice without a new projection accumulates
    // both views.
    glMatrixMode(GL_PROJECTION);
    applyScale(node);
    applyRotations(node);
    glTranslated(x, y, z);
    glMatrixMode(GL_MODELVIEW);
}

void setPerspective(Camera& camera, int32_t tag, float aspect, float nearPlane, float farPlane)
{
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies onto the current matrix; this reset also drops the camera view
    // applied earlier.
    glLoadIdentity();
    gluPerspective(PERSPECTIVE_FOV_DEGREES, aspect, nearPlane, farPlane);
    camera.projectionTag = tag;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------
// The record: six targets, two flag bytes, four scales; 42 bytes, no padding.

static bool writeFloat(float value, FILE* stream)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F.
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                    static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    return std::fwrite(bytes, 4, 1, stream) == 1;
}

static bool writeByte(uint8_t value, FILE* stream) { return std::fwrite(&value, 1, 1, stream) == 1; }

// The float is stored only when all four bytes came in.
static bool readFloat(float& value, FILE* stream)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 4, 1, stream) != 1) return false;
    // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 128 or
    // more would overflow at << 24.
    const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

static bool readByte(uint8_t& value, FILE* stream) { return std::fread(&value, 1, 1, stream) == 1; }

int saveSceneNode(const SceneNode& node, FILE* stream)
{
    if (stream == nullptr) return 0;
    // Layout: position at byte 0, pitch, yaw, roll at 12, flags at 24, scales at 26. The chain
    // stops at the first failure, so part of a record may already be written.
    const bool written = writeFloat(node.posX.to, stream) && writeFloat(node.posY.to, stream) &&
                         writeFloat(node.posZ.to, stream) && writeFloat(node.pitch.to, stream) &&
                         writeFloat(node.yaw.to, stream) && writeFloat(node.roll.to, stream) &&
                         writeByte(node.cameraMode ? 1 : 0, stream) && writeByte(node.spareFlag, stream) &&
                         writeFloat(node.scale, stream) && writeFloat(node.scaleX, stream) &&
                         writeFloat(node.scaleY, stream) && writeFloat(node.scaleZ, stream);
    // fwrite may count bytes that only reached the stream's buffer, or (on an
    // unbuffered stream) bytes the system refused: the record went out only when
    // the flush succeeds and the stream reports no error.
    if (!written || std::fflush(stream) != 0 || std::ferror(stream)) return 0;
    return 1;
}

// Only `to` is replaced: a finished linear or sine glide shows the loaded value at once, while a
// running one heads for it from its old start.
int loadSceneNode(SceneNode& node, FILE* stream)
{
    if (stream == nullptr) return 0;
    // Starts from the present flag, so a read that ends before this byte leaves cameraMode
    // unchanged.
    uint8_t cameraMode = node.cameraMode ? 1 : 0;
    // The order must match saveSceneNode.
    const bool read = readFloat(node.posX.to, stream) && readFloat(node.posY.to, stream) &&
                      readFloat(node.posZ.to, stream) && readFloat(node.pitch.to, stream) &&
                      readFloat(node.yaw.to, stream) && readFloat(node.roll.to, stream) &&
                      readByte(cameraMode, stream) && readByte(node.spareFlag, stream) &&
                      readFloat(node.scale, stream) && readFloat(node.scaleX, stream) &&
                      readFloat(node.scaleY, stream) && readFloat(node.scaleZ, stream);
    node.cameraMode = cameraMode != 0;
    return read ? 1 : 0;
}

static bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

void setSceneNodeFromText(SceneNode& node, const std::string& text)
{
    // Every character other than a digit, '.', ',' or '-' separates the pieces;
    // a piece with no digit in it ("-", ".", ",", "-.") is no number and is
    // passed over, so "1 , 2 , 3" gives the three numbers 1, 2 and 3.
    std::string copy = text;
    for (char& c : copy) {
        // Letters separate too, so "1e3" gives 1 and 3, not 1000.
        if (!isDigitByte(c) && c != '.' && c != ',' && c != '-') c = ' ';
    }
    std::vector<float> numbers;
    size_t start = 0;
    while (start < copy.size()) {
        size_t end = copy.find(' ', start);
        // The last piece runs to the end of the text; start then passes the size and ends the
        // loop. Neighbouring spaces give empty pieces, which hold no digit.
        if (end == std::string::npos) end = copy.size();
        const std::string piece = copy.substr(start, end - start);
        bool hasDigit = false;
        for (char c : piece) hasDigit = hasDigit || isDigitByte(c);
        if (hasDigit) numbers.push_back(parseFloat(piece));
        start = end + 1;
    }
    AnimatedFloat* positions[3] = {&node.posX, &node.posY, &node.posZ};
    float* scales[4] = {&node.scale, &node.scaleX, &node.scaleY, &node.scaleZ};
    // Three positions and four scales make seven: "1 2 3 2" snaps the position to (1, 2, 3) and
    // sets scale to 2.
    for (size_t i = 0; i < numbers.size() && i < 7; ++i) {
        if (i < 3) {
            snapAnimatedFloat(*positions[i], numbers[i]);
        } else {
            *scales[i - 3] = numbers[i];
        }
    }
}

// ---------------------------------------------------------------------------
// Text forms.

std::string nodeAnglesText(const SceneNode& node)
{
    return formatFloat2(animatedValue(node.pitch)) + " " + formatFloat2(animatedValue(node.yaw)) + " " +
           formatFloat2(animatedValue(node.roll));
}

std::string nodePositionText(const SceneNode& node)
{
    return formatFloat2(animatedValue(node.posX)) + " " + formatFloat2(animatedValue(node.posY)) + " " +
           formatFloat2(animatedValue(node.posZ));
}

// Numbers four to six are angles here but scales in setSceneNodeFromText, so that function does
// not restore this text.
std::string nodePlacementText(const SceneNode& node) { return nodePositionText(node) + " " + nodeAnglesText(node); }

// The X, Y and Z labels carry pitch, yaw and roll, in radians.
std::string nodeAnglesLabel(const SceneNode& node)
{
    return "tetX=" + formatFloat2(animatedValue(node.pitch)) + " tetY=" + formatFloat2(animatedValue(node.yaw)) +
           " tetZ=" + formatFloat2(animatedValue(node.roll));
}

std::string nodePositionLabel(const SceneNode& node)
{
    return "x=" + formatFloat2(animatedValue(node.posX)) + " y=" + formatFloat2(animatedValue(node.posY)) +
           " z=" + formatFloat2(animatedValue(node.posZ));
}

std::string nodePositionScaleLabel(const SceneNode& node)
{
    // The scales are printed as stored, not multiplied together as applyScale does.
    return nodePositionLabel(node) + "   (S x y z)=" + formatFloat2(node.scale) + " " + formatFloat2(node.scaleX) +
           " " + formatFloat2(node.scaleY) + " " + formatFloat2(node.scaleZ) + " ";
}

std::string nodeLabel(const SceneNode& node) { return nodeAnglesLabel(node) + " " + nodePositionLabel(node); }
