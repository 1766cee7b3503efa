// The scores file and the end of a game. The file is read anew before each write,
// under a lock beside it, so that two games running at once both keep their
// entries, and written whole
// through platformWriteKeptFile; a file with a problem is renamed to scores.bad
// before that, never overwritten.
#include "app/score_keeping.h"

#include <cstdio>   // Required for: fprintf(), fputs()
#include <cstdlib>  // Required for: getenv()
#include <ctime>    // Required for: time(), localtime_r(), strftime()

#include "game/computer_player.h"
#include "ground/state/settings.h"
#include "platform/kept_file.h"

bool bestScoresKept = false;

static const char* const SPEED_WORDS_OF_REPORT[SPEED_LEVELS] = {"lent", "normal", "rapide"};
static const char ASIDE_SUFFIX[] = ".bad";

std::string bestScoresPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/vorlak/scores";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/vorlak/scores";
    return "";
}

std::string readScoresFile(const std::string& path, BestScores& scores)
{
    std::string bytes;
    std::string problem = platformReadKeptFile(path, SCORES_FILE_MAX_BYTES, bytes);
    if (problem == "missing") return "";
    // Of a file too large, the lines read whole.
    if (!problem.empty()) bytes.resize(bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1);
    const std::string linesProblem = readBestScoresText(bytes, scores);
    return problem.empty() ? linesProblem : problem;
}

// The last problem told, so that reading the same broken file again says nothing more.
static std::string toldProblem;

static void tellProblem(const std::string& path, const std::string& problem, const std::string& consequence)
{
    const std::string told = path + ": " + problem;
    if (told == toldProblem) return;
    toldProblem = told;
    std::fprintf(stderr, "Vorlak: %s; %s\n", told.c_str(), consequence.c_str());
}

static const char KEPT_ASIDE[] = "its readable entries are kept, and it is moved aside to scores.bad as new scores are written";
static const char NOT_KEPT[] = "this game's scores are not kept";

void loadBestScores()
{
    clearBestScores(bestScores);
    const std::string path = bestScoresPath();
    if (path.empty()) return;
    const std::string problem = readScoresFile(path, bestScores);
    if (!problem.empty()) tellProblem(path, problem, KEPT_ASIDE);
}

std::string scoreDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &local) == 0)
        return "1970-01-01T00:00";  // no local time: a date the file still reads
    return text;
}

void keepScores(const Player* seats, int count, int speedLevel, const std::string& date)
{
    const std::string path = bestScoresPath();
    if (path.empty()) {
        tellProblem("the scores", "no folder to keep them in (neither XDG_DATA_HOME nor HOME is set)", NOT_KEPT);
        return;
    }
    // Held from the read to the rename, so that another game ending meanwhile
    // neither writes from the same old file nor sweeps this write's temporary file.
    const std::string folder = path.substr(0, path.rfind('/'));
    std::string failure = platformMakeKeptFolder(folder);
    const int lock = failure.empty() ? platformLockKeptFile(path) : -1;
    BestScores fresh;
    clearBestScores(fresh);
    const std::string problem = readScoresFile(path, fresh);
    for (int seat = 0; seat < count; seat++)
        addBestScore(fresh, count, speedLevel, {seats[seat].score, date, seat + 1, computerSeats[seat].playing});
    bestScores = fresh;
    if (failure.empty()) {
        // Without the lock (a folder where it cannot be made) the temporary files
        // may be another game's, so they are left.
        if (lock >= 0) platformSweepKeptFileTemporaries(path);
        if (!problem.empty()) {
            const std::string aside = platformMoveKeptFileAside(path, path + ASIDE_SUFFIX);
            if (!aside.empty()) failure = "cannot move it aside to " + path + ASIDE_SUFFIX + ": " + aside;
        }
    }
    if (failure.empty()) failure = platformWriteKeptFile(path, bestScoresText(fresh));
    platformUnlockKeptFile(lock);
    // One line: the file's problem (unless told already) or what kept the write from being done.
    if (failure.empty()) {
        if (!problem.empty()) tellProblem(path, problem, KEPT_ASIDE);
        toldProblem.clear();
    } else {
        tellProblem(path, problem.empty() ? failure : problem + "; " + failure, NOT_KEPT);
    }
}

// A game started and its scores not yet kept.
static bool gameScoresPending = false;

void watchGameForScores(bool inGameAsFrameBegan)
{
    if (!inGameAsFrameBegan && inGame) gameScoresPending = true;
    if (!gameScoresPending || playerCount < 1 || playerCount > PLAYER_COUNT_MAX) return;
    bool everyPlayerLost = true;
    for (int i = 0; i < playerCount; i++) everyPlayerLost = everyPlayerLost && players[i].gameOver;
    if (inGame && !everyPlayerLost) return;
    gameScoresPending = false;
    if (bestScoresKept) keepScores(players, playerCount, speedLevel, scoreDateNow());
}

std::string bestScoresReport(const BestScores& scores, const std::string& path)
{
    std::string report = "Best scores, kept in " + path + "\n";
    for (int count = 1; count <= PLAYER_COUNT_MAX; count++)
        for (int speed = 0; speed < SPEED_LEVELS; speed++) {
            const ScoreTable& table = scores.tables[count - 1][speed];
            report += "\n" + std::to_string(count) + (count == 1 ? " player, " : " players, ") +
                      SPEED_WORDS_OF_REPORT[speed] + "\n";
            if (table.count == 0) report += "   none yet\n";
            for (int i = 0; i < table.count; i++) {
                const ScoreEntry& entry = table.entries[i];
                char line[128];
                std::string date = entry.date;
                if (date.size() > 10) date[10] = ' ';
                std::snprintf(line, sizeof line, "  %2d. %10d  %s  player %d  %s\n", i + 1, int(entry.score),
                              date.c_str(), entry.seat, entry.computer ? "computer" : "human");
                report += line;
            }
        }
    return report;
}

int printBestScores()
{
    const std::string path = bestScoresPath();
    if (path.empty()) {
        std::fprintf(stderr, "vorlak: no scores to show: neither XDG_DATA_HOME nor HOME is set\n");
        return 1;
    }
    BestScores scores;
    clearBestScores(scores);
    const std::string problem = readScoresFile(path, scores);
    if (!problem.empty())
        std::fprintf(stderr, "vorlak: %s: %s; its readable entries are listed\n", path.c_str(), problem.c_str());
    std::fputs(bestScoresReport(scores, path).c_str(), stdout);
    return 0;
}
