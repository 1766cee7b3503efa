// Best-score tables and their text lines. A line is read field by field and
// taken only when every field is what the line format says; the others are
// counted as the problem of the text.
#include "game/best_scores.h"

#include <cstdint>  // Required for: INT32_MAX
#include <vector>

// Keeps one sorted list of scores per player count and speed, and turns the lists into text and
// back. Writing walks the tables in order and formats each entry. Reading cuts the text into
// lines, splits each into fields, checks them and hands the entry to addBestScore, which alone
// decides its place. Reading adds to what the tables already hold, so a caller who wants just the
// text's entries clears them first.
BestScores bestScores;

// Indexed by speedLevel and used for both writing and reading: changing a word makes lines saved
// with the old one unreadable.
static const char* const SPEED_NAMES[SPEED_LEVELS] = {"lent", "normal", "rapide"};
static const char HUMAN_WORD[] = "human";
static const char COMPUTER_WORD[] = "computer";
// A bad line is quoted in the problem up to this many bytes.
static const size_t QUOTED_LINE_MAX = 60;

void clearBestScores(BestScores& scores)
{
    // Resetting the counts is enough, as entries past count are not read. A BestScores made as a
    // local variable needs this before its first use, because its counts start undefined.
    for (auto& byCount : scores.tables)
        for (ScoreTable& table : byCount) table.count = 0;
}

bool addBestScore(BestScores& scores, int playerCount, int speedLevel, const ScoreEntry& entry)
{
    if (playerCount < 1 || playerCount > PLAYER_COUNT_MAX || speedLevel < 0 || speedLevel >= SPEED_LEVELS)
        return false;
    ScoreTable& table = scores.tables[playerCount - 1][speedLevel];
    int place = 0;
    while (place < table.count && table.entries[place].score >= entry.score) place++;
    if (place == BEST_SCORES_PER_TABLE) return false;
    // The slot the shift ends in: the first free one, or the last one when the table is full,
    // whose entry is then lost. With 10 entries and place 4, entries 8 down to 4 move to 9 down to
    // 5.
    const int last = table.count < BEST_SCORES_PER_TABLE ? table.count : BEST_SCORES_PER_TABLE - 1;
    for (int i = last; i > place; i--) table.entries[i] = table.entries[i - 1];
    table.entries[place] = entry;
    if (table.count < BEST_SCORES_PER_TABLE) table.count++;
    return true;
}

// speedLevel indexes the names unchecked, so it must be in range.
std::string bestScoreLine(int playerCount, int speedLevel, const ScoreEntry& entry)
{
    return std::to_string(playerCount) + " " + SPEED_NAMES[speedLevel] + " " + std::to_string(entry.score) + " " +
           entry.date + " " + std::to_string(entry.seat) + " " + (entry.computer ? COMPUTER_WORD : HUMAN_WORD);
}

std::string bestScoresText(const BestScores& scores)
{
    std::string text;
    for (int count = 1; count <= PLAYER_COUNT_MAX; count++)
        for (int speed = 0; speed < SPEED_LEVELS; speed++) {
            const ScoreTable& table = scores.tables[count - 1][speed];
            for (int i = 0; i < table.count; i++) text += bestScoreLine(count, speed, table.entries[i]) + "\n";
        }
    return text;
}

// Digits only, at most `maxDigits` of them, into value; false for anything else.
static bool readDigits(const std::string& field, size_t maxDigits, int64_t& value)
{
    // The length limit also keeps the sum from overflowing: callers pass at most 10 digits, so
    // 9999999999 is the largest value.
    if (field.empty() || field.size() > maxDigits) return false;
    value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "YYYY-MM-DDTHH:MM" with a month 01 to 12, a day 01 to 31, an hour 00 to 23
// and a minute 00 to 59.
static bool isDate(const std::string& date)
{
    static const char PATTERN[] = "dddd-dd-ddTdd:dd";
    if (date.size() != sizeof PATTERN - 1) return false;
    for (size_t i = 0; i < date.size(); i++) {
        if (PATTERN[i] == 'd' ? (date[i] < '0' || date[i] > '9') : date[i] != PATTERN[i]) return false;
    }
    // Relies on the loop above having proved that both characters are digits.
    auto number = [&](size_t at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
    return number(5) >= 1 && number(5) <= 12 && number(8) >= 1 && number(8) <= 31 && number(11) <= 23 &&
           number(14) <= 59;
}

// A run of spaces or tabs is one separator, so no field is empty and a blank line gives no fields.
static std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) at++;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') end++;
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

// One line into its table; false when it is no entry.
static bool readEntryLine(const std::string& line, BestScores& scores)
{
    const std::vector<std::string> fields = splitFields(line);
    if (fields.size() != 6) return false;
    int64_t count = 0, score = 0, seat = 0;
    if (!readDigits(fields[0], 1, count) || count < 1 || count > PLAYER_COUNT_MAX) return false;
    int speed = 0;
    while (speed < SPEED_LEVELS && fields[1] != SPEED_NAMES[speed]) speed++;
    if (speed == SPEED_LEVELS) return false;
    // Ten digits can exceed int32_t, so the range is checked before the cast below.
    if (!readDigits(fields[2], 10, score) || score > INT32_MAX) return false;
    if (!isDate(fields[3])) return false;
    if (!readDigits(fields[4], 1, seat) || seat < 1 || seat > count) return false;
    if (fields[5] != HUMAN_WORD && fields[5] != COMPUTER_WORD) return false;
    // The result is ignored on purpose: a valid entry too low for a full table is still a good
    // line.
    addBestScore(scores, int(count), speed, {int32_t(score), fields[3], int(seat), fields[5] == COMPUTER_WORD});
    return true;
}

// Takes an unsigned byte so that values from 0x80 up, as in UTF-8 text, do not turn negative and
// count as control bytes.
static bool isBinaryByte(unsigned char byte) { return (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F; }

std::string readBestScoresText(const std::string& text, BestScores& scores)
{
    std::string problem;
    for (char byte : text)
        if (isBinaryByte(static_cast<unsigned char>(byte))) {
            problem = "it holds binary bytes";
            break;
        }
    size_t start = 0;
    for (int lineNumber = 1; start < text.size(); lineNumber++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (splitFields(line).empty()) continue;  // blank lines are allowed
        // The line is read first, so good lines after a problem are still added while the first
        // problem is kept.
        if (readEntryLine(line, scores) || !problem.empty()) continue;
        problem = "line " + std::to_string(lineNumber) + " is not a score entry: '" +
                  (line.size() > QUOTED_LINE_MAX ? line.substr(0, QUOTED_LINE_MAX) + "..." : line) + "'";
    }
    return problem;
}
