// Camera controls on the shell's input and clock state: speeds, the fly and
// view-basis key schemes, the wheel and the middle-button drag. No GL: the
// view basis is given by hand.
#include <gtest/gtest.h>

#include <cmath>  // Required for: M_PI
#include <functional>

#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "platform/system_null.h"
#include "toolkit/scene/camera_controls.h"
#include "toolkit/scene/scene_node.h"

namespace {

// A node at rest at the origin with linear speed 2, frameSeconds 0.1, no input.
struct Controls : ::testing::Test {
    SceneNode node{};
    ViewBasis basis{};

    void SetUp() override
    {
        for (int32_t& counter : keyCounters) counter = 0;
        mouseState = MouseState{};
        mouseWheel = 0;
        frameClock.frameSeconds = 0.1f;
        nowMs = 1000.0f;
        initSceneNode(node, true, 2.0f);
        nowMs = 5000.0f;  // the initial glides are over
        basis.rows[0] = {1, 0, 0};
        basis.rows[1] = {0, 1, 0};
        basis.rows[2] = {0, 0.6f, 0.8f};
    }
    void hold(int32_t code) { keyCounters[code] = 3; }
    void expectPosition(float x, float y, float z)
    {
        EXPECT_NEAR(animatedValue(node.posX), x, 1e-6);
        EXPECT_NEAR(animatedValue(node.posY), y, 1e-6);
        EXPECT_NEAR(animatedValue(node.posZ), z, 1e-6);
    }
};

TEST_F(Controls, SetCameraSpeedsFillsTheTable)
{
    setCameraSpeeds(2.0f, 6.28f);
    const float expected[CAMERA_SPEED_COUNT] = {2, -2, -6.28f, 6.28f, -2, 2, -2, 2, 3.14f, -3.14f, 2, -2};
    for (int i = 0; i < CAMERA_SPEED_COUNT; ++i) EXPECT_FLOAT_EQ(cameraSpeeds[i], expected[i]) << "entry " << i;
}

TEST_F(Controls, FlyKeysZMovesOnAtOnceFromTheShellsInput)
{
    // Through the real sampling: one 100 ms frame with Z down.
    nullResetKeyboard();
    nullCounterTicks = 0;
    nullCounterFrequency = 1000;
    initInputAndClock();
    initSceneNode(node, true, 2.0f);
    nullPressKey(KEY_Z);
    nullAdvanceMs(100);
    updateFrameClock(frameClock);
    updateKeyboard(frameClock);
    updateMouse(mouseState);
    ASSERT_EQ(keyCounters[KEY_Z], 1);
    ASSERT_FLOAT_EQ(frameClock.frameSeconds, 0.1f);
    flyKeys(node);
    expectPosition(0, 0, 0.2f);
    EXPECT_EQ(node.posZ.durationMs, 0.0f) << "key moves jump";
    nullResetKeyboard();
}

TEST_F(Controls, FlyKeysEachKeysMove)
{
    struct Case {
        int32_t code;
        float x, y, z, yaw;
    };
    // d = 0.1 s x speed (x 0.7 for E and A); yaw and pitch are 0.
    const Case cases[] = {
        {KEY_Z, 0, 0, 0.2f, 0},
        {KEY_S, 0, 0, -0.2f, 0},
        {KEY_Q, 0, 0, 0, -0.1884f},
        {KEY_D, 0, 0, 0, 0.1884f},
        {KEY_E, -0.14f, 0, 0, 0},
        {KEY_A, 0.14f, 0, 0, 0},
        {KEY_W, 0, 0.2f, 0, 0},
        {KEY_SPACE, 0, -0.2f, 0, 0},
        {KEY_PAGE_UP, 0, 0, 0, 0},
        {KEY_PAGE_DOWN, 0, 0, 0, 0},
        {KEY_2, 0, 0, 0.2f, 0},
        {KEY_HOME, 0, 0, 0, 0.314f},
        {KEY_END, 0, 0, 0, -0.314f},
    };
    for (const Case& c : cases) {
        initSceneNode(node, true, 2.0f);
        nowMs += 5000.0f;
        for (int32_t& counter : keyCounters) counter = 0;
        hold(c.code);
        flyKeys(node);
        EXPECT_NEAR(animatedValue(node.posX), c.x, 1e-6) << "key " << c.code;
        EXPECT_NEAR(animatedValue(node.posY), c.y, 1e-6) << "key " << c.code;
        EXPECT_NEAR(animatedValue(node.posZ), c.z, 1e-6) << "key " << c.code;
        EXPECT_NEAR(animatedValue(node.yaw), c.yaw, 1e-6) << "key " << c.code;
        EXPECT_EQ(animatedValue(node.pitch), 0.0f) << "key " << c.code;
    }
}

TEST_F(Controls, FlyKeysZAndSTogetherCancel)
{
    hold(KEY_Z);
    hold(KEY_S);
    flyKeys(node);
    expectPosition(0, 0, 0);
}

TEST_F(Controls, FlyMovesFollowYawAndPitch)
{
    snapAnimatedFloat(node.yaw, float(M_PI / 2));
    advanceNode(node, 1.0f, 0.0f);
    expectPosition(-1, 0, 0);
    advanceNodeLevel(node, 1.0f, 0.0f);
    expectPosition(-2, 0, 0);
    strafeNode(node, 1.0f, 0.0f);
    expectPosition(-2, 0, 1);

    initSceneNode(node, true, 2.0f);
    nowMs += 5000.0f;
    snapAnimatedFloat(node.pitch, float(M_PI / 2));
    advanceNode(node, 1.0f, 0.0f);  // straight along y when pitched a quarter turn
    expectPosition(0, 1, 0);
    riseNode(node, 1.0f, 0.0f);     // then along z
    expectPosition(0, 1, 1);
    advanceNodeLevel(node, 1.0f, 0.0f);  // level: pitch does not count
    expectPosition(0, 1, 2);
}

TEST_F(Controls, FlyMovesAddUpFromTargetsAndTakeTheirDuration)
{
    retargetAnimatedFloat(node.posZ, 5.0f);  // a 1000 ms glide under way
    advanceNode(node, 1.0f, 400.0f);
    EXPECT_EQ(node.posZ.to, 6.0f);
    EXPECT_EQ(node.posZ.durationMs, 400.0f);
    EXPECT_EQ(node.posX.durationMs, 400.0f);
    EXPECT_EQ(node.posY.durationMs, 400.0f);
    EXPECT_EQ(node.yaw.durationMs, NODE_GLIDE_MS) << "angles keep theirs";
    nowMs += 200.0f;
    EXPECT_FLOAT_EQ(animatedValue(node.posZ), 3.0f);
}

TEST_F(Controls, FlyKeysSpareEntryGlidesPosY)
{
    hold(KEY_X);
    keyCounters[KEY_NONE] = 1;  // code 0 is no key, whatever its counter says
    flyKeys(node);
    EXPECT_EQ(node.posY.to, 0.0f);
    keyCounters[KEY_NONE] = 0;

    cameraKeys[11] = KEY_X;
    flyKeys(node);
    EXPECT_FLOAT_EQ(node.posY.to, -0.2f);
    EXPECT_EQ(node.posY.durationMs, NODE_GLIDE_MS) << "its duration stays";
    EXPECT_EQ(animatedValue(node.posY), 0.0f) << "the glide has just begun";
    nowMs += 500.0f;
    EXPECT_FLOAT_EQ(animatedValue(node.posY), -0.1f);
}

TEST_F(Controls, KeyCodesOutsideTheCounterTableAreNeverHeld)
{
    cameraKeys[0] = 256;
    cameraKeys[1] = -3;
    cameraKeys[11] = 100000;
    for (int32_t& counter : keyCounters) counter = 5;
    keyCounters[KEY_Q] = keyCounters[KEY_D] = 0;
    keyCounters[KEY_HOME] = keyCounters[KEY_END] = 0;
    keyCounters[KEY_E] = keyCounters[KEY_A] = 0;
    keyCounters[KEY_W] = keyCounters[KEY_SPACE] = 0;
    keyCounters[KEY_2] = 0;
    flyKeys(node);
    expectPosition(0, 0, 0);
}

TEST_F(Controls, MouseDragTurnsByPixelsTimesFactors)
{
    struct Case {
        bool camera;
        int dx, dy;
        float yaw, pitch;
    };
    const Case cases[] = {
        {true, 10, 0, 0.028f, 0},
        {true, 0, 10, 0, 0.028f},
        {false, 0, 10, 0, -0.028f},
        {false, -10, 0, -0.028f, 0},
    };
    for (const Case& c : cases) {
        initSceneNode(node, c.camera, 2.0f);
        nowMs += 5000.0f;
        mouseState.middleFrames = 2;
        mouseState.previousX = 100;
        mouseState.previousY = 200;
        mouseState.x = 100 + c.dx;
        mouseState.y = 200 + c.dy;
        mouseLookFromMouse(node);
        EXPECT_NEAR(animatedValue(node.yaw), c.yaw, 1e-6) << c.camera << " " << c.dx << "," << c.dy;
        EXPECT_NEAR(animatedValue(node.pitch), c.pitch, 1e-6) << c.camera << " " << c.dx << "," << c.dy;
        EXPECT_EQ(node.yaw.to, node.yaw.from) << "turned at once";
    }
}

TEST_F(Controls, MouseDragNeedsMiddleButtonAndMovement)
{
    mouseState.previousX = 100;
    mouseState.x = 120;
    mouseState.middleFrames = 0;
    mouseLookFromMouse(node);
    EXPECT_EQ(animatedValue(node.yaw), 0.0f);
    mouseState.middleFrames = 1;
    mouseState.x = 100;
    mouseLookFromMouse(node);
    EXPECT_EQ(animatedValue(node.yaw), 0.0f);
    EXPECT_EQ(animatedValue(node.pitch), 0.0f);
}

TEST_F(Controls, MouseLookUsesTheSensitivities)
{
    mouseLookSensitivityX = 2.0f;
    mouseLookSensitivityY = -0.5f;
    mouseLook(node, 10.0f, 10.0f);
    EXPECT_FLOAT_EQ(animatedValue(node.yaw), 0.08f);
    EXPECT_FLOAT_EQ(animatedValue(node.pitch), -0.02f);
}

TEST_F(Controls, WheelMovesWholeNotchesAlongRowTwoAndClears)
{
    struct Case {
        int32_t wheel;
        float distance;
    };
    // frameSeconds 0.1, speed 1: 0.1 x notches x 1.4.
    const Case cases[] = {{240, 0.28f}, {119, 0}, {-360, -0.42f}, {-119, 0}, {121, 0.14f}};
    for (const Case& c : cases) {
        initSceneNode(node, true, 1.0f);
        nowMs += 5000.0f;
        mouseWheel = c.wheel;
        wheelZoom(node, basis);
        EXPECT_EQ(mouseWheel, 0) << c.wheel;
        expectPosition(0, 0.6f * c.distance, 0.8f * c.distance);
    }
}

TEST_F(Controls, ViewBasisMovesAlongTheirRowsAndSetAllDurations)
{
    moveAlongViewRight(node, 2.0f, 300.0f, basis);
    EXPECT_EQ(node.posX.to, 2.0f);
    for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        EXPECT_EQ(value->durationMs, 300.0f);
    }
    nowMs += 150.0f;
    expectPosition(1, 0, 0);
    moveAlongViewUp(node, 1.0f, 0.0f, basis);  // from the present (1, 0, 0)
    expectPosition(1, 1, 0);
    moveAlongViewBack(node, -5.0f, 0.0f, basis);
    expectPosition(1, -2, -4);
    for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        EXPECT_EQ(value->durationMs, 0.0f);
    }
    retargetAnimatedFloat(node.yaw, 1.0f);
    EXPECT_EQ(animatedValue(node.yaw), 1.0f) << "later angle retargets jump too";
}

