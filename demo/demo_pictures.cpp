/*
 * Leaves the loading to loadTexture, then sets one filter for enlarging and shrinking and returns
 * the GL name.
 */
#include "demo/demo_pictures.h"

#include <GL/gl.h>

#include "media/texture.h"

uint32_t loadDemoPicture(const std::string& fileName, bool smooth)
{
    Texture texture{};
    loadTexture(texture, fileName, false);
    // glTexParameteri changes the bound texture, so this comes first; the binding remains on
    // return.
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    return texture.glName;
}
