// Behaviour of the sound system's slots, ranges and fades as the output reports
// it. Built twice: on OpenAL Soft's wave-file output and on the silent output.
#include <gtest/gtest.h>

#include <cstdio>   // Required for: fopen(), fread()
#include <string>

#include "media/sound/sound.h"
#include "tests/sound_support.h"

namespace {

// Each test runs between a fresh initSoundSystem() and closeSoundOutput(), on the shared
// soundSystem, sounds and channels. The readers below hand channels[slot] to the output, so the
// slot must have an open stream. They use EXPECT rather than ASSERT because GoogleTest's ASSERT
// macros only work in functions that return void.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override { initSoundSystem(); }
    void TearDown() override { closeSoundOutput(); }

    uint32_t positionMs(int slot)
    {
        uint32_t position = 0;
        EXPECT_EQ(soundChannelGetPositionMs(channels[slot], &position), SOUND_OK);
        return position;
    }
    float volumeOf(int slot)
    {
        // Starts at a value no real volume has, so a failed read cannot pass for silence.
        float volume = -1.0f;
        EXPECT_EQ(soundChannelGetVolume(channels[slot], &volume), SOUND_OK);
        return volume;
    }
    bool pausedOf(int slot)
    {
        bool paused = false;
        EXPECT_EQ(soundChannelGetPaused(channels[slot], &paused), SOUND_OK);
        return paused;
    }
    bool playingOf(int slot)
    {
        bool playing = false;
        EXPECT_EQ(soundChannelIsPlaying(channels[slot], &playing), SOUND_OK);
        return playing;
    }
    // A range that has ended leaves all three values at 0.
    void expectRangeCleared(int slot)
    {
        EXPECT_EQ(soundSystem.startMs[slot], 0);
        EXPECT_EQ(soundSystem.endMs[slot], 0);
        EXPECT_EQ(soundSystem.fadeMs[slot], 0);
    }
};

