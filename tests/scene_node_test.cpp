// Animated values and scene nodes without GL: glide curves at set clock
// readings, retargeting, node initialisation, the 42-byte record against
// hand-written bytes, the text form that places a node, and the labels.
#include <gtest/gtest.h>

#include <cmath>  // Required for: fabs()
#include <cstdio>   // Required for: tmpfile(), fdopen()
#include <csignal>  // Required for: signal()
#include <cstdlib>  // Required for: mkstemp()
#include <cstring>  // Required for: memset()
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>  // Required for: pipe(), close()

#include "ground/state/frame_clock.h"
#include "toolkit/scene/camera_controls.h"
#include "toolkit/scene/scene_node.h"

namespace {

// A glide of 1000 ms from 0 to 10 begun at clock 500, on a clock of the test's own.
struct Glide : ::testing::Test {
    // The value reads this member through a pointer, so a test moves time just by writing here. No
    // global clock is involved, and clock and value live and die together in the fixture.
    float clockMs = 0.0f;
    AnimatedFloat value{};

    // Begins a fresh glide, also when called again in a loop: the init puts both ends back to 0,
    // so nothing of the preceding row's glide shows. The clock must stand at 500 before the
    // retarget, because the retarget takes the glide's start from it.
    void start(int32_t easing, float durationMs = 1000.0f)
    {
        initAnimatedFloat(value, 0.0f, durationMs, easing, &clockMs, 7);
        clockMs = 500.0f;
        retargetAnimatedFloat(value, 10.0f);
    }
    // Leaves the clock at the given reading, so a retarget or snap that follows happens at that
    // moment.
    float at(float readingMs)
    {
        clockMs = readingMs;
        return animatedValue(value);
    }
};

// Progress is (clock - 500) / 1000, held between 0 and 1. At 750 it is 0.25: the line gives 10 *
// 0.25 = 2.5, the arc 10 * 4 * 0.25 * 0.75 = 7.5. The arc peaks at the target half way and ends
// back at the start value, so its readings from 1500 on are 0, not 10. The readings at 400 and
// 9000 check the holding at both ends.
TEST_F(Glide, CurvesAtListedClockReadings)
{
    struct Row {
        int32_t easing;
        float clockMs;
        float expected;
    };
    const Row rows[] = {
        {EASE_LINEAR, 400, 0},   {EASE_LINEAR, 500, 0},  {EASE_LINEAR, 750, 2.5f},  {EASE_LINEAR, 1000, 5},
        {EASE_LINEAR, 1500, 10}, {EASE_LINEAR, 9000, 10},
        {EASE_ARC, 400, 0},      {EASE_ARC, 750, 7.5f},  {EASE_ARC, 1000, 10},      {EASE_ARC, 1250, 7.5f},
        {EASE_ARC, 1500, 0},     {EASE_ARC, 9000, 0},
        // (sin(pi/4 - pi/2) + 1) / 2 = 0.1464466
        {EASE_SINE, 400, 0},     {EASE_SINE, 500, 0},    {EASE_SINE, 750, 1.464466f}, {EASE_SINE, 1000, 5},
        {EASE_SINE, 1500, 10},   {EASE_SINE, 9000, 10},
        // Any other easing is the straight line.
        {7, 1000, 5},            {-1, 750, 2.5f},
    };
    for (const Row& row : rows) {
        start(row.easing);
        EXPECT_NEAR(at(row.clockMs), row.expected, 1e-5) << "easing " << row.easing << " at " << row.clockMs;
    }
}

// The duration is a divisor in the progress, so zero and negative ones need their own path. That
// path gives the target for any clock reading, even one before the start, and also for the arc,
// which with a real duration would end at its start value.
TEST_F(Glide, NoDurationMeansTheTargetAtOnce)
{
    for (float durationMs : {0.0f, -5.0f}) {
        for (int32_t easing : {EASE_LINEAR, EASE_ARC, EASE_SINE}) {
            start(easing, durationMs);
            EXPECT_EQ(at(500), 10.0f) << "right after the retarget";
            EXPECT_EQ(at(-1e6f), 10.0f);
            EXPECT_EQ(at(1e6f), 10.0f);
        }
    }
}

// The retarget has to read the present value before it replaces the target and the start time.
// Here it takes 5 as the new origin and 1000 as the new start, and the full duration runs again:
// at 1500 the value is 5 + (20 - 5) * 0.5 = 12.5, and 20 is reached at 2000, not at the old end of
// 1500.
TEST_F(Glide, RetargetMidGlideStartsFromTheShownValue)
{
    start(EASE_LINEAR);
    EXPECT_FLOAT_EQ(at(1000), 5.0f);
    retargetAnimatedFloat(value, 20.0f);
    EXPECT_FLOAT_EQ(value.from, 5.0f);
    EXPECT_FLOAT_EQ(value.glideStartMs, 1000.0f);
    EXPECT_FLOAT_EQ(at(1000), 5.0f) << "no jump at the retarget";
    EXPECT_FLOAT_EQ(at(1500), 12.5f);
    EXPECT_FLOAT_EQ(at(2000), 20.0f);
    EXPECT_EQ(value.durationMs, 1000.0f);
    EXPECT_EQ(value.easing, EASE_LINEAR);
    EXPECT_EQ(value.tag, 7);
}

// Reading must not advance or store anything: the value depends on the clock and the glide's
// fields alone. The comparison is exact, since code that reads a value twice in a frame should get
// the same bits.
TEST_F(Glide, ReadsInOneFrameSeeOneValue)
{
    start(EASE_SINE);
    clockMs = 800.0f;
    const float first = animatedValue(value);
    EXPECT_EQ(animatedValue(value), first);
    EXPECT_EQ(animatedValue(value), first);
}

// A snap sets both ends to the new value, so progress no longer matters: 3 + (3 - 3) * t is 3 at
// 700, in the middle of the old glide, as well as after its end. The start time and duration stay,
// and a later retarget still glides with the same duration.
TEST_F(Glide, SnapEndsTheGlideAndKeepsItsTiming)
{
    start(EASE_LINEAR);
    at(700);
    snapAnimatedFloat(value, 3.0f);
    EXPECT_EQ(at(700), 3.0f);
    EXPECT_EQ(at(2000), 3.0f);
    EXPECT_EQ(value.glideStartMs, 500.0f);
    EXPECT_EQ(value.durationMs, 1000.0f);
}

// A value moves from its glide's start (or before it) to its end, and not at or
// after the end, nor without a duration, a clock or a distance to go.
TEST_F(Glide, MovesUntilTheGlideEnds)
{
    struct Row {
        int32_t easing;
        float durationMs;
        float clockMs;
        bool moving;
    };
    const Row rows[] = {
        {EASE_LINEAR, 1000, 400, true},  {EASE_LINEAR, 1000, 500, true},   {EASE_LINEAR, 1000, 1499, true},
        {EASE_LINEAR, 1000, 1500, false}, {EASE_LINEAR, 1000, 9000, false},
        {EASE_SINE, 1000, 1200, true},   {EASE_SINE, 1000, 1500, false},
        // An arc comes back to where it began, yet moves on its way.
        {EASE_ARC, 1000, 1000, true},    {EASE_ARC, 1000, 1500, false},
        {EASE_LINEAR, 0, 500, false},    {EASE_LINEAR, -5, 500, false},
    };
    // The movement test looks at the clock and the ends, not at the shown value: an arc at its
    // peak, or a glide read before its start, still counts as moving.
    for (const Row& row : rows) {
        start(row.easing, row.durationMs);
        clockMs = row.clockMs;
        EXPECT_EQ(animatedFloatMoving(value), row.moving)
            << "easing " << row.easing << ", " << row.durationMs << " ms, at " << row.clockMs;
    }
    start(EASE_LINEAR);
    snapAnimatedFloat(value, 3.0f);  // nowhere to go
    EXPECT_FALSE(animatedFloatMoving(value));
    start(EASE_LINEAR);
    value.clock = nullptr;
    EXPECT_FALSE(animatedFloatMoving(value));
}

// A node, or a camera, moves while any one of its six values does.
TEST(NodeMoving, AnyOfTheSixValuesMovesTheNode)
{
    // The start times are taken from the global frame clock during the init, so the clock is set
    // first.
    nowMs = 100.0f;
    Camera camera{};
    initSceneNode(camera.node, true, 1.0f);
    nowMs = 5000.0f;  // the glides of the start, to 0 from 0, are over
    EXPECT_FALSE(sceneNodeMoving(camera.node));
    EXPECT_FALSE(cameraMoving(camera));
    // Pointers to members let one loop body retarget a single field at a time, so a field left out
    // of the movement check fails on its own pass.
    AnimatedFloat SceneNode::*const values[] = {&SceneNode::roll, &SceneNode::yaw,  &SceneNode::pitch,
                                                &SceneNode::posX, &SceneNode::posY, &SceneNode::posZ};
    for (AnimatedFloat SceneNode::*field : values) {
        // Works on a copy, so the five other values are at rest in each pass. The copy's values
        // point at the same global clock and follow it as the original's do.
        Camera moved = camera;
        retargetAnimatedFloat(moved.node.*field, 2.0f);
        EXPECT_TRUE(sceneNodeMoving(moved.node));
        EXPECT_TRUE(cameraMoving(moved));
        // Lands exactly on the end of the glide, which already counts as over. The clock keeps
        // growing from pass to pass, which is harmless because each retarget starts from the
        // reading of its own moment.
        nowMs += NODE_GLIDE_MS;
        EXPECT_FALSE(sceneNodeMoving(moved.node));
        EXPECT_FALSE(cameraMoving(moved));
    }
    // A jump (no duration) is no movement: the next frame shows the node where it is.
    Camera jumped = camera;
    jumped.node.posX.durationMs = 0;
    retargetAnimatedFloat(jumped.node.posX, 4.0f);
    EXPECT_FALSE(cameraMoving(jumped));
}

// The init leaves the start time to its caller. With both ends equal an ordinary old start time
// does no harm, but in raw storage it could be a NaN, so whoever initialises such storage must set
// the start time first.
TEST(AnimatedFloatInit, SetsEverythingButTheGlideStart)
{
    float clockMs = 0.0f;
    AnimatedFloat value{};
    // A marker value that shows whether the init wrote to the field.
    value.glideStartMs = 123.0f;
    initAnimatedFloat(value, 4.0f, 250.0f, EASE_ARC, &clockMs, 99);
    EXPECT_EQ(value.from, 4.0f);
    EXPECT_EQ(value.to, 4.0f);
    EXPECT_EQ(value.glideStartMs, 123.0f);
    EXPECT_EQ(value.durationMs, 250.0f);
    EXPECT_EQ(value.easing, EASE_ARC);
    EXPECT_EQ(value.clock, &clockMs);
    EXPECT_EQ(value.tag, 99);
}

// Without a clock there is no progress to compute, so the target is shown at once. The retarget
// must cope with the null pointer too, as it otherwise reads the clock for the start time.
TEST(AnimatedFloatInit, NoClockReadsAsTheTarget)
{
    AnimatedFloat value{};
    initAnimatedFloat(value, 1.0f, 1000.0f, EASE_LINEAR, nullptr, 0);
    retargetAnimatedFloat(value, 6.0f);
    EXPECT_EQ(animatedValue(value), 6.0f);
}

// ---------------------------------------------------------------------------
// Nodes.

struct Node : ::testing::Test {
    SceneNode node{};
    void SetUp() override
    {
        // Must come before the node's init, which stamps this reading into the six values. Glides
        // begun by the init therefore run from 250 to 250 + NODE_GLIDE_MS, and later tests choose
        // their clock readings to fit.
        nowMs = 250.0f;
        initSceneNode(node, false, 2.0f);
    }
};

TEST_F(Node, InitRestsAllSixValuesAtZeroOnTheFrameClock)
{
    for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        EXPECT_EQ(value->from, 0.0f);
        EXPECT_EQ(value->to, 0.0f);
        EXPECT_EQ(value->glideStartMs, 250.0f);
        EXPECT_EQ(value->durationMs, NODE_GLIDE_MS);
        EXPECT_EQ(value->easing, EASE_LINEAR);
        EXPECT_EQ(value->clock, &nowMs);
        EXPECT_EQ(value->tag, 0);
    }
    EXPECT_FALSE(node.cameraMode);
    EXPECT_EQ(node.spareFlag, 0);
    EXPECT_EQ(node.scale, 1.0f);
    EXPECT_EQ(node.scaleX, 1.0f);
    EXPECT_EQ(node.scaleY, 1.0f);
    EXPECT_EQ(node.scaleZ, 1.0f);

