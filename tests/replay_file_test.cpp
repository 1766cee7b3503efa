// Replay files' lines: what is written reads back the same, record for record,
// and a file that is damaged anywhere is refused whole, with its line and what
// is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/replay_file.h"

namespace {

// Builds sample settings and five sample frames, turns them into replay text with the writer's own
// functions, and gives that text, whole or damaged, to the reader through a temporary file.
// recordText does the writing and streamOf makes the file; problemOf runs the checker over it and
// returns its message, empty when the text is accepted. The line numbers and counts in the damage
// table rest on these samples, so adding a frame or changing a setting here can shift the messages
// expected further down.
ReplaySettings someSettings()
{
    ReplaySettings settings{};
    // The largest value 32 bits hold; the damage table has 4294967296, one more, refused.
    settings.seed = 4294967295u;
    settings.speedLevel = 2;
    // The fifteen codes all differ, since a key given twice makes the reader refuse the file.
    const int32_t keys[REPLAY_SEATS][REPLAY_KEYS_PER_SEAT] = {
        {90, 37, 83, 68, 88}, {89, 65, 72, 74, 66}, {104, 100, 101, 102, 98}};
    std::memcpy(settings.keySets, keys, sizeof keys);
    settings.lettersByPosition = true;
    settings.scoresKey = 84;
    for (std::string& seat : settings.computerSeats) seat = "-";
    return settings;
}

// Frames that change every field, and frames that change nothing.
std::vector<InputRecord> someFrames()
{
    std::vector<InputRecord> frames;
    InputRecord record;
    clearInputRecord(record);
    record.clockMs = 65;
    record.pointerX = 0;
    record.pointerY = 0;
    record.windowWidthPx = 1024;
    record.windowHeightPx = 768;
    frames.push_back(record);
    record.clockMs = 65;  // two frames in one millisecond
    // Only the clock could have changed and it did not, so this frame's line is just "f 65". An
    // equal clock is allowed; only a smaller one is refused.
    frames.push_back(record);
    record.clockMs = 81;
    record.keyState[83] = INPUT_KEY_TOGGLE;  // S tapped between two frames
    // Indices 0 and 255 are the two ends of the 256-byte key table, where an off-by-one in writing
    // or reading would show.
    record.keyState[0] = INPUT_KEY_HELD | INPUT_KEY_TOGGLE;
    record.keyState[255] = INPUT_KEY_HELD;
    record.pointerX = -1;
    record.pointerY = 767;
    record.buttonsDown = INPUT_BUTTON_LEFT | INPUT_BUTTON_RIGHT;
    record.buttonsPressed = INPUT_BUTTON_LEFT | INPUT_BUTTON_MIDDLE;
    record.wheel = -240;
    // 0.4000001f would be lost if the sticks were written as short decimals.
    record.pads[1] = PadInput{true, 0x3FF, 0x201, -1.0f, 0.4000001f};
    record.focused = true;
    record.windowWidthPx = 1920;
    record.windowHeightPx = 1080;
    frames.push_back(record);
    record.clockMs = 98;
    // Going back to 0 is a change too: a reader that kept the last nonzero value would fail on
    // this frame.
    record.buttonsPressed = 0;
    record.wheel = 0;
    record.pads[1].buttonsPressed = 0;
    // Compares equal to 0.0f with ==, so only a comparison of the bytes tells whether the sign
    // came through.
    record.pads[1].stickX = -0.0f;
    frames.push_back(record);
    // The limit itself must still be accepted.
    record.clockMs = REPLAY_CLOCK_MAX_MS;
    record.keyState[83] = 0;
    record.pads[1] = PadInput{};
    record.pads[2].buttonsPressed = 1;  // pressed on a pad gone since: still told
    record.focused = false;
    frames.push_back(record);
    return frames;
}

// With ended false the text stops after the last frame line, as when a game breaks off; with true
// a closing line gives the frame count, here "end 5".
std::string recordText(const ReplaySettings& settings, const std::vector<InputRecord>& frames, bool ended)
{
    std::string text = replayHeaderText(settings);
    InputRecord previous;
    // The first frame has none before it, so its line is worked out against a cleared record.
    clearInputRecord(previous);
    for (const InputRecord& frame : frames) {
        text += replayFrameLine(frame, previous);
        previous = frame;
    }
    if (ended) text += replayEndLine(int64_t(frames.size()));
    return text;
}

// The caller closes the stream, which also deletes the temporary file.
std::FILE* streamOf(const std::string& text)
{
    // fmemopen reads nothing from an empty buffer on some C libraries: a temporary file.
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // Back to the start for the reader; a stream just written to also needs a repositioning like
    // this before it may be read.
    std::rewind(file);
    return file;
}

std::string problemOf(const std::string& text, int64_t* frames = nullptr)
{
    std::FILE* file = streamOf(text);
    ReplaySettings settings;
    int64_t count = 0;
    std::string problem = checkReplayStream(file, settings, count);
    std::fclose(file);
    // The count is handed over for refused texts as well as for accepted ones.
    if (frames) *frames = count;
    return problem;
}

bool samePad(const PadInput& a, const PadInput& b)
{
    // The sticks are compared by their bytes: == would take -0.0f for 0.0f.
    return a.connected == b.connected && a.buttonsDown == b.buttonsDown && a.buttonsPressed == b.buttonsPressed &&
           std::memcmp(&a.stickX, &b.stickX, 4) == 0 && std::memcmp(&a.stickY, &b.stickY, 4) == 0;
}

// Goes field by field because padding bytes inside the struct may differ between equal records.
// Frames are numbered from 0 in the failure messages, unlike the lines of a file.
void expectSameRecord(const InputRecord& read, const InputRecord& written, size_t frame)
{
    EXPECT_EQ(read.clockMs, written.clockMs) << "frame " << frame;
    EXPECT_EQ(std::memcmp(read.keyState, written.keyState, 256), 0) << "frame " << frame;
    EXPECT_EQ(read.pointerX, written.pointerX) << "frame " << frame;
    EXPECT_EQ(read.pointerY, written.pointerY) << "frame " << frame;
    EXPECT_EQ(read.buttonsDown, written.buttonsDown) << "frame " << frame;
    EXPECT_EQ(read.buttonsPressed, written.buttonsPressed) << "frame " << frame;
    EXPECT_EQ(read.wheel, written.wheel) << "frame " << frame;
    for (int slot = 0; slot < INPUT_PAD_SLOTS; slot++)
        EXPECT_TRUE(samePad(read.pads[slot], written.pads[slot])) << "frame " << frame << " pad " << slot;
    EXPECT_EQ(read.focused, written.focused) << "frame " << frame;
    EXPECT_EQ(read.windowWidthPx, written.windowWidthPx) << "frame " << frame;
    EXPECT_EQ(read.windowHeightPx, written.windowHeightPx) << "frame " << frame;
}

TEST(ReplayFile, WhatIsWrittenReadsBackRecordForRecord)
{
    const ReplaySettings settings = someSettings();
    const std::vector<InputRecord> frames = someFrames();
    // A record without its end line is accepted as well; the two differ only in what reader.ended
    // says.
    for (bool ended : {false, true}) {
        std::FILE* file = streamOf(recordText(settings, frames, ended));
        ReplayReader reader;
        ReplaySettings read;
        ASSERT_TRUE(startReplay(reader, file, read)) << reader.problem;
        EXPECT_EQ(read.seed, settings.seed);
        EXPECT_EQ(read.speedLevel, settings.speedLevel);
        EXPECT_EQ(std::memcmp(read.keySets, settings.keySets, sizeof read.keySets), 0);
        EXPECT_EQ(read.lettersByPosition, settings.lettersByPosition);
        EXPECT_EQ(read.scoresKey, settings.scoresKey);
        for (size_t i = 0; i < frames.size(); i++) {
            ASSERT_EQ(readReplayFrame(reader), 1) << reader.problem;
            expectSameRecord(reader.record, frames[i], i);
        }
        // The end line comes after the last frame, so ended is looked at only after the read that
        // returns 0.
        EXPECT_EQ(readReplayFrame(reader), 0) << reader.problem;
        EXPECT_EQ(reader.ended, ended);
        std::fclose(file);
    }
}

TEST(ReplayFile, AFrameLineHoldsOnlyWhatChanged)
{
    InputRecord previous, record;
    clearInputRecord(previous);
    previous.clockMs = 100;
    record = previous;
    record.clockMs = 116;
    // The clock is written as it stands, 116, not as the 16 ms since the frame before.
    EXPECT_EQ(replayFrameLine(record, previous), "f 116\n");
    record.keyState[83] = INPUT_KEY_HELD | INPUT_KEY_TOGGLE;
    record.buttonsPressed = INPUT_BUTTON_LEFT;
    EXPECT_EQ(replayFrameLine(record, previous), "f 116 k83=129 c1\n");
}

// One line of the written record replaced by another (the line number counts from 1).
std::string withLine(int number, const std::string& line)
{
    std::string text = recordText(someSettings(), someFrames(), true);
    size_t start = 0;
    for (int i = 1; i < number; i++) start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start);
    // The old line's newline is kept, so the replacement must not bring its own; an empty
    // replacement leaves an empty line.
    return text.substr(0, start) + line + text.substr(end);
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirLineAndProblem)
{
    const std::string whole = recordText(someSettings(), someFrames(), true);
    // Lines 1 to 10 are the settings, 11 to 15 the frames, 16 the end line.
    struct Case {
        const char* what;
        // A std::string, because one case holds a zero byte, at which a plain C string would end.
        std::string text;
        // Only a part of the message has to match, so some entries stop before its end.
        const char* problem;
    } cases[] = {
        {"empty", "", "empty: not a Vorlak replay"},
        {"another kind", "P6\n1024 768\n", "not a Vorlak replay"},
        {"another version", withLine(1, "vorlak-replay 2"), "a replay of version 2; this Vorlak plays version 1"},
        {"no version", withLine(1, "vorlak-replay"), "line 1: no version number"},
        {"cut in the settings", whole.substr(0, whole.find("speed")),
         "line 3: cut short: the file ends before the speed"},
        {"cut inside a line", whole.substr(0, whole.size() - 3), "line 16: cut short: the file ends inside the line"},
        {"seed too large", withLine(2, "seed 4294967296"), "line 2: not \"seed N\""},
        {"speed out of range", withLine(3, "speed 3"), "line 3: not \"speed N\" (0 to 2)"},
        {"a reserved key", withLine(5, "player2 89 27 72 74 66"), "line 5: '27' is no key a player can have"},
        {"a key twice", withLine(6, "player3 104 100 101 102 90"), "line 6: key 90 is given twice"},
        {"four keys", withLine(4, "player1 90 37 83 68"), "line 4: not \"player1\" and five key codes"},
        {"a seat of no level", withLine(9, "computer - Easy -"), "line 9: seat 2 is neither '-' nor a computer level"},
        {"no frames line", withLine(10, "frame"), "line 10: not \"frames\""},
        {"the scores on Escape", withLine(8, "scores_key 27"), "line 8: not \"scores_key K\""},
        {"clock going back", withLine(14, "f 80"), "line 14: the clock goes back from 81 to 80"},
        {"clock beyond reason", withLine(15, "f 1000000000001"), "line 15: not a frame line"},
        {"key code 256", withLine(12, "f 81 k256=1"), "line 12: 'k256=1' is no input a frame can hold"},
        {"key byte no keyboard gives", withLine(12, "f 81 k65=2"), "line 12: 'k65=2' is no input"},
        {"a stick that is no number", withLine(12, "f 81 g0=1,0,0,7fc00000,00000000"), "line 12: 'g0=1,0,0,7fc00000"},
        {"pad slot 3", withLine(12, "f 81 g3=1,0,0,00000000,00000000"), "line 12: 'g3="},
        {"a pointer without y", withLine(12, "f 81 m5"), "line 12: 'm5' is no input"},
        {"an unknown item", withLine(12, "f 81 x1"), "line 12: 'x1' is no input"},
        {"two blanks", withLine(12, "f 81  k65=1"), "line 12: words must be separated by single blanks"},
        {"an empty line", withLine(12, ""), "line 12: an empty line"},
        {"a carriage return", withLine(12, "f 81\r"), "line 12: a carriage return"},
        {"a zero byte", withLine(12, std::string("f 8\0", 4)), "line 12: byte 0, which no replay holds"},
        {"a line too long", withLine(12, "f 81" + std::string(REPLAY_LINE_MAX, 'k')),
         "line 12: longer than 4096 bytes"},
        {"the end miscounted", withLine(16, "end 4"), "line 16: the end line counts 4 frames, the file holds 5"},
        {"a line after the end", whole + "f 2000000\n", "line 17: a line after the end line"},
    };
    for (const Case& c : cases) {
        const std::string problem = problemOf(c.text);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": got \"" << problem << "\"";
    }
    // The undamaged text must pass, or the refusals above could come from the samples and not from
    // the damage.
    EXPECT_EQ(problemOf(whole), "");
}

