// Computer players. A seat's computer works in three steps: it notices a new
// falling piece (the board, the kind or the next kind changed), waits its level's
// reaction time, chooses a placement by searching every reachable rotation and
// column on a bit copy of the board, then turns and shifts with single taps and
// drops. A turn or shift the rules refuse makes it choose again from where the
// piece is; after a few refusals it drops where it is.
//
// The board evaluation is a weighted sum of six features of the board a
// placement leaves, with the hand-set weights of Pierre Dellacherie's one-piece
// player (2003), as the literature on this game reports them (Fahey; Thiery and
// Scherrer, "Building controllers for Tetris", 2009): landing height -1, eroded
// piece cells +1, row transitions -1, column transitions -1, holes -4,
// cumulative wells -1.
#include "game/computer_player.h"

#include <cstring>  // Required for: memcmp(), memcpy(), strcmp()

#include "ground/state/input.h"
#include "ground/state/settings.h"
#include "game/piece_catalogue.h"

const char* const COMPUTER_LEVEL_NAMES[COMPUTER_LEVELS] = {"easy", "normal", "hard"};

ComputerSeat computerSeats[PLAYER_COUNT_MAX];

int computerLevelOfName(const char* word)
{
    for (int level = 0; level < COMPUTER_LEVELS; level++)
        if (std::strcmp(word, COMPUTER_LEVEL_NAMES[level]) == 0) return level;
    return -1;
}

// What each level changes: how soon it acts on a new piece, how fast it taps,
// how often it sends a piece to a worse place, whether it weighs the next piece
// too, and how it drops.
struct ComputerLevelTraits {
    double reactionMinMs;  // from the first sight of a piece to its first press: between these two
    double reactionMaxMs;
    double pressGapMs;     // least time from one press to the next
    int mistakePercent;    // chance that a piece goes to the second to fourth best place
    bool readsNextPiece;   // scores each place by the best place of the next kind after it
    bool hardDrops;        // hard drop; else it holds the soft drop until the piece locks
};
static const ComputerLevelTraits LEVEL_TRAITS[] = {
    {450, 900, 220, 20, false, false},  // easy
    {150, 350, 100, 7, false, true},    // normal
    {0, 0, 0, 0, true, true},           // hard: acts in the frame it sees the piece, taps every other frame
};
static_assert(sizeof LEVEL_TRAITS / sizeof LEVEL_TRAITS[0] == COMPUTER_LEVELS, "one line of traits per level");

// Refused moves tolerated for one piece before it is dropped where it is.
static const int MAX_REPLANS = 3;
// A call's step of play time, at most: back from the menu, a seat takes up
// where it stopped (paused frames add nothing at all).
static const double MAX_STEP_MS = 100;

// The evaluation's weights.
static const double WEIGHT_LANDING_HEIGHT = -1.0;
static const double WEIGHT_ERODED_CELLS = 1.0;
static const double WEIGHT_ROW_TRANSITIONS = -1.0;
static const double WEIGHT_COLUMN_TRANSITIONS = -1.0;
static const double WEIGHT_HOLES = -4.0;
static const double WEIGHT_WELLS = -1.0;
// A board on which the next piece cannot appear ends the game.
static const double LOST_VALUE = -1e9;
// Two-piece search: each kind that could not appear after both pieces.
static const double BLOCKED_SPAWN_VALUE = -1e4;
// Among equal places, the one with fewer presses.
static const double WEIGHT_PRESSES = -1e-3;

// ---------------------------------------------------------------------------
// The search board: one bit a cell, bit c of rows[r] for column c of row r.

typedef uint16_t RowBits;
static const RowBits FULL_ROW = (1u << BOARD_COLUMNS) - 1;

struct SearchBoard {
    RowBits rows[BOARD_ROWS];
};

// A rotation of a kind as row bit masks: rowBits[dr] has bit dc set for each cell
// at offset (dc, dr); the offsets' extent; the lowest row offset in each column
// offset (-1 where the column holds no cell).
struct PieceShape {
    RowBits rowBits[4];
    int minColumn, maxColumn, minRow, maxRow;
    int lowestRow[4];
};
static PieceShape shapes[PIECE_KINDS][MAX_ROTATIONS];

static bool shapesBuilt = false;

