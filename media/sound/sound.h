/// @file
/// The sound system: one global record over the sound output, with 500 slots that
/// each hold a sound and a channel. A channel plays a range of its sound, pausing
/// at the range's end, and can fade out on its way there. Started before main by
/// initSoundSystem, updated once per frame by updateSounds, closed at process exit.
///
/// Messages of fatalError (ground/helpers/fatal_error.h), Latin-1 bytes:
///   "Error FMOD mal codé - CodeBlocks ça pue."  a sound output call failed (its
///     result and text go to standard error first; lastSoundResult holds it)
///   "<path>"                                    loadSound, openStream: no regular readable file
///   "Sound slot N is outside 0 to 499."         a slot number out of the tables
/// After a handler that returns, the routine stops at the failed call and returns
/// its failure value (false, or 0 for fadeOutSound); what it did before that call
/// stays done.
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
/// process exit. False when the output cannot be initialised (the slots are
/// emptied all the same).
bool initSoundSystem();
/// Closes the output (its sounds, channels and device) and empties every slot;
/// nothing when no output is open.
void closeSoundSystem();
/// Ends the program through fatalError unless result is 0; true for 0, false after
/// a handler that returns.
bool checkSoundResult(int32_t result);
/// Loads a whole sound into sounds[slot]; a file that cannot be read ends the program
/// with its path as the message. A sound already in the slot is released first.
/// False after a handler that returns: a bad slot number or file changes nothing,
/// a failed release or creation leaves the slot empty.
bool loadSound(SoundSystem& system, const std::string& path, int slot);
/// Opens path as a stream in the slot and starts it paused at system.volume, ready
/// for playSoundRange. False as loadSound; a channel that cannot be started leaves
/// the slot with its sound and no channel.
bool openStream(SoundSystem& system, const std::string& path, int slot);
/// Plays the slot from fromMs until its channel reaches toMs (0: no end). False,
/// the range not stored, when a call fails.
bool playSoundRange(SoundSystem& system, int slot, int32_t fromMs, int32_t toMs);
/// Fades the slot out over the next lengthMs and pauses it there; returns that end
/// position, or 0 when the slot has no channel that plays, and when a call fails
/// (no fade stored then).
int32_t fadeOutSound(SoundSystem& system, int slot, int32_t lengthMs);
/// Once per frame: applies fades, pauses channels at their range end, then lets the
/// output do its housekeeping. False when a call fails: the slots after it wait
/// for the next frame.
bool updateSounds(SoundSystem& system);
