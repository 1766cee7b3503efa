#include "app/key_settings.h"

#include <cstdio>   // Required for: fprintf()
#include <cstdlib>  // Required for: getenv()
#include <algorithm>  // Required for: stable_sort()
#include <cstring>  // Required for: memcpy()
#include <utility>

#include "game/computer_player.h"
#include "ground/helpers/file_names.h"
#include "ground/state/key_codes.h"
#include "ground/state/key_names.h"
#include "platform/system.h"
#include "screens/main_menu.h"
#include "toolkit/files/config_file.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_routines.h"

// The actions by their names in the file, in PLAYER_KEY_SETS order.
static const char* const ROLE_NAMES[KEYS_PER_PLAYER] = {"turn", "left", "hard_drop", "right", "soft_drop"};
static const char* const ROLE_WORDS[KEYS_PER_PLAYER] = {"turn", "left", "hard drop", "right", "soft drop"};
static_assert(ROLE_ROTATE == 0 && ROLE_LEFT == 1 && ROLE_DROP == 2 && ROLE_RIGHT == 3 && ROLE_SOFT_DROP == 4,
              "ROLE_NAMES follow PlayerKeyRole");
static const char POSITION_SETTING[] = "keys_by_position";

bool isReservedKey(int32_t code) { return code == KEY_ESCAPE || code == KEY_P || code == KEY_F11; }

// "playerN = computer [LEVEL]": the computer plays seat N. False when the key
// is no "playerN" alone; else the level or the problem is set.
static bool readComputerSeat(const std::string& key, const std::string& value, KeySettings& settings,
                             std::string& problem)
{
    if (key.size() != 7 || key.compare(0, 6, "player") != 0 || key[6] < '1' || key[6] > '0' + PLAYER_COUNT_MAX)
        return false;
    std::string level = "?";
    if (value == "computer") {
        level = COMPUTER_LEVEL_NAMES[COMPUTER_NORMAL];
    } else if (value.compare(0, 9, "computer ") == 0) {
        level = value.substr(9);
        trim(level);
    }
    const int found = computerLevelOfName(level.c_str());
    if (found < 0)
        problem = key + " is 'computer', 'computer easy', 'computer normal' or 'computer hard', not '" + value + "'";
    else
        settings.computerLevels[key[6] - '1'] = found;
    return true;
}

