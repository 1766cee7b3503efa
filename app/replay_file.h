// Replay files: the settings a game was played with and every frame's input
// record, as lines of text (docs/replay.md describes them). Written a line at a
// time as the game goes; read as a stream, a line at a time, so a file of any
// length is read in the same small memory, and a reader refuses anything the
// game could not have written with the line and what is wrong.
#pragma once
#include <cstddef>  // Required for: size_t
#include <cstdint>
#include <cstdio>   // Required for: FILE
#include <string>

#include "ground/state/input_record.h"

constexpr int REPLAY_VERSION = 1;
constexpr int REPLAY_SEATS = 3;
constexpr int REPLAY_KEYS_PER_SEAT = 5;
constexpr size_t REPLAY_LINE_MAX = 4096;          // bytes of a line, its end excluded
constexpr double REPLAY_CLOCK_MAX_MS = 1e12;      // about 31 years of play
constexpr int32_t REPLAY_COORDINATE_MAX = 1000000;  // pointer, wheel and window size, either sign
constexpr size_t REPLAY_LEVEL_MAX = 16;           // letters of a computer seat's level

// What changes play besides the frames' input.
struct ReplaySettings {
    uint32_t seed;                                          // the deal's seed (seedPieces)
    int speedLevel;                                         // speedLevel at start, 0 to 2
    int32_t keySets[REPLAY_SEATS][REPLAY_KEYS_PER_SEAT];  // every seat's keys, in PLAYER_KEY_SETS order
    bool lettersByPosition;                                 // letters were read by their places
    int32_t scoresKey;                                      // the menu's key for the best scores' view
    std::string computerSeats[REPLAY_SEATS];                // "-" for a person's seat, else the computer's level
};

// The lines before the first frame, "frames" last, each ending in a line feed.
std::string replayHeaderText(const ReplaySettings& settings);
// One frame's line: the clock, then what differs from the previous record
// (clearInputRecord's before the first frame), ending in a line feed.
std::string replayFrameLine(const InputRecord& record, const InputRecord& previous);
// The last line of a record whose game ended in order.
std::string replayEndLine(int64_t frames);

struct ReplayReader {
    std::FILE* file;          // not owned: the caller opens and closes it
    int64_t lineNumber;       // of the last line read
    int64_t frames;           // frame lines read
    bool ended;               // the end line was read
    InputRecord record;       // the latest frame's record
    std::string problem;      // "line N: what is wrong"; empty while the file reads well
    char line[REPLAY_LINE_MAX + 1];
    size_t lineLength;
};

// Reads the settings from the stream's start. False with reader.problem set
// when the file is not a replay of this version or its settings do not read.
bool startReplay(ReplayReader& reader, std::FILE* file, ReplaySettings& settings);
// The next frame: 1 with its record in reader.record, 0 at the record's end,
// -1 with reader.problem set.
int readReplayFrame(ReplayReader& reader);
// The whole stream read through from its start, then rewound: "" when it reads
// whole, else what is wrong. frames gets the count of frames.
std::string checkReplayStream(std::FILE* file, ReplaySettings& settings, int64_t& frames);
