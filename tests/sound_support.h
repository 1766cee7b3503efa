// Helpers of the sound tests: tone files written here, frames of the sound system
// run in real time, and the wave file of OpenAL Soft's file output read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where the test process keeps its files; it also works there, so "ERROR.txt"
// lands in it. Made by prepareSoundTestFolder.
extern std::string soundTestFolder;
// Makes a private folder under the temporary directory and enters it.
void prepareSoundTestFolder();

// Runs the test program in its private folder with the given environment for
// OpenAL Soft already set; removes the folder when every test passed.
int runSoundTests(int argc, char** argv);
// Closes the sound output a test opened with initSoundSystem and empties the slots.
void closeSoundOutput();

// One part of a tone file: a sine of frequencyHz at amplitude (0 to 1) for lengthMs.
struct TonePart {
    double frequencyHz;
    double amplitude;
    int lengthMs;
};
// Writes a 16-bit PCM WAV file of the parts one after the other; returns its path.
std::string writeToneWav(const std::string& name, const std::vector<TonePart>& parts,
                         int sampleRate = 44100, int channelCount = 1);

// Writes the same tone through libsndfile in another container (SF_FORMAT_* major
// and sub-type); returns "" when this libsndfile cannot write that format.
std::string writeToneFile(const std::string& name, const std::vector<TonePart>& parts, int format);

// Runs updateSounds every frameMs for durationMs of wall time.
void runSoundFrames(int durationMs, int frameMs = 10);
// Runs frames until the slot's channel is paused or timeoutMs passes; false on timeout.
bool runUntilPaused(int slot, int timeoutMs);
// Sleeps the test thread.
void sleepMs(int durationMs);

// A mono wave file read back as samples from -1 to 1.
struct WaveRecording {
    int sampleRate = 0;
    std::vector<float> samples;
};
// Reads the 16-bit PCM (or float) output file of the wave backend, mixing its
// channels; an empty recording when the file cannot be read.
WaveRecording readWaveRecording(const std::string& path);

// Loudest absolute sample in [startMs, startMs + lengthMs).
float peakBetween(const WaveRecording& recording, double startMs, double lengthMs);
// Start of the first 5 ms window from fromMs on whose peak reaches threshold, or -1.
double firstLoudMs(const WaveRecording& recording, float threshold, double fromMs = 0.0);
// Total length of the 5 ms windows whose peak reaches threshold.
double loudLengthMs(const WaveRecording& recording, float threshold);
// Zero crossings per second in [startMs, startMs + lengthMs), halved: the frequency of a sine.
double sineFrequencyHz(const WaveRecording& recording, double startMs, double lengthMs);
