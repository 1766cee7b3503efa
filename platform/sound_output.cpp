// Sound output on OpenAL Soft and libsndfile. A sound in default mode is decoded
// whole into one OpenAL buffer; a stream keeps its file open and plays through a
// queue of a few short buffers that every update refills. A stream's position is
// the frames already unqueued plus the source's offset in the queue; a seek stops
// the source, empties the queue, seeks the file and refills. With no device the
// same records run on a steady clock instead of sources.
//
// Sections:
//   1. Constants and result texts
//   2. Records: sounds, channels and the output
//   3. Small helpers: clock, OpenAL errors, channel state
//   4. Device: the libraries' logging, closing
//   5. Streams: the buffer queue, its refill, seeking
//   6. Positions: the silent clock, default-mode sounds
//   7. Releasing channels and sounds
//   8. Sound files: opening, decoding
//   9. Operations on the output and its sounds
//  10. Operations on channels
//  11. Per-frame update and closing
#include "platform/sound_output.h"

#include <AL/al.h>       // Required for: alGenSources(), alSourcePlay(), alSourceQueueBuffers()
#include <AL/alc.h>      // Required for: alcOpenDevice(), alcCreateContext()
#include <AL/efx.h>      // Required for: ALC_MAX_AUXILIARY_SENDS
#include <cstdarg>       // Required for: va_list (alsa/error.h needs it first)
#include <alsa/error.h>  // Required for: snd_lib_error_set_handler()
#include <sndfile.h>     // Required for: SNDFILE, SF_INFO, SFM_READ

#include <algorithm>  // Required for: std::find(), std::min()
#include <chrono>     // Required for: std::chrono::steady_clock (silent output)
#include <cstdio>     // Required for: fprintf()
#include <cstdlib>    // Required for: getenv(), setenv()
#include <vector>     // Required for: std::vector

// --------------------------------------------------------------------------
// 1. Constants and result texts

namespace {

constexpr int STREAM_BUFFER_COUNT = 4;       // buffers in a stream's queue
constexpr int STREAM_BUFFER_FRAMES = 2048;   // frames per stream buffer (about 46 ms at 44.1 kHz)
constexpr int MAX_CHANNEL_COUNT = 4096;      // largest pool soundOutputInit accepts
constexpr int SAMPLE_BYTES = 2;              // everything is decoded to 16-bit samples

// Sized by its rows, so that the assert below catches a missing or extra text.
const char* const RESULT_TEXTS[] = {
    "no error",
    "invalid parameter",
    "sound output not initialised",
    "sound output could not be initialised",
    "sound file cannot be opened or decoded",
    "unsupported sound format",
    "no free channel",
    "position past the end of the sound",
    "OpenAL error",
};
static_assert(sizeof(RESULT_TEXTS) / sizeof(RESULT_TEXTS[0]) == SOUND_RESULT_COUNT,
              "one text per result code");

}  // namespace

// --------------------------------------------------------------------------
// 2. Records: sounds, channels and the output

struct OutputSound {
    SoundOutput* output;
    bool stream;
    int channelCount;                     // 1 or 2
    int sampleRate;                       // frames per second
    int64_t lengthFrames;
    ALenum format;                        // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16
    ALuint buffer;                        // default mode, audible output: the whole sound
    // Stream only.
    SNDFILE* file;                        // open while the sound lives (audible output)
    ALuint streamBuffers[STREAM_BUFFER_COUNT];
    std::vector<ALuint> freeBuffers;      // stream buffers not in the queue
    int64_t framesBeforeQueue;            // frames of the time line before the queue's head
    int64_t queuedFrames;                 // frames in the buffers now queued
    bool fileEnded;                       // the file has no more frames to queue
    OutputChannel* streamChannel;         // the stream's one channel, or null
};

struct OutputChannel {
    SoundOutput* output;
    OutputSound* sound;      // null: the channel is free
    ALuint source;           // audible output only
    bool paused;
    bool ended;              // reached the end of its sound; stays so until played again
    float volume;
    int64_t startFrame;      // default mode: where a source not yet started begins;
                             // silent output: position when the channel last started moving
    double resumedAtMs;      // silent output: clock reading at that moment
};

