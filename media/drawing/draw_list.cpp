// Draw lists: filling in place, comparing byte for byte, and drawing. Sections:
// the open list and filling (with the routines' immediate drawing while no list
// is open); comparing; the glyph notes; drawing quads, batches and texts; the
// boxes commands cover and the damage between two lists.
#include "media/drawing/draw_list.h"

#include <GL/gl.h>

#include <algorithm>  // Required for: min(), max()
#include <cmath>      // Required for: floor(), ceil()
#include <cstdio>     // Required for: fprintf() (a full list)
#include <cstring>  // Required for: memcmp(), memcpy()

#include "media/pictures/sprite.h"   // Required for: SPRITE_BATCH_CAPACITY
#include "media/pictures/texture.h"  // Required for: NO_TEXTURE, bindPictureTexture()

// [SECTION] The open list and filling

static DrawList* openList = nullptr;  // the list being filled, between beginDrawList and endDrawList
static bool batchHasQuads = false;    // a quad joined the open list's current batch

// While no list is open: the batched quads kept until endQuadBatch, drawn then
// (or when full), in the colour GL has at that moment.
const int LOOSE_BATCH_CAPACITY = SPRITE_BATCH_CAPACITY;
static DrawCommand looseBatch[LOOSE_BATCH_CAPACITY];
static int looseBatchCount = 0;

struct Clip;
static void drawCommands(const DrawCommand* commands, int count, const char* text, bool applyColour,
                         const Clip* clip = nullptr);

void beginDrawList(DrawList& list)
{
    list.count = 0;
    list.textLength = 0;
    list.overflowed = false;
    list.batchNumber = 1;
    list.red = list.green = list.blue = 1;
    list.region = 0;
    openList = &list;
    batchHasQuads = false;
}

void endDrawList()
{
    if (openList) endQuadBatch();
    openList = nullptr;
}

void setDrawRegion(int region)
{
    if (openList) openList->region = region > 0 && region < DRAW_REGION_COUNT ? uint32_t(region) : 0;
}

static void reportFullList(const char* what)
{
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(stderr,
                 "vorlak: a draw list is full (%s): the rest of its picture is left out and it is drawn "
                 "again every frame; DRAW_LIST_CAPACITY or DRAW_TEXT_CAPACITY must grow\n",
                 what);
}

// Puts command at the end of the open list, in the list's region and colour
// where it has them; false when the list is full.
static bool appendCommand(DrawCommand command, bool inRegion, bool inColour)
{
    DrawList& list = *openList;
    if (list.count == DRAW_LIST_CAPACITY) {
        list.overflowed = true;
        reportFullList("commands");
        return false;
    }
    if (inRegion) command.region = list.region;
    if (inColour) {
        command.red = list.red;
        command.green = list.green;
        command.blue = list.blue;
    }
    list.commands[list.count++] = command;
    return true;
}

void setDrawColour(float red, float green, float blue)
{
    if (!openList) {
        glColor3f(red, green, blue);
        return;
    }
    openList->red = red;
    openList->green = green;
    openList->blue = blue;
}

void clearPicture()
{
    DrawCommand command = DrawCommand{};
    command.kind = DRAW_CLEAR;
    if (!openList) {
        drawCommands(&command, 1, nullptr, false);
        return;
    }
    appendCommand(command, false, false);  // a clear has no colour and belongs to the whole picture
}

void addBlend(bool on)
{
    DrawCommand command = DrawCommand{};
    command.kind = DRAW_BLEND;
    command.blend = on;
    if (!openList) {
        drawCommands(&command, 1, nullptr, false);
        return;
    }
    appendCommand(command, true, false);  // a switch of blending has no colour
}

void addQuad(uint32_t glName, bool blend, float left, float right, float bottom, float top, bool batch)
{
    DrawCommand quad = DrawCommand{};
    quad.kind = DRAW_QUAD;
    quad.blend = blend;
    quad.glName = glName;
    quad.left = left;
    quad.right = right;
    quad.bottom = bottom;
    quad.top = top;
    if (!openList) {
        if (!batch) {
            drawCommands(&quad, 1, nullptr, false);
            return;
        }
        if (looseBatchCount == LOOSE_BATCH_CAPACITY) endQuadBatch();
        quad.batch = 1;
        looseBatch[looseBatchCount++] = quad;
        return;
    }
    if (batch) quad.batch = openList->batchNumber;
    if (appendCommand(quad, true, true) && batch) batchHasQuads = true;
}

