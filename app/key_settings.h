// Keys of one's own: the optional file $XDG_CONFIG_HOME/vorlak/keys.conf
// (~/.config/vorlak/keys.conf when the variable is unset, empty or not an
// absolute path), read with the file toolkit's configuration files. Lines:
//   player1.left = a           player 1 to 3; turn, hard_drop, left, right,
//                              soft_drop; X11 key names ("a", "KP_4", "Left")
//   keys_by_position = yes     letters read by their place on a French
//                              keyboard, whatever the layout (yes or no)
//   scores = T                 the menu key that shows the best scores
//   player2 = computer         the computer plays player 2 ("computer easy",
//                              "computer normal", the default, "computer hard")
// "//" starts a comment. A bad line gets one line on standard error naming the
// file, the line (as an editor numbers it) and the problem, and its entry keeps
// its key; the game starts anyway. At most KEY_PROBLEMS_SHOWN such lines, then
// how many more; the file's bytes are shown escaped, never raw. A file over
// KEY_SETTINGS_MAX_BYTES is not read: one line, and the built-in keys. No file:
// the built-in keys, and nothing said.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/player.h"

constexpr int32_t KEY_SETTINGS_MAX_BYTES = 64 * 1024;  // a larger file is no keys file
constexpr size_t KEY_PROBLEMS_SHOWN = 20;               // problem lines told before "N more"

// Keys no player may take: Escape, P (pause) and F11 (full screen).
bool isReservedKey(int32_t code);

struct KeySettings {
    int32_t keySets[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];  // in PLAYER_KEY_SETS order
    bool lettersByPosition;
    int32_t scoresKey;  // "scores = T": the menu key that shows the best scores
    int computerLevels[PLAYER_COUNT_MAX];  // ComputerLevel of a seat the computer plays, -1 for a person
    std::vector<std::string> problems;  // "PATH:LINE: what is wrong" in line order, then "PATH: N more
                                        // problems not shown" past KEY_PROBLEMS_SHOWN; printable
};

// The text as printable ASCII for a terminal: bytes 0x20 to 0x7E as they are,
// the backslash doubled, tab and CR as \t and \r, every other byte as \xHH.
std::string printableText(const std::string& text);

// Reads the text of the settings file named path (for the messages) over the
// built-in keys.
void readKeySettings(const std::string& path, const std::string& text, KeySettings& settings);
// Reads the settings file at path: false, with the one problem, when it cannot
// be read or is too large (the built-in keys then stand).
bool readKeySettingsFile(const std::string& path, KeySettings& settings);
// The settings file's path from the environment; "" without a home either.
std::string keySettingsPath();
// At start-up: reads the file when there is one, writes its problems on
// standard error, and sets playerKeySets, the menu's key lines, the keyboard's
// reading by position and the computer's seats (a seat the command line gave the
// computer keeps the command line's level).
void loadKeySettings();
// Makes the settings' keys the game's: playerKeySets, the menu's key lines and
// the keyboard's reading by position (loadKeySettings ends with it; a replay
// gives the record's).
void useKeySettings(const KeySettings& settings);
extern bool lettersReadByPosition;  // as the last useKeySettings set it; false before
// With letters read by position, the key lines anew from the layout in use
// (after a change of layout); otherwise nothing.
void refreshKeyHelpLabels();
