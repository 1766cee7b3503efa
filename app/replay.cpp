// Recording and replaying the frames' input.
#include "app/replay.h"

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: fopen(), fputs(), fprintf()
#include <cstdlib>  // Required for: atexit(), exit()
#include <cstring>  // Required for: strerror(), memcpy()
#include <string>

#include "app/frame_cycle.h"
#include "app/gamepad_input.h"
#include "app/key_settings.h"
#include "app/replay_file.h"
#include "app/startup.h"
#include "app/window.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "ground/state/frame_clock.h"
#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "platform/system.h"
#include "screens/scores_view.h"

static_assert(REPLAY_SEATS == PLAYER_COUNT_MAX && REPLAY_KEYS_PER_SEAT == KEYS_PER_PLAYER,
              "a replay holds every seat's keys");

FrameInputSource frameInputSource = INPUT_LIVE;

static std::string inputPath;        // the file recorded to or replayed
static std::FILE* inputFile = nullptr;
// Recording.
static InputRecord lastRecorded;     // the record the next frame's line is written against
static int64_t framesRecorded = 0;
// Replaying.
static ReplayReader replayReader;
static ReplaySettings replaySettings;
static int64_t replayFrames = 0;     // frames the check read: no more are played
static bool replayPaused = false;    // P on the live keyboard
static bool replayOver = false;      // no frame left to play
static bool replayStarted = false;   // the first frame has been played
static bool replayFramePending = false;  // read, and waiting for its time
static double replayFirstClockMs = 0;
static int64_t replayStartTicks = 0;  // the counter when the first frame was played
static int64_t replayPausedTicks = 0; // counter ticks spent paused, in all
static int64_t replayPauseStartTicks = 0;
static uint8_t controlKeys[256];      // the live keyboard at the previous frame of a replay
// The games' lines.
static std::FILE* gameLinesOut = nullptr;  // where they go; none while the game is live
static bool gameUnreported = false;        // a game was played since the last line

bool replayPlaying() { return frameInputSource == INPUT_REPLAYED; }

static void sayProblem(const std::string& problem)
{
    std::fprintf(stderr, "vorlak: %s: %s\n", inputPath.c_str(), problem.c_str());
}

// One line a game, the seats' scores, once the game is over: back in the menu,
// or the replay over (finished).
static void noteGames(bool finished)
{
    if (!gameLinesOut) return;
    if (inGame) gameUnreported = true;
    if (!gameUnreported || (inGame && !finished)) return;
    gameUnreported = false;
    std::string line;
    for (int i = 0; i < playerCount; i++) line += (i ? " " : "") + std::to_string(players[i].score);
    std::fprintf(gameLinesOut, "%s\n", line.c_str());
    std::fflush(gameLinesOut);
}

static void endRecord()
{
    if (frameInputSource != INPUT_RECORDED || !inputFile) return;
    std::fputs(replayEndLine(framesRecorded).c_str(), inputFile);
    std::fclose(inputFile);
    inputFile = nullptr;
}

// A record is written over only when it is one already, or empty.
static bool mayWriteOver(const std::string& path)
{
    std::FILE* existing = std::fopen(path.c_str(), "rb");
    if (!existing) return true;
    char start[16] = {};
    const size_t read = std::fread(start, 1, sizeof start - 1, existing);
    std::fclose(existing);
    return read == 0 || std::strncmp(start, "vorlak-replay ", 14) == 0;
}

// The seat's level of a replay's computer seat, or -1 for a person.
static int seatLevel(const std::string& word) { return word == "-" ? -1 : computerLevelOfName(word.c_str()); }

