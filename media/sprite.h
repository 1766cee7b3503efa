// Sprite quads: a texture drawn at a scale of its own pixel size in the window's
// 2D projection. The caller's colour tints the picture; no state is saved.
#pragma once
#include "media/texture.h"

// On: blending with source alpha. Off: blending disabled.
void setSpriteBlend(bool on);
// Quad centred on (x, y), scaleX * width by scaleY * height.
void drawSpriteCentered(const Texture& texture, float x, float y, float scaleX, float scaleY);
// Quad with its lower left corner at (x, y).
void drawSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY);
