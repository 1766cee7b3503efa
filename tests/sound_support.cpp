// Tone writer, real-time frame runner and wave-file reader of the sound tests.
#include "tests/sound_support.h"

#include <algorithm>  // Required for: std::min(), std::max()
#include <cmath>    // Required for: sin(), fabs()
#include <cstdio>   // Required for: fopen(), fwrite(), fread()
#include <cstdlib>  // Required for: mkdtemp(), getenv(), setenv()
#include <cstring>  // Required for: memcmp(), memcpy()
#include <filesystem>  // Required for: std::filesystem::remove_all()
#include <chrono>   // Required for: std::chrono::milliseconds
#include <thread>   // Required for: std::this_thread::sleep_for()
#include <unistd.h> // Required for: chdir()

#include <gtest/gtest.h>
#include <sndfile.h>  // Required for: sf_open(), sf_writef_short() (fixtures in other formats)

#include "media/sound/sound.h"

// Makes sine tones of known pitch, level and length, drives the sound system in wall-clock time,
// and measures what came out. The folder is prepared first, since the writers build their paths
// from soundTestFolder; the tests then play such files frame by frame. A recorded wave file is
// folded to one channel by readWaveRecording, and the measuring functions work on that result,
// with peakBetween as the base of both window scans. A sample rate of 0 marks an unreadable
// recording, and each measuring function checks it before dividing.
std::string soundTestFolder;

void prepareSoundTestFolder()
{
    // A death test runs the program again: the new process keeps the same folder.
    if (const char* inherited = std::getenv("VORLAK_SOUND_TEST_FOLDER")) {
        // Set before the chdir; if the inherited folder cannot be entered, control falls through
        // and a new one replaces it.
        soundTestFolder = inherited;
        if (chdir(inherited) == 0) return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorlak_sound_XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()) || chdir(name.data()) != 0) {
        std::fprintf(stderr, "sound tests: cannot make a folder from %s\n", pattern.c_str());
        std::exit(2);
    }
    soundTestFolder = name.data();
    // Overwrites an inherited value, so that processes started later follow the folder really in
    // use.
    setenv("VORLAK_SOUND_TEST_FOLDER", name.data(), 1);
}

int runSoundTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The output runs threads of its own: death tests start a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int result = RUN_ALL_TESTS();
    if (result == 0) {
        // With an error code, remove_all reports a failed removal there instead of throwing, so
        // cleaning up cannot alter the test result. After a failure the folder stays for
        // inspection.
        std::error_code ignored;
        std::filesystem::remove_all(soundTestFolder, ignored);
    }
    return result;
}

void closeSoundOutput()
{
    closeSoundSystem();
}

namespace {

void putU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Lowest byte first, as RIFF wants on any host: 88236 (0x158AC) becomes AC 58 01 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

void putU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

uint32_t getU32(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before its shift; a plain int could overflow into the sign
    // bit at 24.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t getU16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// Both the step and the width of the loudness scans, hence their resolution.
constexpr double WINDOW_MS = 5.0;

}  // namespace

std::string writeToneWav(const std::string& name, const std::vector<TonePart>& parts, int sampleRate,
                         int channelCount)
{
    std::vector<int16_t> samples;
    // The phase runs on across parts, so a change of frequency makes no jump in the wave that
    // would be heard as a click.
    double phase = 0.0;
    for (const TonePart& part : parts) {
        // Widened before multiplying, then cut to whole frames: 5 ms at 44100 Hz is 220 frames,
        // not 220.5.
        int64_t frames = int64_t(part.lengthMs) * sampleRate / 1000;
        for (int64_t i = 0; i < frames; ++i) {
            // Amplitude must stay within 0 to 1, or the value leaves the 16-bit range; 0.5 peaks
            // at 16384.
            int16_t value = int16_t(std::lround(std::sin(phase) * part.amplitude * 32767.0));
            for (int c = 0; c < channelCount; ++c) samples.push_back(value);
            phase += 2.0 * M_PI * part.frequencyHz / sampleRate;
        }
    }
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // header, then the samples. One second of mono at 44100 Hz has 88200 data bytes and gives
    // 88236.
    putU32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(bytes, 16);
    putU16(bytes, 1);
    putU16(bytes, uint16_t(channelCount));
    putU32(bytes, uint32_t(sampleRate));
    putU32(bytes, uint32_t(sampleRate * channelCount * 2));
    putU16(bytes, uint16_t(channelCount * 2));
    putU16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    putU32(bytes, dataBytes);
    for (int16_t s : samples) putU16(bytes, uint16_t(s));

    std::string path = soundTestFolder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

std::string writeToneFile(const std::string& name, const std::vector<TonePart>& parts, int format)
{
    constexpr int sampleRate = 44100;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format;
    // Asked before opening, so an impossible combination leaves no file behind.
    if (!sf_format_check(&info)) return "";
    std::string path = soundTestFolder + "/" + name;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return "";
    double phase = 0.0;
    std::vector<short> frames;
    for (const TonePart& part : parts) {
        for (int64_t i = 0; i < int64_t(part.lengthMs) * sampleRate / 1000; ++i) {
            frames.push_back(short(std::lround(std::sin(phase) * part.amplitude * 32767.0)));
            phase += 2.0 * M_PI * part.frequencyHz / sampleRate;
        }
    }
    sf_writef_short(file, frames.data(), sf_count_t(frames.size()));
    sf_close(file);
    return path;
}

void sleepMs(int durationMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
}

void runSoundFrames(int durationMs, int frameMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(durationMs);
    // Time is checked only between frames, so the call can overrun durationMs by about one frame.
    while (std::chrono::steady_clock::now() < end) {
        updateSounds(soundSystem);
        sleepMs(frameMs);
    }
}

bool runUntilPaused(int slot, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        updateSounds(soundSystem);
        // Reset on every pass, so an earlier answer never carries over.
        bool paused = false;
        soundChannelGetPaused(channels[slot], &paused);
        if (paused) return true;
        sleepMs(10);
    }
    return false;
}

WaveRecording readWaveRecording(const std::string& path)
{
    WaveRecording recording;
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t block[65536];
        size_t read = 0;
        while ((read = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + read);
        std::fclose(file);
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return recording;
    }
    int channelCount = 0, bits = 0, format = 0;
    // Chunks start after the 12 bytes of RIFF, size and WAVE.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = getU32(bytes.data() + at + 4);
        const uint8_t* body = bytes.data() + at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = getU16(body);
            channelCount = getU16(body + 2);
            recording.sampleRate = int(getU32(body + 4));
            bits = getU16(body + 14);
            if (format == 0xFFFE && size >= 26) format = getU16(body + 24);  // extensible: sub-format
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channelCount > 0) {
            // The header's size is only written when the file is closed: trust the file.
            size_t available = bytes.size() - (at + 8);
            int frameBytes = channelCount * bits / 8;
            // A size of 0 means all bytes present, and a size beyond the file is cut to it. With
            // size 0 and 88200 bytes of 16-bit stereo, this gives 22050 frames; a partial last
            // frame is dropped.
            size_t frames = std::min<size_t>(size ? size : available, available) / size_t(frameBytes);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channelCount; ++c) {
                    const uint8_t* sample = body + f * frameBytes + c * bits / 8;
                    if (format == 3 && bits == 32) {
                        uint32_t raw = getU32(sample);
                        float value;
                        // Copies the bits, since the four bytes already are an IEEE float and must
                        // not be converted as a number.
                        std::memcpy(&value, &raw, 4);
                        sum += value;
                    } else if (format == 1 && bits == 16) {
                        sum += int16_t(getU16(sample)) / 32768.0f;
                    }
                }
                // Averaging keeps the level of a tone that is equal in all channels, but halves
                // one present in only one of two.
                recording.samples.push_back(sum / channelCount);
            }
            return recording;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 advances 14
        // bytes.
        at += 8 + size + (size & 1);
    }
    return recording;
}

