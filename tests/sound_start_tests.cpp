// What a start and an exit of the sound system leave on standard error, each run
// in a fresh process (the environment of OpenAL Soft is read once per process):
// no library noise unless asked for, no device left open at exit, and a start
// that fails releases the device it had opened.
#include <gmock/gmock.h>  // Required for: HasSubstr(), Not(), Truly() on standard error
#include <gtest/gtest.h>

#include <cstdio>   // Required for: fopen(), fprintf()
#include <cstdlib>  // Required for: setenv(), unsetenv(), exit()
#include <sstream>  // Required for: std::istringstream
#include <string>

#include "media/sound/sound.h"
#include "tests/sound_support.h"

namespace {

// Writes an OpenAL Soft configuration into the test folder; returns its path.
std::string writeConfig(const std::string& name, const std::string& text)
{
    std::string path = soundTestFolder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "w");
    if (file) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    return path;
}

// The wave-file output, optionally with fewer sources than the sound system asks for.
void useWaveOutput(const std::string& extra = "")
{
    std::string config = writeConfig("wave.conf", "drivers = wave\n" + extra + "[wave]\nfile = " +
                                                      soundTestFolder + "/start.wav\n");
    setenv("ALSOFT_CONF", config.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
}

// Standard error of a quiet start: nothing, or one line of ours.
bool atMostOneLineOfOurs(const std::string& said)
{
    std::istringstream lines(said);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        if (++count > 1 || line.rfind("Vorlak: ", 0) != 0) return false;
    }
    return true;
}

// Left reachable on purpose: the failed start, not a close, must have let the
// device go.
SoundOutput* failedOutput = nullptr;

}  // namespace

// On a machine without a sound card, ALSA and OpenAL Soft each explain at length
// why they found none; a start and an exit show our one line at most.
TEST(SoundStartDeathTest, StartAndExitWithoutASoundCardSayOneLineAtMost)
{
    setenv("ALSOFT_CONF", "/dev/null", 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    unsetenv("ALSOFT_LOGLEVEL");
    EXPECT_EXIT((initSoundSystem(), std::exit(0)), ::testing::ExitedWithCode(0),
                ::testing::Truly(atMostOneLineOfOurs));
}

// Asked for with ALSOFT_LOGLEVEL, the library's log is shown. At level 1 (errors
// only) the library names any device left open at exit: there is none.
TEST(SoundStartDeathTest, ExitClosesTheDeviceAndTheAskedForLogIsShown)
{
    useWaveOutput();
    setenv("ALSOFT_LOGLEVEL", "1", 1);
    EXPECT_EXIT((initSoundSystem(), std::exit(0)), ::testing::ExitedWithCode(0),
                ::testing::Not(::testing::HasSubstr("not closed")));
    setenv("ALSOFT_LOGLEVEL", "3", 1);
    EXPECT_EXIT((initSoundSystem(), std::exit(0)), ::testing::ExitedWithCode(0),
                ::testing::HasSubstr("AL lib: (II)"));
}

// The device opens but gives 16 sources for the 500 channels: the start fails,
// and has closed the device again by itself.
TEST(SoundStartDeathTest, FailedStartClosesTheDeviceItOpened)
{
    useWaveOutput("sources = 16\n");
    setenv("ALSOFT_LOGLEVEL", "1", 1);
    auto failWithoutClosing = [] {
        soundOutputCreate(&failedOutput);
        int result = soundOutputInit(failedOutput, SOUND_SLOTS, 0);
        std::exit(result == SOUND_ERR_INIT ? 0 : 3);
    };
    EXPECT_EXIT(failWithoutClosing(), ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("not closed")));
    auto failThenClose = [] {
        SoundOutput* output = nullptr;
        soundOutputCreate(&output);
        int initResult = soundOutputInit(output, SOUND_SLOTS, 0);
        int closeResult = soundOutputClose(output);
        std::exit(initResult == SOUND_ERR_INIT && closeResult == SOUND_OK ? 0 : 3);
    };
    EXPECT_EXIT(failThenClose(), ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("not closed")));
    // Through the sound system: the fatal exit, with nothing left open behind it.
    EXPECT_EXIT(initSoundSystem(), ::testing::ExitedWithCode(1), ::testing::Not(::testing::HasSubstr("not closed")));
}

int main(int argc, char** argv)
{
    prepareSoundTestFolder();
    return runSoundTests(argc, argv);
}
