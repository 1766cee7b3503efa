// The scores file on the disk, in a scratch XDG_DATA_HOME: what a game's end
// writes there over each kind of file it may find (none, a good one, bad lines,
// binary bytes, a huge one, a FIFO, a folder), what the terminal is told, what
// is moved aside to scores.bad, and the temporary files an interrupted write left.
// Then when the frame cycle's watch keeps a game's scores, and --scores's text.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>  // Required for: setenv(), mkdtemp()
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/score_keeping.h"
#include "game/computer_player.h"
#include "game/player.h"
#include "ground/state/settings.h"

namespace {

// Reads in binary so that the text compares byte for byte. A missing file gives "", which
// lineCount then counts as 0 lines. Opening a FIFO here would block until somebody writes to it,
// so check with isRegularFile first where one may be found.
std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on the
// disk before the next call looks. An older file is emptied first, and the folder must already
// exist.
void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Counts newlines, so a last line without its "\n" does not count: "a\nb" is 1.
int lineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// lstat() rather than stat(), so that a symbolic link to a FIFO does not pass for one.
bool isFifo(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat() also finds a symbolic link that points nowhere, so a false result means that the name
// itself is free.
bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Joins the names with a space after each, in the order the folder gives them, for callers to
// search with find(). A folder that cannot be opened gives "", as an empty one does.
std::string folderNames(const std::string& folder)
{
    std::string names;
    if (DIR* handle = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(handle)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names += name + " ";
        }
        ::closedir(handle);
    }
    return names;
}

// A scratch data home for each case, named in XDG_DATA_HOME.
struct ScoresFolder {
    // home is the scratch folder itself, folder the one inside it that the code under test uses,
    // and path the scores file. The constructor creates only home, so a case can begin with no
    // folder at all.
    std::string home, folder, path;
    ScoresFolder()
    {
        // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vorlak-scores-XXXXXX";
        home = ::mkdtemp(pattern);
        folder = home + "/vorlak";
        path = folder + "/scores";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    ~ScoresFolder() { std::system(("rm -rf '" + home + "'").c_str()); }
    // Needed before writeAll(path, ...), which cannot create the folder by itself.
    void make() const { ::mkdir(folder.c_str(), 0700); }
};

// The fields are player count, speed name, score, date, seat counted from 1, and human or
// computer. It belongs to the table of 2 players at "lent", not the one keepOneSeat() writes to,
// so the old entries and the new one never compete for places.
const std::string GOOD_LINE = "2 lent 5 2027-01-02T10:00 1 human\n";
const std::string DATE = "2027-01-03T14:08";

// One seat of one player at "lent" that scored 700.
void keepOneSeat()
{
    // Value-initialised, so everything but the score is zero. Speed 0 is "lent", and the line
    // expected in the file is "1 lent 700 2027-01-03T14:08 1 human".
    Player seat{};
    seat.score = 700;
    keepScores(&seat, 1, 0, DATE);
}

TEST(ScoresFile, EachKindOfFileFoundAtTheEndOfAGame)
{
    struct Case {
        const char* what;
        // Runs after the scratch home exists and before the game's end, and leaves on the disk
        // what that game will find.
        std::function<void(const ScoresFolder&)> prepare;
        const char* told;       // what the terminal's one line says; "" for nothing
        bool movedAside;        // scores.bad is what was there
        int linesAfter;         // lines of the new file; -1 for no new file
    };
    // linesAfter is the readable old entries plus the new one: two good lines give 3, also with a
    // bad line between them. The binary case passes its length, 9, because the text holds zero
    // bytes that would otherwise end it early.
    const Case CASES[] = {
        {"no file, no folder", [](const ScoresFolder&) {}, "", false, 1},
        {"a good file", [](const ScoresFolder& f) { f.make(); writeAll(f.path, GOOD_LINE + GOOD_LINE); }, "", false, 3},
        {"a bad line between good ones",
         [](const ScoresFolder& f) { f.make(); writeAll(f.path, GOOD_LINE + "not a score\n" + GOOD_LINE); },
         "scores: line 2 is not a score entry: 'not a score'; its readable entries are kept", true, 3},
        {"binary bytes",
         [](const ScoresFolder& f) { f.make(); writeAll(f.path, GOOD_LINE + std::string("\x7f" "ELF\x02\x01\x00\x00\n", 9)); },
         "scores: it holds binary bytes", true, 2},
        {"larger than the limit",
         [](const ScoresFolder& f) {
             f.make();
             // GOOD_LINE is 34 bytes, so with a limit of 65536 the loop stops at 1928 copies,
             // 65552 bytes. They all belong to one table, which holds ten, so the new file has
             // those ten and the new entry: 11 lines.
             std::string text;
             while (text.size() <= SCORES_FILE_MAX_BYTES) text += GOOD_LINE;
             writeAll(f.path, text);
         },
         "scores: it is larger than 65536 bytes", true, 11},
        {"a FIFO", [](const ScoresFolder& f) { f.make(); ::mkfifo(f.path.c_str(), 0600); }, "scores: it is a FIFO", true, 1},
        {"a folder", [](const ScoresFolder& f) { f.make(); ::mkdir(f.path.c_str(), 0700); }, "scores: it is a folder", true, 1},
        {"a folder that cannot go aside over a file",
         [](const ScoresFolder& f) {
             f.make();
             ::mkdir(f.path.c_str(), 0700);
             // A folder cannot be renamed over an existing file, so this scores.bad blocks the
             // move and no new scores file is expected.
             writeAll(f.path + ".bad", "older\n");
         },
         "scores: it is a folder; cannot move it aside to", false, -1},
        {"an older scores.bad is replaced",
         [](const ScoresFolder& f) {
             f.make();
             // Here the old scores.bad is a plain file in the way of another plain file, which a
             // rename replaces. The check below wants "bad\n" in it, not "older\n".
             writeAll(f.path + ".bad", "older\n");
             writeAll(f.path, "bad\n");
         },
         "scores: line 1 is not a score entry: 'bad'", true, 1},
        {"the data home is a file",
         [](const ScoresFolder& f) { writeAll(f.folder, "a file\n"); },
         "vorlak: it is not a folder", false, -1},
    };
    for (const Case& c : CASES) {
        ScoresFolder folder;
        c.prepare(folder);
        // Noted before the game ends, since afterwards the path may hold the new scores file
        // instead.
        const bool wasFolder = isFolder(folder.path), wasFifo = isFifo(folder.path);
        // Only a regular file is read: opening a FIFO that has no writer would hang the test.
        const std::string before = isRegularFile(folder.path) ? readAll(folder.path) : "";
        ::testing::internal::CaptureStderr();
        keepOneSeat();
        const std::string told = ::testing::internal::GetCapturedStderr();
        if (c.told[0] == '\0') {
            EXPECT_EQ(told, "") << c.what;
        } else {
            // c.told is only a part of the line, as the rest holds the scratch path, which differs
            // on each run.
            EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": told " << told;
            EXPECT_EQ(lineCount(told), 1) << c.what << ": told " << told;
            EXPECT_NE(told.find(folder.home), std::string::npos) << c.what << ": the file is not named: " << told;
        }
        const std::string aside = folder.path + ".bad";
        if (c.movedAside) {
            if (wasFolder)
                EXPECT_TRUE(isFolder(aside)) << c.what;
            else if (wasFifo)
                EXPECT_TRUE(isFifo(aside)) << c.what;
            else
                EXPECT_EQ(readAll(aside), before) << c.what << ": scores.bad is not the file that was there";
        } else if (std::string(c.what).find("cannot go aside") == std::string::npos) {
            // The case that "cannot go aside" is left out by the words in its name, because it
            // puts a scores.bad there itself. Rewording that name would make this check fail.
            EXPECT_FALSE(exists(aside)) << c.what << ": a good file was moved aside";
        }
        // With no new file there is nothing further to look at.
        if (c.linesAfter < 0) continue;
        const std::string after = readAll(folder.path);
        EXPECT_EQ(lineCount(after), c.linesAfter) << c.what << ":\n" << after;
        EXPECT_NE(after.find("1 lent 700 " + DATE + " 1 human\n"), std::string::npos) << c.what << ":\n" << after;
        EXPECT_EQ(folderNames(folder.folder).find(".scores.new-"), std::string::npos)
            << c.what << ": a temporary file is left: " << folderNames(folder.folder);
    }
}

TEST(ScoresFile, TemporaryFilesOfAnInterruptedWriteAreSwept)
{
    ScoresFolder folder;
    folder.make();
    // The first two are swept: ".scores.new-" and six characters. "short" has only five, and the
    // last two names begin differently, so those three must stay.
    for (const char* name : {".scores.new-a1B2c3", ".scores.new-zzzzzz", ".scores.new-short", "scores.new-abcdef",
                             ".other.new-abcdef"})
        writeAll(folder.folder + "/" + name, "left over\n");
    keepOneSeat();
    EXPECT_EQ(folderNames(folder.folder).find(".scores.new-a1B2c3"), std::string::npos);
    EXPECT_EQ(folderNames(folder.folder).find(".scores.new-zzzzzz"), std::string::npos);
    for (const char* name : {".scores.new-short", "scores.new-abcdef", ".other.new-abcdef"})
        EXPECT_TRUE(exists(folder.folder + "/" + name)) << name << " is not ours and was removed";
}

// Nine games end at once, over and over, each into its own table: one process per
// player count and speed, all let go together. Every entry must be in the file at
// the end: a write made from a file read before another game's rename, or a sweep
// of another game's temporary file, loses entries.
TEST(ScoresFile, GamesEndingAtOnceLoseNoEntry)
{
    ScoresFolder folder;
    folder.make();
    // The pipe is a starting gate. Nothing is ever written to it; the children block in read()
    // until every copy of its write end is closed.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // Whole games only: 9 / 1 = 9 games give 9 entries, 9 / 2 = 4 games give 8, and 9 / 3 = 3
    // games give 9. No table fills up, so a missing entry can only be a lost one and not one
    // pushed out by better scores.
    const int ENTRIES_PER_TABLE = 9;  // at most: whole games of one, two or three seats, within the table's ten
    std::vector<pid_t> children;
    for (int count = 1; count <= PLAYER_COUNT_MAX; count++)
        for (int speed = 0; speed < SPEED_LEVELS; speed++) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child > 0) {
                children.push_back(child);
                continue;
            }
            ::close(start[1]);
            // read() returns 0 at the end of the pipe, and anything else makes the child exit with
            // 3, which the parent reports as a failure. The child closed its own write end first;
            // otherwise it would keep the gate shut for itself and the others.
            char go;
            if (::read(start[0], &go, 1) != 0) ::_exit(3);
            Player seats[PLAYER_COUNT_MAX] = {};
            for (int game = 0; game < ENTRIES_PER_TABLE / count; game++) {
                // The scores differ within a table: game 2, seat 1 gives 1000 + 20 + 1 = 1021.
                for (int seat = 0; seat < count; seat++) seats[seat].score = 1000 + 10 * game + seat;
                keepScores(seats, count, speed, DATE);
            }
            ::_exit(0);
        }
    ::close(start[0]);
    ::close(start[1]);  // every child reads the end of the pipe at once
    // All the children must have ended before the file is read. They leave with _exit(), which
    // skips the destructor of ScoresFolder, so none of them deletes the folder the others still
    // use.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A table of its own, filled from the file alone, since the children's changes to their memory
    // never reach this process. The empty string returned means that nothing in the file was found
    // at fault.
    BestScores kept;
    clearBestScores(kept);
    EXPECT_EQ(readScoresFile(folder.path, kept), "");
    for (int count = 1; count <= PLAYER_COUNT_MAX; count++)
        for (int speed = 0; speed < SPEED_LEVELS; speed++)
            EXPECT_EQ(kept.tables[count - 1][speed].count, ENTRIES_PER_TABLE / count * count)
                << count << " players, speed " << speed << ":\n" << readAll(folder.path);
    EXPECT_EQ(folderNames(folder.folder).find(".scores.new-"), std::string::npos) << "a temporary file was left";
}