    SceneNode camera{};
    // A nonzero marker: the zero checked below must come from the init and not from the empty
    // braces.
    camera.spareFlag = 9;
    initSceneNode(camera, true, 1.0f);
    EXPECT_TRUE(camera.cameraMode);
    EXPECT_EQ(camera.spareFlag, 0);
}

// Storage that was never initialised, every byte 0xFF (a NaN in each float):
// the glide starts are set before anything reads them, so the node rests at 0
// and fly moves keep its position finite.
TEST(NodeInit, NeverInitialisedStorageRestsAtZero)
{
    nowMs = 300.0f;
    alignas(SceneNode) unsigned char storage[sizeof(SceneNode)];
    std::memset(storage, 0xFF, sizeof storage);
    SceneNode& node = *reinterpret_cast<SceneNode*>(storage);
    initSceneNode(node, true, 2.0f);
    for (const AnimatedFloat* value : {&node.roll, &node.yaw, &node.pitch, &node.posX, &node.posY, &node.posZ}) {
        EXPECT_EQ(value->glideStartMs, 300.0f);
        EXPECT_EQ(animatedValue(*value), 0.0f);
    }
    // Angles other than zero give the fly moves a slanted direction to work with.
    snapAnimatedFloat(node.yaw, 0.5f);
    snapAnimatedFloat(node.pitch, 0.25f);
    advanceNode(node, 1.0f, 0.0f);
    strafeNode(node, 1.0f, 0.0f);
    riseNode(node, 1.0f, 0.0f);
    advanceNodeLevel(node, 1.0f, 0.0f);
    // Reads 600 ms after the moves, so a glide that they began is seen partway. A NaN in its
    // origin, target or start time would then spread into the result.
    nowMs = 900.0f;
    for (const AnimatedFloat* value : {&node.posX, &node.posY, &node.posZ})
        EXPECT_TRUE(std::isfinite(animatedValue(*value)));
}

