// Text runs. Every glyph's model-view matrix is worked out first on GL's own
// matrix stack, with the pen moves its list would make, so a glyph drawn later
// in the run starts from the very matrix it would have started from in drawText.
// Then, while glyphs are left, the texture at the most texts' next glyph is
// taken and every text draws its next glyphs of that texture.
#include "media/fonts/text_run.h"

#include <GL/gl.h>

#include <cassert>
#include <vector>

#include "media/fonts/glyph_notes.h"

PlacedText placeTextCentered(const GlyphFont& font, float x, float y, const std::string& text, float scale,
                             float red, float green, float blue)
{
    // The same expressions as drawTextCentered, so the pen starts at the same floats.
    const float widthPx = textWidth(font, text, scale);
    const float heightPx = scale * static_cast<float>(font.pointSize);
    return PlacedText{&font, x - 0.5f * widthPx, y - 0.5f * heightPx, text, scale, red, green, blue};
}

namespace {

struct RunGlyph {
    uint32_t list;
    uint32_t texture;
    GLfloat modelView[16];
};

// A text's glyphs that draw, in order, and the next one to draw.
struct RunText {
    std::vector<RunGlyph> glyphs;
    size_t next;
};

// Where a text may put ink, in text pixels: its pen line widened by one point
// size each way, which holds every glyph's bearing, ascent and descent.
struct TextBox {
    float left, bottom, right, top;
};

TextBox textBox(const PlacedText& placed)
{
    const float margin = placed.scale * float(placed.font->pointSize);
    return TextBox{placed.x - margin, placed.y - margin,
                   placed.x + textWidth(*placed.font, placed.text, placed.scale) + margin, placed.y + 2 * margin};
}

[[maybe_unused]] bool anyTextsOverlap(const PlacedText* texts, int count)
{
    for (int i = 0; i < count; i++)
        for (int j = i + 1; j < count; j++) {
            const TextBox a = textBox(texts[i]), b = textBox(texts[j]);
            if (a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top) return true;
        }
    return false;
}

// The drawing glyphs of the text with the model-view matrix each list starts
// from; a list without notes is taken as one that draws nothing.
void noteRunGlyphs(const PlacedText& placed, RunText& run)
{
    const GlyphNotes* notes = glyphNotesOf(placed.font->listBase);
    run.next = 0;
    if (!notes) return;
    pushTextModelView(placed.x, placed.y, placed.scale);
    for (unsigned char code : placed.text) {
        if (notes->kind[code] == GLYPH_NOT_MADE) continue;
        if (notes->kind[code] == GLYPH_INKED) {
            RunGlyph glyph;
            glyph.list = placed.font->listBase + code;
            glyph.texture = notes->texture[code];
            glGetFloatv(GL_MODELVIEW_MATRIX, glyph.modelView);
            run.glyphs.push_back(glyph);
        }
        glTranslatef(notes->left[code], 0, 0);
        glTranslatef(notes->advance[code], 0, 0);
    }
    glPopMatrix();
}

// The texture of the most texts' next glyph; the first text's on a tie. False
// when every glyph is drawn.
bool nextRunTexture(const std::vector<RunText>& runs, uint32_t& texture)
{
    int bestCount = 0;
    for (size_t i = 0; i < runs.size(); i++) {
        if (runs[i].next == runs[i].glyphs.size()) continue;
        const uint32_t candidate = runs[i].glyphs[runs[i].next].texture;
        int count = 0;
        for (const RunText& other : runs)
            count += other.next < other.glyphs.size() && other.glyphs[other.next].texture == candidate;
        if (count > bestCount) {
            bestCount = count;
            texture = candidate;
        }
    }
    return bestCount > 0;
}

}  // namespace

void drawTextRun(const PlacedText* texts, int count)
{
    assert(!anyTextsOverlap(texts, count) && "the texts of a run must not overlap");
    if (count <= 0) return;
    std::vector<RunText> runs(static_cast<size_t>(count));
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < count; i++) noteRunGlyphs(texts[i], runs[size_t(i)]);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    loadTextProjection(viewport);
    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    enableGlyphDrawing();
    int colourOf = -1;  // the text whose colour is current
    uint32_t texture = 0;
    while (nextRunTexture(runs, texture)) {
        for (size_t i = 0; i < runs.size(); i++) {
            RunText& run = runs[i];
            for (; run.next < run.glyphs.size() && run.glyphs[run.next].texture == texture; run.next++) {
                const PlacedText& placed = texts[i];
                if (colourOf < 0 || placed.red != texts[colourOf].red || placed.green != texts[colourOf].green ||
                    placed.blue != texts[colourOf].blue)
                    glColor3f(placed.red, placed.green, placed.blue);
                colourOf = int(i);
                glLoadMatrixf(run.glyphs[run.next].modelView);
                glCallList(run.glyphs[run.next].list);
            }
        }
    }
    glPopMatrix();
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
}