float peakBetween(const WaveRecording& recording, double startMs, double lengthMs)
{
    if (recording.sampleRate == 0) return 0.0f;
    // The range is clipped to the recording, so one wholly outside it yields a peak of 0.
    int64_t first = std::max<int64_t>(0, int64_t(startMs * recording.sampleRate / 1000.0));
    int64_t last = std::min<int64_t>(int64_t(recording.samples.size()),
                                     int64_t((startMs + lengthMs) * recording.sampleRate / 1000.0));
    float peak = 0.0f;
    for (int64_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(recording.samples[size_t(i)]));
    return peak;
}

double firstLoudMs(const WaveRecording& recording, float threshold, double fromMs)
{
    if (recording.sampleRate == 0) return -1.0;
    double totalMs = recording.samples.size() * 1000.0 / recording.sampleRate;
    for (double t = fromMs; t < totalMs; t += WINDOW_MS) {
        // The window's start is returned, so a tone that gets loud at 103 ms is reported as 100
        // when scanning from 0.
        if (peakBetween(recording, t, WINDOW_MS) >= threshold) return t;
    }
    return -1.0;
}

double loudLengthMs(const WaveRecording& recording, float threshold)
{
    if (recording.sampleRate == 0) return 0.0;
    double totalMs = recording.samples.size() * 1000.0 / recording.sampleRate;
    double loudMs = 0.0;
    for (double t = 0.0; t < totalMs; t += WINDOW_MS) {
        // A window counts whole however briefly it is loud. Peaks are used because a sine keeps
        // passing zero; from 100 Hz up, a half wave fits into 5 ms.
        if (peakBetween(recording, t, WINDOW_MS) >= threshold) loudMs += WINDOW_MS;
    }
    return loudMs;
}

double sineFrequencyHz(const WaveRecording& recording, double startMs, double lengthMs)
{
    if (recording.sampleRate == 0) return 0.0;
    // Starts at 1 at the earliest, because each step looks at the sample before.
    int64_t first = std::max<int64_t>(1, int64_t(startMs * recording.sampleRate / 1000.0));
    int64_t last = std::min<int64_t>(int64_t(recording.samples.size()),
                                     int64_t((startMs + lengthMs) * recording.sampleRate / 1000.0));
    int crossings = 0;
    for (int64_t i = first; i < last; ++i) {
        if ((recording.samples[size_t(i - 1)] < 0.0f) != (recording.samples[size_t(i)] < 0.0f)) ++crossings;
    }
    double seconds = double(last - first) / recording.sampleRate;
    // A sine crosses zero twice per period: 880 crossings in one second are 440 Hz. Over 100 ms,
    // one crossing more or less shifts the result by 5 Hz, so longer ranges measure finer.
    return seconds > 0.0 ? crossings / 2.0 / seconds : 0.0;
}
