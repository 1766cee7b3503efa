// Recorded games played back with no window: each record of tests/data/replays
// (typed into the real window by record_games.sh, as the end-to-end scripts
// type them) must end on the boards, pieces and scores of its .expected file,
// however fast the frames come. With VORLAK_WRITE_EXPECTED=1 the files are
// written anew instead, to be looked at before they are committed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/replay.h"
#include "game/player.h"
#include "ground/state/settings.h"

namespace {

const std::string REPLAYS = std::string(VORLAK_TEST_DATA) + "/replays/";

// Every active player's record: the falling piece, the next kind, and the board
// from the top row down ('.' empty, else the kind that filled the cell).
std::string describePlayers()
{
    std::ostringstream text;
    for (int i = 0; i < playerCount; i++) {
        const Player& p = players[i];
        text << "player " << i + 1 << ": score " << p.score << ", kind " << p.kind << " at column " << p.column
             << " row " << p.row << " turn " << p.rotation << ", next " << p.nextKind
             << (p.gameOver ? ", game over" : "") << "\n";
        for (int row = BOARD_ROWS - 1; row >= 0; row--) {
            for (int column = 0; column < BOARD_COLUMNS; column++) {
                const int32_t cell = p.cells[column][row];
                text << (cell == EMPTY_CELL ? '.' : char('0' + cell));
            }
            text << "\n";
        }
    }
    return text.str();
}

// The replay played through: its lines of scores, then describePlayers.
std::string playRecord(const std::string& name)
{
    GameOptions options;
    options.replayPath = REPLAYS + name + ".vrec";
    options.fast = true;
    unsigned seed = 0;
    if (!openInputFile(options, seed)) return "the record does not read";
    char* lines = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&lines, &size);
    const int status = runFastReplay(out);
    std::fclose(out);
    std::string result = "scores:\n" + std::string(lines, size) + describePlayers();
    std::free(lines);
    if (status != 0) result += "exit status " + std::to_string(status) + "\n";
    return result;
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RecordedGames, EndOnTheirBoardsAndScores)
{
    const char* const GAMES[] = {"one_player", "three_players", "deal_seed_99", "own_keys",
                                 "timing",     "two_games",     "computers",    "by_position"};
    const bool write = std::getenv("VORLAK_WRITE_EXPECTED") != nullptr;
    for (const char* name : GAMES) {
        const std::string played = playRecord(name);
        const std::string expectedPath = REPLAYS + name + ".expected";
        if (write) std::ofstream(expectedPath) << played;
        EXPECT_EQ(played, readFile(expectedPath)) << name << ": played (first) against " << expectedPath;
    }
}

}  // namespace
