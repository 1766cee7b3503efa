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
#include "screens/scores_view.h"
#include "toolkit/files/config_file.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_routines.h"

// The actions by their names in the file, in PLAYER_KEY_SETS order.
static const char* const ROLE_NAMES[KEYS_PER_PLAYER] = {"turn", "left", "hard_drop", "right", "soft_drop"};
static const char* const ROLE_WORDS[KEYS_PER_PLAYER] = {"turn", "left", "hard drop", "right", "soft drop"};
static_assert(ROLE_ROTATE == 0 && ROLE_LEFT == 1 && ROLE_DROP == 2 && ROLE_RIGHT == 3 && ROLE_SOFT_DROP == 4,
              "ROLE_NAMES follow PlayerKeyRole");
static const char POSITION_SETTING[] = "keys_by_position";
static const char CASE_NOTE[] = "names are case-sensitive";
static const char SCORES_SETTING[] = "scores";  // the menu key that shows the best scores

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

// The line each entry was set by, and its place among the entries set (one
// line cut at control bytes sets several); 0 for a built-in key.
struct EntryLines {
    int line[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
    int order[PLAYER_COUNT_MAX][KEYS_PER_PLAYER];
    int entriesSet;
};

// The entry as the file writes it: player 0 with role 2 gives "player1.hard_drop".
static std::string entryName(int player, int role)
{
    return "player" + std::to_string(player + 1) + "." + ROLE_NAMES[role];
}

static std::string entryWords(int player, int role)
{
    return std::string("player ") + std::to_string(player + 1) + "'s " + ROLE_WORDS[role];
}

static bool isKeypadDigit(int32_t code) { return code >= KEY_NUMPAD_0 && code <= KEY_NUMPAD_9; }

// A key as a message names it: "keypad 8" for a keypad digit, whose menu label
// is the digit alone; otherwise the menu's label.
static std::string keyInMessage(int32_t code)
{
    return isKeypadDigit(code) ? "keypad " + keyLabel(code) : keyLabel(code);
}

// "key A", "key Left", "keypad 8".
static std::string keyPhrase(int32_t code)
{
    return isKeypadDigit(code) ? keyInMessage(code) : "key " + keyLabel(code);
}

std::string printableText(const std::string& text)
{
    static const char HEX_DIGITS[] = "0123456789abcdef";
    std::string shown;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            shown += "\\\\";
        else if (byte == '\t')
            shown += "\\t";
        else if (byte == '\r')
            shown += "\\r";
        else if (byte >= 0x20 && byte < 0x7F)
            shown += c;
        else
            shown += std::string("\\x") + HEX_DIGITS[byte >> 4] + HEX_DIGITS[byte & 15];
    }
    return shown;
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
        problem = "unknown setting or player '" + who + "' (player1 to player3, " + POSITION_SETTING + " or " +
                  SCORES_SETTING + "; " + CASE_NOTE + ")";
        return false;
    }
    player = who[6] - '1';
    std::string action = dot == std::string::npos ? "" : key.substr(dot + 1);
    for (role = 0; role < KEYS_PER_PLAYER; role++)
        if (action == ROLE_NAMES[role]) return true;
    problem = "unknown action '" + action + "' (turn, hard_drop, left, right or soft_drop; " + CASE_NOTE + ")";
    return false;
}

// Two entries on one key: the one set by the later entry goes back to its own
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
                        if (lines.order[p][r] <= lines.order[q][s]) continue;
                        if (laterPlayer < 0 || lines.order[p][r] > lines.order[laterPlayer][laterRole]) {
                            laterPlayer = p, laterRole = r, otherPlayer = q, otherRole = s;
                        }
                    }
        if (laterPlayer < 0) return;
        int32_t key = settings.keySets[laterPlayer][laterRole];
        int32_t own = PLAYER_KEY_SETS[laterPlayer][laterRole];
        addProblem(problems, lines.line[laterPlayer][laterRole],
                   keyPhrase(key) + " is already " + entryWords(otherPlayer, otherRole) + "; " +
                       entryName(laterPlayer, laterRole) + " keeps " + keyInMessage(own));
        settings.keySets[laterPlayer][laterRole] = own;
        lines.line[laterPlayer][laterRole] = 0;
        lines.order[laterPlayer][laterRole] = 0;
    }
}