TEST(ReplayFile, ACutAnywhereReadsAsAShorterRecordOrNotAtAll)
{
    // A record is flushed a line at a time: one cut at a line's end is a game
    // that stopped there; any other cut is refused whole.
    const std::string whole = recordText(someSettings(), someFrames(), false);
    const size_t headerSize = replayHeaderText(someSettings()).size();
    for (size_t size = 0; size < whole.size(); size++) {
        int64_t frames = -1;
        const std::string problem = problemOf(whole.substr(0, size), &frames);
        // The size test comes first: at 0 there is no byte before the cut to look at.
        const bool atLineEnd = size > 0 && whole[size - 1] == '\n';
        // A cut exactly at the header's end is accepted too, as a game of no frames.
        if (atLineEnd && size >= headerSize) {
            EXPECT_EQ(problem, "") << "cut after " << size << " bytes";
            // Newlines between the header and the cut are the complete frame lines: a cut after
            // the third must give 3.
            EXPECT_EQ(frames, int64_t(std::count(whole.begin() + long(headerSize), whole.begin() + long(size), '\n')));
        } else {
            // Cut inside a number, "f 65" would leave "f 6", which looks like a frame with another
            // clock; the missing newline is what gives it away. Cuts at a line's end within the
            // header belong here too.
            EXPECT_NE(problem, "") << "cut after " << size << " bytes reads whole";
        }
    }
}

}  // namespace