static void buildShapes()
{
    for (int kind = 0; kind < PIECE_KINDS; kind++)
        for (int rotation = 0; rotation < ROTATION_COUNTS[kind]; rotation++) {
            PieceShape& s = shapes[kind][rotation];
            s = PieceShape{{0, 0, 0, 0}, 3, 0, 3, 0, {-1, -1, -1, -1}};
            for (int i = 0; i < PIECE_CELLS; i++) {
                int dc = COLUMN_OFFSETS[kind][rotation][i], dr = ROW_OFFSETS[kind][rotation][i];
                s.rowBits[dr] = RowBits(s.rowBits[dr] | (1u << dc));
                if (dc < s.minColumn) s.minColumn = dc;
                if (dc > s.maxColumn) s.maxColumn = dc;
                if (dr < s.minRow) s.minRow = dr;
                if (dr > s.maxRow) s.maxRow = dr;
                if (s.lowestRow[dc] < 0 || dr < s.lowestRow[dc]) s.lowestRow[dc] = dr;
            }
        }
    shapesBuilt = true;
}

static RowBits shiftedBits(RowBits bits, int column)
{
    return column >= 0 ? RowBits(bits << column) : RowBits(bits >> -column);
}

// The rules' collision test on the bit board: every cell on the board and empty.
static bool pieceFits(const SearchBoard& board, const PieceShape& s, int column, int row)
{
    if (column + s.minColumn < 0 || column + s.maxColumn >= BOARD_COLUMNS) return false;
    if (row + s.minRow < 0 || row + s.maxRow >= BOARD_ROWS) return false;
    for (int dr = s.minRow; dr <= s.maxRow; dr++)
        if (board.rows[row + dr] & shiftedBits(s.rowBits[dr], column)) return false;
    return true;
}

static void boardOfPlayer(const Player& player, SearchBoard& board)
{
    for (int r = 0; r < BOARD_ROWS; r++) {
        RowBits bits = 0;
        for (int c = 0; c < BOARD_COLUMNS; c++)
            if (player.cells[c][r] != EMPTY_CELL) bits = RowBits(bits | (1u << c));
        board.rows[r] = bits;
    }
}

// Height of each column: one above its highest filled cell, 0 when empty.
static void columnHeights(const SearchBoard& board, int heights[BOARD_COLUMNS])
{
    for (int c = 0; c < BOARD_COLUMNS; c++) heights[c] = 0;
    RowBits seen = 0;
    for (int r = BOARD_ROWS - 1; r >= 0 && seen != FULL_ROW; r--) {
        RowBits fresh = RowBits(board.rows[r] & ~seen);
        for (int c = 0; fresh; c++, fresh = RowBits(fresh >> 1))
            if (fresh & 1) heights[c] = r + 1;
        seen = RowBits(seen | board.rows[r]);
    }
}

// The row a piece falling from (column, row) comes to rest on. Above every
// filled cell of its columns it is found from the heights; else step by step.
static int restingRow(const SearchBoard& board, const int heights[BOARD_COLUMNS], const PieceShape& s, int column,
                      int row)
{
    int rest = -s.minRow;
    for (int dc = s.minColumn; dc <= s.maxColumn; dc++) {
        int onTop = heights[column + dc] - s.lowestRow[dc];
        if (onTop > rest) rest = onTop;
    }
    if (rest <= row) return rest;
    while (pieceFits(board, s, column, row - 1)) row--;
    return row;
}

// Writes the piece in and removes full rows; returns the rows removed and sets
// the eroded cells (rows removed times the piece's cells in them) and the
// landing height (middle of the piece, counted from 1).
static int placePiece(SearchBoard& board, const PieceShape& s, int column, int row, int& erodedCells,
                      double& landingHeight)
{
    int pieceCellsRemoved = 0, removed = 0;
    for (int dr = s.minRow; dr <= s.maxRow; dr++) {
        RowBits bits = shiftedBits(s.rowBits[dr], column);
        board.rows[row + dr] = RowBits(board.rows[row + dr] | bits);
        if (board.rows[row + dr] == FULL_ROW) {
            removed++;
            pieceCellsRemoved += __builtin_popcount(bits);
        }
    }
    landingHeight = double(2 * row + s.minRow + s.maxRow) / 2.0 + 1.0;
    erodedCells = removed * pieceCellsRemoved;
    if (removed > 0) {
        int kept = 0;
        for (int r = 0; r < BOARD_ROWS; r++)
            if (board.rows[r] != FULL_ROW) board.rows[kept++] = board.rows[r];
        while (kept < BOARD_ROWS) board.rows[kept++] = 0;
    }
    return removed;
}

