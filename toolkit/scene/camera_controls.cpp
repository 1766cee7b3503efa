// Camera controls over the shell's per-frame input (keyCounters, mouseState,
// mouseWheel) and clock (frameClock.frameSeconds). All motion state lives in
// the node's animated values; the controls keep only the three shared tables.
#include "toolkit/scene/camera_controls.h"

#include <cmath>  // Required for: sin(), cos()

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"

int32_t cameraKeys[CAMERA_KEY_COUNT];
float cameraSpeeds[CAMERA_SPEED_COUNT];
float mouseLookSensitivityX = 1.0f;
float mouseLookSensitivityY = 1.0f;

// Entries of cameraKeys and cameraSpeeds.
enum CameraEntry {
    ENTRY_FORWARD = 0,      // Z
    ENTRY_BACKWARD = 1,     // S
    ENTRY_TURN_LEFT = 2,    // Q
    ENTRY_TURN_RIGHT = 3,   // D
    ENTRY_STRAFE_E = 4,     // E
    ENTRY_STRAFE_A = 5,     // A
    ENTRY_RISE_W = 6,       // W
    ENTRY_RISE_SPACE = 7,   // space
    ENTRY_PAGE_UP = 8,      // Page Up: in the table, read by no control
    ENTRY_PAGE_DOWN = 9,    // Page Down: the same
    ENTRY_LEVEL = 10,       // 2
    ENTRY_GLIDE_Y = 11,     // no key by default
    ENTRY_TURN_HOME = 12,   // Home
    ENTRY_TURN_END = 13,    // End
};

static const int32_t DEFAULT_CAMERA_KEYS[CAMERA_KEY_COUNT] = {
    KEY_Z, KEY_S, KEY_Q, KEY_D, KEY_E, KEY_A, KEY_W, KEY_SPACE, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_2, KEY_NONE,
    KEY_HOME, KEY_END};
static_assert(sizeof DEFAULT_CAMERA_KEYS / sizeof DEFAULT_CAMERA_KEYS[0] == CAMERA_KEY_COUNT,
              "one default code per camera key entry");

void setCameraSpeeds(float linear, float angular)
{
    const float a = linear;
    const float b = angular;
    const float speeds[CAMERA_SPEED_COUNT] = {a, -a, -b, b, -a, a, -a, a, 0.5f * b, -0.5f * b, a, -a};
    for (int i = 0; i < CAMERA_SPEED_COUNT; ++i) cameraSpeeds[i] = speeds[i];
}

void resetCameraTables(float linearSpeed)
{
    for (int i = 0; i < CAMERA_KEY_COUNT; ++i) cameraKeys[i] = DEFAULT_CAMERA_KEYS[i];
    setCameraSpeeds(linearSpeed, DEFAULT_ANGULAR_SPEED);
    mouseLookSensitivityX = 1.0f;
    mouseLookSensitivityY = 1.0f;
}

// A key entry is held while its code's counter is above 0. Codes outside the
// counter table, and KEY_NONE, are never held.
static bool held(int entry)
{
    const int32_t code = cameraKeys[entry];
    if (code <= KEY_NONE || code > 255) return false;
    return keyCounters[code] > 0;
}

void mouseLook(SceneNode& node, float dx, float dy)
{
    snapAnimatedFloat(node.yaw, float(double(animatedValue(node.yaw)) +
                                      double(dx) * mouseLookSensitivityX * MOUSE_LOOK_RADIANS_PER_PIXEL));
    snapAnimatedFloat(node.pitch, float(double(animatedValue(node.pitch)) +
                                        double(dy) * mouseLookSensitivityY * MOUSE_LOOK_RADIANS_PER_PIXEL));
}

