// sound_play_stop: playing a sound and stopping it with a fade-out.
//
// It writes a one-second tone as "tone.wav", plays it and fades it out after
// half a second. Without a sound card, point OpenAL Soft at its wave-file
// output (ALSOFT_CONF with "drivers = wave" and a [wave] file): the file then
// holds what was played. No window, no controls.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include <vorlak/sound/sound.h>

// A 16-bit mono wave file of a 440 Hz tone.
static bool writeTone(const char* path, int rateHz, int sampleCount)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    auto put = [file](uint32_t value, int bytes) { for (int k = 0; k < bytes; k++) std::fputc(int(value >> (8 * k)) & 0xFF, file); };
    std::fputs("RIFF", file);
    put(36 + 2 * sampleCount, 4);
    std::fputs("WAVEfmt ", file);
    put(16, 4), put(1, 2), put(1, 2), put(rateHz, 4), put(2 * rateHz, 4), put(2, 2), put(16, 2);
    std::fputs("data", file);
    put(2 * sampleCount, 4);
    for (int k = 0; k < sampleCount; k++) put(uint16_t(int16_t(12000 * std::sin(k * 2 * M_PI * 440 / rateHz))), 2);
    return std::fclose(file) == 0;
}

int main()
{
    // Initialisation: the sound output with its slots, then the sound opened
    // in slot 0 on a channel of its own, paused.
    if (!writeTone("tone.wav", 44100, 44100)) return 1;
    initSoundSystem();
    openStream(soundSystem, "tone.wav", 0);

    // Update: play from the start to the end (0: no end), then fade out.
    playSoundRange(soundSystem, 0, 0, 0);
    std::printf("playing\n");
    for (int frame = 0; frame < 45; frame++) {
        if (frame == 30) std::printf("stopping: silent at %d ms of the sound\n", fadeOutSound(soundSystem, 0, 200));
        updateSounds(soundSystem);  // once a frame: fades and range ends
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Close: the sound system closes itself at exit.
    std::printf("done\n");
    return 0;
}