// Row and column transitions, holes and wells of a board.
static ComputerBoardFeatures boardFeatures(const SearchBoard& board)
{
    ComputerBoardFeatures features = {0, 0, 0, 0};
    int top = BOARD_ROWS;
    while (top > 0 && board.rows[top - 1] == 0) top--;
    RowBits below = FULL_ROW;  // the floor counts as filled
    for (int r = 0; r < top; r++) {
        RowBits bits = board.rows[r];
        // The walls count as filled: bit 0 and bit 11 around the ten cells.
        unsigned walled = (unsigned(bits) << 1) | 1u | (1u << (BOARD_COLUMNS + 1));
        features.rowTransitions += __builtin_popcount((walled ^ (walled >> 1)) & ((1u << (BOARD_COLUMNS + 1)) - 1));
        features.columnTransitions += __builtin_popcount(unsigned(bits ^ below));
        below = bits;
    }
    if (top > 0) features.columnTransitions += __builtin_popcount(unsigned(board.rows[top - 1]));  // into the empty top
    // From the top down: a hole is an empty cell under a filled one; a well cell
    // is an empty cell open to the top with both neighbours filled, and a run of
    // d of them down a column counts 1 + 2 + ... + d.
    RowBits covered = 0;
    int wellDepth[BOARD_COLUMNS] = {};
    for (int r = top - 1; r >= 0; r--) {
        RowBits bits = board.rows[r];
        features.holes += __builtin_popcount(unsigned(~bits & covered & FULL_ROW));
        unsigned leftFilled = (unsigned(bits) << 1) | 1u;
        unsigned rightFilled = (unsigned(bits) >> 1) | (1u << (BOARD_COLUMNS - 1));
        unsigned wellBits = ~unsigned(bits) & ~unsigned(covered) & leftFilled & rightFilled & FULL_ROW;
        covered = RowBits(covered | bits);
        for (int c = 0; c < BOARD_COLUMNS; c++) {
            if (wellBits & (1u << c)) {
                wellDepth[c]++;
                features.wells += wellDepth[c];
            } else {
                wellDepth[c] = 0;
            }
        }
    }
    return features;
}

static double boardValue(const SearchBoard& board)
{
    const ComputerBoardFeatures f = boardFeatures(board);
    return WEIGHT_ROW_TRANSITIONS * f.rowTransitions + WEIGHT_COLUMN_TRANSITIONS * f.columnTransitions +
           WEIGHT_HOLES * f.holes + WEIGHT_WELLS * f.wells;
}

ComputerBoardFeatures computerBoardFeatures(const Player& player)
{
    SearchBoard board;
    boardOfPlayer(player, board);
    return boardFeatures(board);
}

static bool spawnFits(const SearchBoard& board, int kind)
{
    return pieceFits(board, shapes[kind][0], SPAWN_COLUMN, SPAWN_ROW);
}

// ---------------------------------------------------------------------------
// Placements reachable from a piece's position: turns where it is, then shifts.

struct Reach {
    int32_t rotation, column, row;  // row: where it comes to rest
    int32_t presses;                // turns and shifts to get there
};
static const int MAX_REACHES = MAX_ROTATIONS * (BOARD_COLUMNS + 3);

static int listReaches(const SearchBoard& board, const int heights[BOARD_COLUMNS], int kind, int rotation, int column,
                       int row, Reach reaches[MAX_REACHES])
{
    int count = 0;
    if (!pieceFits(board, shapes[kind][rotation], column, row)) return 0;
    for (int turns = 0; turns < ROTATION_COUNTS[kind]; turns++) {
        if (turns > 0) {
            int turned = rotation + 1 == ROTATION_COUNTS[kind] ? 0 : rotation + 1;
            if (!pieceFits(board, shapes[kind][turned], column, row)) break;  // pressing again is refused again
            rotation = turned;
        }
        const PieceShape& s = shapes[kind][rotation];
        reaches[count++] = {rotation, column, restingRow(board, heights, s, column, row), turns};
        for (int dx = -1; dx <= 1; dx += 2)
            for (int c = column + dx; pieceFits(board, s, c, row); c += dx) {
                int shifts = dx * (c - column);
                reaches[count++] = {rotation, c, restingRow(board, heights, s, c, row), turns + shifts};
            }
    }
    return count;
}

// Value of the placement's own part: its landing height and eroded cells.
static double placementValue(int erodedCells, double landingHeight)
{
    return WEIGHT_LANDING_HEIGHT * landingHeight + WEIGHT_ERODED_CELLS * erodedCells;
}