TEST(ScoresFile, ABrokenFileIsToldOnceThoughReadTwice)
{
    ScoresFolder folder;
    folder.make();
    writeAll(folder.path, "broken\n");
    ::testing::internal::CaptureStderr();
    // First reading of the broken file, as at the program's start; the game's end below then goes
    // through the scores file again, and the two together may tell only one line.
    loadBestScores();
    keepOneSeat();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(told), 1) << told;
    EXPECT_EQ(readAll(folder.path + ".bad"), "broken\n");
    EXPECT_EQ(bestScores.tables[0][0].count, 1) << "bestScores is not the table written";
}

// Frames of the game as the frame cycle sees them: inGame as the frame began.
struct Frames {
    // The value of inGame when the previous frame ended. false here with inGame now true is how a
    // game's start shows, and true with inGame now false is how leaving it shows.
    bool was = false;
    void frame()
    {
        // The watch comes before the update, or it would never see the two values differ.
        watchGameForScores(was);
        was = inGame;
    }
};

TEST(ScoresFile, AGameIsKeptOnceWhenEveryoneLostOrItIsLeft)
{
    struct Case {
        const char* what;
        bool started;    // the menu started the game (else it was set up as the tests do)
        bool kept;       // bestScoresKept
        bool everyoneLoses;
        // One line for each seat, so 2 for one kept game; a game kept twice would give 4.
        int linesAfter;  // -1: no file
    };
    const Case CASES[] = {
        {"two players both lose, then Escape", true, true, true, 2},
        {"two players, left while playing", true, true, false, 2},
        {"a game not started by the menu", false, true, true, -1},
        {"a replayed game", true, false, true, -1},
    };
    for (const Case& c : CASES) {
        ScoresFolder folder;
        bestScoresKept = c.kept;
        Frames frames;
        inGame = false;
        // For a game the menu did not start, was is already true when inGame becomes true, so the
        // watch sees no start.
        frames.was = !c.started;
        playerCount = 2;
        speedLevel = 2;
        for (int i = 0; i < 2; i++) {
            // Seat 1 has 100 and seat 2 has 200, so the text searched for below, "2 rapide 200 ",
            // is seat 2's entry.
            players[i].score = 100 * (i + 1);
            players[i].gameOver = false;
        }
        inGame = true;
        frames.frame();
        frames.frame();
        EXPECT_FALSE(exists(folder.path)) << c.what << ": kept while playing";
        if (c.everyoneLoses) {
            // One of two players out is not yet the end, so nothing may be written on this frame.
            players[0].gameOver = true;
            frames.frame();
            EXPECT_FALSE(exists(folder.path)) << c.what << ": kept with one player still playing";
            players[1].gameOver = true;
            frames.frame();
            // A further frame with everyone out, and the Escape after it, must not keep the same
            // game again.
            frames.frame();
        }
        inGame = false;  // Escape
        frames.frame();
        frames.frame();
        if (c.linesAfter < 0) {
            EXPECT_FALSE(exists(folder.path)) << c.what;
            continue;
        }
        const std::string after = readAll(folder.path);
        EXPECT_EQ(lineCount(after), c.linesAfter) << c.what << ":\n" << after;
        EXPECT_NE(after.find("2 rapide 200 "), std::string::npos) << c.what << ":\n" << after;
        EXPECT_NE(after.find(" 2 human\n"), std::string::npos) << c.what << ":\n" << after;
    }
    // The flag is global, so it is put back to false for the tests that follow.
    bestScoresKept = false;
}