void mouseLookFromMouse(SceneNode& node)
{
    if (mouseState.middleFrames <= 0) return;
    if (mouseState.x == mouseState.previousX && mouseState.y == mouseState.previousY) return;
    const double sign = node.cameraMode ? 1.0 : -1.0;
    const double dx = double(mouseState.x - mouseState.previousX) * MOUSE_DRAG_FACTOR;
    const double dy = double(mouseState.y - mouseState.previousY) * MOUSE_DRAG_FACTOR * sign;
    mouseLook(node, float(dx), float(dy));
}

static void moveAlongRow(SceneNode& node, float distance, float durationMs, const Float3& row)
{
    const double x = double(animatedValue(node.posX)) + double(row.x) * distance;
    const double y = double(animatedValue(node.posY)) + double(row.y) * distance;
    const double z = double(animatedValue(node.posZ)) + double(row.z) * distance;
    retargetAnimatedFloat(node.posX, float(x));
    retargetAnimatedFloat(node.posY, float(y));
    retargetAnimatedFloat(node.posZ, float(z));
    for (AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        value->durationMs = durationMs;
    }
}

void moveAlongViewRight(SceneNode& node, float distance, float durationMs, const ViewBasis& basis)
{
    moveAlongRow(node, distance, durationMs, basis.rows[0]);
}

void moveAlongViewUp(SceneNode& node, float distance, float durationMs, const ViewBasis& basis)
{
    moveAlongRow(node, distance, durationMs, basis.rows[1]);
}

void moveAlongViewBack(SceneNode& node, float distance, float durationMs, const ViewBasis& basis)
{
    moveAlongRow(node, distance, durationMs, basis.rows[2]);
}

void wheelZoom(SceneNode& node, const ViewBasis& basis)
{
    if (mouseWheel == 0) return;
    const int32_t notches = mouseWheel / WHEEL_NOTCH;  // truncated towards zero
    const double distance =
        double(frameClock.frameSeconds) * cameraSpeeds[ENTRY_FORWARD] * notches * WHEEL_ZOOM_FACTOR;
    moveAlongViewBack(node, float(distance), 0.0f, basis);
    mouseWheel = 0;
}

// Sideways key moves go at this share of their entry's speed, and the fly
// scheme's Q and D turns at this share of theirs.
static const double SIDEWAYS_FACTOR = 0.7;
static const double FLY_TURN_FACTOR = 0.3;

// The distance of a key move this frame: frameSeconds times the entry's speed
// times the extra factor.
static float keyDistance(int speedEntry, double factor)
{
    return float(double(frameClock.frameSeconds) * cameraSpeeds[speedEntry] * factor);
}

void viewBasisKeys(SceneNode& node, const ViewBasis& basis)
{
    if (held(ENTRY_FORWARD)) moveAlongViewBack(node, keyDistance(ENTRY_FORWARD, 1.0), 0.0f, basis);
    if (held(ENTRY_BACKWARD)) moveAlongViewBack(node, keyDistance(ENTRY_BACKWARD, 1.0), 0.0f, basis);
    if (held(ENTRY_STRAFE_E)) moveAlongViewRight(node, keyDistance(ENTRY_STRAFE_E, SIDEWAYS_FACTOR), 0.0f, basis);
    if (held(ENTRY_STRAFE_A)) moveAlongViewRight(node, keyDistance(ENTRY_STRAFE_A, SIDEWAYS_FACTOR), 0.0f, basis);
    if (held(ENTRY_RISE_W)) moveAlongViewUp(node, keyDistance(ENTRY_RISE_W, 1.0), 0.0f, basis);
    if (held(ENTRY_RISE_SPACE)) moveAlongViewUp(node, keyDistance(ENTRY_RISE_SPACE, 1.0), 0.0f, basis);
}

// Retargets one coordinate and gives it the move's glide length.
static void moveCoordinate(AnimatedFloat& value, double target, float durationMs)
{
    retargetAnimatedFloat(value, float(target));
    value.durationMs = durationMs;
}

