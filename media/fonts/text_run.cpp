// Text runs. Every glyph's model-view matrix is worked out first on GL's own
// matrix stack, with the pen moves its list would make, so a glyph drawn later
// in the run starts from the very matrix it would have started from in drawText.
// Glyphs of different texts never share a pixel; within a text a glyph waits for
// the earlier glyphs whose quads come within a pixel of its own. Then, while
// glyphs are left, the texture with the most glyphs ready is taken and every
// ready glyph of it is drawn, in text order.
#include "media/fonts/text_run.h"

#include <GL/gl.h>

#include <cassert>
#include <utility>  // Required for: std::pair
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
    float left, right;              // the quad's extent along the pen line, in text pixels
    std::vector<size_t> waitsFor;   // earlier glyphs of the text its quad may share a pixel with
    bool drawn;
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
// from, appended to `glyphs`; a list without notes is taken as one that draws
// nothing.
void noteRunGlyphs(const PlacedText& placed, std::vector<RunGlyph>& glyphs)
{
    const GlyphNotes* notes = glyphNotesOf(placed.font->listBase);
    if (!notes) return;
    const size_t first = glyphs.size();
    // A pixel of the window, in text pixels, and one more for rounding.
    const float margin = 1 / placed.scale + 1;
    float pen = 0;
    pushTextModelView(placed.x, placed.y, placed.scale);
    for (unsigned char code : placed.text) {
        if (notes->kind[code] == GLYPH_NOT_MADE) continue;
        if (notes->kind[code] == GLYPH_INKED) {
            RunGlyph glyph;
            glyph.list = placed.font->listBase + code;
            glyph.texture = notes->texture[code];
            glGetFloatv(GL_MODELVIEW_MATRIX, glyph.modelView);
            glyph.left = pen + notes->left[code];
            glyph.right = glyph.left + notes->width[code];
            glyph.drawn = false;
            for (size_t i = first; i < glyphs.size(); i++)
                if (glyphs[i].left < glyph.right + margin && glyph.left < glyphs[i].right + margin)
                    glyph.waitsFor.push_back(i);
            glyphs.push_back(glyph);
        }
        glTranslatef(notes->left[code], 0, 0);
        glTranslatef(notes->advance[code], 0, 0);
        pen += notes->left[code] + notes->advance[code];
    }
    glPopMatrix();
}

bool isReady(const std::vector<RunGlyph>& glyphs, const RunGlyph& glyph)
{
    if (glyph.drawn) return false;
    for (size_t i : glyph.waitsFor)
        if (!glyphs[i].drawn) return false;
    return true;
}

// The texture with the most glyphs ready; the first ready glyph's on a tie.
// False when every glyph is drawn.
bool nextRunTexture(const std::vector<RunGlyph>& glyphs, uint32_t& texture)
{
    std::vector<std::pair<uint32_t, int>> readyByTexture;  // in the order of their first ready glyph
    for (const RunGlyph& glyph : glyphs) {
        if (!isReady(glyphs, glyph)) continue;
        size_t i = 0;
        while (i < readyByTexture.size() && readyByTexture[i].first != glyph.texture) i++;
        if (i == readyByTexture.size()) readyByTexture.emplace_back(glyph.texture, 0);
        readyByTexture[i].second++;
    }
    int bestCount = 0;
    for (const std::pair<uint32_t, int>& entry : readyByTexture)
        if (entry.second > bestCount) {
            bestCount = entry.second;
            texture = entry.first;
        }
    return bestCount > 0;
}

}  // namespace

void drawTextRun(const PlacedText* texts, int count)
{
    assert(!anyTextsOverlap(texts, count) && "the texts of a run must not overlap");
    if (count <= 0) return;
    std::vector<RunGlyph> glyphs;
    std::vector<int> textOf;  // the text of each glyph
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < count; i++) {
        noteRunGlyphs(texts[i], glyphs);
        textOf.resize(glyphs.size(), i);
    }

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
    while (nextRunTexture(glyphs, texture)) {
        // Drawing a glyph may make a later one of its texture ready: until none is.
        for (bool drewOne = true; drewOne;) {
            drewOne = false;
            for (size_t g = 0; g < glyphs.size(); g++) {
                RunGlyph& glyph = glyphs[g];
                if (glyph.texture != texture || !isReady(glyphs, glyph)) continue;
                const PlacedText& placed = texts[textOf[g]];
                if (colourOf < 0 || placed.red != texts[colourOf].red || placed.green != texts[colourOf].green ||
                    placed.blue != texts[colourOf].blue)
                    glColor3f(placed.red, placed.green, placed.blue);
                colourOf = textOf[g];
                glLoadMatrixf(glyph.modelView);
                glCallList(glyph.list);
                glyph.drawn = true;
                drewOne = true;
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