// The line each entry was set by; 0 for a built-in key.
struct EntryLines {
    int line[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
};

static std::string entryName(int player, int role)
{
    return "player" + std::to_string(player + 1) + "." + ROLE_NAMES[role];
}

static std::string entryWords(int player, int role)
{
    return std::string("player ") + std::to_string(player + 1) + "'s " + ROLE_WORDS[role];
}

// Problems by line number, put in line order at the end whichever check found them.
typedef std::vector<std::pair<int, std::string>> LineProblems;

static void addProblem(LineProblems& problems, int line, const std::string& what)
{
    problems.push_back({line, what});
}

// "playerN.action": false when it is neither, with the problem.
static bool readEntryName(const std::string& key, int& player, int& role, std::string& problem)
{
    size_t dot = key.find('.');
    std::string who = dot == std::string::npos ? key : key.substr(0, dot);
    if (who.size() != 7 || who.compare(0, 6, "player") != 0 || who[6] < '1' || who[6] > '0' + PLAYER_COUNT_MAX) {
        problem = "unknown setting or player '" + who + "' (player1 to player3, or " + POSITION_SETTING + ")";
        return false;
    }
    player = who[6] - '1';
    std::string action = dot == std::string::npos ? "" : key.substr(dot + 1);
    for (role = 0; role < KEYS_PER_PLAYER; role++)
        if (action == ROLE_NAMES[role]) return true;
    problem = "unknown action '" + action + "' (turn, hard_drop, left, right or soft_drop)";
    return false;
}

// Two entries on one key: the one set by the later line goes back to its own
// key, until no key is left twice (each round puts one entry back, and the
// built-in keys are all different).
static void refuseSharedKeys(KeySettings& settings, EntryLines& lines, LineProblems& problems)
{
    for (;;) {
        int laterPlayer = -1, laterRole = -1, otherPlayer = -1, otherRole = -1;
        for (int p = 0; p < PLAYER_COUNT_MAX; p++)
            for (int r = 0; r < KEYS_PER_PLAYER; r++)
                for (int q = 0; q < PLAYER_COUNT_MAX; q++)
                    for (int s = 0; s < KEYS_PER_PLAYER; s++) {
                        if ((q == p && s == r) || settings.keySets[p][r] != settings.keySets[q][s]) continue;
                        if (lines.line[p][r] <= lines.line[q][s]) continue;
                        if (laterPlayer < 0 || lines.line[p][r] > lines.line[laterPlayer][laterRole]) {
                            laterPlayer = p, laterRole = r, otherPlayer = q, otherRole = s;
                        }
                    }
        if (laterPlayer < 0) return;
        int32_t key = settings.keySets[laterPlayer][laterRole];
        int32_t own = PLAYER_KEY_SETS[laterPlayer][laterRole];
        addProblem(problems, lines.line[laterPlayer][laterRole],
                   "key " + keyLabel(key) + " is already " + entryWords(otherPlayer, otherRole) + "; " +
                       entryName(laterPlayer, laterRole) + " keeps " + keyLabel(own));
        settings.keySets[laterPlayer][laterRole] = own;
        lines.line[laterPlayer][laterRole] = 0;
    }
}

void readKeySettings(const std::string& path, const std::string& text, KeySettings& settings)
{
    std::memcpy(settings.keySets, PLAYER_KEY_SETS, sizeof settings.keySets);
    settings.lettersByPosition = false;
    for (int& level : settings.computerLevels) level = -1;
    settings.problems.clear();
    EntryLines lines{};
    LineProblems problems;
    ConfigFile config;
    // The toolkit ends a line at a tab too (bytes 1 to 14): tabs become blanks
    // first, so that the lines are the file's and index + 1 is the line number.
    loadConfigText(config, replaceAll(text, "\t", " "), false);
    for (size_t i = 0; i < config.lines.size(); i++) {
        const int lineNumber = int(i) + 1;
        std::string line = config.lines[i];
        stripLineComment(line);
        trim(line);
        if (line.empty() || line == " ") continue;
        std::vector<std::string> pieces;
        split(line, "=", pieces);
        if (pieces.size() != 2 || line[0] == '=') {
            addProblem(problems, lineNumber, "not a line 'name = value': '" + line + "'");
            continue;
        }
        std::string key = pieces[0], value = pieces[1];
        trim(key);
        trim(value);
        if (value == " ") value.clear();
        if (key == POSITION_SETTING) {
            if (value == "yes" || value == "no")
                settings.lettersByPosition = value == "yes";
            else
                addProblem(problems, lineNumber, std::string(POSITION_SETTING) + " is yes or no, not '" + value + "'");
            continue;
        }
        int player = 0, role = 0;
        std::string problem;
        if (readComputerSeat(key, value, settings, problem)) {
            if (!problem.empty()) addProblem(problems, lineNumber, problem);
            continue;
        }
        if (!readEntryName(key, player, role, problem)) {
            addProblem(problems, lineNumber, problem);
            continue;
        }
        const int32_t code = keyCodeOfName(value);
        const std::string keeps = "; " + key + " keeps " + keyLabel(settings.keySets[player][role]);
        if (code == KEY_NONE) {
            addProblem(problems, lineNumber, "unknown key name '" + value + "' (X11 names: a, KP_4, Left, space)" + keeps);
        } else if (isReservedKey(code)) {
            addProblem(problems, lineNumber, "key " + keyLabel(code) + " belongs to the game (Escape, P, F11)" + keeps);
        } else {
            settings.keySets[player][role] = code;
            lines.line[player][role] = lineNumber;
        }
    }
    refuseSharedKeys(settings, lines, problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& problem : problems)
        settings.problems.push_back(path + ":" + std::to_string(problem.first) + ": " + problem.second);
}

std::string keySettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vorlak/keys.conf";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/vorlak/keys.conf";
    return "";
}

// The menu's line of a player's keys, in the menu's order: turn, left, hard
// drop, right, soft drop; player 1's line has its blank before the number.
static std::string keyHelpLine(int player, const int32_t keys[KEYS_PER_PLAYER])
{
    std::string line = player == 0 ? "  Touches J 1 :" : "  Touches J" + std::to_string(player + 1) + " :";
    for (int role = 0; role < KEYS_PER_PLAYER; role++) line += " " + keyLabel(keys[role]);
    return line;
}

void loadKeySettings()
{
    const std::string path = keySettingsPath();
    if (path.empty() || fileProblem(path) == "missing") return;
    FileBuffer file;
    if (!readWholeFile(file, path)) {
        std::fprintf(stderr, "Vorlak: %s: %s; the built-in keys are used\n", path.c_str(), fileProblem(path).c_str());
        return;
    }
    KeySettings settings;
    readKeySettings(path, std::string(file.data.begin(), file.data.end()), settings);
    for (const std::string& problem : settings.problems) std::fprintf(stderr, "Vorlak: %s\n", problem.c_str());
    for (int player = 0; player < PLAYER_COUNT_MAX; player++) {
        bool changed = false;
        for (int role = 0; role < KEYS_PER_PLAYER; role++) {
            changed = changed || settings.keySets[player][role] != PLAYER_KEY_SETS[player][role];
            playerKeySets[player][role] = settings.keySets[player][role];
        }
        if (changed) keyHelpLabels[player] = keyHelpLine(player, settings.keySets[player]);
    }
    platformReadLettersByPosition(settings.lettersByPosition);
    for (int player = 0; player < PLAYER_COUNT_MAX; player++)
        if (settings.computerLevels[player] >= 0 && !computerSeats[player].playing)
            setComputerSeat(player, true, settings.computerLevels[player]);
}
