// Glyph notes in a small fixed table keyed by the font's first list, and the GL
// set-up of glyph drawing.
#include "media/fonts/glyph_notes.h"

#include <GL/gl.h>
#include <GL/glu.h>  // Required for: gluOrtho2D()

// Static storage starts zeroed, so every entry begins free.
static GlyphNotes glyphNotes[GLYPH_NOTES_COUNT];

void noteGlyph(uint32_t listBase, uint8_t code, GlyphKind kind, float left, float advance, float width,
               uint32_t texture)
{
    for (GlyphNotes& notes : glyphNotes) {
        // Entries fill from the front and are never released; once the table is full, another
        // font's notes are dropped.
        if (notes.listBase != listBase && notes.listBase != 0) continue;
        // Zeroed kinds are GLYPH_NOT_MADE, so codes never noted count as drawing nothing.
        if (notes.listBase == 0) notes = GlyphNotes{listBase, {}, {}, {}, {}, {}};
        notes.kind[code] = kind;
        notes.left[code] = left;
        notes.advance[code] = advance;
        notes.width[code] = width;
        notes.texture[code] = texture;
        return;
    }
}

const GlyphNotes* glyphNotesOf(uint32_t listBase)
{
    for (const GlyphNotes& notes : glyphNotes)
        if (notes.listBase == listBase) return &notes;
    return nullptr;
}

void loadTextProjection(const int viewport[4])
{
    // Both sides must be positive; otherwise the viewport's own numbers are used.
    const bool area = textAreaWidth > 0 && textAreaHeight > 0;
    glLoadIdentity();
    gluOrtho2D(area ? 0 : viewport[0], area ? textAreaWidth : viewport[2], area ? 0 : viewport[1],
               area ? textAreaHeight : viewport[3]);
}

void enableGlyphDrawing()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void pushTextModelView(float x, float y, float scale)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(scale, scale, 1);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // GL applies the last multiplied matrix first, so the translation is reloaded in front to stay
    // unscaled: with an identity caller matrix, x 10 and scale 2, glyph point 3 lands at 2 * 3 +
    // 10 = 16.
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glMultMatrixf(modelView);
}
