// Sprite quads: a texture drawn at a scale of its own pixel size in the window's
// 2D projection. Each quad goes into the open draw list, in its colour
// (setDrawColour), or is drawn at once in the current GL colour when no list is
// open; the colour tints the picture and no state is saved.
// A sprite batch gathers the quads of one layer that never overlap one another
// and draws them with one glBegin per texture; as no two of them share a pixel,
// the picture is the same as when they are drawn one by one. Its quads must lie
// inside the window: a quad cut by the window's edge sends its whole draw through
// the clipper, whose rounding can pick other texels on the cells drawn with it.
#pragma once
#include "media/pictures/texture.h"

// On: blending with source alpha. Off: blending disabled.
void setSpriteBlend(bool on);
// Quad centred on (x, y), scaleX * width by scaleY * height.
void drawSpriteCentered(const Texture& texture, float x, float y, float scaleX, float scaleY);
// Quad with its lower left corner at (x, y).
void drawSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY);

// Quads one batch holds while no list is open; a full batch is drawn and emptied
// before the next quad. In a list a batch has no limit of its own.
const int SPRITE_BATCH_CAPACITY = 1024;
// Adds a quad placed as by drawSpriteCorner to the batch.
void batchSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY);
// Ends the batch: it is drawn (at once, or where its quads lie in the list) as
// for each texture, in the order of its first quad, blending set from its flag,
// one bind and one glBegin over its quads in the order they came. The colour is
// the one of this call; quads of NO_TEXTURE come first, with the texture bound
// before.
void drawSpriteBatch();
