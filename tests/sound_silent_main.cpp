// Sound tests with no audio device at all: the output runs silent.
#include <cstdlib>  // Required for: setenv()

#include "tests/sound_support.h"

int main(int argc, char** argv)
{
    prepareSoundTestFolder();
    // No backend of that name exists, so OpenAL Soft opens no device.
    setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    setenv("ALSOFT_CONF", "/dev/null", 1);
    return runSoundTests(argc, argv);
}