TEST_F(Controls, ViewBasisKeysAddUpAndSetDurationsToZero)
{
    hold(KEY_Z);
    hold(KEY_E);
    hold(KEY_W);
    viewBasisKeys(node, basis);
    // Z: 0.2 along row 2; E: -0.14 along row 0; W: -0.2 along row 1.
    expectPosition(-0.14f, 0.6f * 0.2f - 0.2f, 0.8f * 0.2f);
    EXPECT_EQ(node.pitch.durationMs, 0.0f);

    initSceneNode(node, true, 2.0f);
    nowMs += 5000.0f;
    for (int32_t code : {KEY_Q, KEY_D, KEY_2, KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN}) hold(code);
    keyCounters[KEY_Z] = keyCounters[KEY_E] = keyCounters[KEY_W] = 0;
    viewBasisKeys(node, basis);
    expectPosition(0, 0, 0);
    EXPECT_EQ(animatedValue(node.yaw), 0.0f);
    EXPECT_EQ(node.posX.durationMs, NODE_GLIDE_MS) << "no move, no duration change";

    for (int32_t& counter : keyCounters) counter = 0;
    hold(KEY_S);
    hold(KEY_A);
    hold(KEY_SPACE);
    viewBasisKeys(node, basis);
    expectPosition(0.14f, -0.6f * 0.2f + 0.2f, -0.8f * 0.2f);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fly moves and keys with yaw and pitch both turned, the angles still gliding
// towards other targets, and glides under way when a control acts. Expected
// numbers are sin and cos of 0.5 and 0.3 worked out beforehand.

namespace {

struct FlyCase {
    const char* name;
    void (*move)(SceneNode&, float, float);
    float x, y, z;  // where a move of 1 from the origin ends
};

}  // namespace

TEST_F(Controls, FlyMovesUseThePresentYawAndPitchTogether)
{
    // sin 0.5 = 0.4794255, cos 0.5 = 0.8775826, sin 0.3 = 0.2955202, cos 0.3 = 0.9553365.
    const FlyCase cases[] = {
        {"strafeNode", strafeNode, 0.8775826f, 0.0f, 0.4794255f},
        {"riseNode", riseNode, -0.1416799f, -0.9553365f, 0.2593434f},
        {"advanceNode", advanceNode, -0.4580127f, 0.2955202f, 0.8383866f},
        {"advanceNodeLevel", advanceNodeLevel, -0.4794255f, 0.0f, 0.8775826f},
    };
    for (const FlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        initSceneNode(node, true, 2.0f);
        nowMs += 5000.0f;
        snapAnimatedFloat(node.yaw, 0.5f);
        snapAnimatedFloat(node.pitch, 0.3f);
        // Glides towards other angles begin now: the present values are still 0.5 and 0.3.
        retargetAnimatedFloat(node.yaw, 1.25f);
        retargetAnimatedFloat(node.pitch, -0.75f);
        c.move(node, 1.0f, 0.0f);
        EXPECT_NEAR(node.posX.to, c.x, 2e-6f);
        EXPECT_NEAR(node.posY.to, c.y, 2e-6f);
        EXPECT_NEAR(node.posZ.to, c.z, 2e-6f);
    }
}

// flyKeys goes through Z, S, Q, D, E, A, W, space, 2, the spare entry, Home,
// End: a move before a turn uses the yaw of the frame's start, one after it the
// turned yaw.
TEST_F(Controls, FlyKeysTurnAndMoveInTheirEntryOrder)
{
    struct Case {
        const char* name;
        int32_t keys[2];
        float x, y, z, yaw;
    };
    // Z moves 0.2 (advance), E -0.14 (strafe); Q turns by -0.1884, Home by
    // +0.314, End by -0.314; from yaw 0.5 and pitch 0.3.
    const Case cases[] = {
        {"Z then Q", {KEY_Z, KEY_Q}, -0.0916025f, 0.0591040f, 0.1676773f, 0.3116f},
        {"Z then Home", {KEY_Z, KEY_HOME}, -0.0916025f, 0.0591040f, 0.1676773f, 0.814f},
        {"Q then E", {KEY_E, KEY_Q}, -0.1332582f, 0.0f, -0.0429215f, 0.3116f},
        {"E then End", {KEY_E, KEY_END}, -0.1228616f, 0.0f, -0.0671196f, 0.186f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        initSceneNode(node, true, 2.0f);
        nowMs += 5000.0f;
        snapAnimatedFloat(node.yaw, 0.5f);
        snapAnimatedFloat(node.pitch, 0.3f);
        for (int32_t& counter : keyCounters) counter = 0;
        hold(c.keys[0]);
        hold(c.keys[1]);
        flyKeys(node);
        expectPosition(c.x, c.y, c.z);
        EXPECT_NEAR(animatedValue(node.yaw), c.yaw, 2e-6f);
    }
}

// A control that acts on a node whose glide is under way starts from the value
// shown at that moment, which the glide's own duration gives, not the control's.
TEST_F(Controls, ControlsStartFromTheValueShownMidGlide)
{
    struct Case {
        const char* name;
        std::function<void(SceneNode&, const ViewBasis&)> act;
        float durationMs;  // the act's
        float y, z;        // targets of the act
    };
    // posZ glides 0 -> 10 over 1000 ms and shows 5; row 1 is (0, 1, 0), row 2 (0, 0.6, 0.8).
    const auto back = [](float ms) {
        return [ms](SceneNode& n, const ViewBasis& b) { moveAlongViewBack(n, 1.0f, ms, b); };
    };
    const Case cases[] = {
        {"moveAlongViewBack", back(0.0f), 0.0f, 0.6f, 5.8f},
        {"moveAlongViewBack gliding", back(400.0f), 400.0f, 0.6f, 5.8f},
        {"moveAlongViewUp gliding", [](SceneNode& n, const ViewBasis& b) { moveAlongViewUp(n, 1.0f, 400.0f, b); },
         400.0f, 1.0f, 5.0f},
        {"moveAlongViewRight gliding",
         [](SceneNode& n, const ViewBasis& b) { moveAlongViewRight(n, 1.0f, 400.0f, b); }, 400.0f, 0.0f, 5.0f},
        {"wheelZoom under one notch", [](SceneNode& n, const ViewBasis& b) {
             mouseWheel = 119;
             wheelZoom(n, b);
         }, 0.0f, 0.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        initSceneNode(node, true, 2.0f);
        nowMs += 5000.0f;
        retargetAnimatedFloat(node.posZ, 10.0f);
        nowMs += 500.0f;
        ASSERT_FLOAT_EQ(animatedValue(node.posZ), 5.0f);
        c.act(node, basis);
        EXPECT_EQ(mouseWheel, 0);
        for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ})
            EXPECT_EQ(value->durationMs, c.durationMs);
        // Right after the act the node shows where it was (a jump shows the target).
        EXPECT_NEAR(animatedValue(node.posZ), c.durationMs > 0 ? 5.0f : c.z, 1e-6f);
        nowMs += c.durationMs / 2;
        EXPECT_NEAR(animatedValue(node.posZ), c.durationMs > 0 ? 0.5f * (5.0f + c.z) : c.z, 1e-5f);
        nowMs += 2000.0f;
        EXPECT_NEAR(animatedValue(node.posY), c.y, 1e-6f);
        EXPECT_NEAR(animatedValue(node.posZ), c.z, 1e-6f) << "the glide ended at the target";
    }
}

// Holding the middle button without moving the pointer leaves a gliding turn alone.
TEST_F(Controls, MouseDragWithoutMovementLeavesAGlidingTurnAlone)
{
    retargetAnimatedFloat(node.yaw, 1.0f);
    retargetAnimatedFloat(node.pitch, -1.0f);
    nowMs += 500.0f;
    mouseState.middleFrames = 4;
    mouseState.x = mouseState.previousX = 300;
    mouseState.y = mouseState.previousY = 200;
    mouseLookFromMouse(node);
    EXPECT_EQ(node.yaw.to, 1.0f);
    EXPECT_EQ(node.pitch.to, -1.0f);
    nowMs += 1000.0f;
    EXPECT_EQ(animatedValue(node.yaw), 1.0f);
    EXPECT_EQ(animatedValue(node.pitch), -1.0f);
}