void endQuadBatch()
{
    if (!openList) {
        drawCommands(looseBatch, looseBatchCount, nullptr, false);
        looseBatchCount = 0;
        return;
    }
    if (!batchHasQuads) return;
    // The batch is drawn in the colour of the moment it ends, as a batch drawn at
    // once would be.
    DrawList& list = *openList;
    for (int i = list.count - 1; i >= 0; i--) {
        if (list.commands[i].batch != list.batchNumber) continue;
        list.commands[i].red = list.red;
        list.commands[i].green = list.green;
        list.commands[i].blue = list.blue;
    }
    list.batchNumber++;
    batchHasQuads = false;
}

float textAreaWidth = 0;
float textAreaHeight = 0;

void addText(uint32_t listBase, float x, float y, const char* bytes, uint32_t length, float scale)
{
    DrawCommand text = DrawCommand{};
    text.kind = DRAW_TEXT;
    text.glName = listBase;
    text.x = x;
    text.y = y;
    text.scale = scale;
    text.areaWidth = textAreaWidth;
    text.areaHeight = textAreaHeight;
    text.textLength = length;
    if (!openList) {
        drawCommands(&text, 1, bytes, false);
        return;
    }
    DrawList& list = *openList;
    if (length > uint32_t(DRAW_TEXT_CAPACITY - list.textLength)) {
        list.overflowed = true;
        reportFullList("text bytes");
        return;
    }
    text.textStart = uint32_t(list.textLength);
    if (!appendCommand(text, true, true)) return;
    if (length > 0) std::memcpy(list.text + list.textLength, bytes, length);
    list.textLength += int(length);
}

// [SECTION] Comparing

bool sameDrawList(const DrawList& a, const DrawList& b)
{
    if (a.overflowed || b.overflowed || a.count != b.count || a.textLength != b.textLength) return false;
    return std::memcmp(a.commands, b.commands, sizeof(DrawCommand) * size_t(a.count)) == 0 &&
           std::memcmp(a.text, b.text, size_t(a.textLength)) == 0;
}

// [SECTION] Glyph notes

struct GlyphNotes {
    uint32_t listBase;  // the font's first list; 0 for a free entry
    GlyphKind kind[256];
    float left[256];
    float advance[256];
    uint32_t texture[256];
    float width[256], bottom[256], top[256];  // the glyph's quad, from the pen moved by left
};

// Notes of this many fonts are kept; the lists of any further font are called
// as they are, blank ones included.
const int GLYPH_NOTES_COUNT = 16;
static GlyphNotes glyphNotes[GLYPH_NOTES_COUNT];

void noteGlyphList(uint32_t listBase, uint8_t code, GlyphKind kind, float left, float advance, uint32_t texture,
                   float width, float bottom, float top)
{
    for (GlyphNotes& notes : glyphNotes) {
        if (notes.listBase != listBase && notes.listBase != 0) continue;
        if (notes.listBase == 0) notes = GlyphNotes{listBase, {}, {}, {}, {}, {}, {}, {}};
        notes.width[code] = width;
        notes.bottom[code] = bottom;
        notes.top[code] = top;
        notes.kind[code] = kind;
        notes.left[code] = left;
        notes.advance[code] = advance;
        notes.texture[code] = texture;
        return;
    }
}

void forgetGlyphLists(uint32_t listBase)
{
    for (GlyphNotes& notes : glyphNotes)
        if (notes.listBase == listBase) notes.listBase = 0;
}

// The notes of the lists from listBase, or nullptr when none were taken.
static const GlyphNotes* glyphNotesOf(uint32_t listBase)
{
    for (const GlyphNotes& notes : glyphNotes)
        if (notes.listBase == listBase) return &notes;
    return nullptr;
}

// [SECTION] Drawing

