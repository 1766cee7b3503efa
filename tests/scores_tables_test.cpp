// The best-score tables and their text lines, headless: where an entry lands in
// its table, which entries a full table refuses, the line format both ways, and
// what a text with bad lines keeps and says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/best_scores.h"

namespace {

// Every entry carries the same date, so the place it gets can depend only on its score and on the
// order of adding.
ScoreEntry entry(int32_t score, int seat = 1, bool computer = false)
{
    return {score, "2027-01-03T14:08", seat, computer};
}

// The scores of one table, best first, with the seat after a colon: "500:2".
std::string tableScores(const BestScores& scores, int playerCount, int speedLevel)
{
    std::string text;
    // The player count starts at 1 and the speed level at 0, so (3, 2) reads tables[2][2]. Nothing
    // is checked here: callers must pass a valid pair.
    const ScoreTable& table = scores.tables[playerCount - 1][speedLevel];
    // Only the first count entries are read, and the space goes before each entry but the first,
    // so an empty table gives "".
    for (int i = 0; i < table.count; i++)
        text += (i ? " " : "") + std::to_string(table.entries[i].score) + ":" + std::to_string(table.entries[i].seat);
    return text;
}

// Each case fills one table and compares it whole, so a wrong order, a lost entry and one too many
// all show as a different string.
TEST(BestScoreTables, EntriesLandBestFirstAndEqualScoresKeepTheirOrder)
{
    struct Case {
        const char* what;
        // The seats run 1, 2, 3, 1 and so on, which tells equal scores apart in the expected text.
        std::vector<int32_t> scores;  // added in this order, the seat being the position + 1 modulo 3
        const char* table;
    };
    // In the eleven-entry cases the last entry has position 10, hence seat 10 % 3 + 1 = 2. The
    // 1000 therefore shows as "1000:2" and 10:1 drops out. Among the eleven sevens the refused one
    // would be a 7:2 at the end, but the list stops at the tenth, 7:1.
    const Case CASES[] = {
        {"one entry", {400}, "400:1"},
        {"a better one goes first", {400, 900}, "900:2 400:1"},
        {"a worse one goes last", {900, 400}, "900:1 400:2"},
        {"an equal score comes after the one kept first", {500, 500, 500}, "500:1 500:2 500:3"},
        {"zero is a score", {0, 0}, "0:1 0:2"},
        {"between two", {900, 100, 500}, "900:1 500:3 100:2"},
        {"eleven: the worst goes", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5},
         "100:1 90:3 80:2 70:1 60:3 50:2 40:1 30:3 20:2 10:1"},
        {"eleven: the new best pushes the tenth out", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 1000},
         "1000:2 100:1 90:3 80:2 70:1 60:3 50:2 40:1 30:3 20:2"},
        {"a full table refuses a score equal to its tenth", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         "7:1 7:2 7:3 7:1 7:2 7:3 7:1 7:2 7:3 7:1"},
    };
    for (const Case& c : CASES) {
        BestScores scores;
        clearBestScores(scores);
        for (size_t i = 0; i < c.scores.size(); i++) addBestScore(scores, 3, 2, entry(c.scores[i], int(i % 3) + 1));
        EXPECT_EQ(tableScores(scores, 3, 2), c.table) << c.what;
        // The two neighbouring tables, one speed down and one player count down, must stay empty:
        // an entry filed under a wrong index would show here.
        EXPECT_EQ(tableScores(scores, 3, 1), "") << c.what << ": another speed's table changed";
        EXPECT_EQ(tableScores(scores, 2, 2), "") << c.what << ": another player count's table changed";
    }
}

TEST(BestScoreTables, TheAnswerSaysWhetherTheEntryWasKept)
{
    BestScores scores;
    clearBestScores(scores);
    // Filling the table to its limit with equal scores comes first, since the refusals below
    // depend on it being full.
    for (int i = 0; i < BEST_SCORES_PER_TABLE; i++) EXPECT_TRUE(addBestScore(scores, 1, 0, entry(100)));
    EXPECT_FALSE(addBestScore(scores, 1, 0, entry(100))) << "equal to the tenth";
    EXPECT_FALSE(addBestScore(scores, 1, 0, entry(99)));
    // One point above the tenth is enough to enter a full table.
    EXPECT_TRUE(addBestScore(scores, 1, 0, entry(101)));
    // The values just outside each range are refused by the answer false. With rows indexed by
    // count - 1, a count of 0 would otherwise reach row -1.
    for (int count : {0, 4}) EXPECT_FALSE(addBestScore(scores, count, 0, entry(1))) << count << " players";
    for (int speed : {-1, 3}) EXPECT_FALSE(addBestScore(scores, 1, speed, entry(1))) << "speed " << speed;
}

