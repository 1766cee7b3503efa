// The game's input from the live platform, written to a record as it goes
// (--record FILE), or played back from one (--replay FILE). A replay is read
// through whole before anything starts and then frame by frame in place of the
// live input, each frame when the wall clock reaches the reading it was
// recorded at; the live keyboard only ends it (Escape) or pauses it (P).
// --replay FILE --fast plays it with no window and no wait, and prints one
// line per game played, the seats' final scores separated by blanks.
#pragma once
#include <cstdio>  // Required for: FILE

#include "app/command_line.h"
#include "ground/state/input_record.h"

enum FrameInputSource { INPUT_LIVE, INPUT_RECORDED, INPUT_REPLAYED };
// Where the frames' input comes from, chosen at start by the command line.
extern FrameInputSource frameInputSource;

// True while a replay plays: what it plays is no one's new game, so nothing of
// it is kept.
bool replayPlaying();

// Before anything starts: opens the record to write (a file that exists and
// is not a replay is left alone), or reads the replay through whole. False
// after one line on standard error naming the file and the problem. A
// replay's seed replaces seed.
bool openInputFile(const GameOptions& options, unsigned& seed);
// At start-up, in place of loadKeySettings: the keys file unless a replay
// gives its own keys; a record's settings are written, a replay's taken.
void prepareFrameInput();
// The frame's input record: the live platform's (written to the record when
// recording) or the replay's next frame, when the wall clock reaches it. False
// when there is no frame to play: a replay paused with P, or over.
bool takeFrameInput(InputRecord& record);
// Brings the frame's state up to date from the record: pads, clock, keys, mouse.
void applyFrameInput(const InputRecord& record);
// --replay FILE --fast: every frame of the replay with no window, then the
// games' lines on out. Returns the exit status.
int runFastReplay(std::FILE* out);