static void setBlend(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The four corners between glBegin(GL_QUADS) and glEnd; t = 0 is the picture's
// top row, so the quad's top edge takes t = 0.
static void emitQuad(const DrawCommand& quad)
{
    glTexCoord2f(0, 0);
    glVertex3f(quad.left, quad.top, 0);
    glTexCoord2f(1, 0);
    glVertex3f(quad.right, quad.top, 0);
    glTexCoord2f(1, 1);
    glVertex3f(quad.right, quad.bottom, 0);
    glTexCoord2f(0, 1);
    glVertex3f(quad.left, quad.bottom, 0);
}

static void drawQuad(const DrawCommand& quad)
{
    setBlend(quad.blend);
    if (quad.glName != NO_TEXTURE) bindPictureTexture(quad.glName);
    glBegin(GL_QUADS);
    emitQuad(quad);
    glEnd();
}

// A batch's quads never overlap one another, so they are drawn grouped: for each
// texture and blend flag, in the order of its first quad, one bind and one
// glBegin over its quads in the order they came; quads of NO_TEXTURE first, with
// the texture bound before. `drawn` marks the quads already issued.
static void drawBatchGroup(const DrawCommand* quads, int count, int first, bool* drawn)
{
    const DrawCommand& lead = quads[first];
    setBlend(lead.blend);
    if (lead.glName != NO_TEXTURE) bindPictureTexture(lead.glName);
    glBegin(GL_QUADS);
    for (int i = first; i < count; i++) {
        if (drawn[i] || quads[i].glName != lead.glName || quads[i].blend != lead.blend) continue;
        emitQuad(quads[i]);
        drawn[i] = true;
    }
    glEnd();
}

static bool outsideClip(const DrawCommand& command, const char* text, const Clip* clip);

static void drawBatch(const DrawCommand* quads, int count, const Clip* clip)
{
    bool drawn[DRAW_LIST_CAPACITY > LOOSE_BATCH_CAPACITY ? DRAW_LIST_CAPACITY : LOOSE_BATCH_CAPACITY] = {};
    // Quads outside the clip are left out as if already drawn.
    if (clip)
        for (int i = 0; i < count; i++) drawn[i] = outsideClip(quads[i], nullptr, clip);
    for (int i = 0; i < count; i++)
        if (!drawn[i] && quads[i].glName == NO_TEXTURE) drawBatchGroup(quads, count, i, drawn);
    for (int i = 0; i < count; i++)
        if (!drawn[i]) drawBatchGroup(quads, count, i, drawn);
}

// The projection that maps the pixels of the viewport (or of the text area,
// when one is set) onto the viewport, on the current matrix, as gluOrtho2D.
static void loadTextProjection(const DrawCommand& text, const GLint viewport[4])
{
    const bool area = text.areaWidth > 0 && text.areaHeight > 0;
    glLoadIdentity();
    glOrtho(area ? 0 : viewport[0], area ? text.areaWidth : viewport[2], area ? 0 : viewport[1],
            area ? text.areaHeight : viewport[3], -1, 1);
}

// The state every glyph is drawn in, inside the text's pushed attributes.
static void enableGlyphDrawing()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Glyph points go through the scale, then the caller's model-view, then (x, y):
// makes that the model-view matrix. Leaves one more matrix pushed.
static void pushTextModelView(float x, float y, float scale)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScalef(scale, scale, 1);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glMultMatrixf(modelView);
}

// The text's lists with the blank ones replaced by their two pen moves, so that
// no empty quad is drawn; runs of other lists still go through one glCallLists.
static void callGlyphLists(uint32_t listBase, const unsigned char* bytes, size_t length)
{
    const GlyphNotes* notes = glyphNotesOf(listBase);
    if (!notes) {
        glCallLists(GLsizei(length), GL_UNSIGNED_BYTE, bytes);
        return;
    }
    size_t runStart = 0;
    uint32_t lastTexture = 0;
    bool lastBlank = false;
    for (size_t i = 0; i <= length; i++) {
        const bool blank = i < length && notes->kind[bytes[i]] == GLYPH_BLANK;
        if (i == length || blank) {
            if (i > runStart) glCallLists(GLsizei(i - runStart), GL_UNSIGNED_BYTE, bytes + runStart);
            runStart = i + 1;
        }
        if (i == length) break;
        const unsigned char code = bytes[i];
        if (notes->kind[code] == GLYPH_NOT_MADE) continue;
        if (blank) {
            glTranslatef(notes->left[code], 0, 0);
            glTranslatef(notes->advance[code], 0, 0);
        }
        lastTexture = notes->texture[code];
        lastBlank = blank;
    }
    // The texture of the last character stays bound, as its list leaves it.
    if (lastBlank) glBindTexture(GL_TEXTURE_2D, lastTexture);
}

