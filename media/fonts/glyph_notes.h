// What each glyph's display list does, noted as the font builder makes it, and
// the GL set-up every glyph is drawn in: shared by drawText and drawTextRun, the
// two ways text is drawn. Not for callers outside media/fonts.
#pragma once
#include <cstdint>

#include "media/fonts/glyph_font.h"

// A code's list as the font builder made it: nothing made (the list is empty),
// a glyph whose texture has no texel of alpha above 0 (the alpha test drops its
// whole quad, so only its pen moves count), or a glyph with ink.
enum GlyphKind : uint8_t { GLYPH_NOT_MADE, GLYPH_BLANK, GLYPH_INKED };

// The notes of one font's lists, by code. A made list binds texture[code], moves
// the pen by left[code], draws its quad from there to width[code] to the right,
// then moves the pen by advance[code].
struct GlyphNotes {
    uint32_t listBase;  // the font's first list; 0 for a free entry
    GlyphKind kind[GLYPH_LIST_COUNT];
    float left[GLYPH_LIST_COUNT];
    float advance[GLYPH_LIST_COUNT];
    float width[GLYPH_LIST_COUNT];
    uint32_t texture[GLYPH_LIST_COUNT];
};

// Notes of this many fonts are kept; the lists of any further font are called
// as they are, blank ones included.
constexpr int GLYPH_NOTES_COUNT = 16;

// Called by the font builder as it makes the list listBase + code.
void noteGlyph(uint32_t listBase, uint8_t code, GlyphKind kind, float left, float advance, float width,
               uint32_t texture);
// The notes of the lists from listBase, or nullptr when none were taken.
const GlyphNotes* glyphNotesOf(uint32_t listBase);

// Loads the projection that maps the pixels of the viewport (or of the text
// area textAreaWidth x textAreaHeight, when one is set) onto the viewport, on the
// current matrix.
void loadTextProjection(const int viewport[4]);
// The state every glyph is drawn in: no lighting, texturing, alpha test above 0,
// blending with source alpha. Inside the caller's pushed attributes.
void enableGlyphDrawing();
// Makes the model-view matrix map glyph points through the scale, then the
// caller's model-view, then to (x, y); leaves one more model-view matrix pushed.
void pushTextModelView(float x, float y, float scale);