struct SoundOutput {
    bool initialised;
    bool silent;
    ALCdevice* device;
    ALCcontext* context;
    std::vector<OutputChannel> channels;  // sized once by soundOutputInit; addresses stay put
    std::vector<OutputSound*> sounds;     // every live sound, for soundOutputClose
    std::vector<short> decodeFrames;      // scratch for one stream buffer
};

uint64_t soundOutputCallCount = 0;

namespace {

// --------------------------------------------------------------------------
// 3. Small helpers: clock, OpenAL errors, channel state

double steadyNowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// True (and the error cleared) when OpenAL recorded an error since the last check.
bool alFailed()
{
    return alGetError() != AL_NO_ERROR;
}

bool channelUsable(const OutputChannel* channel)
{
    return channel && channel->sound && channel->output && channel->output->initialised;
}

ALint sourceState(const OutputChannel& channel)
{
    ALint state = AL_INITIAL;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    return state;
}

// --------------------------------------------------------------------------
// 4. Device: the libraries' logging, closing

// ALSA's error lines are dropped: the library's own look for a sound card is no
// failure of ours, and its absence is said in one line of our own.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Quiets OpenAL Soft's log and the ALSA library's error lines, which it prints
// while it looks for a sound card, unless the user asked for the log by setting
// ALSOFT_LOGLEVEL. OpenAL Soft reads that variable when it is first called.
void quietLibraryLogging()
{
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(quietAlsaError);
}

// Releases what the output holds of OpenAL: the channels' sources, the context
// and the device; a silent output or one never opened holds nothing.
void closeDevice(SoundOutput& output)
{
    if (output.context) {
        alcMakeContextCurrent(output.context);  // the sources belong to it
        for (OutputChannel& channel : output.channels) {
            if (channel.source != 0) alDeleteSources(1, &channel.source);
            channel.source = 0;
        }
        alGetError();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(output.context);
    }
    if (output.device) alcCloseDevice(output.device);
    output.context = nullptr;
    output.device = nullptr;
}

// --------------------------------------------------------------------------
// 5. Streams: the buffer queue, its refill, seeking

// Queues one more buffer of the stream's file; false when no buffer is free or the
// file has ended.
int queueStreamBuffer(OutputSound& sound, OutputChannel& channel, bool& queued)
{
    queued = false;
    if (sound.freeBuffers.empty() || sound.fileEnded) return SOUND_OK;
    std::vector<short>& frames = sound.output->decodeFrames;
    frames.resize(size_t(STREAM_BUFFER_FRAMES) * size_t(sound.channelCount));
    sf_count_t frameCount = sf_readf_short(sound.file, frames.data(), STREAM_BUFFER_FRAMES);
    if (frameCount <= 0) {
        sound.fileEnded = true;
        return SOUND_OK;
    }
    ALuint buffer = sound.freeBuffers.back();
    alBufferData(buffer, sound.format, frames.data(),
                 ALsizei(frameCount * sound.channelCount * SAMPLE_BYTES), sound.sampleRate);
    alSourceQueueBuffers(channel.source, 1, &buffer);
    if (alFailed()) return SOUND_ERR_OUTPUT;
    sound.freeBuffers.pop_back();
    sound.queuedFrames += frameCount;
    queued = true;
    return SOUND_OK;
}

int fillStreamQueue(OutputSound& sound, OutputChannel& channel)
{
    bool queued = true;
    while (queued) {
        int result = queueStreamBuffer(sound, channel, queued);
        if (result != SOUND_OK) return result;
    }
    return SOUND_OK;
}

// Unqueues the buffers the source has played, counting their frames as played.
int unqueuePlayedBuffers(OutputSound& sound, OutputChannel& channel)
{
    ALint processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
        ALint sizeBytes = 0;
        alGetBufferi(buffer, AL_SIZE, &sizeBytes);
        if (alFailed()) return SOUND_ERR_OUTPUT;
        int64_t frames = sizeBytes / (sound.channelCount * SAMPLE_BYTES);
        sound.framesBeforeQueue += frames;
        sound.queuedFrames -= frames;
        sound.freeBuffers.push_back(buffer);
    }
    return SOUND_OK;
}

