// The silent output: no audio device, and the game still starts.
#include <gtest/gtest.h>

#include "media/sound/sound.h"
#include "tests/sound_support.h"

TEST(SoundSilentOutput, StartsWithoutADeviceAndSaysSoundIsOff)
{
    ::testing::internal::CaptureStderr();
    initSoundSystem();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(soundOutputIsSilent(soundSystem.system));
    EXPECT_NE(said.find("sound is off"), std::string::npos) << said;
    EXPECT_EQ(lastSoundResult, 0);
    closeSoundOutput();
}
