// Keys of one's own: the optional file $XDG_CONFIG_HOME/vorlak/keys.conf
// (~/.config/vorlak/keys.conf when the variable is unset, empty or not an
// absolute path), read with the file toolkit's configuration files. Lines:
//   player1.left = a           player 1 to 3; turn, hard_drop, left, right,
//                              soft_drop; X11 key names ("a", "KP_4", "Left")
//   keys_by_position = yes     letters read by their place on a French
//                              keyboard, whatever the layout (yes or no)
//   player2 = computer         the computer plays player 2 ("computer easy",
//                              "computer normal", the default, "computer hard")
// "//" starts a comment. A bad line gets one line on standard error naming the
// file, the line and the problem, and its entry keeps its key; the game starts
// anyway. No file: the built-in keys, and nothing said.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/player.h"

// Keys no player may take: Escape, P (pause) and F11 (full screen).
bool isReservedKey(int32_t code);

struct KeySettings {
    int32_t keySets[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];  // in PLAYER_KEY_SETS order
    bool lettersByPosition;
    int computerLevels[PLAYER_COUNT_MAX];  // ComputerLevel of a seat the computer plays, -1 for a person
    std::vector<std::string> problems;  // "PATH:LINE: what is wrong", in line order
};

// Reads the text of the settings file named path (for the messages) over the
// built-in keys.
void readKeySettings(const std::string& path, const std::string& text, KeySettings& settings);
// The settings file's path from the environment; "" without a home either.
std::string keySettingsPath();
// At start-up: reads the file when there is one, writes its problems on
// standard error, and sets playerKeySets, the menu's key lines, the keyboard's
// reading by position and the computer's seats (a seat the command line gave the
// computer keeps the command line's level).
void loadKeySettings();