// Starts the source when it should be moving but is not (first play, a queue that
// ran dry), or marks the stream ended once the file and the queue are both empty.
int keepStreamMoving(OutputSound& sound, OutputChannel& channel)
{
    if (channel.paused || channel.ended) return SOUND_OK;
    ALint state = sourceState(channel);
    if (state == AL_PLAYING) return SOUND_OK;
    ALint queuedCount = 0;
    alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queuedCount);
    if (queuedCount > 0) {
        alSourcePlay(channel.source);
    } else if (sound.fileEnded) {
        channel.ended = true;
    }
    return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
}

int serviceStream(OutputSound& sound, OutputChannel& channel)
{
    if (channel.ended) return SOUND_OK;
    int result = unqueuePlayedBuffers(sound, channel);
    if (result == SOUND_OK) result = fillStreamQueue(sound, channel);
    if (result == SOUND_OK) result = keepStreamMoving(sound, channel);
    return result;
}

// Moves a stream to a frame: stop, empty the queue, seek the file, refill.
int seekStream(OutputSound& sound, OutputChannel& channel, int64_t frame)
{
    channel.ended = false;
    sound.framesBeforeQueue = frame;
    sound.queuedFrames = 0;
    sound.fileEnded = false;
    if (channel.output->silent) {
        channel.startFrame = frame;
        channel.resumedAtMs = steadyNowMs();
        return SOUND_OK;
    }
    alSourceRewind(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    if (alFailed()) return SOUND_ERR_OUTPUT;
    sound.freeBuffers.assign(sound.streamBuffers, sound.streamBuffers + STREAM_BUFFER_COUNT);
    if (sf_seek(sound.file, frame, SEEK_SET) < 0) return SOUND_ERR_FILE;
    int result = fillStreamQueue(sound, channel);
    if (result == SOUND_OK) result = keepStreamMoving(sound, channel);
    return result;
}

// --------------------------------------------------------------------------
// 6. Positions: the silent clock, default-mode sounds

// Position in frames of a channel whose output is silent: it moves with the clock
// while not paused and ends at the sound's length.
int64_t silentPositionFrames(OutputChannel& channel)
{
    const OutputSound& sound = *channel.sound;
    if (channel.ended) return sound.lengthFrames;
    int64_t frame = channel.startFrame;
    if (!channel.paused) {
        double elapsedMs = steadyNowMs() - channel.resumedAtMs;
        frame += int64_t(elapsedMs * sound.sampleRate / 1000.0);
    }
    if (frame >= sound.lengthFrames) {
        frame = sound.lengthFrames;
        if (!channel.paused) channel.ended = true;
    }
    return frame;
}

// Notes the end of a default-mode sound: its source stops by itself there.
void noteStaticEnd(OutputChannel& channel)
{
    if (!channel.ended && sourceState(channel) == AL_STOPPED) channel.ended = true;
}

int channelPositionFrames(OutputChannel& channel, int64_t& frame)
{
    OutputSound& sound = *channel.sound;
    if (channel.output->silent) {
        frame = silentPositionFrames(channel);
        return SOUND_OK;
    }
    if (!sound.stream) noteStaticEnd(channel);
    if (channel.ended) {
        frame = sound.lengthFrames;
        return SOUND_OK;
    }
    ALint state = sourceState(channel);
    ALint offset = 0;
    alGetSourcei(channel.source, AL_SAMPLE_OFFSET, &offset);
    if (alFailed()) return SOUND_ERR_OUTPUT;
    bool moving = state == AL_PLAYING || state == AL_PAUSED;
    if (sound.stream) {
        // A stopped queue has played every buffer still in it.
        frame = sound.framesBeforeQueue + (moving ? offset : state == AL_STOPPED ? sound.queuedFrames : 0);
    } else {
        frame = moving ? offset : channel.startFrame;
    }
    frame = std::min(frame, sound.lengthFrames);
    return SOUND_OK;
}

// --------------------------------------------------------------------------
// 7. Releasing channels and sounds

// Stops a channel and frees it for another sound.
void unbindChannel(OutputChannel& channel)
{
    if (!channel.output->silent) {
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
        alSourcef(channel.source, AL_GAIN, 1.0f);
        alGetError();
    }
    if (channel.sound && channel.sound->streamChannel == &channel) channel.sound->streamChannel = nullptr;
    channel.sound = nullptr;
    channel.paused = false;
    channel.ended = false;
    channel.volume = 1.0f;
    channel.startFrame = 0;
}

void releaseSoundRecord(OutputSound* sound)
{
    SoundOutput& output = *sound->output;
    for (OutputChannel& channel : output.channels) {
        if (channel.sound == sound) unbindChannel(channel);
    }
    if (!output.silent) {
        if (sound->stream) alDeleteBuffers(STREAM_BUFFER_COUNT, sound->streamBuffers);
        else alDeleteBuffers(1, &sound->buffer);
        alGetError();
    }
    if (sound->file) sf_close(sound->file);
    output.sounds.erase(std::find(output.sounds.begin(), output.sounds.end(), sound));
    delete sound;
}

// --------------------------------------------------------------------------
// 8. Sound files: opening, decoding

// Opens the file and checks what the output can play: one or two channels, some frames.
int openSoundFile(const char* path, SNDFILE*& file, SF_INFO& info)
{
    info = SF_INFO{};
    file = nullptr;
    file = sf_open(path, SFM_READ, &info);
    if (!file) return SOUND_ERR_FILE;
    if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0) {
        sf_close(file);
        file = nullptr;
        return SOUND_ERR_FORMAT;
    }
    return SOUND_OK;
}