// One piece of a line as the configuration reader gives it: an entry, a comment
// or blank, or a problem at lineNumber.
static void readSettingsPiece(std::string line, int lineNumber, KeySettings& settings, EntryLines& lines,
                              LineProblems& problems)
{
    stripLineComment(line);
    trim(line);
    if (line.find_first_not_of(' ') == std::string::npos) return;  // trim keeps a line of blanks only
    std::vector<std::string> pieces;
    split(line, "=", pieces);
    if (pieces.size() != 2 || line[0] == '=') {
        addProblem(problems, lineNumber, "not a line 'name = value': '" + line + "'");
        return;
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
        return;
    }
    if (key == SCORES_SETTING) {
        const int32_t code = keyCodeOfName(value);
        const std::string keeps = std::string("; ") + SCORES_SETTING + " keeps " + keyInMessage(settings.scoresKey);
        if (code == KEY_NONE)
            addProblem(problems, lineNumber,
                       "unknown key name '" + value + "' (X11 names: a, KP_4, Left, space; " + CASE_NOTE + ")" + keeps);
        else if (isReservedKey(code))
            addProblem(problems, lineNumber, keyPhrase(code) + " belongs to the game (Escape, P, F11)" + keeps);
        else
            settings.scoresKey = code;
        return;
    }
    int player = 0, role = 0;
    std::string problem;
    if (readComputerSeat(key, value, settings, problem)) {
        if (!problem.empty()) addProblem(problems, lineNumber, problem);
        return;
    }
    if (!readEntryName(key, player, role, problem)) {
        addProblem(problems, lineNumber, problem);
        return;
    }
    const int32_t code = keyCodeOfName(value);
    const std::string keeps = "; " + key + " keeps " + keyInMessage(settings.keySets[player][role]);
    if (code == KEY_NONE) {
        addProblem(problems, lineNumber,
                   "unknown key name '" + value + "' (X11 names: a, KP_4, Left, space; " + CASE_NOTE + ")" + keeps);
    } else if (isReservedKey(code)) {
        addProblem(problems, lineNumber, keyPhrase(code) + " belongs to the game (Escape, P, F11)" + keeps);
    } else {
        settings.keySets[player][role] = code;
        lines.line[player][role] = lineNumber;
        lines.order[player][role] = ++lines.entriesSet;
    }
}

void readKeySettings(const std::string& path, const std::string& text, KeySettings& settings)
{
    std::memcpy(settings.keySets, PLAYER_KEY_SETS, sizeof settings.keySets);
    settings.lettersByPosition = false;
    settings.scoresKey = KEY_T;
    for (int& level : settings.computerLevels) level = -1;
    settings.problems.clear();
    EntryLines lines{};
    LineProblems problems;
    // Lines as an editor numbers them, ended by line feeds. The configuration
    // reader cuts a line at other control bytes too (1 to 14, tabs among them,
    // which become blanks first) and stops at a NUL: each line goes to it alone,
    // so its pieces keep the line's number, and a line with a NUL is skipped.
    int lineNumber = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        lineNumber++;
        if (line.find('\0') != std::string::npos) {
            addProblem(problems, lineNumber, "a NUL byte in the line; the line is skipped");
            continue;
        }
        ConfigFile config;
        loadConfigText(config, replaceAll(line, "\t", " "), false);
        for (const std::string& piece : config.lines) readSettingsPiece(piece, lineNumber, settings, lines, problems);
    }
    refuseSharedKeys(settings, lines, problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string shownPath = printableText(path);
    for (size_t i = 0; i < problems.size() && i < KEY_PROBLEMS_SHOWN; i++)
        settings.problems.push_back(shownPath + ":" + std::to_string(problems[i].first) + ": " +
                                    printableText(problems[i].second));
    if (problems.size() > KEY_PROBLEMS_SHOWN) {
        const size_t more = problems.size() - KEY_PROBLEMS_SHOWN;
        settings.problems.push_back(shownPath + ": " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s") +
                                    " not shown");
    }
}

