// The best-scores view: the score panel's picture stretched behind three columns
// of text, drawn with the menu's own routines (drawSpriteCentered, drawText,
// drawTextCentered) over the finished menu.
#include "screens/scores_view.h"

#include <GL/gl.h>

#include <string>

#include "ground/state/input.h"
#include "ground/state/key_codes.h"
#include "ground/state/settings.h"
#include "media/fonts/glyph_font.h"
#include "media/pictures/sprite.h"
#include "media/pictures/texture.h"
#include "screens/main_menu.h"  // SPEED_WORDS
#include "screens/media_slots.h"

int32_t scoresViewKey = KEY_T;
bool scoresViewShown = false;

// The panel: the score panel's picture centred on the menu, stretched.
static const float PANEL_X = 512, PANEL_Y = 370, PANEL_SCALE_X = 2.05f, PANEL_SCALE_Y = 5.9f;
static const float TITLE_Y = 610, TITLE_SCALE = 0.8f;
static const float HEADING_Y = 555, HEADING_SCALE = 0.65f;
// The panel's picture is see-through: drawn this many times over itself it hides
// the menu's captions.
static const int PANEL_LAYERS = 3;
// The columns of 1, 2 and 3 players, by their centres; in a line, the rank and
// the score end at SCORE_RIGHT, the seat and the date start at SEAT_LEFT and
// DATE_LEFT, all from the centre.
static const float COLUMN_X[3] = {262, 532, 802};
static const float SCORE_RIGHT = -12, SEAT_LEFT = 0, DATE_LEFT = 68;
static const float FIRST_LINE_Y = 505, LINE_PITCH = 38, LINE_SCALE = 0.55f;
static const char* const HEADINGS[3] = {"1 JOUEUR", "2 JOUEURS", "3 JOUEURS"};

// Any key, any button, or a pad's click went down this frame.
static bool anythingPressed()
{
    for (int code = 1; code < 256; code++)
        if (keyCounters[code] == 1) return true;
    return mouseState.leftFrames == 1 || mouseState.rightFrames == 1 || mouseState.middleFrames == 1 || menuPadClick;
}

bool updateScoresView()
{
    if (scoresViewShown) {
        if (anythingPressed()) scoresViewShown = false;
        return true;
    }
    if (keyCounters[scoresViewKey & 255] == 1) {
        scoresViewShown = true;
        return true;
    }
    return false;
}

// "03/01/27" of "2027-01-03T14:08".
static std::string shortDate(const std::string& date)
{
    if (date.size() != 16) return date;
    return date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(2, 2);
}

// One entry of the column centred on x, at the line's baseline y.
static void drawEntry(float x, float y, int rank, const ScoreEntry& entry)
{
    const GlyphFont& font = fonts[FONT_MENU];
    const std::string score = std::to_string(rank) + ". " + std::to_string(entry.score);
    drawText(font, x + SCORE_RIGHT - textWidth(font, score, LINE_SCALE), y, score, LINE_SCALE);
    drawText(font, x + SEAT_LEFT, y, (entry.computer ? "ordi " : "J") + std::to_string(entry.seat), LINE_SCALE);
    drawText(font, x + DATE_LEFT, y, shortDate(entry.date), LINE_SCALE);
}

void drawScoresView(const BestScores& scores, int speedLevel)
{
    if (speedLevel < 0 || speedLevel > 2) speedLevel = 0;
    for (int layer = 0; layer < PANEL_LAYERS; layer++)
        drawSpriteCentered(textureSlots[SLOT_BAR_2], PANEL_X, PANEL_Y, PANEL_SCALE_X, PANEL_SCALE_Y);
    glColor3f(1, 1, 1);
    drawTextCentered(fonts[FONT_MENU], PANEL_X, TITLE_Y,
                     std::string("MEILLEURS SCORES - ") + SPEED_WORDS[speedLevel], TITLE_SCALE);
    for (int column = 0; column < 3; column++) {
        const ScoreTable& table = scores.tables[column][speedLevel];
        drawTextCentered(fonts[FONT_MENU], COLUMN_X[column], HEADING_Y, HEADINGS[column], HEADING_SCALE);
        if (table.count == 0)
            drawTextCentered(fonts[FONT_MENU], COLUMN_X[column], FIRST_LINE_Y, "aucun score", LINE_SCALE);
        for (int i = 0; i < table.count; i++)
            drawEntry(COLUMN_X[column], FIRST_LINE_Y - LINE_PITCH * float(i), i + 1, table.entries[i]);
    }
}