int decodeWholeFile(SNDFILE* file, const SF_INFO& info, std::vector<short>& samples, int64_t& frames)
{
    samples.resize(size_t(info.frames) * size_t(info.channels));
    frames = 0;
    while (frames < info.frames) {
        sf_count_t read = sf_readf_short(file, samples.data() + frames * info.channels, info.frames - frames);
        if (read <= 0) break;
        frames += read;
    }
    if (frames == 0) return SOUND_ERR_FILE;
    samples.resize(size_t(frames) * size_t(info.channels));
    return SOUND_OK;
}

}  // namespace

// --------------------------------------------------------------------------
// 9. Operations on the output and its sounds

const char* soundResultText(int result)
{
    if (result < 0 || result >= SOUND_RESULT_COUNT) return "unknown sound result";
    return RESULT_TEXTS[result];
}

int soundOutputCreate(SoundOutput** output)
{
    ++soundOutputCallCount;
    if (!output) return SOUND_ERR_INVALID_PARAM;
    *output = new SoundOutput{};
    return SOUND_OK;
}

int soundOutputInit(SoundOutput* output, int channelCount, int flags)
{
    ++soundOutputCallCount;
    if (!output || channelCount < 1 || channelCount > MAX_CHANNEL_COUNT || flags != 0) {
        return SOUND_ERR_INVALID_PARAM;
    }
    if (output->initialised) return SOUND_ERR_NOT_INITIALISED;
    output->channels.assign(size_t(channelCount), OutputChannel{});
    for (OutputChannel& channel : output->channels) {
        channel.output = output;
        channel.volume = 1.0f;
    }
    quietLibraryLogging();
    output->device = alcOpenDevice(nullptr);
    if (!output->device) {
        output->silent = true;
        output->initialised = true;
        std::fprintf(stderr, "Vorlak: no audio output found, sound is off.\n");
        return SOUND_OK;
    }
    // OpenAL Soft makes 256 sources unless the context asks for more. No sound
    // goes through an effect, so no voice needs the sends to effect slots that
    // OpenAL Soft gives each by default (two: 0.8 MB of its 256 voices' state).
    const ALCint attributes[] = {ALC_MONO_SOURCES, channelCount, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    output->context = alcCreateContext(output->device, attributes);
    if (!output->context || !alcMakeContextCurrent(output->context)) {
        closeDevice(*output);
        return SOUND_ERR_INIT;
    }
    alGetError();
    for (OutputChannel& channel : output->channels) {
        alGenSources(1, &channel.source);
        if (alFailed()) {
            std::fprintf(stderr, "Vorlak: the audio output gave fewer than %d channels.\n", channelCount);
            closeDevice(*output);
            return SOUND_ERR_INIT;
        }
        // Every channel plays at the listener, unattenuated.
        alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(channel.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(channel.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (alFailed()) {
        closeDevice(*output);
        return SOUND_ERR_INIT;
    }
    output->initialised = true;
    return SOUND_OK;
}

bool soundOutputIsSilent(const SoundOutput* output)
{
    ++soundOutputCallCount;
    return output && output->silent;
}

int soundOutputCreateSound(SoundOutput* output, const char* path, int mode, OutputSound** sound)
{
    ++soundOutputCallCount;
    if (!output || !path || !sound || (mode != SOUND_MODE_DEFAULT && mode != SOUND_MODE_STREAM)) {
        return SOUND_ERR_INVALID_PARAM;
    }
    if (!output->initialised) return SOUND_ERR_NOT_INITIALISED;
    SNDFILE* file = nullptr;
    SF_INFO info;
    int result = openSoundFile(path, file, info);
    if (result != SOUND_OK) return result;

    OutputSound* created = new OutputSound{};
    created->output = output;
    created->stream = mode == SOUND_MODE_STREAM;
    created->channelCount = info.channels;
    created->sampleRate = info.samplerate;
    created->lengthFrames = info.frames;
    created->format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    if (created->stream) {
        created->file = file;
        if (!output->silent) {
            alGenBuffers(STREAM_BUFFER_COUNT, created->streamBuffers);
            if (alFailed()) result = SOUND_ERR_OUTPUT;
        }
    } else {
        // Decoded whole even when silent, so a damaged file shows at once.
        std::vector<short> samples;
        result = decodeWholeFile(file, info, samples, created->lengthFrames);
        sf_close(file);
        if (result == SOUND_OK && !output->silent) {
            alGenBuffers(1, &created->buffer);
            alBufferData(created->buffer, created->format, samples.data(),
                         ALsizei(samples.size() * SAMPLE_BYTES), created->sampleRate);
            if (alFailed()) result = SOUND_ERR_OUTPUT;
        }
    }
    output->sounds.push_back(created);
    if (result != SOUND_OK) {
        releaseSoundRecord(created);
        return result;
    }
    *sound = created;
    return SOUND_OK;
}

int soundOutputReleaseSound(OutputSound* sound)
{
    ++soundOutputCallCount;
    if (!sound || !sound->output) return SOUND_ERR_INVALID_PARAM;
    releaseSoundRecord(sound);
    return SOUND_OK;
}

int soundOutputPlaySound(SoundOutput* output, int channelIndex, OutputSound* sound, bool paused,
                         OutputChannel** channel)
{
    ++soundOutputCallCount;
    if (!output || !sound || !channel || sound->output != output || channelIndex != SOUND_CHANNEL_FREE) {
        return SOUND_ERR_INVALID_PARAM;
    }
    if (!output->initialised) return SOUND_ERR_NOT_INITIALISED;
    OutputChannel* chosen = sound->stream ? sound->streamChannel : nullptr;
    for (size_t i = 0; !chosen && i < output->channels.size(); ++i) {
        if (!output->channels[i].sound) chosen = &output->channels[i];
    }
    if (!chosen) return SOUND_ERR_NO_FREE_CHANNEL;
    chosen->sound = sound;
    chosen->paused = paused;
    chosen->ended = false;
    chosen->startFrame = 0;
    chosen->resumedAtMs = steadyNowMs();
    *channel = chosen;
    if (sound->stream) {
        sound->streamChannel = chosen;
        return seekStream(*sound, *chosen, 0);
    }
    if (output->silent) return SOUND_OK;
    alSourceRewind(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, ALint(sound->buffer));
    alSourcef(chosen->source, AL_GAIN, chosen->volume);
    if (!paused) alSourcePlay(chosen->source);
    return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
}

// --------------------------------------------------------------------------
// 10. Operations on channels

int soundChannelSetPaused(OutputChannel* channel, bool paused)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel)) return SOUND_ERR_INVALID_PARAM;
    if (channel->ended || channel->paused == paused) {
        channel->paused = paused;
        return SOUND_OK;
    }
    if (channel->output->silent) {
        if (paused) channel->startFrame = silentPositionFrames(*channel);
        else channel->resumedAtMs = steadyNowMs();
        channel->paused = paused;
        return SOUND_OK;
    }
    OutputSound& sound = *channel->sound;
    if (!sound.stream) noteStaticEnd(*channel);
    channel->paused = paused;
    if (channel->ended) return SOUND_OK;
    if (paused) {
        if (sourceState(*channel) == AL_PLAYING) alSourcePause(channel->source);
        return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
    }
    if (sound.stream) return serviceStream(sound, *channel);
    if (sourceState(*channel) == AL_INITIAL) {
        // An offset set on a source that has not started is only applied by the play.
        alSourcei(channel->source, AL_SAMPLE_OFFSET, ALint(channel->startFrame));
    }
    alSourcePlay(channel->source);
    return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
}

int soundChannelGetPaused(OutputChannel* channel, bool* paused)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel) || !paused) return SOUND_ERR_INVALID_PARAM;
    *paused = channel->paused;
    return SOUND_OK;
}

