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

// A slot outside the tables would be written out of bounds: stop with a clear message.
void checkSlot(int slot)
{
    if (slot < 0 || slot >= SOUND_SLOTS) {
        fatalError("Sound slot " + formatInt(slot) + " is outside 0 to " + formatInt(SOUND_SLOTS - 1) + ".");
    }
}

void checkCall(int result)
{
    lastSoundResult = result;
    checkSoundResult(lastSoundResult);
}

bool channelPlays(OutputChannel* channel)
{
    bool playing = false;
    checkCall(soundChannelIsPlaying(channel, &playing));
    return playing;
}

// The channel's position in ms when it plays, else 0.
int32_t slotPositionMs(int slot)
{
    if (!channels[slot] || !channelPlays(channels[slot])) return 0;
    uint32_t positionMs = 0;
    checkCall(soundChannelGetPositionMs(channels[slot], &positionMs));
    return int32_t(positionMs);
}

// Frees what a slot holds before a new sound goes in, so a slot reloaded many
// times does not use up the channels.
void emptySlot(int slot)
{
    if (sounds[slot]) checkCall(soundOutputReleaseSound(sounds[slot]));
    sounds[slot] = nullptr;
    channels[slot] = nullptr;
}

void createSlotSound(SoundSystem& system, const std::string& path, int slot, int mode)
{
    checkSlot(slot);
    if (!fileExists(path)) fatalError(path);
    emptySlot(slot);
    checkCall(soundOutputCreateSound(system.system, path.c_str(), mode, &sounds[slot]));
}

}  // namespace

void initSoundSystem()
{
    // Closed at exit, so that the device is let go of properly (and the sound
    // library has no device left open to complain about).
    static bool closedAtExit = false;
    if (!closedAtExit) closedAtExit = std::atexit(closeSoundSystem) == 0;
    lastSoundResult = soundOutputCreate(&soundSystem.system);  // not checked
    checkCall(soundOutputInit(soundSystem.system, SOUND_SLOTS, 0));
    soundSystem.volume = 1.0f;
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        soundSystem.startMs[i] = 0;
        soundSystem.endMs[i] = 0;
        soundSystem.fadeMs[i] = 0;
        sounds[i] = nullptr;
        channels[i] = nullptr;
    }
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

void checkSoundResult(int32_t result)
{
    if (result == 0) return;
    std::fprintf(stderr, "Vorlak: sound output result %d: %s\n", int(result), soundResultText(result));
    fatalError(SOUND_FAILURE_MESSAGE);
}

void loadSound(SoundSystem& system, const std::string& path, int slot)
{
    createSlotSound(system, path, slot, SOUND_MODE_DEFAULT);
}

void openStream(SoundSystem& system, const std::string& path, int slot)
{
    createSlotSound(system, path, slot, SOUND_MODE_STREAM);
    checkCall(soundOutputPlaySound(system.system, SOUND_CHANNEL_FREE, sounds[slot], false, &channels[slot]));
    if (channels[slot]) {
        checkCall(soundChannelSetPaused(channels[slot], true));
        checkCall(soundChannelSetVolume(channels[slot], system.volume));
    }
}

void playSoundRange(SoundSystem& system, int slot, int32_t fromMs, int32_t toMs)
{
    checkSlot(slot);
    if (channels[slot]) {
        if (channelPlays(channels[slot])) checkCall(soundChannelSetPositionMs(channels[slot], uint32_t(fromMs)));
        checkCall(soundChannelSetPaused(channels[slot], false));
    }
    system.startMs[slot] = fromMs;
    system.endMs[slot] = toMs;
}

int32_t fadeOutSound(SoundSystem& system, int slot, int32_t lengthMs)
{
    checkSlot(slot);
    if (!channels[slot] || !channelPlays(channels[slot])) return 0;
    int32_t positionMs = slotPositionMs(slot);
    // Wraps like the 32-bit sum it is, without the undefined signed overflow.
    int32_t endMs = int32_t(uint32_t(positionMs) + uint32_t(lengthMs));
    system.endMs[slot] = endMs;
    system.fadeMs[slot] = lengthMs;
    return endMs;
}

void updateSounds(SoundSystem& system)
{
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        if (!channels[i]) continue;
        if (!channelPlays(channels[i])) continue;
        int32_t positionMs = slotPositionMs(i);
        if (system.endMs[i] == 0) continue;
        // Widened so that ends and positions far apart cannot overflow.
        int64_t remainingMs = int64_t(system.endMs[i]) - positionMs;
        if (system.fadeMs[i] != 0 && system.fadeMs[i] >= remainingMs) {
            checkCall(soundChannelSetVolume(channels[i], float(remainingMs) / float(system.fadeMs[i])));
        }
        if (remainingMs > 0) continue;
        checkCall(soundChannelSetPaused(channels[i], true));
        system.fadeMs[i] = 0;
        system.endMs[i] = 0;
        system.startMs[i] = 0;
        checkCall(soundChannelSetVolume(channels[i], system.volume));
    }
    lastSoundResult = soundOutputUpdate(system.system);  // not checked
}