TEST(ScoresFile, AComputerSeatIsMarkedAsSuch)
{
    ScoresFolder folder;
    Player seats[2] = {};
    seats[0].score = 10;
    seats[1].score = 20;
    // Seats count from 0 here and from 1 in the file, so this one is written as "2 computer". It
    // must be set before keepScores() and is cleared afterwards, as it outlives the call.
    setComputerSeat(1, true, COMPUTER_NORMAL);
    keepScores(seats, 2, 1, DATE);
    setComputerSeat(1, false, COMPUTER_NORMAL);
    // The higher score comes first, whatever the order of the seats.
    EXPECT_EQ(readAll(folder.path),
              "2 normal 20 " + DATE + " 2 computer\n"
              "2 normal 10 " + DATE + " 1 human\n");
}

TEST(ScoresFile, ThePrintedTablesNameEveryTableAndEntry)
{
    BestScores scores;
    clearBestScores(scores);
    // The entry's values are score, date, seat and whether a computer played it. Speed 1 is
    // "normal", and the report prints the date with a space in place of the "T".
    addBestScore(scores, 2, 1, {5200, "2027-01-03T14:09", 2, true});
    const std::string report = bestScoresReport(scores, "/x/scores");
    EXPECT_NE(report.find("kept in /x/scores"), std::string::npos) << report;
    EXPECT_NE(report.find("2 players, normal\n   1.       5200  2027-01-03 14:09  player 2  computer\n"), std::string::npos)
        << report;
    int noneYet = 0;
    // Each search begins one character past the last find, so the loop ends once no more are
    // found. Three player counts at three speeds make nine tables, and one has an entry, which
    // leaves 8.
    for (size_t at = report.find("none yet"); at != std::string::npos; at = report.find("none yet", at + 1)) noneYet++;
    EXPECT_EQ(noneYet, 8) << report;
}

TEST(ScoresFile, ARelativeDataHomeIsIgnored)
{
    ::setenv("HOME", "/home/somebody", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A path that does not begin with "/" is passed over for the default below HOME, and an empty
    // value is treated the same way. The environment is read at each call, so every setenv() here
    // takes effect at once.
    EXPECT_EQ(bestScoresPath(), "/home/somebody/.local/share/vorlak/scores");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(bestScoresPath(), "/home/somebody/.local/share/vorlak/scores");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(bestScoresPath(), "/data/vorlak/scores");
}

}  // namespace
