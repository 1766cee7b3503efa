// The sound output's libraries for the game: OpenAL Soft, libsndfile and ALSA,
// opened when the sound output first calls one of them rather than by the
// loader before main, since the game opens its sound only after its first frame.
// Linked into the game's programs in place of those libraries, it defines the
// functions the sound output calls, each passing on to the opened library. When
// one of the three cannot be opened (or lacks a function), one line on standard
// error names it and the calls act as if there were no audio device and no sound
// file could be read: alcOpenDevice gives null, sf_open gives null. The
// toolkit's installed sound library links the libraries as before. POSIX dlopen.
#pragma once
#include <string>

// Opens the three libraries once, on the first call, and prints the problem
// when there is one; later calls give the outcome of the last opening. "" when
// open, otherwise the problem as "cannot open S: <reason>" or "S has no
// function F".
const std::string& openSoundLibraries();

// Opens them by the sonames given (OpenAL Soft, libsndfile, ALSA), in place of
// those open before, for the tests; with no sound output open. Nothing stays
// open after a failure. Prints nothing.
std::string openSoundLibrariesNamed(const char* openAlName, const char* sndfileName, const char* alsaName);