// These tables are globals shared by the cameras, so initialising any camera node discards key and
// speed changes made for another. The node's last init argument becomes the first speed.
TEST_F(Node, InitResetsTheSharedCameraTables)
{
    // Values unlike the defaults go in first, so the checks prove a reset and not merely that
    // nobody had touched the tables.
    cameraKeys[0] = 0x99;
    cameraSpeeds[0] = 77.0f;
    mouseLookSensitivityX = 3.0f;
    mouseLookSensitivityY = -2.0f;
    SceneNode other{};
    initSceneNode(other, true, 5.0f);
    const int32_t defaults[CAMERA_KEY_COUNT] = {0x5A, 0x53, 0x51, 0x44, 0x45, 0x41, 0x57,
                                                0x20, 0x21, 0x22, 0x32, 0,    0x24, 0x23};
    for (int i = 0; i < CAMERA_KEY_COUNT; ++i) EXPECT_EQ(cameraKeys[i], defaults[i]) << "entry " << i;
    EXPECT_EQ(cameraSpeeds[0], 5.0f);
    EXPECT_EQ(cameraSpeeds[3], 6.28f);
    EXPECT_EQ(mouseLookSensitivityX, 1.0f);
    EXPECT_EQ(mouseLookSensitivityY, 1.0f);
}