bool readKeySettingsFile(const std::string& path, KeySettings& settings)
{
    std::memcpy(settings.keySets, PLAYER_KEY_SETS, sizeof settings.keySets);
    settings.lettersByPosition = false;
    for (int& level : settings.computerLevels) level = -1;
    settings.problems.clear();
    const std::string shownPath = printableText(path);
    FileBuffer file;
    // The size is asked first, so that a huge file is never read; a file that
    // grows while it is read is refused as well.
    const int32_t sizeBytes = fileSize(path);
    bool tooLarge = sizeBytes > KEY_SETTINGS_MAX_BYTES;
    if (!tooLarge) {
        if (!readWholeFile(file, path)) {
            const std::string problem = fileProblem(path);
            settings.problems.push_back(shownPath + ": " + printableText(problem.empty() ? "cannot be read" : problem) +
                                        "; the built-in keys are used");
            return false;
        }
        tooLarge = file.data.size() > size_t(KEY_SETTINGS_MAX_BYTES);
    }
    if (tooLarge) {
        settings.problems.push_back(shownPath + ": larger than " + std::to_string(KEY_SETTINGS_MAX_BYTES / 1024) +
                                    " KiB, too large for a keys file; the built-in keys are used");
        return false;
    }
    readKeySettings(path, std::string(file.data.begin(), file.data.end()), settings);
    return true;
}

std::string keySettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The first-character test turns down an empty value as well as a relative path, and both fall
    // through to HOME.
    if (config && config[0] == '/') return std::string(config) + "/vorlak/keys.conf";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/vorlak/keys.conf";
    return "";
}

// A key as the menu shows it: the letter the layout prints at the key's place
// when letters are read by position, "pavé N" for keypad digit N (the menu
// drops "pavé " from a line too wide for its button), else its label.
static std::string keyMenuLabel(int32_t code)
{
    const std::string cap = platformLetterKeyCap(code);
    if (!cap.empty()) return cap;
    if (code >= KEY_NUMPAD_0 && code <= KEY_NUMPAD_9) return KEYPAD_WORD + keyLabel(code);
    return keyLabel(code);
}

// The menu's line of a player's keys, in the menu's order: turn, left, hard
// drop, right, soft drop; player 1's line has its blank before the number.
static std::string keyHelpLine(int player, const int32_t keys[KEYS_PER_PLAYER])
{
    std::string line = player == 0 ? "  Touches J 1 :" : "  Touches J" + std::to_string(player + 1) + " :";
    for (int role = 0; role < KEYS_PER_PLAYER; role++) line += " " + keyMenuLabel(keys[role]);
    return line;
}

// Letters are read by position: the key lines follow the layout in use.
static bool linesShowLayoutLetters = false;

void refreshKeyHelpLabels()
{
    if (!linesShowLayoutLetters) return;
    for (int player = 0; player < PLAYER_COUNT_MAX; player++)
        keyHelpLabels[player] = keyHelpLine(player, playerKeySets[player]);
}

void loadKeySettings()
{
    const std::string path = keySettingsPath();
    if (path.empty() || fileProblem(path) == "missing") return;
    KeySettings settings;
    const bool read = readKeySettingsFile(path, settings);
    for (const std::string& problem : settings.problems) std::fprintf(stderr, "Vorlak: %s\n", problem.c_str());
    if (!read) return;
    useKeySettings(settings);
}

bool lettersReadByPosition = false;

void useKeySettings(const KeySettings& settings)
{
    platformReadLettersByPosition(settings.lettersByPosition);  // before the lines: they show the layout's letters
    linesShowLayoutLetters = settings.lettersByPosition;
    for (int player = 0; player < PLAYER_COUNT_MAX; player++) {
        bool changed = false;
        for (int role = 0; role < KEYS_PER_PLAYER; role++) {
            changed = changed || settings.keySets[player][role] != PLAYER_KEY_SETS[player][role];
            playerKeySets[player][role] = settings.keySets[player][role];
        }
        if (changed || settings.lettersByPosition) keyHelpLabels[player] = keyHelpLine(player, settings.keySets[player]);
    }
    lettersReadByPosition = settings.lettersByPosition;
    scoresViewKey = settings.scoresKey;
    for (int player = 0; player < PLAYER_COUNT_MAX; player++)
        if (settings.computerLevels[player] >= 0 && !computerSeats[player].playing)
            setComputerSeat(player, true, settings.computerLevels[player]);
}
