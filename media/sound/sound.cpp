// The sound system over the sound output: slot tables, ranges and fades. Every
// output call's result lands in lastSoundResult and, except for the output's
// creation and its per-frame update, a failure ends the program. The output is
// closed when the process exits.
#include "media/sound/sound.h"

#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: atexit()

#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "ground/helpers/number_text.h"

SoundSystem soundSystem;
OutputSound* sounds[SOUND_SLOTS];
OutputChannel* channels[SOUND_SLOTS];
int32_t lastSoundResult = 0;

namespace {

// Latin-1 bytes, as every message of the program.
const char* const SOUND_FAILURE_MESSAGE = "Error FMOD mal cod\xE9 - CodeBlocks \xE7" "a pue.";

// A slot outside the tables would be written out of bounds: stop with a clear
// message (false after a handler that returns).
bool checkSlot(int slot)
{
    if (slot < 0 || slot >= SOUND_SLOTS) {
        fatalError("Sound slot " + formatInt(slot) + " is outside 0 to " + formatInt(SOUND_SLOTS - 1) + ".");
        return false;
    }
    return true;
}

bool checkCall(int result)
{
    lastSoundResult = result;
    return checkSoundResult(lastSoundResult);
}

// Whether the channel plays; false when the output cannot tell.
bool readPlaying(OutputChannel* channel, bool& playing)
{
    playing = false;
    return checkCall(soundChannelIsPlaying(channel, &playing));
}

// The slot's channel position in ms when it plays, else 0.
bool readSlotPositionMs(int slot, int32_t& positionMs)
{
    positionMs = 0;
    bool playing = false;
    if (!channels[slot]) return true;
    if (!readPlaying(channels[slot], playing)) return false;
    if (!playing) return true;
    uint32_t position = 0;
    if (!checkCall(soundChannelGetPositionMs(channels[slot], &position))) return false;
    positionMs = int32_t(position);
    return true;
}

// Frees what a slot holds before a new sound goes in, so a slot reloaded many
// times does not use up the channels. The slot is empty afterwards either way.
bool emptySlot(int slot)
{
    bool released = !sounds[slot] || checkCall(soundOutputReleaseSound(sounds[slot]));
    sounds[slot] = nullptr;
    channels[slot] = nullptr;
    return released;
}

bool createSlotSound(SoundSystem& system, const std::string& path, int slot, int mode)
{
    if (!checkSlot(slot)) return false;
    if (!fileExists(path)) {
        fatalError(path);
        return false;
    }
    if (!emptySlot(slot)) return false;
    if (checkCall(soundOutputCreateSound(system.system, path.c_str(), mode, &sounds[slot]))) return true;
    sounds[slot] = nullptr;
    return false;
}

}  // namespace

bool initSoundSystem()
{
    // Closed at exit, so that the device is let go of properly (and the sound
    // library has no device left open to complain about).
    static bool closedAtExit = false;
    if (!closedAtExit) closedAtExit = std::atexit(closeSoundSystem) == 0;
    lastSoundResult = soundOutputCreate(&soundSystem.system);  // not checked
    const bool started = checkCall(soundOutputInit(soundSystem.system, SOUND_SLOTS, 0));
    soundSystem.volume = 1.0f;
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        soundSystem.startMs[i] = 0;
        soundSystem.endMs[i] = 0;
        soundSystem.fadeMs[i] = 0;
        sounds[i] = nullptr;
        channels[i] = nullptr;
    }
    return started;
}

void closeSoundSystem()
{
    if (soundSystem.system) soundOutputClose(soundSystem.system);
    soundSystem.system = nullptr;
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        sounds[i] = nullptr;
        channels[i] = nullptr;
    }
}

bool checkSoundResult(int32_t result)
{
    if (result == 0) return true;
    std::fprintf(stderr, "Vorlak: sound output result %d: %s\n", int(result), soundResultText(result));
    fatalError(SOUND_FAILURE_MESSAGE);
    return false;
}

bool loadSound(SoundSystem& system, const std::string& path, int slot)
{
    return createSlotSound(system, path, slot, SOUND_MODE_DEFAULT);
}

bool openStream(SoundSystem& system, const std::string& path, int slot)
{
    if (!createSlotSound(system, path, slot, SOUND_MODE_STREAM)) return false;
    if (!checkCall(soundOutputPlaySound(system.system, SOUND_CHANNEL_FREE, sounds[slot], false, &channels[slot]))) {
        channels[slot] = nullptr;
        return false;
    }
    if (channels[slot]) {
        if (!checkCall(soundChannelSetPaused(channels[slot], true))) return false;
        if (!checkCall(soundChannelSetVolume(channels[slot], system.volume))) return false;
    }
    return true;
}

bool playSoundRange(SoundSystem& system, int slot, int32_t fromMs, int32_t toMs)
{
    if (!checkSlot(slot)) return false;
    if (channels[slot]) {
        bool playing = false;
        if (!readPlaying(channels[slot], playing)) return false;
        if (playing && !checkCall(soundChannelSetPositionMs(channels[slot], uint32_t(fromMs)))) return false;
        if (!checkCall(soundChannelSetPaused(channels[slot], false))) return false;
    }
    system.startMs[slot] = fromMs;
    system.endMs[slot] = toMs;
    return true;
}

int32_t fadeOutSound(SoundSystem& system, int slot, int32_t lengthMs)
{
    if (!checkSlot(slot)) return 0;
    int32_t positionMs = 0;
    bool playing = false;
    if (!channels[slot] || !readPlaying(channels[slot], playing) || !playing) return 0;
    if (!readSlotPositionMs(slot, positionMs)) return 0;
    // Wraps like the 32-bit sum it is, without the undefined signed overflow.
    int32_t endMs = int32_t(uint32_t(positionMs) + uint32_t(lengthMs));
    system.endMs[slot] = endMs;
    system.fadeMs[slot] = lengthMs;
    return endMs;
}

bool updateSounds(SoundSystem& system)
{
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        if (!channels[i]) continue;
        bool playing = false;
        if (!readPlaying(channels[i], playing)) return false;
        if (!playing) continue;
        int32_t positionMs = 0;
        if (!readSlotPositionMs(i, positionMs)) return false;
        if (system.endMs[i] == 0) continue;
        // Widened so that ends and positions far apart cannot overflow.
        int64_t remainingMs = int64_t(system.endMs[i]) - positionMs;
        if (system.fadeMs[i] != 0 && system.fadeMs[i] >= remainingMs &&
            !checkCall(soundChannelSetVolume(channels[i], float(remainingMs) / float(system.fadeMs[i]))))
            return false;
        if (remainingMs > 0) continue;
        if (!checkCall(soundChannelSetPaused(channels[i], true))) return false;
        system.fadeMs[i] = 0;
        system.endMs[i] = 0;
        system.startMs[i] = 0;
        if (!checkCall(soundChannelSetVolume(channels[i], system.volume))) return false;
    }
    lastSoundResult = soundOutputUpdate(system.system);  // not checked
    return true;
}