// ---------------------------------------------------------------------------
// The record.

// A node whose targets and scales all have distinct, exactly known bit patterns.
void fillRecordNode(SceneNode& node)
{
    // Writes the targets directly, without a retarget, since the record holds no origin, start
    // time or duration. The values differ from one another, so two fields swapped in the file
    // would show.
    node.posX.to = 1.0f;     // 3F800000
    node.posY.to = -2.0f;    // C0000000
    node.posZ.to = 0.5f;     // 3F000000
    node.pitch.to = 0.25f;   // 3E800000
    node.yaw.to = 2.0f;      // 40000000
    // The other floats here have two zero low bytes, which could change places unnoticed. This one
    // catches any wrong byte order.
    node.roll.to = 1.2345678f;  // 3F9E0651: four different bytes
    node.cameraMode = true;
    node.spareFlag = 0x7F;
    node.scale = 4.0f;       // 40800000
    node.scaleX = 3.0f;      // 40400000
    node.scaleY = 1.5f;      // 3FC00000
    node.scaleZ = 0.125f;    // 3E000000
}

// Offsets 0 to 23 hold posX, posY, posZ, pitch, yaw and roll as targets, 24 the camera flag, 25
// the spare flag, and 26 to 41 scale, scaleX, scaleY and scaleZ: 6 * 4 + 2 + 4 * 4 = 42. The
// angles are not in the order in which the struct's users usually list them, and the floats after
// the flags are not aligned to four, so the struct cannot be written as one block.
const unsigned char RECORD_BYTES[NODE_FILE_SIZE] = {
    0x00, 0x00, 0x80, 0x3F,  0x00, 0x00, 0x00, 0xC0,  0x00, 0x00, 0x00, 0x3F,
    0x00, 0x00, 0x80, 0x3E,  0x00, 0x00, 0x00, 0x40,  0x51, 0x06, 0x9E, 0x3F,
    0x01, 0x7F,
    0x00, 0x00, 0x80, 0x40,  0x00, 0x00, 0x40, 0x40,  0x00, 0x00, 0xC0, 0x3F,  0x00, 0x00, 0x00, 0x3E};

