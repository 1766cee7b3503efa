// Sprite drawing. Blending follows the texture's flag at every call; t = 0 is the
// picture's top row, so the quad's top edge takes t = 0. A batch issues exactly
// the vertices the single quads would, only grouped by texture.
#include "media/pictures/sprite.h"

#include <GL/gl.h>

void setSpriteBlend(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The four corners between glBegin(GL_QUADS) and glEnd.
static void emitQuad(float left, float right, float bottom, float top)
{
    glTexCoord2f(0, 0);
    glVertex3f(left, top, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, top, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(0, 1);
    glVertex3f(left, bottom, 0);
}

static void drawQuad(const Texture& texture, float left, float right, float bottom, float top)
{
    setSpriteBlend(texture.blend);
    if (texture.glName != NO_TEXTURE) glBindTexture(GL_TEXTURE_2D, texture.glName);
    glBegin(GL_QUADS);
    emitQuad(left, right, bottom, top);
    glEnd();
}

void drawSpriteCentered(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    float halfWidth = 0.5f * scaleX * float(texture.width);
    float halfHeight = 0.5f * scaleY * float(texture.height);
    drawQuad(texture, x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
}

void drawSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    drawQuad(texture, x, x + scaleX * float(texture.width), y, y + scaleY * float(texture.height));
}

struct BatchedQuad {
    uint32_t glName;
    bool blend;
    float left, right, bottom, top;
    bool drawn;  // already issued with an earlier quad of its texture
};

static BatchedQuad batch[SPRITE_BATCH_CAPACITY];
static int batchCount = 0;

void batchSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    if (batchCount == SPRITE_BATCH_CAPACITY) drawSpriteBatch();
    // The same expressions as drawSpriteCorner, so the corners are the same floats.
    batch[batchCount++] = {texture.glName, texture.blend, x, x + scaleX * float(texture.width), y,
                           y + scaleY * float(texture.height), false};
}

// Issues every quad from `first` on that shares its texture and blend flag.
static void drawGroup(int first)
{
    const BatchedQuad& lead = batch[first];
    setSpriteBlend(lead.blend);
    if (lead.glName != NO_TEXTURE) glBindTexture(GL_TEXTURE_2D, lead.glName);
    glBegin(GL_QUADS);
    for (int i = first; i < batchCount; i++) {
        BatchedQuad& quad = batch[i];
        if (quad.drawn || quad.glName != lead.glName || quad.blend != lead.blend) continue;
        emitQuad(quad.left, quad.right, quad.bottom, quad.top);
        quad.drawn = true;
    }
    glEnd();
}

void drawSpriteBatch()
{
    for (int i = 0; i < batchCount; i++)
        if (!batch[i].drawn && batch[i].glName == NO_TEXTURE) drawGroup(i);
    for (int i = 0; i < batchCount; i++)
        if (!batch[i].drawn) drawGroup(i);
    batchCount = 0;
}