void strafeNode(SceneNode& node, float distance, float durationMs)
{
    const double y = animatedValue(node.yaw);
    const double d = distance;
    moveCoordinate(node.posX, node.posX.to + std::cos(y) * d, durationMs);
    moveCoordinate(node.posZ, node.posZ.to + std::sin(y) * d, durationMs);
}

void riseNode(SceneNode& node, float distance, float durationMs)
{
    const double y = animatedValue(node.yaw);
    const double p = animatedValue(node.pitch);
    const double d = distance;
    moveCoordinate(node.posX, node.posX.to - std::sin(y) * std::sin(p) * d, durationMs);
    moveCoordinate(node.posY, node.posY.to - std::cos(p) * d, durationMs);
    moveCoordinate(node.posZ, node.posZ.to + std::cos(y) * std::sin(p) * d, durationMs);
}

void advanceNode(SceneNode& node, float distance, float durationMs)
{
    const double y = animatedValue(node.yaw);
    const double p = animatedValue(node.pitch);
    const double d = distance;
    moveCoordinate(node.posX, node.posX.to - std::sin(y) * std::cos(p) * d, durationMs);
    moveCoordinate(node.posY, node.posY.to + std::sin(p) * d, durationMs);
    moveCoordinate(node.posZ, node.posZ.to + std::cos(y) * std::cos(p) * d, durationMs);
}

void advanceNodeLevel(SceneNode& node, float distance, float durationMs)
{
    const double y = animatedValue(node.yaw);
    const double d = distance;
    moveCoordinate(node.posZ, node.posZ.to + std::cos(y) * d, durationMs);
    moveCoordinate(node.posX, node.posX.to - std::sin(y) * d, durationMs);
}

// Snaps yaw to its present value plus this frame's turn at the given speed.
static void turnYaw(SceneNode& node, double speed)
{
    snapAnimatedFloat(node.yaw, float(double(animatedValue(node.yaw)) + double(frameClock.frameSeconds) * speed));
}

void flyKeys(SceneNode& node)
{
    if (held(ENTRY_FORWARD)) advanceNode(node, keyDistance(ENTRY_FORWARD, 1.0), 0.0f);
    if (held(ENTRY_BACKWARD)) advanceNode(node, keyDistance(ENTRY_BACKWARD, 1.0), 0.0f);
    if (held(ENTRY_TURN_LEFT)) turnYaw(node, double(cameraSpeeds[ENTRY_TURN_LEFT]) * FLY_TURN_FACTOR);
    if (held(ENTRY_TURN_RIGHT)) turnYaw(node, double(cameraSpeeds[ENTRY_TURN_RIGHT]) * FLY_TURN_FACTOR);
    if (held(ENTRY_STRAFE_E)) strafeNode(node, keyDistance(ENTRY_STRAFE_E, SIDEWAYS_FACTOR), 0.0f);
    if (held(ENTRY_STRAFE_A)) strafeNode(node, keyDistance(ENTRY_STRAFE_A, SIDEWAYS_FACTOR), 0.0f);
    if (held(ENTRY_RISE_W)) riseNode(node, keyDistance(ENTRY_RISE_W, 1.0), 0.0f);
    if (held(ENTRY_RISE_SPACE)) riseNode(node, keyDistance(ENTRY_RISE_SPACE, 1.0), 0.0f);
    if (held(ENTRY_LEVEL)) advanceNodeLevel(node, keyDistance(ENTRY_LEVEL, 1.0), 0.0f);
    if (held(ENTRY_GLIDE_Y)) {
        retargetAnimatedFloat(node.posY, float(double(animatedValue(node.posY)) + keyDistance(ENTRY_GLIDE_Y, 1.0)));
    }
    // Home and End turn at the speeds of the Page Up and Page Down entries.
    if (held(ENTRY_TURN_HOME)) turnYaw(node, cameraSpeeds[ENTRY_PAGE_UP]);
    if (held(ENTRY_TURN_END)) turnYaw(node, cameraSpeeds[ENTRY_PAGE_DOWN]);
}