// The entries are added out of order on purpose: the text goes by player count, then best first,
// so 5200 comes before 4900 although it was added later. Tables without entries leave no line.
TEST(BestScoreLines, EveryTableGoesToTheTextAndBack)
{
    BestScores scores;
    clearBestScores(scores);
    addBestScore(scores, 2, 1, {4900, "2027-01-03T14:08", 1, false});
    addBestScore(scores, 2, 1, {5200, "2027-01-03T14:09", 2, true});
    addBestScore(scores, 1, 0, {0, "2026-12-31T23:59", 1, false});
    // The largest 32-bit signed score; with the 0 above, both ends of the accepted range make the
    // round trip.
    addBestScore(scores, 3, 2, {2147483647, "2027-02-28T00:00", 3, false});
    const std::string text = bestScoresText(scores);
    EXPECT_EQ(text,
              "1 lent 0 2026-12-31T23:59 1 human\n"
              "2 normal 5200 2027-01-03T14:09 2 computer\n"
              "2 normal 4900 2027-01-03T14:08 1 human\n"
              "3 rapide 2147483647 2027-02-28T00:00 3 human\n");
    BestScores read;
    clearBestScores(read);
    EXPECT_EQ(readBestScoresText(text, read), "");
    // Writing the tables again and comparing the texts checks every field that a line holds.
    EXPECT_EQ(bestScoresText(read), text);
}

// The reader returns its first problem, or an empty text when there is none, and goes on past a
// bad line to keep the good ones after it.
TEST(BestScoreLines, BadLinesAreNamedAndTheGoodOnesKept)
{
    // Cases repeat this line, and each copy counts as an entry of its own: identical lines are not
    // merged.
    const std::string GOOD = "1 lent 300 2027-01-03T14:08 1 human";
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
        int kept;  // entries read
    };
    // 2147483648 is one above the largest 32-bit score. The binary case gives its length, 4,
    // because its first byte is zero and would otherwise end the string at once. Its message
    // neither numbers nor quotes the line, yet the good lines on both sides are kept.
    const Case CASES[] = {
        {"good lines, blank lines, a carriage return, tabs", GOOD + "\n\n   \n" + GOOD + "\r\n1\tlent\t5 2027-01-03T14:08 1 human",
         "", 3},
        {"a line that is no entry", GOOD + "\nhello\n" + GOOD + "\n", "line 2 is not a score entry: 'hello'", 2},
        {"only the first problem is told", "x\ny\n" + GOOD, "line 1 is not a score entry: 'x'", 1},
        {"a long line is cut in the message", std::string(100, 'a'),
         "line 1 is not a score entry: 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'", 0},
        {"four players", "4 lent 300 2027-01-03T14:08 1 human", "line 1 is not a score entry: '4 lent 300 2027-01-03T14:08 1 human'", 0},
        {"seat above the player count", "2 lent 300 2027-01-03T14:08 3 human", "line 1 is not a score entry: '2 lent 300 2027-01-03T14:08 3 human'", 0},
        {"seat 0", "2 lent 300 2027-01-03T14:08 0 human", "line 1 is not a score entry: '2 lent 300 2027-01-03T14:08 0 human'", 0},
        {"unknown speed", "1 vite 300 2027-01-03T14:08 1 human", "line 1 is not a score entry: '1 vite 300 2027-01-03T14:08 1 human'", 0},
        {"negative score", "1 lent -3 2027-01-03T14:08 1 human", "line 1 is not a score entry: '1 lent -3 2027-01-03T14:08 1 human'", 0},
        {"score beyond 32 bits", "1 lent 2147483648 2027-01-03T14:08 1 human",
         "line 1 is not a score entry: '1 lent 2147483648 2027-01-03T14:08 1 human'", 0},
        {"month 13", "1 lent 3 2027-13-03T14:08 1 human", "line 1 is not a score entry: '1 lent 3 2027-13-03T14:08 1 human'", 0},
        {"hour 24", "1 lent 3 2027-01-03T24:08 1 human", "line 1 is not a score entry: '1 lent 3 2027-01-03T24:08 1 human'", 0},
        {"a date without its time", "1 lent 3 2027-01-03 1 human", "line 1 is not a score entry: '1 lent 3 2027-01-03 1 human'", 0},
        {"neither human nor computer", "1 lent 3 2027-01-03T14:08 1 robot", "line 1 is not a score entry: '1 lent 3 2027-01-03T14:08 1 robot'", 0},
        {"a field too many", GOOD + " x", "line 1 is not a score entry: '1 lent 300 2027-01-03T14:08 1 human x'", 0},
        {"binary bytes", GOOD + "\n" + std::string("\x00\x01\x02\n", 4) + GOOD, "it holds binary bytes", 2},
        {"an escape byte", "\x1b[31m", "it holds binary bytes", 0},
    };
    for (const Case& c : CASES) {
        BestScores scores;
        clearBestScores(scores);
        EXPECT_EQ(readBestScoresText(c.text, scores), c.problem) << c.what;
        int kept = 0;
        // The sum runs over every table, so it checks how many entries were kept, not where they
        // landed.
        for (auto& byCount : scores.tables)
            for (ScoreTable& table : byCount) kept += table.count;
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

}  // namespace
