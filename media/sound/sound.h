/// @file
/// The sound system: one global record over the sound output, with 500 slots that
/// each hold a sound and a channel. A channel plays a range of its sound, pausing
/// at the range's end, and can fade out on its way there. Started before main by
/// initSoundSystem, updated once per frame by updateSounds, closed at process exit.
#pragma once
#include <cstdint>  ///< Required for: int32_t
#include <string>   ///< Required for: std::string

#include "platform/sound_output.h"

constexpr int SOUND_SLOTS = 500;  ///< slots, and channels the output is initialised with

/// The sound output and, per slot, the range and fade its channel plays.
struct SoundSystem {
    SoundOutput* system;          ///< the sound output
    float volume;                 ///< volume of a newly opened stream and of a channel whose range ended; 1 at start
    int32_t startMs[SOUND_SLOTS]; ///< start of the range last asked for; 0 once it ends; nothing reads it
    int32_t endMs[SOUND_SLOTS];   ///< channel position at which the channel is paused; 0 = no end
    int32_t fadeMs[SOUND_SLOTS];  ///< length of the fade-out that ends at endMs; 0 = no fade
};

extern SoundSystem soundSystem;               ///< the one sound system, set up by initSoundSystem
extern OutputSound* sounds[SOUND_SLOTS];      ///< per slot: the loaded sound; null = empty
extern OutputChannel* channels[SOUND_SLOTS];  ///< per slot: its channel; null = none
extern int32_t lastSoundResult;               ///< result of the latest sound output call

/// Creates the output for SOUND_SLOTS channels and empties every slot. Called once
/// by the program's static initialiser; the first call has closeSoundSystem run at
/// process exit.
void initSoundSystem();
/// Closes the output (its sounds, channels and device) and empties every slot;
/// nothing when no output is open.
void closeSoundSystem();
/// Ends the program through fatalError unless result is 0.
void checkSoundResult(int32_t result);
/// Loads a whole sound into sounds[slot]; a file that cannot be read ends the program
/// with its path as the message. A sound already in the slot is released first.
void loadSound(SoundSystem& system, const std::string& path, int slot);
/// Opens path as a stream in the slot and starts it paused at system.volume, ready
/// for playSoundRange.
void openStream(SoundSystem& system, const std::string& path, int slot);
/// Plays the slot from fromMs until its channel reaches toMs (0: no end).
void playSoundRange(SoundSystem& system, int slot, int32_t fromMs, int32_t toMs);
/// Fades the slot out over the next lengthMs and pauses it there; returns that end
/// position, or 0 when the slot has no channel that plays.
int32_t fadeOutSound(SoundSystem& system, int slot, int32_t lengthMs);
/// Once per frame: applies fades, pauses channels at their range end, then lets the
/// output do its housekeeping.
void updateSounds(SoundSystem& system);
