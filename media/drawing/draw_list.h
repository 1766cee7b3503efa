// A picture as data: a draw list is a flat, fixed array of commands (clear,
// blend, textured quad, text) with the bytes of its texts, filled in place by the
// sprite and text routines and drawn by drawDrawList, the one place where they
// turn into OpenGL. Two lists that compare equal draw the same picture; where
// they differ, findDrawDamage tells the rectangles to draw again. While no list
// is open the routines draw each command at once, as a list of one.
#pragma once
#include <cstdint>

const int DRAW_LIST_CAPACITY = 2048;       // commands one list holds
const int DRAW_TEXT_CAPACITY = 8192;       // bytes of all the texts of one list

enum DrawCommandKind : uint8_t {
    DRAW_CLEAR,  // colour buffer cleared, model-view matrix reset: a picture starts
    DRAW_BLEND,  // blending with source alpha on or off, as setSpriteBlend
    DRAW_QUAD,   // a textured quad, blending set from its texture
    DRAW_TEXT,   // a text through a glyph font's display lists
};

// One command. Every field not used by its kind is 0, so that two commands are
// equal exactly when their bytes are.
struct DrawCommand {
    DrawCommandKind kind;
    uint8_t blend;       // quad: its texture's blend flag; blend: on (1) or off (0)
    uint16_t batch;      // quad: 0 alone, else the number of its sprite batch in the list
    uint32_t glName;     // quad: texture bound (NO_TEXTURE: the one bound before); text: the font's first list
    float red, green, blue;          // quad, text: the colour drawn in (from setDrawColour)
    float left, right, bottom, top;  // quad: its corners in the projection's units
    float x, y, scale;               // text: pen start (left end of the baseline) and glyph scale
    float areaWidth, areaHeight;     // text: the text area (textAreaWidth, textAreaHeight) when added
    uint32_t textStart, textLength;  // text: its bytes in the list's text
    uint32_t region;                 // the part of the picture it belongs to (setDrawRegion)
};
static_assert(sizeof(DrawCommand) == 68, "DrawCommand has no padding: lists are compared byte for byte");

// Parts of a picture that change on their own (a board and its panels, the
// title, a button): region 0 is the whole picture (backgrounds), any change of
// which redraws all of it; regions 1 to DRAW_REGION_COUNT - 1 are the screens'.
const int DRAW_REGION_COUNT = 32;

struct DrawList {
    int count;                              // commands in use
    int textLength;                         // bytes of `text` in use
    bool overflowed;                        // a command or text did not fit and was left out
    uint16_t batchNumber;                   // the batch new batched quads join
    uint32_t region;                        // region of the commands added next
    float red, green, blue;                 // colour of the commands added next
    DrawCommand commands[DRAW_LIST_CAPACITY];
    char text[DRAW_TEXT_CAPACITY];
};

// Empties the list and opens it: the routines add to it until endDrawList. The
// colour starts white, the region 0.
void beginDrawList(DrawList& list);
// Ends the open list's sprite batch and closes the list; the routines draw at
// once again.
void endDrawList();

// True when both lists hold the same commands and texts, neither overflowed:
// then they draw the same picture.
bool sameDrawList(const DrawList& a, const DrawList& b);

// Draws the list's commands in order, each in its colour. A run of quads of one
// batch is drawn as the sprite batch draws (sprite.h). Needs the GL context the
// list's textures and fonts were made in.
void drawDrawList(const DrawList& list);

// The colour later quads and texts are drawn in: the open list's, or the current
// GL colour when no list is open.
void setDrawColour(float red, float green, float blue);

// The region the commands added next belong to; one outside 1 to
// DRAW_REGION_COUNT - 1 means 0. No effect while no list is open.
void setDrawRegion(int region);

// The rectangles of window pixels (from the lower left corner) whose picture
// differs between two lists: for every region whose commands differ, the boxes
// of the commands that differ when the region has as many in both lists (in one
// order: a region's commands never change places with another's), else of all
// its commands in either list; grown by a pixel of filtering, overlapping ones
// merged.
struct DrawDamage {
    int count;
    int x[DRAW_REGION_COUNT], y[DRAW_REGION_COUNT], width[DRAW_REGION_COUNT], height[DRAW_REGION_COUNT];
};
// Finds the damage from `shown` to `now` for the current viewport and projection
// (the ones the lists are drawn with). False when the whole picture is better
// drawn anew: region 0 differs, a list overflowed, a text's box cannot be told
// (a font without notes, no text area), or the damage covers more than three
// quarters of the viewport.
bool findDrawDamage(const DrawList& now, const DrawList& shown, DrawDamage& damage);
// Draws the list again inside the damage's rectangles only (scissored), skipping
// the quads and texts that lie outside them; the picture outside is left as it is.
void drawDrawListInside(const DrawList& list, const DrawDamage& damage);

// Adds a clear of the colour buffer and a reset of the model-view matrix.
void clearPicture();
// Adds a switch of blending.
void addBlend(bool on);
// Adds a textured quad with these corners; batch true puts it in the current
// sprite batch, which endQuadBatch closes.
void addQuad(uint32_t glName, bool blend, float left, float right, float bottom, float top, bool batch);
// Ends the current sprite batch: its quads take the colour of this moment. With
// no list open, draws the quads kept since the last end.
void endQuadBatch();
// Size of the pixel area that a text's projection maps onto the viewport. 0 by
// 0, the start value, means the viewport's own pixels; a window whose projection
// always spans a fixed logical area sets that area here, so its text stretches
// with its pictures. A text takes the area of the moment it is added.
extern float textAreaWidth;
extern float textAreaHeight;
// Adds a text drawn through the display lists from listBase, with the text area
// of this moment.
void addText(uint32_t listBase, float x, float y, const char* bytes, uint32_t length, float scale);

// What the display list of one code of a glyph font does, noted as the font is
// made: nothing made (an empty list), a glyph whose texture has no visible texel
// (only its pen moves count), or a glyph with ink. A made list binds its texture,
// moves the pen by left, draws its quad, then moves the pen by advance.
enum GlyphKind : uint8_t { GLYPH_NOT_MADE, GLYPH_BLANK, GLYPH_INKED };
// Notes the list listBase + code, whose quad spans 0 to width across and bottom
// to top; texts drawn through notes of their font skip the quads of blank glyphs
// and only move the pen, and the box a text covers can be told.
void noteGlyphList(uint32_t listBase, uint8_t code, GlyphKind kind, float left, float advance, uint32_t texture,
                   float width, float bottom, float top);
// Forgets the notes of the lists from listBase: new lists are made there.
void forgetGlyphLists(uint32_t listBase);
