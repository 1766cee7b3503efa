// Game screen drawing. Filled cells are drawn after the falling piece, so a piece
// that did not fit shows beneath the cells it overlaps; the filled cells, which
// never overlap one another, go through one sprite batch. The players' parts lie
// side by side without sharing a pixel, so all players can be drawn step by step.
#include "screens/game_screen.h"

#include <cmath>  // Required for: sin()

#include "ground/state/frame_clock.h"
#include "game/piece_catalogue.h"
#include "game/play_step.h"
#include "media/fonts/glyph_font.h"
#include "ground/helpers/number_text.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/media_slots.h"

// Places on the game screen, in pixels from the player's board origin.
static const float CELL_SCALE = 0.5f;  // cell pictures are drawn at half their size
static const float SCORE_PANEL_X = 90, SCORE_PANEL_Y = 520;  // centre of the score panel
static const float SCORE_PANEL_SCALE_X = 0.5f, SCORE_PANEL_SCALE_Y = 0.4f;
static const float SCORE_TEXT_X = 20, SCORE_TEXT_Y = 512, SCORE_TEXT_SCALE = 0.8f;
static const float NEXT_PANEL_X = 60, NEXT_PANEL_Y = 435;  // centre of the next-piece panel
static const float NEXT_PANEL_SCALE_X = 0.4f, NEXT_PANEL_SCALE_Y = 0.3f;
static const float NEXT_CAPTION_X = 10, NEXT_CAPTION_Y = 427, NEXT_CAPTION_SCALE = 0.75f;
// The preview is the falling-piece drawing of a record moved by this much and
// placed at this board cell, so its reference cell lands at (160, 410).
static const int PREVIEW_SHIFT_X = 20, PREVIEW_SHIFT_Y = 10;
static const int PREVIEW_COLUMN = 7, PREVIEW_ROW = 20;
static const float GAME_OVER_TEXT_X = 100, GAME_OVER_TEXT_Y = 200;  // the middle of the board
static const float GAME_OVER_TEXT_SCALE = 1.4f;
// 2 pi as the blink has always rounded it: a period of about 1000.03 ms.
static const double TWO_PI = 6.283;

void drawCell(const Player& player, int column, int row, int kind)
{
    if (kind == EMPTY_CELL) return;
    drawSpriteCorner(textureSlots[SLOT_PICTURE_0 + kind], float(column * CELL_PIXELS + player.originX),
                     float(row * CELL_PIXELS + player.originY), CELL_SCALE, CELL_SCALE);
}

static void drawFallingPiece(const Player& player)
{
    for (int i = 0; i < PIECE_CELLS; i++)
        drawCell(player, pieceCellColumn(player.kind, player.rotation, i, player.column),
                 pieceCellRow(player.kind, player.rotation, i, player.row), player.kind);
}

// The next kind in rotation 0, by the falling-piece drawing on a moved record
// that is put back before returning.
static void drawPreview(Player& player)
{
    player.originX += PREVIEW_SHIFT_X;
    player.originY += PREVIEW_SHIFT_Y;
    int column = player.column, row = player.row, kind = player.kind, rotation = player.rotation;
    player.column = PREVIEW_COLUMN;
    player.row = PREVIEW_ROW;
    player.kind = player.nextKind;
    player.rotation = 0;
    drawFallingPiece(player);
    player.column = column;
    player.row = row;
    player.kind = kind;
    player.rotation = rotation;
    player.originX -= PREVIEW_SHIFT_X;
    player.originY -= PREVIEW_SHIFT_Y;
}

// The steps of a player's drawing, in order; later ones are drawn over earlier ones.
static void drawTerrain(Player& player)
{
    drawSpriteCorner(textureSlots[SLOT_TERRAIN], float(player.originX), float(player.originY), 1, 1);
}

// The board's cells never overlap one another, nor those of another board: they
// go into the sprite batch, for one bind per kind.
static void batchBoardCells(Player& player)
{
    for (int column = 0; column < BOARD_COLUMNS; column++)
        for (int row = 0; row < BOARD_ROWS; row++) {
            int kind = player.cells[column][row];
            if (kind != EMPTY_CELL)
                batchSpriteCorner(textureSlots[SLOT_PICTURE_0 + kind], float(column * CELL_PIXELS + player.originX),
                                  float(row * CELL_PIXELS + player.originY), CELL_SCALE, CELL_SCALE);
        }
}

static void drawScorePanel(Player& player)
{
    drawSpriteCentered(textureSlots[SLOT_BAR_2], float(player.originX) + SCORE_PANEL_X,
                       float(player.originY) + SCORE_PANEL_Y, SCORE_PANEL_SCALE_X, SCORE_PANEL_SCALE_Y);
}

static void drawScore(Player& player)
{
    drawText(fonts[FONT_GAME], float(player.originX) + SCORE_TEXT_X, float(player.originY) + SCORE_TEXT_Y,
             "Score : " + formatInt(player.score), SCORE_TEXT_SCALE);
}

static void drawNextPanel(Player& player)
{
    drawSpriteCentered(textureSlots[SLOT_BAR_2], float(player.originX) + NEXT_PANEL_X,
                       float(player.originY) + NEXT_PANEL_Y, NEXT_PANEL_SCALE_X, NEXT_PANEL_SCALE_Y);
}

static void drawNextCaption(Player& player)
{
    drawText(fonts[FONT_GAME], float(player.originX) + NEXT_CAPTION_X, float(player.originY) + NEXT_CAPTION_Y,
             "PIECE A VENIR :", NEXT_CAPTION_SCALE);
}

bool gameOverTextShown(const Player& player)
{
    if (!player.gameOver) return false;
    // Shown for the first half of each period of about one second.
    float s = float(std::sin(double(nowMs) / 1000 * TWO_PI));
    return s >= 0;
}

// A text centred on the middle of the player's board.
static void drawBoardText(Player& player, const char* text)
{
    drawTextCentered(fonts[FONT_GAME], float(player.originX) + GAME_OVER_TEXT_X,
                     float(player.originY) + GAME_OVER_TEXT_Y, text, GAME_OVER_TEXT_SCALE);
}

static void drawGameOver(Player& player)
{
    if (gameOverTextShown(player)) drawBoardText(player, "Perdu !!!");
}

// Each step for every player before the next step; later steps are drawn over
// earlier ones.
void drawPlayers(Player* players, int count)
{
    for (int i = 0; i < count; i++) drawTerrain(players[i]);
    for (int i = 0; i < count; i++) drawFallingPiece(players[i]);
    for (int i = 0; i < count; i++) batchBoardCells(players[i]);
    drawSpriteBatch();
    for (int i = 0; i < count; i++) drawScorePanel(players[i]);
    for (int i = 0; i < count; i++) drawScore(players[i]);
    for (int i = 0; i < count; i++) drawNextPanel(players[i]);
    for (int i = 0; i < count; i++) drawNextCaption(players[i]);
    for (int i = 0; i < count; i++) drawPreview(players[i]);
    for (int i = 0; i < count; i++) drawGameOver(players[i]);
}

void drawPlayer(Player& player) { drawPlayers(&player, 1); }

void drawPausedPlayers(Player* players, int count)
{
    for (int i = 0; i < count; i++) {
        drawTerrain(players[i]);
        drawBoardText(players[i], "PAUSE");
    }
}