// The best value of a piece of the kind appearing on the board: each reachable
// placement scored by its own part and the board it leaves, with a penalty for
// every kind that could not appear after it.
static double bestSpawnValue(const SearchBoard& board, int kind)
{
    if (!spawnFits(board, kind)) return LOST_VALUE;
    int heights[BOARD_COLUMNS];
    columnHeights(board, heights);
    Reach reaches[MAX_REACHES];
    int count = listReaches(board, heights, kind, 0, SPAWN_COLUMN, SPAWN_ROW, reaches);
    double best = LOST_VALUE;
    for (int i = 0; i < count; i++) {
        SearchBoard after = board;
        int eroded = 0;
        double landing = 0;
        placePiece(after, shapes[kind][reaches[i].rotation], reaches[i].column, reaches[i].row, eroded, landing);
        double value = placementValue(eroded, landing) + boardValue(after);
        for (int k = 0; k < PIECE_KINDS; k++)
            if (!spawnFits(after, k)) value += BLOCKED_SPAWN_VALUE;
        if (value > best) best = value;
    }
    return best;
}

// Every reachable placement of the player's falling piece with its value, best
// first (insertion order kept among equals).
static int rankPlacements(const Player& player, bool withNextPiece, ComputerPlacement ranked[MAX_REACHES])
{
    if (!shapesBuilt) buildShapes();
    if (player.kind < 0 || player.kind >= PIECE_KINDS || player.rotation < 0 ||
        player.rotation >= ROTATION_COUNTS[player.kind] || player.nextKind < 0 || player.nextKind >= PIECE_KINDS)
        return 0;
    SearchBoard board;
    boardOfPlayer(player, board);
    int heights[BOARD_COLUMNS];
    columnHeights(board, heights);
    Reach reaches[MAX_REACHES];
    int count = listReaches(board, heights, player.kind, player.rotation, player.column, player.row, reaches);
    for (int i = 0; i < count; i++) {
        SearchBoard after = board;
        int eroded = 0;
        double landing = 0;
        placePiece(after, shapes[player.kind][reaches[i].rotation], reaches[i].column, reaches[i].row, eroded,
                   landing);
        double value = placementValue(eroded, landing) + WEIGHT_PRESSES * reaches[i].presses;
        if (withNextPiece)
            value += bestSpawnValue(after, player.nextKind);
        else
            value += spawnFits(after, player.nextKind) ? boardValue(after) : LOST_VALUE;
        ComputerPlacement placement = {true, reaches[i].rotation, reaches[i].column, value};
        int at = i;
        while (at > 0 && ranked[at - 1].value < value) {
            ranked[at] = ranked[at - 1];
            at--;
        }
        ranked[at] = placement;
    }
    return count;
}

ComputerPlacement chooseComputerPlacement(const Player& player, bool withNextPiece)
{
    ComputerPlacement ranked[MAX_REACHES];
    if (rankPlacements(player, withNextPiece, ranked) == 0) return ComputerPlacement{false, 0, 0, LOST_VALUE};
    return ranked[0];
}

// ---------------------------------------------------------------------------
// The seats.