// A text in the viewport's own pixel grid (or the text area's), whatever the
// caller's projection; afterwards blending is off and the matrix mode is
// GL_MODELVIEW, everything else as before.
static void drawText(const DrawCommand& text, const char* bytes)
{
    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    loadTextProjection(text, viewport);
    glPopAttrib();

    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
    enableGlyphDrawing();
    glListBase(text.glName);
    pushTextModelView(text.x, text.y, text.scale);
    glPushMatrix();
    callGlyphLists(text.glName, reinterpret_cast<const unsigned char*>(bytes), text.textLength);
    glPopMatrix();
    glPopAttrib();

    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();

    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Every glyph binds a texture of its own, and a renderer that draws a frame
    // only once it is whole may keep a copy of its drawing state for each of them
    // until then (Mesa's llvmpipe: some 45 KB a glyph, 5 MB for the menu's texts).
    // Waiting for the text to be drawn lets that go before the next one.
    glFinish();
}

// Draws the commands; applyColour sets each one's colour (a list's), otherwise
// the current GL colour applies (the routines' immediate drawing). `text` holds
// the bytes the text commands point into.
static void drawCommands(const DrawCommand* commands, int count, const char* text, bool applyColour,
                         const Clip* clip)
{
    bool colourSet = false;
    float red = 0, green = 0, blue = 0;
    for (int i = 0; i < count; i++) {
        const DrawCommand& command = commands[i];
        if (applyColour && (command.kind == DRAW_QUAD || command.kind == DRAW_TEXT) &&
            (!colourSet || command.red != red || command.green != green || command.blue != blue)) {
            red = command.red;
            green = command.green;
            blue = command.blue;
            glColor3f(red, green, blue);
            colourSet = true;
        }
        switch (command.kind) {
        case DRAW_CLEAR:
            glClear(GL_COLOR_BUFFER_BIT);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            break;
        case DRAW_BLEND:
            setBlend(command.blend);
            break;
        case DRAW_QUAD:
            if (command.batch == 0) {
                if (!outsideClip(command, nullptr, clip)) drawQuad(command);
            } else {
                int end = i + 1;
                while (end < count && commands[end].kind == DRAW_QUAD && commands[end].batch == command.batch) end++;
                drawBatch(commands + i, end - i, clip);
                i = end - 1;
            }
            break;
        case DRAW_TEXT:
            if (!outsideClip(command, text + command.textStart, clip)) drawText(command, text + command.textStart);
            break;
        }
    }
}

void drawDrawList(const DrawList& list) { drawCommands(list.commands, list.count, list.text, true); }

// [SECTION] Boxes and damage

// Window pixels of a coordinate: pixel = unit * scale + offset, across and up.
struct PixelMap {
    double scaleX, offsetX, scaleY, offsetY;
};

// The projection and viewport the lists are drawn with, as the maps of the
// quads' and the texts' units.
struct Mapping {
    GLint viewport[4];
    PixelMap quads;
};

// A rectangle of window pixels to draw in, and how to find commands' boxes.
struct Clip {
    int x, y, width, height;
    const Mapping* mapping;
};

struct Box {
    double left, bottom, right, top;  // window pixels; empty when left > right
};

static PixelMap orthoMap(double left, double right, double bottom, double top, const GLint viewport[4])
{
    PixelMap map;
    map.scaleX = viewport[2] / (right - left);
    map.offsetX = viewport[0] - left * map.scaleX;
    map.scaleY = viewport[3] / (top - bottom);
    map.offsetY = viewport[1] - bottom * map.scaleY;
    return map;
}

// False when the projection is not a plain 2D one (turned, perspective).
static bool readMapping(Mapping& mapping)
{
    glGetIntegerv(GL_VIEWPORT, mapping.viewport);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    if (m[1] != 0 || m[4] != 0 || m[3] != 0 || m[7] != 0 || m[15] != 1 || m[0] == 0 || m[5] == 0) return false;
    // ndc = m[0] x + m[12]; pixel = vx + (ndc + 1) vw / 2.
    mapping.quads.scaleX = m[0] * mapping.viewport[2] / 2.0;
    mapping.quads.offsetX = mapping.viewport[0] + (m[12] + 1.0) * mapping.viewport[2] / 2.0;
    mapping.quads.scaleY = m[5] * mapping.viewport[3] / 2.0;
    mapping.quads.offsetY = mapping.viewport[1] + (m[13] + 1.0) * mapping.viewport[3] / 2.0;
    return true;
}

