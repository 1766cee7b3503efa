// Fuzz target: the keys file reader on any file bytes. Whatever the text, every
// key the players end with is a key of its own (no two actions share one) and
// none of the game's own keys, and the problems, at most KEY_PROBLEMS_SHOWN and
// a count of the rest, each name the file in printable ASCII alone. An action
// left without a key (KEY_NONE) is not a key anyone shares.
#include "app/key_settings.h"

#include "ground/state/key_codes.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = "keys.conf";
    KeySettings settings;
    readKeySettings(path, text, settings);
    for (int p = 0; p < PLAYER_COUNT_MAX; p++) {
        for (int r = 0; r < KEYS_PER_PLAYER; r++) {
            const int32_t code = settings.keySets[p][r];
            if (isReservedKey(code)) __builtin_trap();
            if (code == KEY_NONE) continue;
            for (int q = 0; q < PLAYER_COUNT_MAX; q++) {
                for (int s = 0; s < KEYS_PER_PLAYER; s++) {
                    if ((q != p || s != r) && settings.keySets[q][s] == code) __builtin_trap();
                }
            }
        }
    }
    if (settings.problems.size() > KEY_PROBLEMS_SHOWN + 1) __builtin_trap();
    for (const std::string& problem : settings.problems) {
        if (problem.compare(0, path.size() + 1, path + ":") != 0) __builtin_trap();
        for (char c : problem) {
            if (c < 0x20 || c > 0x7E) __builtin_trap();
        }
    }
    return 0;
}
