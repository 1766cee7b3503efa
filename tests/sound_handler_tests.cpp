// The sound system after a fatal-error handler that returns: each failure comes
// back with false (0 for a fade), the slots as the header says, the message the
// default would write, and no ERROR.txt. Built into both sound binaries.
#include <gtest/gtest.h>

#include <cstdio>  // Required for: fopen(), fputs()
#include <string>
#include <vector>

#include "media/sound/sound.h"
#include "tests/returning_handler.h"
#include "tests/sound_support.h"

namespace {

using returning::FailureCase;

const char* const SOUND_FAILURE = "Error FMOD mal cod\xE9 - CodeBlocks \xE7" "a pue.";

class SoundFailures : public ::testing::Test {
protected:
    void SetUp() override { initSoundSystem(); }
    void TearDown() override { closeSoundOutput(); }
};

TEST_F(SoundFailures, EveryFailureReturnsItsValue)
{
    static std::string tone;
    static std::string missing;
    static std::string noSound;
    tone = writeToneWav("handled.wav", {{440, 0.5, 200}});
    missing = soundTestFolder + "/no such sound.ogg";
    noSound = soundTestFolder + "/no_sound.wav";
    if (FILE* file = std::fopen(noSound.c_str(), "wb")) {
        std::fputs("this is no sound file", file);
        std::fclose(file);
    }
    ASSERT_TRUE(loadSound(soundSystem, tone, 2));
    ASSERT_TRUE(openStream(soundSystem, tone, 3));
    static OutputSound* const loaded = sounds[2];
    const std::vector<FailureCase> cases = {
        {"a missing file keeps the slot's sound",
         [] { return !loadSound(soundSystem, missing, 2) && sounds[2] == loaded; }, {missing}},
        {"a missing stream keeps the slot's sound",
         [] { return !openStream(soundSystem, missing, 2) && sounds[2] == loaded; }, {missing}},
        {"an undecodable file leaves the slot empty",
         [] { return !loadSound(soundSystem, noSound, 4) && sounds[4] == nullptr && channels[4] == nullptr; },
         {SOUND_FAILURE}},
        {"an undecodable stream leaves the slot empty",
         [] { return !openStream(soundSystem, noSound, 3) && sounds[3] == nullptr && channels[3] == nullptr; },
         {SOUND_FAILURE}},
        {"a load past the slots", [] { return !loadSound(soundSystem, tone, SOUND_SLOTS); },
         {"Sound slot 500 is outside 0 to 499."}},
        {"a stream before the slots", [] { return !openStream(soundSystem, tone, -1); },
         {"Sound slot -1 is outside 0 to 499."}},
        {"a range past the slots", [] { return !playSoundRange(soundSystem, 100000, 0, 100); },
         {"Sound slot 100000 is outside 0 to 499."}},
        {"a fade before the slots", [] { return fadeOutSound(soundSystem, -1, 100) == 0; },
         {"Sound slot -1 is outside 0 to 499."}},
        {"a failed output result", [] { return !checkSoundResult(5); }, {SOUND_FAILURE}},
    };
    returning::expectFailuresReturn(cases);
    // The sound system goes on: the loaded slot still plays.
    EXPECT_TRUE(updateSounds(soundSystem));
    EXPECT_TRUE(checkSoundResult(0));
}

}  // namespace