std::vector<unsigned char> streamBytes(FILE* stream)
{
    // A stream open for both directions needs a flush or a reposition between writing and reading.
    // The rewind also makes the result cover the whole file, wherever the position was.
    std::fflush(stream);
    std::rewind(stream);
    std::vector<unsigned char> bytes;
    // An int, because a char could not tell the byte 0xFF from EOF and the loop might stop early.
    int c;
    while ((c = std::fgetc(stream)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

TEST_F(Node, RecordBytesAreLittleEndianWithoutPadding)
{
    fillRecordNode(node);
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(saveSceneNode(node, stream), 1);
    const std::vector<unsigned char> bytes = streamBytes(stream);
    std::fclose(stream);
    // An assertion that ends the test, since the loop below would index past a shorter vector.
    ASSERT_EQ(bytes.size(), size_t(NODE_FILE_SIZE));
    for (int i = 0; i < NODE_FILE_SIZE; ++i) EXPECT_EQ(bytes[i], RECORD_BYTES[i]) << "offset " << i;
}

TEST_F(Node, LoadReadsTheHandWrittenRecordIntoTargets)
{
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fwrite(RECORD_BYTES, 1, NODE_FILE_SIZE, stream);
    std::rewind(stream);
    // The load replaces targets without starting a glide. At 750 posX would still show half of its
    // new target, 0.5, because the old glide from 0 would be half way.
    nowMs = 5000.0f;  // the node's glides, begun at 250, are over
    EXPECT_EQ(loadSceneNode(node, stream), 1);
    std::fclose(stream);
    EXPECT_EQ(animatedValue(node.posX), 1.0f);
    EXPECT_EQ(animatedValue(node.posY), -2.0f);
    EXPECT_EQ(animatedValue(node.posZ), 0.5f);
    EXPECT_EQ(animatedValue(node.pitch), 0.25f);
    EXPECT_EQ(animatedValue(node.yaw), 2.0f);
    EXPECT_EQ(animatedValue(node.roll), 1.2345678f);
    EXPECT_TRUE(node.cameraMode);
    EXPECT_EQ(node.spareFlag, 0x7F);
    EXPECT_EQ(node.scale, 4.0f);
    EXPECT_EQ(node.scaleX, 3.0f);
    EXPECT_EQ(node.scaleY, 1.5f);
    EXPECT_EQ(node.scaleZ, 0.125f);
    // Only the targets changed.
    EXPECT_EQ(node.posX.from, 0.0f);
    EXPECT_EQ(node.posX.glideStartMs, 250.0f);
    EXPECT_EQ(node.posX.durationMs, NODE_GLIDE_MS);
}

TEST_F(Node, MidGlideSaveStoresTargetsAndLoadsIntoARestedNode)
{
    retargetAnimatedFloat(node.posX, 8.0f);
    retargetAnimatedFloat(node.yaw, -4.0f);
    // 500 of 1000 ms have passed, so posX shows 0 + 8 * 0.5 = 4. The file must nevertheless get 8,
    // where the node is heading, and the reload proves it.
    nowMs = 750.0f;  // half way
    ASSERT_FLOAT_EQ(animatedValue(node.posX), 4.0f);

    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(saveSceneNode(node, stream), 1);
    std::rewind(stream);

    SceneNode rested{};
    initSceneNode(rested, false, 1.0f);  // glides begun at 750
    // Past the end of the rested node's own glides at 1750, so the loaded targets are shown in
    // full.
    nowMs = 2000.0f;
    EXPECT_EQ(loadSceneNode(rested, stream), 1);
    std::fclose(stream);
    EXPECT_EQ(animatedValue(rested.posX), 8.0f);
    EXPECT_EQ(animatedValue(rested.yaw), -4.0f);
    EXPECT_EQ(animatedValue(rested.posY), 0.0f);
}

// Save and load work at the stream's current position and move it by exactly one record, so nodes
// can be stored back to back without a count or separator. Running out is reported by the 0 of the
// next load.
TEST_F(Node, RecordsFollowOneAnotherInOneFile)
{
    SceneNode second{};
    initSceneNode(second, true, 1.0f);
    fillRecordNode(second);
    node.posZ.to = 9.0f;
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(saveSceneNode(node, stream), 1);
    EXPECT_EQ(saveSceneNode(second, stream), 1);
    EXPECT_EQ(std::ftell(stream), 2L * NODE_FILE_SIZE);
    std::rewind(stream);
    SceneNode a{};
    SceneNode b{};
    EXPECT_EQ(loadSceneNode(a, stream), 1);
    EXPECT_EQ(loadSceneNode(b, stream), 1);
    // The failed load finds no bytes for even the first field, so the second record's values in b
    // survive and are checked below.
    EXPECT_EQ(loadSceneNode(b, stream), 0) << "nothing left";
    std::fclose(stream);
    EXPECT_EQ(a.posZ.to, 9.0f);
    EXPECT_FALSE(a.cameraMode);
    EXPECT_EQ(b.posZ.to, 0.5f);
    EXPECT_TRUE(b.cameraMode);
    EXPECT_EQ(b.scaleZ, 0.125f);
}

TEST_F(Node, NullStreamShortReadAndFailedWrite)
{
    EXPECT_EQ(saveSceneNode(node, nullptr), 0);
    EXPECT_EQ(loadSceneNode(node, nullptr), 0);

    // Ten bytes: posX and posY whole, posZ cut short.
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // 4 + 4 + 2 bytes. The load stores each field as soon as it is complete, so a failed load
    // leaves a mixture: new posX and posY, the rest old. A caller that needs all or nothing has to
    // load into a spare node.
    std::fwrite(RECORD_BYTES, 1, 10, stream);
    std::rewind(stream);
    node.posZ.to = 42.0f;
    node.scale = 6.0f;
    EXPECT_EQ(loadSceneNode(node, stream), 0);
    std::fclose(stream);
    EXPECT_EQ(node.posX.to, 1.0f);
    EXPECT_EQ(node.posY.to, -2.0f);
    EXPECT_EQ(node.posZ.to, 42.0f) << "a partly read field stays as it was";
    EXPECT_EQ(node.scale, 6.0f);
    EXPECT_FALSE(node.cameraMode);

    // A stream opened for reading only takes no bytes: the save reports it.
    char path[] = "/tmp/vorlak-node-XXXXXX";
    // mkstemp writes the chosen name into the array, which is why the path is not a string
    // literal.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* readOnly = fdopen(fd, "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(saveSceneNode(node, readOnly), 0);
    std::fclose(readOnly);
    // Unlike a tmpfile, this one has a name and stays on disk until it is removed.
    std::remove(path);
}

// Any nonzero flag byte at offset 24 makes a camera, a zero one an object.
TEST_F(Node, LoadReadsEveryNonzeroFlagByteAsACamera)
{
    const std::pair<unsigned char, bool> cases[] = {{0x00, false}, {0x01, true}, {0x02, true}, {0x80, true},
                                                    {0xFF, true}};
    for (const auto& c : cases) {
        unsigned char bytes[NODE_FILE_SIZE];
        std::copy(RECORD_BYTES, RECORD_BYTES + NODE_FILE_SIZE, bytes);
        bytes[24] = c.first;
        FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        std::fwrite(bytes, 1, NODE_FILE_SIZE, stream);
        std::rewind(stream);
        // Starts from the opposite of the expected result, so a load that skipped the flag would
        // fail in every row.
        node.cameraMode = !c.second;
        EXPECT_EQ(loadSceneNode(node, stream), 1);
        std::fclose(stream);
        EXPECT_EQ(node.cameraMode, c.second) << "flag byte " << int(c.first);
    }
}

// The record went out only when the stream takes all of it: a full device
// accepts the bytes into the stream's buffer and fails at the flush; without a
// buffer the write itself fails, which fwrite does not always count.
TEST_F(Node, SaveReportsAWriteThatTheSystemRefused)
{
    // Writing to a pipe whose reading end is closed raises SIGPIPE, which by default kills the
    // process. Ignored, the write fails with an error that the save can report. The setting lasts
    // for the rest of the test program.
    std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        std::function<FILE*()> open;
    };
    const Case cases[] = {
        {"buffered /dev/full", [] { return std::fopen("/dev/full", "wb"); }},
        {"unbuffered /dev/full",
         [] {
             // The buffer mode has to be set after opening and before any other operation on the
             // stream.
             FILE* stream = std::fopen("/dev/full", "wb");
             if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
             return stream;
         }},
        {"unbuffered pipe without a reader",
         [] {
             int ends[2];
             // The cast gives both returns of the lambda the same type, which the deduced return
             // type requires.
             if (pipe(ends) != 0) return static_cast<FILE*>(nullptr);
             // With the last reader gone before the save, the write is certain to be refused.
             close(ends[0]);
             FILE* stream = fdopen(ends[1], "wb");
             if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
             return stream;
         }},
    };
    for (const Case& c : cases) {
        FILE* stream = c.open();
        ASSERT_NE(stream, nullptr) << c.name;
        // In the buffered case the 42 bytes fit into the stream's buffer and every write seems to
        // succeed, so the save has to flush before it answers.
        EXPECT_EQ(saveSceneNode(node, stream), 0) << c.name;
        std::fclose(stream);
    }
    // A stream that takes the record still gives 1, also unbuffered.
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // The counterpart to the refusals: without it, a save that always gave 0 on unbuffered streams
    // would pass.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    EXPECT_EQ(saveSceneNode(node, stream), 1);
    EXPECT_EQ(streamBytes(stream).size(), size_t(NODE_FILE_SIZE));
    std::fclose(stream);
}

// ---------------------------------------------------------------------------
// Placement from text.

TEST_F(Node, TextOfSevenNumbersPlacesAtOnceAndKeepsAngles)
{
    // Gives the yaw a target that the text must leave alone, as the seven numbers cover position
    // and scales but no angle.
    retargetAnimatedFloat(node.yaw, 1.0f);
    retargetAnimatedFloat(node.posX, 50.0f);  // a glide that the text ends
    const std::string text = "1 2 3 1 1 1 1";
    setSceneNodeFromText(node, text);
    EXPECT_EQ(text, "1 2 3 1 1 1 1");
    EXPECT_EQ(animatedValue(node.posX), 1.0f);
    EXPECT_EQ(animatedValue(node.posY), 2.0f);
    EXPECT_EQ(animatedValue(node.posZ), 3.0f);
    EXPECT_EQ(node.yaw.to, 1.0f);
    EXPECT_EQ(node.scale, 1.0f);

    // Letters, equals signs and semicolons merely separate the numbers, which are assigned by
    // position: posX, posY, posZ, scale, scaleX, scaleY, scaleZ.
    setSceneNodeFromText(node, "x=1;y=2;z=3;s=2;1;1;1");
    EXPECT_EQ(animatedValue(node.posX), 1.0f);
    EXPECT_EQ(animatedValue(node.posY), 2.0f);
    EXPECT_EQ(animatedValue(node.posZ), 3.0f);
    EXPECT_EQ(node.scale, 2.0f);
    EXPECT_EQ(node.scaleX, 1.0f);

    // A comma between digits is a decimal mark, so "-1,5" is one number, -1.5. The eighth and
    // ninth numbers are ignored.
    setSceneNodeFromText(node, "-1,5 0.25 7 3 0.5 4 8 99 99");
    EXPECT_EQ(node.posX.to, -1.5f);
    EXPECT_EQ(node.posY.to, 0.25f);
    EXPECT_EQ(node.posZ.to, 7.0f);
    EXPECT_EQ(node.scale, 3.0f);
    EXPECT_EQ(node.scaleX, 0.5f);
    EXPECT_EQ(node.scaleY, 4.0f);
    EXPECT_EQ(node.scaleZ, 8.0f);
}

TEST_F(Node, TextWithFewerNumbersLeavesTheRestAlone)
{
    struct Case {
        const char* text;
        float x, y, z, scale, scaleZ;
    };
    // The node starts at (10, 20, 30), scale 5, scaleZ 6.
    const Case cases[] = {
        {"", 10, 20, 30, 5, 6},
        {"no numbers here", 10, 20, 30, 5, 6},
        {"4", 4, 20, 30, 5, 6},
        {"4 5 ", 4, 5, 30, 5, 6},
        {"x=4;y=5;z=6;", 4, 5, 6, 5, 6},
        {"4 5 6 7 8 9", 4, 5, 6, 7, 6},
        // Pieces with no digit are no numbers: they neither count nor read as 0.
        {"1 , 2 , 3", 1, 2, 3, 5, 6},
        {"- . , -. ,- 4", 4, 20, 30, 5, 6},
        {"-", 10, 20, 30, 5, 6},
        {"x=-;y=.;z=7;s=,", 7, 20, 30, 5, 6},
        {"1 , 2 , 3 , 0.5 , 1 , 1 , 9", 1, 2, 3, 0.5f, 9},
    };
    // Every row starts from the same position, scale and scaleZ, so a number taken by one row
    // cannot pass for an untouched field in the next. In "x=-;y=.;z=7;s=," the 7 is the first
    // piece with a digit and goes to posX: the letter z in front of it has no say.
    for (const Case& c : cases) {
        snapAnimatedFloat(node.posX, 10);
        snapAnimatedFloat(node.posY, 20);
        snapAnimatedFloat(node.posZ, 30);
        node.scale = 5;
        node.scaleZ = 6;
        setSceneNodeFromText(node, c.text);
        EXPECT_EQ(node.posX.to, c.x) << '"' << c.text << '"';
        EXPECT_EQ(node.posY.to, c.y) << '"' << c.text << '"';
        EXPECT_EQ(node.posZ.to, c.z) << '"' << c.text << '"';
        EXPECT_EQ(node.scale, c.scale) << '"' << c.text << '"';
        EXPECT_EQ(node.scaleZ, c.scaleZ) << '"' << c.text << '"';
    }
}

// ---------------------------------------------------------------------------
// Text forms.

TEST_F(Node, LabelsOfAFreshNode)
{
    EXPECT_EQ(nodeLabel(node), "tetX=0.00 tetY=0.00 tetZ=0.00 x=0.00 y=0.00 z=0.00");
    EXPECT_EQ(nodeAnglesText(node), "0.00 0.00 0.00");
    // The three blanks before the bracket and the one at the end belong to the format.
    EXPECT_EQ(nodePositionScaleLabel(node), "x=0.00 y=0.00 z=0.00   (S x y z)=1.00 1.00 1.00 1.00 ");
}

// Angles come out as pitch, yaw, roll, and tetX, tetY, tetZ name them in that order. Two decimals
// are kept by rounding: 0.126 gives 0.13.
TEST_F(Node, TextFormsShowPresentValuesInTheirOrder)
{
    snapAnimatedFloat(node.yaw, 1.5707963f);
    snapAnimatedFloat(node.pitch, -0.5f);
    snapAnimatedFloat(node.roll, 0.126f);
    snapAnimatedFloat(node.posX, 1.0f);
    snapAnimatedFloat(node.posY, -2.345f);
    retargetAnimatedFloat(node.posZ, 10.0f);
    // The text shows 0 + 10 * 0.3 = 3.00, the value of this frame, where the saved record would
    // hold the target 10.
    nowMs = 250.0f + 300.0f;  // posZ 30% of the way: 3
    node.scale = 2.0f;
    node.scaleX = 0.5f;
    EXPECT_EQ(nodeAnglesText(node), "-0.50 1.57 0.13");
    EXPECT_EQ(nodePositionText(node), "1.00 -2.35 3.00");
    EXPECT_EQ(nodePlacementText(node), "1.00 -2.35 3.00 -0.50 1.57 0.13");
    EXPECT_EQ(nodeAnglesLabel(node), "tetX=-0.50 tetY=1.57 tetZ=0.13");
    EXPECT_EQ(nodePositionLabel(node), "x=1.00 y=-2.35 z=3.00");
    EXPECT_EQ(nodePositionScaleLabel(node), "x=1.00 y=-2.35 z=3.00   (S x y z)=2.00 0.50 1.00 1.00 ");
    EXPECT_EQ(nodeLabel(node), "tetX=-0.50 tetY=1.57 tetZ=0.13 x=1.00 y=-2.35 z=3.00");
}

}  // namespace