// The seat's own generator (splitmix64): the same deal gives the same chances.
static uint64_t nextRandom(uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number from 0 up to but not including 1.
static double randomFraction(uint64_t& state)
{
    return double(nextRandom(state) >> 11) * (1.0 / 9007199254740992.0);
}

// A seat's generator starts from the deal and the seat's number.
static void seedSeat(ComputerSeat& seat, int index)
{
    seat.randomState = (uint64_t(dealSeed) << 8) ^ uint64_t(index + 1) * 0xD1B54A32D192ED03ull;
    nextRandom(seat.randomState);
    seat.seededFrom = dealSeed;
}

void setComputerSeat(int index, bool playing, int level)
{
    if (index < 0 || index >= PLAYER_COUNT_MAX) return;
    ComputerSeat& seat = computerSeats[index];
    seat = ComputerSeat{};
    seat.playing = playing;
    seat.level = level >= 0 && level < COMPUTER_LEVELS ? level : COMPUTER_NORMAL;
    seat.lastClockMs = -1;
    seat.pressedRole = -1;
    seedSeat(seat, index);
}

static int32_t keyOfRole(const Player& player, int role)
{
    switch (role) {
    case ROLE_ROTATE: return player.rotateKey;
    case ROLE_LEFT: return player.leftKey;
    case ROLE_DROP: return player.dropKey;
    case ROLE_RIGHT: return player.rightKey;
    default: return player.softDropKey;
    }
}

static bool pieceIsNew(const ComputerSeat& seat, const Player& player)
{
    return !seat.pieceSeen || seat.seenKind != player.kind || seat.seenNextKind != player.nextKind ||
           std::memcmp(seat.seenCells, player.cells, sizeof seat.seenCells) != 0;
}

static void notePiece(ComputerSeat& seat, const Player& player)
{
    const ComputerLevelTraits& traits = LEVEL_TRAITS[seat.level];
    seat.pieceSeen = true;
    seat.seenKind = player.kind;
    seat.seenNextKind = player.nextKind;
    std::memcpy(seat.seenCells, player.cells, sizeof seat.seenCells);
    seat.planned = false;
    seat.replans = 0;
    seat.dropNow = false;
    seat.pressedRole = -1;
    seat.reactAtMs = seat.playedMs + traits.reactionMinMs +
                     (traits.reactionMaxMs - traits.reactionMinMs) * randomFraction(seat.randomState);
}

// Chooses where the piece goes; at a level that errs, now and then one of the
// next few places that does not lose at once.
static void planPiece(ComputerSeat& seat, const Player& player)
{
    const ComputerLevelTraits& traits = LEVEL_TRAITS[seat.level];
    ComputerPlacement ranked[MAX_REACHES];
    int count = rankPlacements(player, traits.readsNextPiece, ranked);
    seat.planned = true;
    if (count == 0) {
        seat.dropNow = true;
        return;
    }
    int chosen = 0;
    if (traits.mistakePercent > 0 && randomFraction(seat.randomState) * 100 < traits.mistakePercent) {
        int worse = 1 + int(randomFraction(seat.randomState) * 3);
        while (worse > 0 && (worse >= count || ranked[worse].value <= LOST_VALUE / 2)) worse--;
        chosen = worse;
    }
    seat.target = ranked[chosen];
}

// Which of the seat's keys it holds down in this frame.
static void chooseKeys(ComputerSeat& seat, const Player& player, bool down[KEYS_PER_PLAYER])
{
    const ComputerLevelTraits& traits = LEVEL_TRAITS[seat.level];
    if (pieceIsNew(seat, player)) notePiece(seat, player);
    // A turn or shift that left the piece as it was has been refused: choose
    // again from here, or give up on this piece.
    if (seat.pressedRole >= 0) {
        if (player.rotation == seat.stateBeforePress[0] && player.column == seat.stateBeforePress[1]) {
            if (++seat.replans > MAX_REPLANS)
                seat.dropNow = true;
            else
                seat.planned = false;
        }
        seat.pressedRole = -1;
    }
    if (seat.playedMs < seat.reactAtMs) return;
    if (!seat.planned && !seat.dropNow) planPiece(seat, player);
    const int dropRole = traits.hardDrops ? ROLE_DROP : ROLE_SOFT_DROP;
    int role = dropRole;
    if (!seat.dropNow) {
        if (player.rotation != seat.target.rotation)
            role = ROLE_ROTATE;
        else if (player.column < seat.target.column)
            role = ROLE_RIGHT;
        else if (player.column > seat.target.column)
            role = ROLE_LEFT;
    }
    if (role == ROLE_SOFT_DROP) {
        down[ROLE_SOFT_DROP] = true;  // held until the piece locks
        return;
    }
    // Taps: a key is up for a frame before it goes down again.
    if (seat.heldFrames[role] > 0 || seat.playedMs < seat.nextPressAtMs) return;
    down[role] = true;
    seat.nextPressAtMs = seat.playedMs + traits.pressGapMs;
    if (role != ROLE_DROP) {
        seat.pressedRole = role;
        seat.stateBeforePress[0] = player.rotation;
        seat.stateBeforePress[1] = player.column;
    }
}

void pressComputerKeys(float clockMs)
{
    for (int i = 0; i < PLAYER_COUNT_MAX; i++) {
        ComputerSeat& seat = computerSeats[i];
        if (!seat.playing) continue;
        if (seat.seededFrom != dealSeed) seedSeat(seat, i);  // the deal was chosen after the seat
        double stepMs = seat.lastClockMs < 0 ? 0 : double(clockMs) - seat.lastClockMs;
        if (stepMs < 0) stepMs = 0;
        if (stepMs > MAX_STEP_MS) stepMs = MAX_STEP_MS;
        seat.lastClockMs = clockMs;
        const Player& player = players[i];
        if (!inGame || gamePaused || i >= playerCount || player.gameOver) {
            // Its keys go up with the keyboard's: nothing is written.
            for (int32_t& held : seat.heldFrames) held = 0;
            continue;
        }
        seat.playedMs += stepMs;
        bool down[KEYS_PER_PLAYER] = {};
        chooseKeys(seat, player, down);
        for (int role = 0; role < KEYS_PER_PLAYER; role++) {
            seat.heldFrames[role] = down[role] ? seat.heldFrames[role] + 1 : 0;
            int32_t key = keyOfRole(player, role);
            if (key > 0 && key < 256) keyCounters[key] = seat.heldFrames[role];
        }
    }
}