int soundChannelSetVolume(OutputChannel* channel, float volume)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel)) return SOUND_ERR_INVALID_PARAM;
    if (!(volume > 0.0f)) volume = 0.0f;  // also NaN
    if (volume > 1.0f) volume = 1.0f;
    channel->volume = volume;
    if (channel->output->silent) return SOUND_OK;
    alSourcef(channel->source, AL_GAIN, volume);
    return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
}

int soundChannelGetVolume(OutputChannel* channel, float* volume)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel) || !volume) return SOUND_ERR_INVALID_PARAM;
    *volume = channel->volume;
    return SOUND_OK;
}

int soundChannelIsPlaying(OutputChannel* channel, bool* playing)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel) || !playing) return SOUND_ERR_INVALID_PARAM;
    if (channel->output->silent) silentPositionFrames(*channel);
    else if (!channel->sound->stream) noteStaticEnd(*channel);
    *playing = !channel->ended;
    return SOUND_OK;
}

int soundChannelGetPositionMs(OutputChannel* channel, uint32_t* positionMs)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel) || !positionMs) return SOUND_ERR_INVALID_PARAM;
    int64_t frame = 0;
    int result = channelPositionFrames(*channel, frame);
    if (result != SOUND_OK) return result;
    *positionMs = uint32_t(frame * 1000 / channel->sound->sampleRate);
    return SOUND_OK;
}