static void extendBox(Box& box, const PixelMap& map, double x0, double y0, double x1, double y1)
{
    const double ax = x0 * map.scaleX + map.offsetX, bx = x1 * map.scaleX + map.offsetX;
    const double ay = y0 * map.scaleY + map.offsetY, by = y1 * map.scaleY + map.offsetY;
    if (box.left > box.right) box = Box{ax, ay, ax, ay};
    box.left = std::min(box.left, std::min(ax, bx));
    box.right = std::max(box.right, std::max(ax, bx));
    box.bottom = std::min(box.bottom, std::min(ay, by));
    box.top = std::max(box.top, std::max(ay, by));
}

// Adds the pixels the command draws to the box; false when they cannot be told.
// `text` holds the bytes of a text command.
static bool addCommandBox(const DrawCommand& command, const char* text, const Mapping& mapping, Box& box)
{
    if (command.kind == DRAW_QUAD) {
        extendBox(box, mapping.quads, command.left, command.bottom, command.right, command.top);
        return true;
    }
    if (command.kind != DRAW_TEXT) return true;  // a clear or a blend switch draws nothing of its own
    const GlyphNotes* notes = glyphNotesOf(command.glName);
    if (!notes || !(command.areaWidth > 0 && command.areaHeight > 0)) return false;
    const PixelMap map = orthoMap(0, command.areaWidth, 0, command.areaHeight, mapping.viewport);
    // Pen moves as the lists make them, in the glyphs' own units.
    double pen = 0;
    for (uint32_t i = 0; i < command.textLength; i++) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (notes->kind[code] == GLYPH_NOT_MADE) continue;
        pen += notes->left[code];
        if (notes->kind[code] == GLYPH_INKED)
            extendBox(box, map, command.x + command.scale * pen, command.y + command.scale * notes->bottom[code],
                      command.x + command.scale * (pen + notes->width[code]),
                      command.y + command.scale * notes->top[code]);
        pen += notes->advance[code];
    }
    return true;
}

static bool outsideClip(const DrawCommand& command, const char* text, const Clip* clip)
{
    if (!clip) return false;
    Box box = {1, 0, 0, 0};
    if (!addCommandBox(command, text, *clip->mapping, box)) return false;
    if (box.left > box.right) return true;  // draws nothing
    return box.right < clip->x - 1 || box.left > clip->x + clip->width + 1 || box.top < clip->y - 1 ||
           box.bottom > clip->y + clip->height + 1;
}

// The commands of each region in order: indices[start[r]] to indices[start[r + 1]].
struct RegionOrder {
    int start[DRAW_REGION_COUNT + 1];
    uint16_t indices[DRAW_LIST_CAPACITY];
};

static void orderByRegion(const DrawList& list, RegionOrder& order)
{
    int counts[DRAW_REGION_COUNT] = {};
    for (int i = 0; i < list.count; i++) counts[list.commands[i].region]++;
    order.start[0] = 0;
    for (int r = 0; r < DRAW_REGION_COUNT; r++) order.start[r + 1] = order.start[r] + counts[r];
    int next[DRAW_REGION_COUNT];
    for (int r = 0; r < DRAW_REGION_COUNT; r++) next[r] = order.start[r];
    for (int i = 0; i < list.count; i++) order.indices[next[list.commands[i].region]++] = uint16_t(i);
}

// Equal commands wherever their texts lie in their lists.
static bool sameCommand(const DrawList& a, int i, const DrawList& b, int j)
{
    DrawCommand x = a.commands[i], y = b.commands[j];
    x.textStart = y.textStart = 0;
    if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    return x.kind != DRAW_TEXT ||
           std::memcmp(a.text + a.commands[i].textStart, b.text + b.commands[j].textStart, x.textLength) == 0;
}

static bool regionDiffers(const DrawList& a, const RegionOrder& orderA, const DrawList& b, const RegionOrder& orderB,
                          int region)
{
    const int countA = orderA.start[region + 1] - orderA.start[region];
    if (countA != orderB.start[region + 1] - orderB.start[region]) return true;
    for (int k = 0; k < countA; k++)
        if (!sameCommand(a, orderA.indices[orderA.start[region] + k], b, orderB.indices[orderB.start[region] + k]))
            return true;
    return false;
}

static bool addIndexedBox(const DrawList& list, int index, const Mapping& mapping, Box& box)
{
    const DrawCommand& command = list.commands[index];
    return addCommandBox(command, list.text + command.textStart, mapping, box);
}

