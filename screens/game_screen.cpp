// Game screen drawing. Filled cells are drawn after the falling piece, so a piece
// that did not fit shows beneath the cells it overlaps; the filled cells, which
// never overlap one another, go through one sprite batch.
#include "screens/game_screen.h"

#include <cmath>  // Required for: sin()

#include "app/state/frame_clock.h"
#include "game/piece_catalogue.h"
#include "game/play_step.h"
#include "media/glyph_font.h"
#include "media/number_text.h"
#include "media/sprite.h"
#include "media/texture.h"

void drawCell(const Player& player, int column, int row, int kind)
{
    if (kind == EMPTY_CELL) return;
    drawSpriteCorner(textureSlots[SLOT_PICTURE_0 + kind], float(column * CELL_PIXELS + player.originX),
                     float(row * CELL_PIXELS + player.originY), 0.5f, 0.5f);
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
    player.originX += 20;
    player.originY += 10;
    int column = player.column, row = player.row, kind = player.kind, rotation = player.rotation;
    player.column = 7;
    player.row = 20;
    player.kind = player.nextKind;
    player.rotation = 0;
    drawFallingPiece(player);
    player.column = column;
    player.row = row;
    player.kind = kind;
    player.rotation = rotation;
    player.originX -= 20;
    player.originY -= 10;
}

void drawPlayer(Player& player)
{
    float x = float(player.originX), y = float(player.originY);
    drawSpriteCorner(textureSlots[SLOT_TERRAIN], x, y, 1, 1);
    drawFallingPiece(player);
    // The board's cells never overlap one another: one batch, one bind per kind.
    for (int column = 0; column < BOARD_COLUMNS; column++)
        for (int row = 0; row < BOARD_ROWS; row++) {
            int kind = player.cells[column][row];
            if (kind != EMPTY_CELL)
                batchSpriteCorner(textureSlots[SLOT_PICTURE_0 + kind], float(column * CELL_PIXELS + player.originX),
                                  float(row * CELL_PIXELS + player.originY), 0.5f, 0.5f);
        }
    drawSpriteBatch();
    drawSpriteCentered(textureSlots[SLOT_BAR_2], x + 90, y + 520, 0.5f, 0.4f);
    drawText(fonts[FONT_GAME], x + 20, y + 512, "Score : " + formatInt(player.score), 0.8f);
    drawSpriteCentered(textureSlots[SLOT_BAR_2], x + 60, y + 435, 0.4f, 0.3f);
    drawText(fonts[FONT_GAME], x + 10, y + 427, "PIECE A VENIR :", 0.75f);
    drawPreview(player);
    if (player.gameOver) {
        // Shown for the first half of each period of about one second.
        float s = float(std::sin(double(nowMs) / 1000 * 6.283));
        if (s >= 0) drawTextCentered(fonts[FONT_GAME], x + 100, y + 200, "Perdu !!!", 1.4f);
    }
}

void playerFrame(Player& player)
{
    updatePlayer(player);
    drawPlayer(player);
}
