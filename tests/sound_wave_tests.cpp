// What OpenAL Soft really plays, measured in the wave file its file backend writes
// in real time: loudness, length and pitch of generated tones.
#include <gtest/gtest.h>

#include <AL/alc.h>   // Required for: alcGetCurrentContext(), alcGetIntegerv()
#include <AL/efx.h>   // Required for: ALC_MAX_AUXILIARY_SENDS
#include <sndfile.h>  // Required for: SF_FORMAT_* (fixtures in other formats)

#include <string>

#include "media/sound/sound.h"
#include "tests/sound_support.h"

extern std::string waveOutputPath;

namespace {

constexpr float LOUD = 0.05f;  // a window louder than this is heard

class SoundWaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initSoundSystem();
        ASSERT_FALSE(soundOutputIsSilent(soundSystem.system)) << "the wave-file output did not open";
    }
    void TearDown() override { closeSoundOutput(); }

    // Closes the output, which finishes the file, and reads it.
    WaveRecording finishRecording()
    {
        closeSoundOutput();
        WaveRecording recording = readWaveRecording(waveOutputPath);
        EXPECT_GT(recording.sampleRate, 0) << "no wave file at " << waveOutputPath;
        return recording;
    }
};

TEST_F(SoundWaveTest, RangeIsHeardForItsLengthThenSilence)
{
    std::string path = writeToneWav("range.wav", {{440, 0.5, 1000}});
    openStream(soundSystem, path, 1);
    playSoundRange(soundSystem, 1, 0, 300);
    runSoundFrames(600);
    WaveRecording recording = finishRecording();

    double onsetMs = firstLoudMs(recording, LOUD);
    ASSERT_GE(onsetMs, 0.0) << "nothing was heard";
    EXPECT_NEAR(loudLengthMs(recording, LOUD), 300.0, 45.0);
    EXPECT_NEAR(peakBetween(recording, onsetMs + 50, 200), 0.5f, 0.1f);
    EXPECT_NEAR(sineFrequencyHz(recording, onsetMs + 50, 200), 440.0, 10.0);
    EXPECT_LT(peakBetween(recording, onsetMs + 380, 200), LOUD);
}

TEST_F(SoundWaveTest, RangeEndingAtZeroPlaysTheSeekedPartToTheSoundsEnd)
{
    // 440 Hz for 500 ms, then 880 Hz for 500 ms; the range starts in the second half
    // and is longer than the stream's buffer queue, so it needs refills.
    std::string path = writeToneWav("two_tones.wav", {{440, 0.5, 500}, {880, 0.5, 500}});
    openStream(soundSystem, path, 2);
    playSoundRange(soundSystem, 2, 600, 0);
    runSoundFrames(700);
    bool playing = true;
    EXPECT_EQ(soundChannelIsPlaying(channels[2], &playing), SOUND_OK);
    EXPECT_FALSE(playing);  // the stream reached its end
    WaveRecording recording = finishRecording();

    double onsetMs = firstLoudMs(recording, LOUD);
    ASSERT_GE(onsetMs, 0.0) << "nothing was heard";
    EXPECT_NEAR(loudLengthMs(recording, LOUD), 400.0, 45.0);  // no gap, no early pause
    EXPECT_NEAR(sineFrequencyHz(recording, onsetMs + 20, 340), 880.0, 15.0);
}

TEST_F(SoundWaveTest, FadeHalvesTheLoudnessMidwayEndsSilentAndRestoresTheVolume)
{
    std::string path = writeToneWav("fade.wav", {{440, 0.5, 2000}});
    openStream(soundSystem, path, 3);
    playSoundRange(soundSystem, 3, 0, 0);
    runSoundFrames(200);
    int32_t endMs = fadeOutSound(soundSystem, 3, 400);
    int32_t fadeStartMs = endMs - 400;
    ASSERT_TRUE(runUntilPaused(3, 1000));
    runSoundFrames(150);
    playSoundRange(soundSystem, 3, 0, 150);  // heard again at full volume
    runSoundFrames(300);
    WaveRecording recording = finishRecording();

    double onsetMs = firstLoudMs(recording, LOUD);
    ASSERT_GE(onsetMs, 0.0) << "nothing was heard";
    float fullPeak = peakBetween(recording, onsetMs + 20, 100);
    ASSERT_GT(fullPeak, 0.3f);
    // The volume follows the position once per frame, a frame or so behind: the
    // windows start 10 ms after the points they measure.
    EXPECT_NEAR(peakBetween(recording, onsetMs + fadeStartMs + 200, 20) / fullPeak, 0.5f, 0.1f);
    EXPECT_NEAR(peakBetween(recording, onsetMs + fadeStartMs + 100, 20) / fullPeak, 0.75f, 0.1f);
    double endOfFadeMs = onsetMs + endMs;
    EXPECT_LT(peakBetween(recording, endOfFadeMs + 30, 100), LOUD);
    double replayMs = firstLoudMs(recording, LOUD, endOfFadeMs + 30);
    ASSERT_GT(replayMs, endOfFadeMs) << "the range played after the fade was not heard";
    EXPECT_NEAR(peakBetween(recording, replayMs + 20, 100) / fullPeak, 1.0f, 0.05f);
}

struct FormatCase {
    const char* fileName;
    int format;
};

// The output's voices carry no sends to effect slots, which would hold memory
// for every voice and which no sound uses (the other cases here hear every
// sound played with them left out).
TEST_F(SoundWaveTest, VoicesHaveNoEffectSends)
{
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    ALCint sends = -1;
    alcGetIntegerv(alcGetContextsDevice(context), ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    EXPECT_EQ(sends, 0);
}

class SoundWaveFormatTest : public SoundWaveTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SoundWaveFormatTest, StreamOfTheFormatIsHeard)
{
    std::string path = writeToneFile(GetParam().fileName, {{440, 0.5, 600}}, GetParam().format);
    if (path.empty()) GTEST_SKIP() << "this libsndfile cannot write " << GetParam().fileName;
    openStream(soundSystem, path, 4);
    playSoundRange(soundSystem, 4, 100, 350);
    runSoundFrames(400);
    WaveRecording recording = finishRecording();

    double onsetMs = firstLoudMs(recording, LOUD);
    ASSERT_GE(onsetMs, 0.0) << "nothing was heard";
    EXPECT_NEAR(loudLengthMs(recording, LOUD), 250.0, 45.0);
    EXPECT_NEAR(peakBetween(recording, onsetMs + 50, 150), 0.5f, 0.1f);
    EXPECT_NEAR(sineFrequencyHz(recording, onsetMs + 50, 150), 440.0, 15.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundWaveFormatTest,
                         ::testing::Values(FormatCase{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                           FormatCase{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                           FormatCase{"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             std::string name = info.param.fileName;
                             return name.substr(name.find('.') + 1);
                         });

}  // namespace