int soundChannelSetPositionMs(OutputChannel* channel, uint32_t positionMs)
{
    ++soundOutputCallCount;
    if (!channelUsable(channel)) return SOUND_ERR_INVALID_PARAM;
    OutputSound& sound = *channel->sound;
    int64_t frame = int64_t(positionMs) * sound.sampleRate / 1000;
    if (frame > sound.lengthFrames) return SOUND_ERR_INVALID_POSITION;
    // A channel that reached its end stays there; play the sound again instead.
    if (channel->ended) return SOUND_OK;
    if (sound.stream) return seekStream(sound, *channel, frame);
    if (channel->output->silent) {
        channel->startFrame = frame;
        channel->resumedAtMs = steadyNowMs();
        return SOUND_OK;
    }
    noteStaticEnd(*channel);
    if (channel->ended) return SOUND_OK;
    ALint state = sourceState(*channel);
    if (state == AL_PLAYING || state == AL_PAUSED) alSourcei(channel->source, AL_SAMPLE_OFFSET, ALint(frame));
    else channel->startFrame = frame;
    return alFailed() ? SOUND_ERR_OUTPUT : SOUND_OK;
}

// --------------------------------------------------------------------------
// 11. Per-frame update and closing

int soundOutputUpdate(SoundOutput* output)
{
    ++soundOutputCallCount;
    if (!output) return SOUND_ERR_INVALID_PARAM;
    if (!output->initialised) return SOUND_ERR_NOT_INITIALISED;
    int result = SOUND_OK;
    for (OutputSound* sound : output->sounds) {
        OutputChannel* channel = sound->streamChannel;
        if (!channel) continue;
        int streamResult = output->silent ? (silentPositionFrames(*channel), SOUND_OK)
                                          : serviceStream(*sound, *channel);
        if (result == SOUND_OK) result = streamResult;
    }
    return result;
}

int soundOutputClose(SoundOutput* output)
{
    ++soundOutputCallCount;
    if (!output) return SOUND_ERR_INVALID_PARAM;
    while (!output->sounds.empty()) releaseSoundRecord(output->sounds.back());
    closeDevice(*output);
    delete output;
    return SOUND_OK;
}
