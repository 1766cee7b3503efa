// Sound output: a small sound library of our own on OpenAL Soft, with libsndfile
// decoding WAV, OGG, FLAC and MP3. It owns the audio device, a fixed pool of
// channels (one OpenAL source each), decoded sounds and streams. Every operation
// returns a result code, SOUND_OK (0) on success. Without any audio device it runs
// a silent output: files are still opened and checked, channels still play, pause
// and report a position that advances with time, but nothing is heard.
#pragma once
#include <cstdint>  // Required for: uint32_t, uint64_t

struct SoundOutput;    // the output: device, context and channel pool
struct OutputSound;    // a sound decoded into memory, or a stream decoded while it plays
struct OutputChannel;  // one voice of the pool playing one sound

// Modes of soundOutputCreateSound.
constexpr int SOUND_MODE_DEFAULT = 0x00;  // decode the whole file into memory
constexpr int SOUND_MODE_STREAM = 0x80;   // keep the file open, decode a little at each update

// Channel index of soundOutputPlaySound: any free channel of the pool.
constexpr int SOUND_CHANNEL_FREE = -1;

// Result codes.
constexpr int SOUND_OK = 0;
constexpr int SOUND_ERR_INVALID_PARAM = 1;     // null handle, bad channel count, released sound
constexpr int SOUND_ERR_NOT_INITIALISED = 2;   // soundOutputInit not done (or done twice)
constexpr int SOUND_ERR_INIT = 3;              // context or the channel sources could not be made
constexpr int SOUND_ERR_FILE = 4;              // the file cannot be opened or decoded
constexpr int SOUND_ERR_FORMAT = 5;            // more than two channels, or no frames
constexpr int SOUND_ERR_NO_FREE_CHANNEL = 6;   // every channel of the pool holds a sound
constexpr int SOUND_ERR_INVALID_POSITION = 7;  // a position past the end of the sound
constexpr int SOUND_ERR_OUTPUT = 8;            // OpenAL reported an error
constexpr int SOUND_RESULT_COUNT = 9;

// A short English text for a result code, for diagnostics.
const char* soundResultText(int result);

// Number of calls made to the operations below since the process started; the
// sound system's tests count library calls with it.
extern uint64_t soundOutputCallCount;

// Makes an output object; nothing is opened until soundOutputInit.
int soundOutputCreate(SoundOutput** output);
// Opens the default audio device with room for channelCount channels (flags: 0).
// When there is no audio device, the output is silent and one line on standard
// error says so; that still succeeds. A failure releases whatever it had opened;
// the output can then only be closed. Unless ALSOFT_LOGLEVEL is set, OpenAL
// Soft's log and ALSA's error lines are kept quiet (ALSOFT_LOGLEVEL=0 is set).
int soundOutputInit(SoundOutput* output, int channelCount, int flags);
// True when the output runs without an audio device.
bool soundOutputIsSilent(const SoundOutput* output);
// Opens a sound file with mode SOUND_MODE_DEFAULT or SOUND_MODE_STREAM.
int soundOutputCreateSound(SoundOutput* output, const char* path, int mode, OutputSound** sound);
// Stops the sound's channels, frees them for reuse and releases the sound.
int soundOutputReleaseSound(OutputSound* sound);
// Plays a sound from its start on a channel (SOUND_CHANNEL_FREE: any free one),
// paused or not. A channel stays bound to its sound until the sound is released.
// A stream has one channel: playing it again restarts it on that channel.
int soundOutputPlaySound(SoundOutput* output, int channelIndex, OutputSound* sound, bool paused,
                         OutputChannel** channel);

int soundChannelSetPaused(OutputChannel* channel, bool paused);
int soundChannelGetPaused(OutputChannel* channel, bool* paused);
// Volume from 0 to 1; values outside are clamped.
int soundChannelSetVolume(OutputChannel* channel, float volume);
int soundChannelGetVolume(OutputChannel* channel, float* volume);
// True while the channel holds a sound that has not reached its end, paused or not.
int soundChannelIsPlaying(OutputChannel* channel, bool* playing);
// Position in milliseconds of the sound's own time line.
int soundChannelGetPositionMs(OutputChannel* channel, uint32_t* positionMs);
int soundChannelSetPositionMs(OutputChannel* channel, uint32_t positionMs);

// Per-frame housekeeping: refills the streams' buffer queues, restarts a stream
// that ran dry and notes the channels that reached their end.
int soundOutputUpdate(SoundOutput* output);

// Stops every channel, releases every sound, closes the device and frees the
// output, whose handle is then gone. Also for an output whose init failed.
int soundOutputClose(SoundOutput* output);
