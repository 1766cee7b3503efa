// Clock, key counters, mouse state, the fatal exit and the file-name helpers,
// on the null platform: no display needed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>  // Required for: chdir(), getcwd()

#include "ground/state/frame_clock.h"
#include "app/frame_cycle.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "app/window.h"
#include "media/pictures/bmp.h"
#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "ground/helpers/number_text.h"
#include "media/pictures/picture_size.h"
#include "media/pictures/texture.h"
#include "platform/system_null.h"

namespace {

// Starts every test from a fresh clock at counter 0 and an empty keyboard.
struct ShellFixture : ::testing::Test {
    // The counter and its frequency are set before initInputAndClock, because the clock takes its
    // starting point from them. View, window and pixel sizes all agree, so mouse positions are
    // flipped but not scaled until a test changes a size.
    void SetUp() override
    {
        nullResetKeyboard();
        nullCounterTicks = 0;
        nullCounterFrequency = 1000000;
        initInputAndClock();
        windowWidth = 1024;
        windowHeight = 768;
        viewWidth = 1024;
        viewHeight = 768;
        windowPixelWidth = 1024;
        windowPixelHeight = 768;
    }
    // One frame's sampling, as the frame cycle does it.
    void frame(int64_t elapsedMs = 16)
    {
        // Time moves before the clock is read, which makes elapsedMs the length of this very
        // frame. The keyboard comes after the clock because it works on the state the clock has
        // just updated.
        nullAdvanceMs(elapsedMs);
        updateFrameClock(frameClock);
        updateKeyboard(frameClock);
        updateMouse(mouseState);
    }
};

using KeyCounters = ShellFixture;

// The counter counts sampled frames, not milliseconds, and the copy kept in the clock falls to
// zero in the same frame as the counter itself.
TEST_F(KeyCounters, HeldKeyCountsFramesThenDropsToZero)
{
    nullPressKey(KEY_A);
    frame();
    EXPECT_EQ(keyCounters[KEY_A], 1);
    frame();
    EXPECT_EQ(keyCounters[KEY_A], 2);
    frame();
    EXPECT_EQ(keyCounters[KEY_A], 3);
    nullReleaseKey(KEY_A);
    frame();
    EXPECT_EQ(keyCounters[KEY_A], 0);
    EXPECT_EQ(frameClock.keyCountersCopy[KEY_A], 0);
}

TEST_F(KeyCounters, TapBetweenFramesReadsOneForOneFrame)
{
    frame();
    // The key is up again when the frame samples it, so its state alone would show nothing. The
    // single flip of its toggle bit gives the tap away, and the next frame, with no new flip,
    // reads 0.
    nullPressKey(KEY_S);
    nullReleaseKey(KEY_S);
    frame();
    EXPECT_EQ(keyCounters[KEY_S], 1);
    frame();
    EXPECT_EQ(keyCounters[KEY_S], 0);
}

TEST_F(KeyCounters, ReleaseAndPressBetweenFramesKeepsCounting)
{
    nullPressKey(KEY_Q);
    frame();
    frame();
    // The key is down at the sample before and at the sample after, so the gap does not restart
    // the count: it goes from 2 to 3.
    nullReleaseKey(KEY_Q);
    nullPressKey(KEY_Q);
    frame();
    EXPECT_EQ(keyCounters[KEY_Q], 3);
}

TEST_F(KeyCounters, TwoTapsBetweenFramesReadZero)
{
    // Two flips of the toggle bit cancel out: the key reads up.
    frame();
    nullPressKey(KEY_D);
    nullReleaseKey(KEY_D);
    nullPressKey(KEY_D);
    nullReleaseKey(KEY_D);
    frame();
    EXPECT_EQ(keyCounters[KEY_D], 0);
}

// Focus loss is platform behaviour: the keyboard test covers it on the real X11
// layer (Keyboard.FocusLossReleasesEveryKey).

TEST_F(KeyCounters, PageUpHeldHundredFramesRaisesTuneA)
{
    nullPressKey(KEY_PAGE_UP);
    for (int i = 0; i < 100; i++) frame();
    EXPECT_NEAR(frameClock.tuneA, 1.5f, 0.001f);
    // The second value staying at 1 shows that Page Up moves tuneA alone.
    EXPECT_FLOAT_EQ(frameClock.tuneB, 1.0f);
}

TEST_F(KeyCounters, FirstKeyPressedSkipsModifiersOnRequest)
{
    nullPressKey(KEY_SHIFT);
    nullPressKey(KEY_A);
    frame();
    // Both keys went down in the same frame. The lower code, 16 for Shift, is found first unless
    // modifiers are skipped, which leaves 65 for A.
    EXPECT_EQ(firstKeyPressed(true), 65);
    EXPECT_EQ(firstKeyPressed(false), 16);
    frame();
    // One frame later both counters stand at 2. A key counts as pressed only in its first frame,
    // while anyKeyHeld still sees it.
    EXPECT_EQ(firstKeyPressed(false), 0);
    EXPECT_TRUE(anyKeyHeld());
}

TEST_F(KeyCounters, AnyKeyHeldIgnoresCode255)
{
    // Code 255 is the one code here whose being down does not count as a key held.
    nullPressKey(255);
    frame();
    EXPECT_FALSE(anyKeyHeld());
}

TEST(KeyToNote, LooksUpBothRows)
{
    // A code without a note gives -1, while 0 is a real note (code 0x10), so a caller has to test
    // for negative and not for zero. 0x10041 gives the same note as 0x41: the bit above the low 16
    // is ignored.
    struct Case { int code; int note; } cases[] = {
        {0x41, 13}, {0x0D, 34}, {0x44, -1}, {0x10, 0}, {0xC0, 19}, {0x51, 2}, {0x10041, 13},
    };
    for (const Case& c : cases) EXPECT_EQ(keyToNote(c.code), c.note) << "code " << c.code;
}

using Clock = ShellFixture;

TEST_F(Clock, FirstFrameTakesTheTimeSinceStartUp)
{
    nullAdvanceMs(250);
    updateFrameClock(frameClock);
    EXPECT_FLOAT_EQ(nowMs, 250);
    EXPECT_FLOAT_EQ(frameClock.previousFrameMs, 0);
    // The frame lasted 250 ms, but the step handed to the movement code is capped at 0.1 s, while
    // nowMs keeps the full time.
    EXPECT_FLOAT_EQ(frameClock.frameSeconds, 0.1f);
}

TEST_F(Clock, FrameSecondsLimits)
{
    // Each row is the time since the row before, as the clock runs on through the loop. Up to 100
    // ms the step is the elapsed time in seconds, above that it stays at 0.1; a frame of no time
    // at all reads 0.01 instead of 0, so that the step is never zero here.
    struct Case { int64_t elapsedMs; float seconds; } cases[] = {
        {0, 0.01f}, {5, 0.005f}, {16, 0.016f}, {99, 0.099f}, {100, 0.1f}, {400, 0.1f},
    };
    for (const Case& c : cases) {
        nullAdvanceMs(c.elapsedMs);
        updateFrameClock(frameClock);
        EXPECT_FLOAT_EQ(frameClock.frameSeconds, c.seconds) << c.elapsedMs << " ms";
    }
}

TEST_F(Clock, ReadingsAreWholeMilliseconds)
{
    nullCounterTicks += 1999;  // 1.999 ms at 1 MHz
    // The reading is cut off, not rounded: 1.999 ms gives 1.
    EXPECT_DOUBLE_EQ(readClockMs(frameClock), 1.0);
}

TEST_F(Clock, FpsWindowClosesAtExactlyOneSecond)
{
    for (int i = 0; i < 9; i++) frame(100);
    EXPECT_FLOAT_EQ(frameClock.fps, 30);  // 900 ms: still the start value
    EXPECT_EQ(frameClock.framesInWindow, 9);
    frame(100);                           // the reading reaches 1000 ms exactly
    // The frame that reaches the full second is itself counted before the window closes: 9 + 1
    // frames in 1000 ms give 10, and only then does the count return to 0.
    EXPECT_FLOAT_EQ(frameClock.fps, 10);
    EXPECT_EQ(frameClock.framesInWindow, 0);
    EXPECT_FLOAT_EQ(frameClock.fpsWindowStartMs, 1000);
}

// 200 days are 1.728e16 ticks, and a thousand times that is 1.728e19, past the int64 limit of
// about 9.22e18. A plain ticks * 1000 / frequency would therefore overflow, although the result in
// milliseconds is small enough to hold.
TEST_F(Clock, NanosecondCounterStaysRightAfterMonthsOfRunning)
{
    // At 10^9 ticks a second, ticks * 1000 passes the int64 range after about 106 days.
    struct Case { int64_t ticks; double ms; } cases[] = {
        {int64_t(200) * 86400 * 1000000000, 17280000000.0},             // 200 days
        {int64_t(200) * 86400 * 1000000000 + 999999, 17280000000.0},    // and 0.999999 ms
        {int64_t(9000000000000000000), 9000000000000.0},               // near the int64 limit
        {int64_t(123456789), 123.0},
    };
    nullCounterFrequency = 1000000000;
    for (const Case& c : cases) {
        // The clock measures from the counter's value at initFrameClock, so the counter has to
        // stand at 0 there for the whole of c.ticks to count as elapsed.
        nullCounterTicks = 0;
        initFrameClock(frameClock);
        nullCounterTicks = c.ticks;
        EXPECT_DOUBLE_EQ(readClockMs(frameClock), c.ms) << c.ticks << " ticks";
    }
    nullCounterFrequency = 1000000;
}

TEST_F(Clock, ZeroFrequencyDoesNotDivideByZero)
{
    nullCounterFrequency = 0;
    initFrameClock(frameClock);
    nullCounterTicks += 5000;
    updateFrameClock(frameClock);
    // The comparison also fails for a reading that is not a number, so it catches a floating-point
    // division by zero as well as a negative time.
    EXPECT_GE(nowMs, 0);
    nullCounterFrequency = 1000000;
}

using Mouse = ShellFixture;

TEST_F(Mouse, StartsAtOriginWithNoMovement)
{
    EXPECT_EQ(mouseState.x, 0);
    EXPECT_EQ(mouseState.y, 0);
    frame();
    EXPECT_EQ(mouseState.x - mouseState.previousX, 0);
    EXPECT_EQ(mouseState.y - mouseState.previousY, 0);
}

TEST_F(Mouse, PositionsAreFlippedAndScaledToTheLogicalArea)
{
    windowWidth = 1024;
    windowHeight = 768;
    viewWidth = 1024;
    viewHeight = 768;
    // x is scaled by view over window size, y likewise and then taken from 768. In the window of
    // 2048 x 1536, y 1534 scales to 767 and gives 1; in the one of 512 x 384, x 150 gives 300 and
    // y 84 gives 768 - 168 = 600. The top row reads 768 and the bottom row 1, never 0.
    struct Case { int windowW, windowH, x, y, logicalX, logicalY; } cases[] = {
        {1024, 768, 0, 0, 0, 768},        // top pixel row
        {1024, 768, 10, 767, 10, 1},      // bottom pixel row
        {2048, 1536, 600, 0, 300, 768},   // window twice as large
        {2048, 1536, 2046, 1534, 1023, 1},
        {512, 384, 150, 84, 300, 600},    // half size: "1 JOUEUR" stays under the pointer
    };
    for (const Case& c : cases) {
        windowPixelWidth = c.windowW;
        windowPixelHeight = c.windowH;
        onMouseMove(c.x, c.y);
        // The reported position is written by the event itself; x and y follow at the next frame.
        EXPECT_EQ(mouseState.reportedX, c.logicalX) << c.windowW << "x" << c.windowH << " at " << c.x;
        EXPECT_EQ(mouseState.reportedY, c.logicalY) << c.windowW << "x" << c.windowH << " at " << c.y;
    }
    windowPixelWidth = 1024;
    windowPixelHeight = 768;
}

TEST_F(Mouse, ButtonsCountFramesAndOtherButtonsOnlyMove)
{
    windowPixelWidth = 1024;
    windowPixelHeight = 768;
    viewHeight = 768;
    // The arguments are the button (0 left, 1 middle, 2 right), 0 for down or 1 for up, and the
    // position in window pixels from the top.
    onMouseButton(0, 0, 100, 100);
    frame();
    EXPECT_EQ(mouseState.leftFrames, 1);
    frame();
    EXPECT_EQ(mouseState.leftFrames, 2);
    onMouseButton(3, 0, 40, 700);  // wheel: no flag, but the position moves
    frame();
    EXPECT_EQ(mouseState.leftFrames, 3);
    EXPECT_EQ(mouseState.x, 40);
    // 768 - 700 = 68, at a scale of 1.
    EXPECT_EQ(mouseState.y, 68);
    onMouseButton(0, 1, 40, 700);
    frame();
    EXPECT_EQ(mouseState.leftFrames, 0);
    EXPECT_EQ(mouseState.rightFrames, 0);
}

TEST_F(Mouse, ClickBetweenTwoFramesReadsOneFrameThenUp)
{
    // Press and release both before the frame samples: the button still reads as
    // pressed for exactly one frame, each of the three.
    struct Case { int button; int32_t MouseState::*frames; } cases[] = {
        {0, &MouseState::leftFrames}, {1, &MouseState::middleFrames}, {2, &MouseState::rightFrames},
    };
    for (const Case& c : cases) {
        frame();
        onMouseButton(c.button, 0, 300, 168);
        onMouseButton(c.button, 1, 300, 168);
        frame();
        EXPECT_EQ(mouseState.*c.frames, 1) << "button " << c.button;
        // A sum of 1 means that the click has not leaked into either of the other two counters.
        EXPECT_EQ(mouseState.leftFrames + mouseState.middleFrames + mouseState.rightFrames, 1) << "button " << c.button;
        frame();
        EXPECT_EQ(mouseState.*c.frames, 0) << "button " << c.button;
    }
}

TEST_F(Mouse, HeldButtonKeepsCountingAndAReleaseReadsUp)
{
    onMouseButton(0, 0, 300, 168);
    frame();
    frame();
    EXPECT_EQ(mouseState.leftFrames, 2);
    onMouseButton(0, 1, 300, 168);  // up and down again between frames: held on
    onMouseButton(0, 0, 300, 168);
    frame();
    EXPECT_EQ(mouseState.leftFrames, 3);
    // The press before it was already counted by a frame, so this release must not be taken for a
    // click between frames, which would read 1 once more.
    onMouseButton(0, 1, 300, 168);  // a plain release, no new press
    frame();
    EXPECT_EQ(mouseState.leftFrames, 0);
    frame();
    EXPECT_EQ(mouseState.leftFrames, 0);
}

// Runs a test in a folder of its own, so parallel tests never share "ERROR.txt".
struct InTempFolder : ::testing::Test {
    std::string previous;
    std::string folder;
    void SetUp() override
    {
        char here[4096];
        previous = getcwd(here, sizeof here) ? here : ".";
        // mkdtemp writes the chosen name over the X characters, so this has to be an array that
        // can be changed and not a pointer to a literal.
        char name[] = "/tmp/vorlak-test-XXXXXX";
        folder = mkdtemp(name);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        // The test leaves the folder before deleting it, so that the tests after it start from a
        // directory that exists. If the way back fails, the assertion returns here and nothing is
        // deleted.
        ASSERT_EQ(chdir(previous.c_str()), 0);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
};
using FatalError = InTempFolder;
using PictureErrors = InTempFolder;

using FramePacing = ShellFixture;

TEST_F(FramePacing, WaitsOutTheMinimumIntervalWithoutVsync)
{
    nullVsyncAvailable = false;
    // Pacing decides here whether to wait, from what the platform says about vertical sync, so
    // nullVsyncAvailable has to be set before this call.
    startFramePacing();
    EXPECT_TRUE(frameWaitOn);
    nullSleptMs = 0;
    nullAdvanceMs(5);
    paceFrame(true);
    // Only the rest of the interval is slept, 5 ms of it having passed already. nullSleptMs adds
    // up over calls, so the same value after the slow frame means that nothing more was slept.
    EXPECT_NEAR(nullSleptMs, MIN_FRAME_INTERVAL_MS - 5, 0.01);
    nullAdvanceMs(30);  // a slow frame waits nothing
    paceFrame(true);
    EXPECT_NEAR(nullSleptMs, MIN_FRAME_INTERVAL_MS - 5, 0.01);
}

// Fresh input ends the wait at once, and the frame after the woken one waits a
// whole interval from it: a press brings its frame forward, adding at most one.
TEST_F(FramePacing, FreshInputEndsTheWaitAndTheNextFrameWaitsAWholeInterval)
{
    // Input can wake a frame only where there is a wait to end. With vertical sync and a swap
    // there is none, so the last row sleeps nothing but counts no wake.
    struct Case { bool vsync; bool swapped; bool wakes; } cases[] = {
        {false, true, true}, {false, false, true}, {true, false, true}, {true, true, false},
    };
    for (const Case& c : cases) {
        nullVsyncAvailable = c.vsync;
        startFramePacing();
        // The counter runs on from case to case, so only its growth is compared.
        const int64_t wokenBefore = framesWoken;
        nullSleptMs = 0;
        nullAdvanceMs(5);
        nullFreshInput = true;
        paceFrame(c.swapped);
        EXPECT_EQ(nullSleptMs, 0) << c.vsync << c.swapped;
        EXPECT_EQ(framesWoken - wokenBefore, c.wakes ? 1 : 0) << c.vsync << c.swapped;
        nullFreshInput = false;
        nullAdvanceMs(2);
        // An undrawn frame waits in all four cases. Only 2 ms have passed since the woken frame,
        // so the sleep is the interval less 2: it is measured from that frame and not from the
        // time it would have had.
        paceFrame(false);
        EXPECT_NEAR(nullSleptMs, MIN_FRAME_INTERVAL_MS - 2, 0.01) << c.vsync << c.swapped;
        EXPECT_EQ(framesWoken - wokenBefore, c.wakes ? 1 : 0) << c.vsync << c.swapped;
    }
    nullVsyncAvailable = false;
}

TEST_F(FramePacing, VsyncThatDoesNotBlockTurnsTheWaitOn)
{
    // Frames of 1 ms show that the swap returns without blocking, so the wait must come on within
    // the hundred frames; at 16 ms the sync does hold frames back and the wait stays off.
    struct Case { int64_t frameMs; bool waitAfterwards; } cases[] = {{1, true}, {16, false}};
    for (const Case& c : cases) {
        nullVsyncAvailable = true;
        startFramePacing();
        EXPECT_FALSE(frameWaitOn);
        nullSleptMs = 0;
        for (int i = 0; i < 100; i++) {
            nullAdvanceMs(c.frameMs);
            paceFrame(true);
        }
        EXPECT_EQ(frameWaitOn, c.waitAfterwards) << c.frameMs << " ms frames";
        EXPECT_EQ(nullSleptMs > 0, c.waitAfterwards);
    }
    nullVsyncAvailable = false;
}

// A frame that draws nothing has no swap to be held back by: it waits out the
// interval even where a vertical sync paces the drawn frames, and such frames
// between swapped ones do not hide a vertical sync that never blocks.
TEST_F(FramePacing, FramesNotDrawnWaitEvenWithVsync)
{
    nullVsyncAvailable = true;
    startFramePacing();
    ASSERT_FALSE(frameWaitOn);
    nullSleptMs = 0;
    nullAdvanceMs(2);
    paceFrame(false);
    EXPECT_NEAR(nullSleptMs, MIN_FRAME_INTERVAL_MS - 2, 0.01);
    for (int i = 0; i < 200; i++) {
        nullAdvanceMs(1);
        // Two hundred calls hold a hundred swapped frames, as many as the test above gives the
        // pacing to notice a sync that does not block.
        paceFrame(i % 2 == 0);  // every other frame drawn, its swap never blocking
    }
    EXPECT_TRUE(frameWaitOn);
    nullVsyncAvailable = false;
}

TEST_F(FramePacing, TheBenchmarkVariableTurnsTheWaitOff)
{
    // The variable is needed only while startFramePacing runs. It is removed right after, so that
    // later tests in this process do not inherit it, and the wait stays off through all the frames
    // that follow.
    setenv("VORLAK_NO_FRAME_WAIT", "1", 1);
    startFramePacing();
    unsetenv("VORLAK_NO_FRAME_WAIT");
    nullSleptMs = 0;
    for (int i = 0; i < 100; i++) {
        nullAdvanceMs(1);
        paceFrame(true);
    }
    EXPECT_FALSE(frameWaitOn);
    EXPECT_EQ(nullSleptMs, 0);
}

// Reads in binary so that every byte comes back as written. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FatalError, WritesOnlyTheMessageAndExitsWithOne)
{
    std::remove("ERROR.txt");
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the tests. The file
    // it writes lies in the shared working folder and can be read here afterwards.
    EXPECT_EXIT(fatalError("first"), ::testing::ExitedWithCode(1), "first");
    EXPECT_EXIT(fatalError("Images/terrain.jpg"), ::testing::ExitedWithCode(1), "Images/terrain.jpg");
    // The second message replaces the first instead of being added to it.
    EXPECT_EQ(readWholeFile("ERROR.txt"), "Images/terrain.jpg");
    EXPECT_EXIT(fatalError(""), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(readWholeFile("ERROR.txt"), "");
    std::remove("ERROR.txt");
}

TEST_F(FatalError, ExitsWithOneWhenTheFileCannotBeCreated)
{
    // A folder of that name makes the file impossible to create.
    ASSERT_EQ(std::system("rm -rf ERROR.txt && mkdir ERROR.txt"), 0);
    EXPECT_EXIT(fatalError("lost"), ::testing::ExitedWithCode(1), "lost");
    ASSERT_EQ(std::system("rmdir ERROR.txt"), 0);
}


// Writes a header-only BMP of the given size, or a file of `length` zero bytes.
void writeBmpHeader(const std::string& path, int32_t width, int32_t height, size_t length = 54)
{
    std::string bytes(length, '\0');
    // The size fields fill bytes 18 to 25, so a shorter file has no room for them. They are
    // written low byte first, through uint32_t so that a negative size keeps its bit pattern: -4
    // becomes FC FF FF FF.
    if (length >= 26)
        for (int i = 0; i < 4; i++) {
            bytes[18 + i] = char(uint32_t(width) >> (8 * i));
            bytes[22 + i] = char(uint32_t(height) >> (8 * i));
        }
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(PictureErrors, EndThroughTheFatalExitWithAClearMessage)
{
    writeBmpHeader("short.bmp", 4, 4, 40);
    writeBmpHeader("empty.bmp", 0, 7);
    writeBmpHeader("negative.bmp", 4, -4);
    writeBmpHeader("huge.bmp", 100000, 100000);
    // 16000000 pixels are within the limit of 16777216, so this file is refused for its length:
    // 4000 rows of 12000 bytes and the header make 48000054.
    writeBmpHeader("large.bmp", 4000, 4000);
    // A row of 4097 x 3 = 12291 bytes is padded to 12292, and the file holds all 4096 rows. The
    // length is therefore right, and only the 16781312 pixels, just over the limit, can refuse it.
    writeBmpHeader("over.bmp", 4097, 4096, 54 + 4096 * 12292);
    // Formats SDL_image would decode but the game does not ship, and a PNG that
    // claims more pixels than a picture may have (within the GL's limit).
    std::ofstream("portable.png", std::ios::binary) << "P6\n26000 26000\n255\n";
    // The length is given because the text holds zero bytes, at which it would otherwise end.
    std::string claims("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x40\x00\x00\x00\x40\x00\x08\x06\x00\x00\x00", 29);
    std::ofstream("claims.png", std::ios::binary) << claims;
    // 5 x 3: rows of 15 bytes padded to 16; the last row may go without its padding.
    writeBmpHeader("rows.bmp", 5, 3, 54 + 16 + 16 + 14);
    const std::string broken = std::string(TEST_DATA) + "/pictures/broken.png";
    struct Case { std::string file; bool bmpBlend; std::string message; bool exact; } cases[] = {
        {"Images/nothing.png", true, "Images/nothing.png", true},
        {"short.bmp", false, "Oups ! BMP != 54... I did it again!", true},
        {"empty.bmp", true, "FOUTAGE DE GUEULE !!!!!", true},
        {"negative.bmp", false, "negative.bmp: BMP size 4 x -4 is negative", false},
        {"huge.bmp", false, "huge.bmp: BMP of 100000 x 100000 pixels needs 30000000054 bytes but the file holds 54", true},
        {"large.bmp", false, "large.bmp: BMP of 4000 x 4000 pixels needs 48000054 bytes but the file holds 54", true},
        {"over.bmp", false, "over.bmp: BMP size 4097 x 4096 is too large to load", true},
        {"portable.png", false, "portable.png: cannot decode picture: not a PNG or JPEG file", true},
        {"claims.png", false, "claims.png: picture of 16384 x 16384 pixels is larger than the 16777216 pixels a picture may have", true},
        {"rows.bmp", true, "rows.bmp: BMP of 5 x 3 pixels needs 101 bytes but the file holds 100", true},
        {broken, true, broken + ": cannot decode picture: ", false},
    };
    for (const Case& c : cases) {
        Texture texture{};
        // The empty pattern accepts any output on standard error; the message itself is checked in
        // ERROR.txt, where exact tells whether the whole text or only its beginning is known.
        EXPECT_EXIT(loadTexture(texture, c.file, c.bmpBlend), ::testing::ExitedWithCode(1), "") << c.file;
        std::string written = readWholeFile("ERROR.txt");
        if (c.exact)
            EXPECT_EQ(written, c.message);
        else
            EXPECT_EQ(written.substr(0, c.message.size()), c.message);
    }
    for (const char* name : {"short.bmp", "empty.bmp", "negative.bmp", "huge.bmp", "large.bmp", "over.bmp", "rows.bmp",
                             "portable.png", "claims.png", "ERROR.txt"})
        std::remove(name);
}

// ERROR.txt holds the file's name alone; standard error says what is wrong with it.
TEST_F(PictureErrors, TheTerminalIsToldWhatIsWrongWithTheFile)
{
    // Opening a fifo for reading normally blocks until a writer comes, so the loader has to look
    // at the kind of file first or this test would hang.
    ASSERT_EQ(std::system("rm -rf fifo.png folder.png && mkfifo fifo.png && mkdir folder.png"), 0);
    struct Case { const char* file; const char* told; } cases[] = {
        {"Images/nothing.png", "Images/nothing.png: missing"},
        {"fifo.png", "fifo.png: not a regular file"},
        {"folder.png", "folder.png: not a regular file"},
    };
    for (const Case& c : cases) {
        Texture texture{};
        EXPECT_EXIT(loadTexture(texture, c.file, false), ::testing::ExitedWithCode(1), c.told);
        EXPECT_EQ(readWholeFile("ERROR.txt"), c.file);
    }
    ASSERT_EQ(std::system("rm -rf fifo.png folder.png ERROR.txt"), 0);
}

// Called directly, past the texture-size check of the loaders: header sizes up
// to the int32 limit are refused with the file length they would need.
TEST_F(PictureErrors, ReadBmpRefusesTheLargestHeaderSizes)
{
    // The length this needs, about 1.38e19, is beyond int64 but within uint64, so the sum has to
    // be made in unsigned 64-bit numbers to print correctly.
    writeBmpHeader("largest.bmp", 0x7FFFFFFF, 0x7FFFFFFF);
    writeBmpHeader("wide.bmp", 0x7FFFFFFF, 1);
    // 2147483647 x 3 = 6442450941 bytes a row, 6442450944 padded; 2147483646
    // padded rows, the last one unpadded and the 54-byte header.
    const std::pair<std::string, std::string> cases[] = {
        {"largest.bmp", "largest.bmp: BMP of 2147483647 x 2147483647 pixels needs 13835058048839712819 bytes "
                        "but the file holds 54"},
        {"wide.bmp", "wide.bmp: BMP of 2147483647 x 1 pixels needs 6442450995 bytes but the file holds 54"},
    };
    for (const auto& c : cases) {
        uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        EXPECT_EXIT(readBmp(c.first, pixels, width, height, 3), ::testing::ExitedWithCode(1), "") << c.first;
        EXPECT_EQ(readWholeFile("ERROR.txt"), c.second);
        std::remove(c.first.c_str());
    }
    std::remove("ERROR.txt");
}

TEST(Bmp, FileHoldingEveryRowIsReadWhole)
{
    // The last row has 15 bytes and no padding, so these 101 bytes are the shortest file that
    // holds 5 x 3 pixels.
    std::string bytes(54 + 16 + 16 + 15, '\x11');
    bytes.replace(0, 54, std::string(54, '\0'));
    bytes[18] = 5;
    bytes[22] = 3;
    std::ofstream("whole.bmp", std::ios::binary) << bytes;
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    readBmp("whole.bmp", pixels, width, height, 3);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    for (int i = 0; i < 45; i++) EXPECT_EQ(pixels[i], 0x11) << i;
    // The buffer of 5 x 3 x 3 = 45 bytes belongs to the caller once readBmp has returned.
    free(pixels);
    std::remove("whole.bmp");
}

// The declared size of a picture, from the first bytes of its file.
TEST(PictureSize, ReadFromTheHeaderOfPngJpegAndBmp)
{
    const std::string pictures = std::string(TEST_DATA) + "/pictures/";
    auto write = [](const char* path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    // A JPEG whose frame header comes after an application segment and fill bytes.
    write("segments.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x04\x01\x02\xFF\xFF\xC2\x00\x0B\x08\x01\x2C\x02\x58\x01", 19));
    write("scan_first.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x0B\x08\x01\x2C\x02\x58\x01", 12));
    write("cut.png", std::string("\x89PNG\r\n\x1A\n\x00\x00", 10));
    write("text.png", "not a picture at all, but long enough");
    // A negative height marks rows stored from the top down. The header reader reports the size
    // without the sign, 123, while loading such a file is refused above.
    writeBmpHeader("info.bmp", 321, -123);
    std::string core(26, '\0');
    // With a header size of 12 the width and height are 16-bit fields: 0x10 + 256 x 0x01 = 272,
    // then 7. Read as a 32-bit field, the width would swallow the 7 and come out as 459024.
    core[0] = 'B', core[1] = 'M', core[14] = 12, core[18] = 0x10, core[19] = 0x01, core[20] = 7;
    write("core.bmp", core);
    std::string info = readWholeFile("info.bmp");
    // writeBmpHeader leaves the signature and the header size at zero, so they are filled in here
    // for the file to be recognised as a BMP.
    info[0] = 'B', info[1] = 'M', info[14] = 40;
    write("info.bmp", info);
    struct Case { std::string file; PictureFormat format; int64_t width, height; } cases[] = {
        {pictures + "flat.jpg", PICTURE_JPEG, 16, 8}, {pictures + "rgb.png", PICTURE_PNG, 5, 3},
        {pictures + "noext", PICTURE_JPEG, 16, 8},    {"segments.jpg", PICTURE_JPEG, 600, 300},
        {"scan_first.jpg", PICTURE_UNKNOWN, 0, 0},    {"cut.png", PICTURE_UNKNOWN, 0, 0},
        {"text.png", PICTURE_UNKNOWN, 0, 0},          {"info.bmp", PICTURE_BMP, 321, 123},
        {"core.bmp", PICTURE_BMP, 272, 7},            {"missing.png", PICTURE_UNKNOWN, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t width = 0, height = 0;
        EXPECT_EQ(readPictureHeader(c.file, width, height), c.format) << c.file;
        if (c.format != PICTURE_UNKNOWN) {
            EXPECT_EQ(width, c.width) << c.file;
            EXPECT_EQ(height, c.height) << c.file;
        }
    }
    for (const char* name : {"segments.jpg", "scan_first.jpg", "cut.png", "text.png", "info.bmp", "core.bmp"})
        std::remove(name);
}

TEST_F(PictureErrors, SlotOutsideTheTableIsFatal)
{
    // These are the nearest slots outside either end of the table.
    for (int slot : {-1, 500}) {
        EXPECT_EXIT(loadTextureSlot(slot, "Images/titre.png", true), ::testing::ExitedWithCode(1), "outside 0 to 499");
    }
    std::remove("ERROR.txt");
}

TEST(Bmp, SizeAndFlip)
{
    writeBmpHeader("size.bmp", 321, 123);
    int width = 0, height = 0;
    readBmpSize("size.bmp", width, height);
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 123);
    std::remove("size.bmp");
    uint8_t* rows = static_cast<uint8_t*>(malloc(6));
    for (int i = 0; i < 6; i++) rows[i] = uint8_t(i);
    // One pixel wide, two rows, three bytes a pixel: 0 1 2 3 4 5 becomes 3 4 5 0 1 2. The rows
    // change places, but the bytes within a row keep their order.
    flipRows(rows, 1, 2, 3);
    EXPECT_EQ(rows[0], 3);
    EXPECT_EQ(rows[5], 2);
    free(rows);
}

TEST(NumberText, PrintsLikeTheCLibrary)
{
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-12), "-12");
    EXPECT_EQ(formatFloat(2), "2.000000");
    EXPECT_EQ(formatFloat(1.5f), "1.500000");
    EXPECT_EQ(formatFloat2(2), "2.00");
    // The lowest float is the longest text to expect: a sign, 39 digits, the point and two
    // decimals make 43 characters.
    EXPECT_EQ(formatFloat2(-3.4028235e38f).size(), 43u);
}

TEST(FileNames, ExtensionRules)
{
    // The extension is what follows the last dot, in its own case, and a dot at the very start
    // does not count. Slashes are not looked at, so a dot in a folder name gives "d/file".
    struct Case { const char* name; const char* extension; } cases[] = {
        {"Images/titre.png", "png"}, {"A.PNG", "PNG"},  {"noext", ""},      {"ends.", ""},
        {".hidden", ""},             {"x", ""},         {"", ""},           {"dir.d/file", "d/file"},
        {"a.tar.gz", "gz"},          {"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fileExtension(c.name), c.extension) << c.name;
}

TEST(FileNames, CaseChangesOnlyAsciiLetters)
{
    // The bytes above 127 are accented letters in Latin-1. They must come through both changes
    // untouched, whatever the locale.
    std::string text = "Picture0.PNG \xC9t\xE9";
    toLowerCase(text);
    EXPECT_EQ(text, "picture0.png \xC9t\xE9");
    toUpperCase(text);
    EXPECT_EQ(text, "PICTURE0.PNG \xC9T\xE9");
    EXPECT_FALSE(fileExists("no/such/file"));
}

}  // namespace