bool openInputFile(const GameOptions& options, unsigned& seed)
{
    if (!options.recordPath.empty()) {
        inputPath = options.recordPath;
        if (!mayWriteOver(inputPath)) {
            sayProblem("the file exists and is not a Vorlak replay; it is left as it is");
            return false;
        }
        inputFile = std::fopen(inputPath.c_str(), "w");
        if (!inputFile) {
            sayProblem(std::string("cannot be written: ") + std::strerror(errno));
            return false;
        }
        frameInputSource = INPUT_RECORDED;
        std::atexit(endRecord);
        return true;
    }
    if (options.replayPath.empty()) return true;
    inputPath = options.replayPath;
    inputFile = std::fopen(inputPath.c_str(), "r");
    if (!inputFile) {
        sayProblem(std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    std::string problem = checkReplayStream(inputFile, replaySettings, replayFrames);
    if (problem.empty() && std::fseek(inputFile, 0, SEEK_SET) != 0)
        problem = "cannot be read a second time: a replay is read through before it is played";
    if (problem.empty() && !startReplay(replayReader, inputFile, replaySettings)) problem = replayReader.problem;
    for (int seat = 0; problem.empty() && seat < REPLAY_SEATS; seat++)
        if (replaySettings.computerSeats[seat] != "-" && seatLevel(replaySettings.computerSeats[seat]) < 0)
            problem = "seat " + std::to_string(seat + 1) + " is played by the computer at the level '" +
                      replaySettings.computerSeats[seat] + "', which this Vorlak does not know";
    if (!problem.empty()) {
        sayProblem(problem);
        std::fclose(inputFile);
        inputFile = nullptr;
        return false;
    }
    frameInputSource = INPUT_REPLAYED;
    gameLinesOut = stdout;
    seed = replaySettings.seed;
    return true;
}

// The record's speed, keys and seats; the computer's seats start afresh on the deal.
static void useReplaySettings()
{
    speedLevel = replaySettings.speedLevel;
    KeySettings keys;
    std::memcpy(keys.keySets, replaySettings.keySets, sizeof keys.keySets);
    keys.lettersByPosition = replaySettings.lettersByPosition;
    keys.scoresKey = replaySettings.scoresKey;
    for (int seat = 0; seat < REPLAY_SEATS; seat++) {
        setComputerSeat(seat, false, COMPUTER_NORMAL);  // the record's seats only, as useKeySettings gives them
        keys.computerLevels[seat] = seatLevel(replaySettings.computerSeats[seat]);
    }
    useKeySettings(keys);
}

void prepareFrameInput()
{
    if (frameInputSource == INPUT_REPLAYED) {
        useReplaySettings();
        return;
    }
    loadKeySettings();
    if (frameInputSource != INPUT_RECORDED) return;
    ReplaySettings settings;
    settings.seed = dealSeed;
    settings.speedLevel = speedLevel;
    std::memcpy(settings.keySets, playerKeySets, sizeof settings.keySets);
    settings.lettersByPosition = lettersReadByPosition;
    settings.scoresKey = scoresViewKey;
    for (int seat = 0; seat < REPLAY_SEATS; seat++)
        settings.computerSeats[seat] =
            computerSeats[seat].playing ? COMPUTER_LEVEL_NAMES[computerSeats[seat].level] : "-";
    clearInputRecord(lastRecorded);
    if (std::fputs(replayHeaderText(settings).c_str(), inputFile) < 0 || std::fflush(inputFile) != 0) {
        sayProblem(std::string("cannot be written: ") + std::strerror(errno));
        std::exit(1);
    }
}

static void writeRecordedFrame(const InputRecord& record)
{
    const std::string line = replayFrameLine(record, lastRecorded);
    // Flushed at every frame: a game cut short keeps every frame played.
    if (std::fputs(line.c_str(), inputFile) < 0 || std::fflush(inputFile) != 0) {
        sayProblem(std::string("cannot be written: ") + std::strerror(errno) + "; the game goes on unrecorded");
        std::fclose(inputFile);
        inputFile = nullptr;
        frameInputSource = INPUT_LIVE;
        return;
    }
    lastRecorded = record;
    framesRecorded++;
}

// The replay's next frame, as readReplayFrame; the file read through at start
// is played, even if it has grown since.
static int nextReplayFrame()
{
    if (replayReader.frames >= replayFrames) return 0;
    return readReplayFrame(replayReader);
}

// Escape on the live keyboard ends a replay; P pauses it and goes on.
static void readReplayControls()
{
    uint8_t keys[256];
    platformReadKeyboard(keys);
    // Every press flips a key's toggle bit, a tap between two frames too.
    auto pressed = [&keys](int code) { return ((keys[code] ^ controlKeys[code]) & INPUT_KEY_TOGGLE) != 0; };
    const bool escape = pressed(KEY_ESCAPE), pause = pressed(KEY_P);
    std::memcpy(controlKeys, keys, sizeof controlKeys);
    if (escape) std::exit(0);
    if (!pause || replayOver) return;
    replayPaused = !replayPaused;
    if (replayPaused)
        replayPauseStartTicks = platformCounter();
    else
        replayPausedTicks += platformCounter() - replayPauseStartTicks;
}

static bool takeReplayedFrame(InputRecord& record)
{
    readReplayControls();
    if (replayPaused || replayOver) {
        platformSleepMs(MIN_FRAME_INTERVAL_MS);  // nothing to play: the controls are read at the frame rate
        return false;
    }
    if (!replayFramePending) {
        const int read = nextReplayFrame();
        if (read <= 0) {
            replayOver = true;
            if (read < 0) sayProblem(replayReader.problem + "; the replay stops there");
            noteGames(true);
            std::fprintf(stderr, "Vorlak: %s: the replay is over; Escape closes the window\n", inputPath.c_str());
            return false;
        }
        replayFramePending = true;
    }
    // Each frame when the wall clock reaches its reading, counted from the
    // first; a long wait (the recorded game paused, the machine asleep) is
    // waited a frame's time at a time, the controls read in between.
    const int64_t now = platformCounter();
    if (!replayStarted) {
        replayStarted = true;
        replayFirstClockMs = replayReader.record.clockMs;
        replayStartTicks = now;
    }
    const double waitMs = (replayReader.record.clockMs - replayFirstClockMs) -
                          counterTicksToMs(now - replayStartTicks - replayPausedTicks);
    if (waitMs > MIN_FRAME_INTERVAL_MS) {
        platformSleepMs(MIN_FRAME_INTERVAL_MS);
        return false;
    }
    platformSleepMs(waitMs);
    replayFramePending = false;
    record = replayReader.record;
    return true;
}

bool takeFrameInput(InputRecord& record)
{
    noteGames(false);
    if (frameInputSource == INPUT_REPLAYED) return takeReplayedFrame(record);
    readLiveInput(record);
    readPadInput(record);
    readWindowInput(record);
    if (frameInputSource == INPUT_RECORDED) writeRecordedFrame(record);
    return true;
}

void applyFrameInput(const InputRecord& record)
{
    updateGamepads(record);
    applyInputRecord(record);
}

int runFastReplay(std::FILE* out)
{
    gameLinesOut = out;
    gameUnreported = false;
    initInputAndClock();
    seedPieces(replaySettings.seed);
    // The state a game starts in.
    inGame = false;
    playerCount = 0;
    gamePaused = false;
    menuPadHover = 0;
    fullScreenOn = false;
    useReplaySettings();
    std::string problem;
    if (!readGamePictureSizes(problem)) {
        std::fprintf(stderr, "vorlak: %s\n", problem.c_str());
        return 1;
    }
    int read;
    while ((read = nextReplayFrame()) > 0) {
        noteGames(false);
        applyFrameInput(replayReader.record);
        updateScreen();
    }
    noteGames(true);
    if (read < 0) {
        sayProblem(replayReader.problem);
        return 1;
    }
    return 0;
}
