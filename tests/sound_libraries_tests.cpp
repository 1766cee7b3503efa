// The sound output on its libraries opened at run time: they come with its
// first call and not before, and a library that cannot be opened, or lacks a
// function, is named and leaves a silent output that opens no sound file.
#include "platform/sound_libraries.h"
#include "platform/sound_output.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const char* const LIBRARIES[] = {OPENAL_SONAME, SNDFILE_SONAME, ALSA_SONAME};

bool libraryLoaded(const char* soname)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// A 16-bit mono wave file of a short silence, in the test's temporary folder.
std::string writeWave()
{
    const std::string path = std::string(testing::TempDir()) + "sound_libraries_" + std::to_string(getpid()) + ".wav";
    const uint32_t frames = 441, rate = 44100, dataBytes = frames * 2;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
    auto put32 = [&header](int at, uint32_t value) {
        for (int i = 0; i < 4; i++) header[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put32(4, 36 + dataBytes);
    put32(24, rate);
    put32(28, rate * 2);
    put32(40, dataBytes);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    std::fwrite(header, 1, sizeof header, file);
    for (uint32_t i = 0; i < dataBytes; i++) std::fputc(0, file);
    std::fclose(file);
    return path;
}

// Opens an output and a sound of the wave file on it: the result of the sound's
// opening, and whether the output is silent.
int openSoundOnOutput(const std::string& path, bool& silent)
{
    SoundOutput* output = nullptr;
    EXPECT_EQ(soundOutputCreate(&output), SOUND_OK);
    EXPECT_EQ(soundOutputInit(output, 4, 0), SOUND_OK);
    silent = soundOutputIsSilent(output);
    OutputSound* sound = nullptr;
    const int result = soundOutputCreateSound(output, path.c_str(), SOUND_MODE_DEFAULT, &sound);
    if (result == SOUND_OK) {
        EXPECT_EQ(soundOutputReleaseSound(sound), SOUND_OK);
    }
    EXPECT_EQ(soundOutputClose(output), SOUND_OK);
    return result;
}

}  // namespace

TEST(SoundLibraries, ComeWithTheFirstCallOnly)
{
    for (const char* soname : LIBRARIES) EXPECT_FALSE(libraryLoaded(soname)) << soname << " loaded before any sound call";
    const std::string path = writeWave();
    ASSERT_FALSE(path.empty());
    bool silent = true;
    EXPECT_EQ(openSoundOnOutput(path, silent), SOUND_OK);
    EXPECT_EQ(openSoundLibraries(), "");
    for (const char* soname : LIBRARIES) EXPECT_TRUE(libraryLoaded(soname)) << soname;
    std::remove(path.c_str());
}

TEST(SoundLibraries, OneMissingIsNamedAndTheOutputIsSilent)
{
    struct Case {
        const char* openAl;
        const char* sndfile;
        const char* alsa;
        std::string problemStart;
    };
    const Case cases[] = {
        {"libvorlak-no-openal.so.0", SNDFILE_SONAME, ALSA_SONAME, "cannot open libvorlak-no-openal.so.0: "},
        {OPENAL_SONAME, "libvorlak-no-sndfile.so.0", ALSA_SONAME, "cannot open libvorlak-no-sndfile.so.0: "},
        {OPENAL_SONAME, SNDFILE_SONAME, "libvorlak-no-alsa.so.0", "cannot open libvorlak-no-alsa.so.0: "},
        // A library of that soname without the functions: the first one missing is named.
        {OPENAL_SONAME, "libm.so.6", ALSA_SONAME, "libm.so.6 has no function sf_close"},
        {"libm.so.6", SNDFILE_SONAME, ALSA_SONAME, "libm.so.6 has no function alBufferData"},
    };
    const std::string path = writeWave();
    ASSERT_FALSE(path.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problemStart);
        const std::string problem = openSoundLibrariesNamed(c.openAl, c.sndfile, c.alsa);
        EXPECT_EQ(problem.substr(0, c.problemStart.size()), c.problemStart);
        EXPECT_EQ(openSoundLibraries(), problem);  // kept, not tried again
        bool silent = false;
        EXPECT_EQ(openSoundOnOutput(path, silent), SOUND_ERR_FILE);
        EXPECT_TRUE(silent);
    }
    // Opened again by their own names, the same output opens the file.
    EXPECT_EQ(openSoundLibrariesNamed(OPENAL_SONAME, SNDFILE_SONAME, ALSA_SONAME), "");
    bool silent = true;
    EXPECT_EQ(openSoundOnOutput(path, silent), SOUND_OK);
    std::remove(path.c_str());
}
