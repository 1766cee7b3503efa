// Sound tests on the real OpenAL Soft, writing what it plays to a wave file.
#include <cstdio>   // Required for: fopen(), fprintf()
#include <cstdlib>  // Required for: setenv(), unsetenv()
#include <string>

#include "tests/sound_support.h"

std::string waveOutputPath;

int main(int argc, char** argv)
{
    prepareSoundTestFolder();
    waveOutputPath = soundTestFolder + "/output.wav";
    std::string configPath = soundTestFolder + "/alsoft.conf";
    FILE* config = std::fopen(configPath.c_str(), "w");
    if (!config) return 2;
    // Short mixing periods keep the file close to what the channels report.
    std::fprintf(config,
                 "drivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\nperiod_size = 256\n"
                 "[wave]\nfile = %s\n",
                 waveOutputPath.c_str());
    std::fclose(config);
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
    return runSoundTests(argc, argv);
}
