// Sprites as commands of the draw list: each call works out the quad's corners
// from the texture's own size and adds it (draw_list.h), which draws it at once
// when no list is open. Blending follows the texture's flag at every quad.
#include "media/pictures/sprite.h"

#include "media/drawing/draw_list.h"

void setSpriteBlend(bool on) { addBlend(on); }

void drawSpriteCentered(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    float halfWidth = 0.5f * scaleX * float(texture.width);
    float halfHeight = 0.5f * scaleY * float(texture.height);
    addQuad(texture.glName, texture.blend, x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight, false);
}

void drawSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    addQuad(texture.glName, texture.blend, x, x + scaleX * float(texture.width), y, y + scaleY * float(texture.height),
            false);
}

void batchSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    // The same expressions as drawSpriteCorner, so the corners are the same floats.
    addQuad(texture.glName, texture.blend, x, x + scaleX * float(texture.width), y, y + scaleY * float(texture.height),
            true);
}

void drawSpriteBatch() { endQuadBatch(); }
