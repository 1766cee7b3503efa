// Text runs: several texts of glyph fonts drawn in one go, the glyphs of one
// texture after one another, for fewer texture changes than drawing the texts in
// turn. The caller promises that no two texts of a run overlap (debug builds
// assert it), so any interleaving that keeps each text's own order gives the
// picture of the texts drawn in turn.
#pragma once
#include <string>

#include "media/fonts/glyph_font.h"

// One text of a run: drawText's arguments and the colour it is drawn in.
struct PlacedText {
    const GlyphFont* font;  // built by loadGlyphFont
    float x, y;             // the pen's start, the left end of the baseline
    std::string text;
    float scale;
    float red, green, blue;
};

// A text placed as drawTextCentered places it: centred on (x, y).
PlacedText placeTextCentered(const GlyphFont& font, float x, float y, const std::string& text, float scale,
                             float red, float green, float blue);

// Draws the texts with the caller's model-view and the viewport (or text area)
// of drawText. Afterwards the GL state is the one drawText leaves, but that the
// bound texture is the last one drawn.
void drawTextRun(const PlacedText* texts, int count);