// Returns the text a terminated child process left in the working directory. EXPECT_EXIT runs its
// statement in a child, whose changes in memory are lost to the test, but the file remains. A file
// that cannot be opened gives an empty string.
std::string readErrorFile()
{
    std::string text;
    if (FILE* file = std::fopen("ERROR.txt", "rb")) {
        char block[512];
        size_t read = 0;
        while ((read = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, read);
        std::fclose(file);
    }
    return text;
}

TEST_F(SoundSystemTest, UpdateWithNoSoundMakesOneOutputCallPerFrame)
{
    // A range asked for on a slot without a channel is stored, and ignored by the update.
    playSoundRange(soundSystem, 7, 120, 480);
    EXPECT_EQ(soundSystem.startMs[7], 120);
    EXPECT_EQ(soundSystem.endMs[7], 480);
    // With no channel there is no position to fade from: the result is 0 and the stored range
    // stays as it was.
    EXPECT_EQ(fadeOutSound(soundSystem, 7, 300), 0);
    EXPECT_EQ(soundSystem.fadeMs[7], 0);

    // The counter keeps running, so only the difference counts: 5 frames must add 5 calls, none of
    // them for the range stored in slot 7.
    uint64_t before = soundOutputCallCount;
    for (int frame = 0; frame < 5; ++frame) updateSounds(soundSystem);
    EXPECT_EQ(soundOutputCallCount - before, 5u);
    EXPECT_EQ(soundSystem.endMs[7], 480);
}

TEST_F(SoundSystemTest, OpenStreamWaitsPausedAtTheSystemVolume)
{
    std::string path = writeToneWav("wait.wav", {{440, 0.5, 600}});
    // Set before the stream is opened, since the channel is expected to start at this volume.
    soundSystem.volume = 0.6f;
    openStream(soundSystem, path, 3);
    ASSERT_NE(sounds[3], nullptr);
    ASSERT_NE(channels[3], nullptr);
    runSoundFrames(60);
    EXPECT_TRUE(playingOf(3));
    EXPECT_TRUE(pausedOf(3));
    EXPECT_FLOAT_EQ(volumeOf(3), 0.6f);
    EXPECT_LE(positionMs(3), 30u);  // at most the moment between the start and the pause
}

TEST_F(SoundSystemTest, RangePausesAtItsEndAndCanBePlayedAgain)
{
    std::string path = writeToneWav("range.wav", {{440, 0.5, 1000}});
    // 499 is the last valid slot, so this also covers the upper edge of the tables.
    openStream(soundSystem, path, 499);
    playSoundRange(soundSystem, 499, 100, 300);
    EXPECT_EQ(soundSystem.startMs[499], 100);
    EXPECT_EQ(soundSystem.endMs[499], 300);
    ASSERT_TRUE(runUntilPaused(499, 1000));
    uint32_t stoppedAt = positionMs(499);
    // The end is noticed by a frame's update, not at the exact sample, so the pause comes at or a
    // little after 300.
    EXPECT_GE(stoppedAt, 300u);
    EXPECT_LE(stoppedAt, 360u);
    expectRangeCleared(499);
    runSoundFrames(60);
    EXPECT_EQ(positionMs(499), stoppedAt);  // paused, not moving
    // A paused channel still counts as playing; only a stream that ran out does not.
    EXPECT_TRUE(playingOf(499));

    // The new start lies beyond the place where the first range stopped (360 at most), so reaching
    // 600 at once takes a seek as well as the end of the pause.
    playSoundRange(soundSystem, 499, 600, 700);
    EXPECT_FALSE(pausedOf(499));
    EXPECT_GE(positionMs(499), 600u);
    ASSERT_TRUE(runUntilPaused(499, 1000));
    EXPECT_GE(positionMs(499), 700u);
    EXPECT_LE(positionMs(499), 760u);
}

TEST_F(SoundSystemTest, RangeEndingAtZeroNeverEnds)
{
    std::string path = writeToneWav("open.wav", {{440, 0.5, 1000}});
    openStream(soundSystem, path, 0);
    // An end of 0 means no end. Taken as a position, it would pause the stream at the first
    // update.
    playSoundRange(soundSystem, 0, 0, 0);
    runSoundFrames(400);
    EXPECT_FALSE(pausedOf(0));
    EXPECT_GE(positionMs(0), 330u);
    EXPECT_EQ(soundSystem.endMs[0], 0);
}

TEST_F(SoundSystemTest, FadeFallsToHalfMidwayThenPausesWithTheVolumeRestored)
{
    std::string path = writeToneWav("fade.wav", {{440, 0.5, 2000}});
    openStream(soundSystem, path, 12);
    soundSystem.volume = 0.8f;
    playSoundRange(soundSystem, 12, 0, 0);
    runSoundFrames(100);
    // The stream moves while fadeOutSound() runs, so its end is bracketed by two readings: with
    // 100 before and 103 after, a 400 ms fade must end between 500 and 503.
    uint32_t before = positionMs(12);
    int32_t endMs = fadeOutSound(soundSystem, 12, 400);
    uint32_t after = positionMs(12);
    EXPECT_GE(uint32_t(endMs), before + 400);
    EXPECT_LE(uint32_t(endMs), after + 400);
    EXPECT_EQ(soundSystem.endMs[12], endMs);
    EXPECT_EQ(soundSystem.fadeMs[12], 400);

    // Follow the fade frame by frame. At the first update from midway on, the
    // volume is what is left of the fade at the position the update read, which
    // lies between the positions just before and just after it: a busy machine
    // may come late to midway, but never sets another volume for where it is.
    float volumeMidway = -1.0f;
    int32_t beforeUpdateMs = 0, afterUpdateMs = 0;
    // At least 5 ms a frame gives the 400 ms fade ample time, while the limit of 200 frames ends
    // the loop if the pause never comes.
    for (int frame = 0; frame < 200 && !pausedOf(12); ++frame) {
        const int32_t positionBefore = int32_t(positionMs(12));
        updateSounds(soundSystem);
        const int32_t positionAfter = int32_t(positionMs(12));
        // Only the first match is kept. The position before the update is tested, so the whole
        // update lies in the second half of the fade. A paused channel is left out because its
        // volume has already been restored.
        if (volumeMidway < 0.0f && positionBefore >= endMs - 200 && !pausedOf(12)) {
            volumeMidway = volumeOf(12);
            beforeUpdateMs = positionBefore;
            afterUpdateMs = positionAfter;
        }
        sleepMs(5);
    }
    ASSERT_GE(volumeMidway, 0.0f) << "no update between midway and the end";
    // The volume falls as the position grows, so the earlier position gives the upper limit. With
    // an end of 500 and positions 310 and 315, the volume lies between 185/400 = 0.4625 and
    // 190/400 = 0.475, give or take 0.01. The system volume of 0.8 does not scale it.
    EXPECT_LE(volumeMidway, float(endMs - beforeUpdateMs) / 400 + 0.01f);
    EXPECT_GE(volumeMidway, float(endMs - afterUpdateMs) / 400 - 0.01f);
    EXPECT_LE(volumeMidway, 0.5f + 0.01f);  // from midway on
    EXPECT_TRUE(pausedOf(12));
    EXPECT_GE(int32_t(positionMs(12)), endMs);
    EXPECT_FLOAT_EQ(volumeOf(12), 0.8f);
    expectRangeCleared(12);
}

TEST_F(SoundSystemTest, FadeLongerThanTheRangeStartsBelowFullVolume)
{
    std::string path = writeToneWav("long_fade.wav", {{440, 0.5, 1000}});
    openStream(soundSystem, path, 5);
    fadeOutSound(soundSystem, 5, 400);  // paused at 0: sets the fade and an end of 400
    EXPECT_EQ(soundSystem.fadeMs[5], 400);
    // The end moves from 400 to 200 while the fade stays 400 long, so the range begins halfway
    // down the fade.
    playSoundRange(soundSystem, 5, 0, 200);
    EXPECT_EQ(soundSystem.fadeMs[5], 400);  // kept by the new range
    updateSounds(soundSystem);
    // The tolerance of 0.05 allows for 20 ms of playing before the update reads the position.
    EXPECT_NEAR(volumeOf(5), 0.5f, 0.05f);  // 200 ms left of a 400 ms fade
}

TEST_F(SoundSystemTest, FadeOnAStreamThatReachedItsEndChangesNothing)
{
    std::string path = writeToneWav("short.wav", {{440, 0.5, 150}});
    openStream(soundSystem, path, 9);
    playSoundRange(soundSystem, 9, 0, 0);
    runSoundFrames(400);
    EXPECT_FALSE(playingOf(9));
    // A stream that has run out is treated like a slot without a channel: no end is returned and
    // no fade is stored.
    EXPECT_EQ(fadeOutSound(soundSystem, 9, 300), 0);
    EXPECT_EQ(soundSystem.fadeMs[9], 0);
    EXPECT_EQ(soundSystem.endMs[9], 0);
}

TEST_F(SoundSystemTest, LoadSoundReplacesTheSlotsSound)
{
    std::string first = writeToneWav("first.wav", {{440, 0.5, 100}});
    std::string second = writeToneWav("second.wav", {{880, 0.5, 100}}, 22050, 2);
    loadSound(soundSystem, first, 40);
    ASSERT_NE(sounds[40], nullptr);
    EXPECT_EQ(channels[40], nullptr);  // a loaded sound gets no channel
    // Reopening a slot many times must not use up the channels.
    for (int i = 0; i < SOUND_SLOTS + 10; ++i) openStream(soundSystem, second, 41);
    EXPECT_NE(channels[41], nullptr);
    // Loading into a slot that held a stream must also drop the stream's channel.
    loadSound(soundSystem, second, 41);
    EXPECT_EQ(channels[41], nullptr);
}

using SoundSystemDeathTest = SoundSystemTest;

// The alias gives the same fixture a name ending in DeathTest; GoogleTest runs such suites before
// the others.
TEST_F(SoundSystemDeathTest, MissingFileEndsWithItsPath)
{
    for (bool stream : {false, true}) {
        std::string path = soundTestFolder + "/no such sound.ogg";
        // Both functions have the same signature, so one pointer can stand for either.
        auto open = stream ? openStream : loadSound;
        EXPECT_EXIT(open(soundSystem, path, 2), ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(readErrorFile(), path);
    }
}

TEST_F(SoundSystemDeathTest, UndecodableFileEndsWithTheSoundFailureMessage)
{
    std::string path = soundTestFolder + "/not_a_sound.wav";
    // The file must exist, or the run would end with the missing-file message, which is the path.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs("this is no sound file", file);
        std::fclose(file);
    }
    EXPECT_EXIT(loadSound(soundSystem, path, 2), ::testing::ExitedWithCode(1), "");
    // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "a pue" is one.
    EXPECT_EQ(readErrorFile(), "Error FMOD mal cod\xE9 - CodeBlocks \xE7" "a pue.");
}

TEST_F(SoundSystemDeathTest, SlotOutsideTheTablesEndsWithAClearMessage)
{
    std::string path = writeToneWav("slot.wav", {{440, 0.5, 100}});
    // One below the first slot, one past the last, and one far outside.
    for (int slot : {-1, SOUND_SLOTS, 100000}) {
        SCOPED_TRACE(slot);
        std::string expected = "Sound slot " + std::to_string(slot) + " is outside 0 to 499.";
        EXPECT_EXIT(loadSound(soundSystem, path, slot), ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(readErrorFile(), expected);
        EXPECT_EXIT(openStream(soundSystem, path, slot), ::testing::ExitedWithCode(1), "");
        EXPECT_EXIT(playSoundRange(soundSystem, slot, 0, 100), ::testing::ExitedWithCode(1), "");
        EXPECT_EXIT(fadeOutSound(soundSystem, slot, 100), ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(readErrorFile(), expected);
    }
}

}  // namespace