// The pixels a region's change can touch: with as many commands in both lists,
// in the same order, those of the pairs that differ; otherwise all of the
// region's commands in either list. False when a box cannot be told.
static bool addChangeBox(const DrawList& a, const RegionOrder& orderA, const DrawList& b, const RegionOrder& orderB,
                         int region, const Mapping& mapping, Box& box)
{
    const int firstA = orderA.start[region], countA = orderA.start[region + 1] - firstA;
    const int firstB = orderB.start[region], countB = orderB.start[region + 1] - firstB;
    if (countA == countB) {
        for (int k = 0; k < countA; k++) {
            const int i = orderA.indices[firstA + k], j = orderB.indices[firstB + k];
            if (sameCommand(a, i, b, j)) continue;
            if (!addIndexedBox(a, i, mapping, box) || !addIndexedBox(b, j, mapping, box)) return false;
        }
        return true;
    }
    for (int k = 0; k < countA; k++)
        if (!addIndexedBox(a, orderA.indices[firstA + k], mapping, box)) return false;
    for (int k = 0; k < countB; k++)
        if (!addIndexedBox(b, orderB.indices[firstB + k], mapping, box)) return false;
    return true;
}

static bool rectanglesMeet(const DrawDamage& d, int i, int j)
{
    return d.x[i] <= d.x[j] + d.width[j] && d.x[j] <= d.x[i] + d.width[i] && d.y[i] <= d.y[j] + d.height[j] &&
           d.y[j] <= d.y[i] + d.height[i];
}

static void mergeRectangles(DrawDamage& d)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < d.count && !merged; i++)
            for (int j = i + 1; j < d.count && !merged; j++) {
                if (!rectanglesMeet(d, i, j)) continue;
                const int left = std::min(d.x[i], d.x[j]), bottom = std::min(d.y[i], d.y[j]);
                const int right = std::max(d.x[i] + d.width[i], d.x[j] + d.width[j]);
                const int top = std::max(d.y[i] + d.height[i], d.y[j] + d.height[j]);
                d.x[i] = left;
                d.y[i] = bottom;
                d.width[i] = right - left;
                d.height[i] = top - bottom;
                d.count--;
                d.x[j] = d.x[d.count];
                d.y[j] = d.y[d.count];
                d.width[j] = d.width[d.count];
                d.height[j] = d.height[d.count];
                merged = true;
            }
    }
}

bool findDrawDamage(const DrawList& now, const DrawList& shown, DrawDamage& damage)
{
    damage.count = 0;
    if (now.overflowed || shown.overflowed) return false;
    Mapping mapping;
    if (!readMapping(mapping)) return false;
    static RegionOrder orderNow, orderShown;
    orderByRegion(now, orderNow);
    orderByRegion(shown, orderShown);
    const int* viewport = mapping.viewport;
    for (int region = 0; region < DRAW_REGION_COUNT; region++) {
        if (!regionDiffers(now, orderNow, shown, orderShown, region)) continue;
        if (region == 0) return false;
        Box box = {1, 0, 0, 0};
        if (!addChangeBox(now, orderNow, shown, orderShown, region, mapping, box)) return false;
        if (box.left > box.right) continue;
        // Whole pixels around the box, a pixel more for linear filtering, inside the viewport.
        const int left = std::max(int(std::floor(box.left)) - 1, int(viewport[0]));
        const int bottom = std::max(int(std::floor(box.bottom)) - 1, int(viewport[1]));
        const int right = std::min(int(std::ceil(box.right)) + 1, int(viewport[0] + viewport[2]));
        const int top = std::min(int(std::ceil(box.top)) + 1, int(viewport[1] + viewport[3]));
        if (right <= left || top <= bottom) continue;
        damage.x[damage.count] = left;
        damage.y[damage.count] = bottom;
        damage.width[damage.count] = right - left;
        damage.height[damage.count] = top - bottom;
        damage.count++;
    }
    mergeRectangles(damage);
    int64_t area = 0;
    for (int i = 0; i < damage.count; i++) area += int64_t(damage.width[i]) * damage.height[i];
    return area * 4 <= int64_t(viewport[2]) * viewport[3] * 3;
}

void drawDrawListInside(const DrawList& list, const DrawDamage& damage)
{
    Mapping mapping;
    if (!readMapping(mapping)) {
        drawDrawList(list);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < damage.count; i++) {
        const Clip clip = {damage.x[i], damage.y[i], damage.width[i], damage.height[i], &mapping};
        glScissor(clip.x, clip.y, clip.width, clip.height);
        drawCommands(list.commands, list.count, list.text, true, &clip);
    }
    glDisable(GL_SCISSOR_TEST);
}
