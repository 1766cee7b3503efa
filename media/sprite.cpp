// Sprite drawing. Blending follows the texture's flag at every call; t = 0 is the
// picture's top row, so the quad's top edge takes t = 0.
#include "media/sprite.h"

#include <GL/gl.h>

// Draws textured rectangles with immediate-mode OpenGL. The two draw functions turn a position, a
// scale and the texture's pixel size into four edges and hand them to drawQuad, which sets
// blending, binds the texture and emits the corners.
void setSpriteBlend(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

static void drawQuad(const Texture& texture, float left, float right, float bottom, float top)
{
    setSpriteBlend(texture.blend);
    if (texture.glName != NO_TEXTURE) glBindTexture(GL_TEXTURE_2D, texture.glName);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(left, top, 0);
    glTexCoord2f(1, 0);
    glVertex3f(right, top, 0);
    glTexCoord2f(1, 1);
    glVertex3f(right, bottom, 0);
    glTexCoord2f(0, 1);
    glVertex3f(left, bottom, 0);
    glEnd();
}

void drawSpriteCentered(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    // Half sizes, because the quad extends equally to both sides of (x, y): a width of 64 at
    // scaleX 0.5 gives 16, so the quad spans x - 16 to x + 16.
    float halfWidth = 0.5f * scaleX * float(texture.width);
    float halfHeight = 0.5f * scaleY * float(texture.height);
    drawQuad(texture, x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
}

void drawSpriteCorner(const Texture& texture, float x, float y, float scaleX, float scaleY)
{
    drawQuad(texture, x, x + scaleX * float(texture.width), y, y + scaleY * float(texture.height));
}
