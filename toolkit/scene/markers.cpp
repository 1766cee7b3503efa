// Stem markers, key rows and the tunnel effect. Frame numbers, key counts and
// tunnel rows are kept inside their tables whatever the caller passes.
#include "toolkit/scene/markers.h"

#include <GL/gl.h>
#include <GL/glu.h>  // Required for: gluPerspective()

#include <algorithm>  // Required for: std::find()
#include <cmath>      // Required for: cos(), sin(), trunc(), isnan()
#include <vector>

#include "media/pictures/texture.h"
#include "toolkit/scene/gl_state.h"
#include "toolkit/scene/primitives.h"

// The stem's proportions to the base's side `size`: 32/128 of it wide and
// 1024/128 of it tall, as a 32 x 1024 stem picture stands beside a base of 128;
// its height is then stretched 2.9 times, times the level.
static const int BASE_PICTURE_SIDE = 128;
static const int STEM_PICTURE_WIDTH = 32;
static const int STEM_PICTURE_HEIGHT = 1024;
static const float STEM_STRETCH = 2.9f;

// ---------------------------------------------------------------------------
// Stem marker.

static int clampFrameCount(int count)
{
    // Callers divide by the result and use it as a loop bound over the slots, so neither 0 nor a
    // number above the table size may get through.
    if (count < 1) return 1;
    if (count > MARKER_FRAME_SLOTS) return MARKER_FRAME_SLOTS;
    return count;
}

// tick mod n in 0 .. n - 1, also for a negative tick.
static int wrap(int tick, int n)
{
    // The % operator takes the sign of the dividend: for tick -1 and n 5 it gives -1, and adding 5
    // turns that into frame 4.
    const int r = tick % n;
    return r < 0 ? r + n : r;
}

int stemMarkerFrame(const StemMarker& marker, int mode, int tick)
{
    const int n = clampFrameCount(marker.frameCount);
    if (mode == 1) return wrap(tick, n);
    if (mode == 2) {
        // One full swing shows both end frames once and each inner frame twice. With n = 4 the
        // period is 6 and ticks 0 to 5 show 0, 1, 2, 3, 2, 1.
        const int period = 2 * n - 2;
        // With n = 1 the period is 0, and wrap would divide by it.
        if (period <= 0) return 0;  // a single frame
        const int f = wrap(tick, period);
        // The second half of the swing is folded back: with n = 4, step 4 gives 6 - 4 = 2 and step
        // 5 gives 1.
        return f >= n ? period - f : f;
    }
    return -1;
}

// topT is the texture coordinate at the upper edge. A value below 1 cuts the picture off there
// instead of squeezing the whole of it into the square.
static void texturedSquare(float left, float bottom, float right, float top, float z, float topT)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(left, bottom, z);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, z);
    glTexCoord2f(1, topT);
    glVertex3f(right, top, z);
    glTexCoord2f(0, topT);
    glVertex3f(left, top, z);
    glEnd();
}

// Where the stem and the head stand: the stem's centre line, its half width,
// its foot and its top, and the head's half side.
struct StemLayout {
    float cx, stemHalfWidth, stemBottom, stemTop, headHalf;
};

static StemLayout stemLayout(float x, float y, float size, float level)
{
    StemLayout layout;
    const float half = size / 2;
    layout.stemHalfWidth = size * STEM_PICTURE_WIDTH / BASE_PICTURE_SIDE / 2;
    layout.cx = x + 0.3f * layout.stemHalfWidth;
    layout.stemBottom = y + half;
    layout.stemTop = y + half + size * STEM_PICTURE_HEIGHT / BASE_PICTURE_SIDE * level * STEM_STRETCH;
    layout.headHalf = size * 64 / 128 * 2.8f / 2;
    return layout;
}

bool stemMarkerMoving(const StemMarker& marker, int mode)
{
    return (mode == 1 || mode == 2) && clampFrameCount(marker.frameCount) > 1;
}

void stemMarkerBox(float x, float y, float z, float size, float level, Float3& low, Float3& high)
{
    const StemLayout stem = stemLayout(x, y, size, level);
    const float half = size < 0 ? -size / 2 : size / 2;
    const float head = stem.headHalf < 0 ? -stem.headHalf : stem.headHalf;
    const float xs[] = {x - half, x + half, stem.cx - stem.stemHalfWidth, stem.cx + stem.stemHalfWidth,
                        stem.cx - head, stem.cx + head};
    const float ys[] = {y - half, y + half, stem.stemBottom, stem.stemTop, stem.stemTop - head, stem.stemTop + head};
    low = Float3{xs[0], ys[0], z};
    high = low;
    for (float value : xs) {
        low.x = std::min(low.x, value);
        high.x = std::max(high.x, value);
    }
    for (float value : ys) {
        low.y = std::min(low.y, value);
        high.y = std::max(high.y, value);
    }
}

void drawStemMarker(const StemMarker& marker, float x, float y, float z, float size, float level, int mode,
                    int tick)
{
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_DEPTH_TEST);

    const float half = size / 2;
    bindTextureUnlessNone(marker.baseTexture);
    texturedSquare(x - half, y - half, x + half, y + half, z, 1.0f);

    glBindTexture(GL_TEXTURE_2D, marker.stemTexture);
    const StemLayout stem = stemLayout(x, y, size, level);
    texturedSquare(stem.cx - stem.stemHalfWidth, stem.stemBottom, stem.cx + stem.stemHalfWidth, stem.stemTop, z,
                   level);

    const int frame = stemMarkerFrame(marker, mode, tick);
    if (frame >= 0) {
        bindTextureUnlessNone(marker.frameTextures[frame]);
        texturedSquare(stem.cx - stem.headHalf, stem.stemTop - stem.headHalf, stem.cx + stem.headHalf,
                       stem.stemTop + stem.headHalf, z, 1.0f);
    }

    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
}

bool keyRowMoving(const KeyRow& row)
{
    const int keyCount = row.keyCount > KEY_ROW_KEYS ? KEY_ROW_KEYS : row.keyCount;
    for (int i = 1; i < keyCount; i++)
        if (row.press[i] != 0) return true;
    return false;
}

// Names of the frame textures that setMarkerFrameCount made and that no later
// call has replaced yet: only those are deleted when a slot is loaded again, so
// a texture the caller put in a slot (perhaps also used elsewhere) is never.
static std::vector<uint32_t> madeFrameTextures;

// Removes the name from the list and tells the caller whether it was there, which is the
// permission to delete the texture. The entry has to go together with the texture, because GL may
// hand out a deleted name again for a texture made elsewhere.
static bool forgetMadeFrameTexture(uint32_t name)
{
    const auto found = std::find(madeFrameTextures.begin(), madeFrameTextures.end(), name);
    if (found == madeFrameTextures.end()) return false;
    madeFrameTextures.erase(found);
    return true;
}

bool setMarkerFrameCount(StemMarker& marker, const std::string& prefix, int count)
{
    marker.frameCount = clampFrameCount(count);
    if (prefix.empty()) return true;
    bool allLoaded = true;
    for (int n = 1; n <= marker.frameCount; n++) {
        uint32_t& slot = marker.frameTextures[n - 1];
        if (forgetMadeFrameTexture(slot)) {
            const GLuint old = slot;
            glDeleteTextures(1, &old);
        }
        // A picture that fails leaves NO_TEXTURE in its slot, never a deleted name.
        if (loadBmpTextureBlackKeyed(prefix + std::to_string(n) + ".bmp", slot))
            madeFrameTextures.push_back(slot);
        else
            allLoaded = false;
    }
    return allLoaded;
}

// ---------------------------------------------------------------------------
// Key row.

// The row's place and turns on the current matrix.
static void placeKeyRow(const KeyRow& row, int keyCount)
{
    const float D = row.keyDepth;
    glTranslatef(row.x, row.y, row.z);
    const float pivot = 1.05f * row.keyWidth * float(keyCount) / 3.5f;
    glTranslatef(pivot, 0, -D / 2);
    glRotatef(row.angleZ, 0, 0, D / 2);
    glTranslatef(-pivot, 0, D / 2);
    glRotatef(row.angleY, 0, 1, 0);
    glRotatef(row.angleX, 1, 0, 0);
}

bool windowRectOfKeyRow(const KeyRow& row, WindowRect& out)
{
    const int keyCount = row.keyCount > KEY_ROW_KEYS ? KEY_ROW_KEYS : row.keyCount;
    const float W = std::fabs(row.keyWidth), H = std::fabs(row.keyHeight), D = std::fabs(row.keyDepth);
    // Full keys from 0 at steps of 1.05 W, narrow ones from half a width before
    // a step; a key sunk by a whole press (or raised by a negative one, at most
    // as far again) stays within twice the height each way.
    const int fullKeys = keyCount / 12 + 1;
    const Float3 low = {-W, -2 * H, -D};
    const Float3 high = {1.05f * W * float(fullKeys) + W, 3 * H, D};
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    placeKeyRow(row, keyCount);
    const bool shows = windowRectOfBox(low, high, out);
    glPopMatrix();
    return shows;
}

void drawKeyRow(KeyRow& row)
{
    const int keyCount = row.keyCount > KEY_ROW_KEYS ? KEY_ROW_KEYS : row.keyCount;
    const float W = row.keyWidth;
    const float H = row.keyHeight;
    const float D = row.keyDepth;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    placeKeyRow(row, keyCount);
    const float step = 1.05f * W;

    float v = 0;
    for (int i = 1; i < keyCount; i++) {
        int16_t& press = row.press[i];
        const float c = float(press) / 100.0f;
        if ((i - 1) % 12 == 0) {
            glBindTexture(GL_TEXTURE_2D, row.fullTexture);
            drawBox(v, -c * H, 0, W, H, -D, NO_TEXTURE);
            v += step;
        } else {
            glBindTexture(GL_TEXTURE_2D, row.narrowTexture);
            drawBox(v - 0.5f * W, H / 1.2f - c * H / 1.9f, -D / 2, 0.7f * W, 0.8f * H, -D / 2, NO_TEXTURE);
        }
        if (press != 0) press = int16_t(press > KEY_RELEASE_STEP ? press - KEY_RELEASE_STEP : 0);
    }
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Tunnel.

int tunnelRows(float nowMs, float startMs, float durationMs)
{
    if (startMs == 0) return TUNNEL_ROWS;
    const double elapsed = double(nowMs) - double(startMs);
    if (elapsed < 0) return TUNNEL_ROWS;
    // Written as a negation so that a NaN duration is caught along with 0 and negative ones,
    // before the division.
    if (!(durationMs > 0)) return 0;
    // Halfway through a fade, 500 of 1000 ms, this is 0.5 * 31 = 15.5, cut to 15 rows.
    const double rows = std::trunc((1.0 - elapsed / double(durationMs)) * TUNNEL_ROWS);
    // NaN has to be sorted out here, because converting it to int is undefined.
    if (std::isnan(rows) || rows <= 0) return 0;
    return rows >= TUNNEL_ROWS ? TUNNEL_ROWS : int(rows);
}

struct TunnelPoint {
    float x, y, z;
};

bool drawTunnel(uint32_t texture, bool useClock, float time, bool clear, float nowMs, float startMs,
                float durationMs, bool tint)
{
    // Checked before any GL call, so a finished tunnel neither clears the buffers nor changes
    // state. At exactly durationMs the call still returns false, though with 0 rows; only a later
    // clock value reports the end.
    if (startMs != 0 && nowMs - startMs > durationMs) return true;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawState noted;
    // The saved state also supplies the colour that the tint below scales row by row.
    saveDrawState(noted);
    if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -4.2f);

    const double q = useClock ? nowMs / 14.0 : time;
    // ox and oy are the negated wobble of the ring at l = 0, where u equals q. The nearest ring
    // therefore stays centred on the axis at any time, and only the deeper rings sway.
    const double ox = -2 * std::sin(q / 29) - std::cos(q / 13);
    const double oy = -2 * std::cos(q / 33) + std::sin(q / -17);
    TunnelPoint points[TUNNEL_RINGS][TUNNEL_DEPTHS];
    for (int i = 0; i < TUNNEL_RINGS; i++) {
        // The step is 30 degrees, so point 12 lies a full turn after point 0 and closes the ring.
        const double theta = i * 0.5235987755982984;
        for (int l = 0; l < TUNNEL_DEPTHS; l++) {
            // The tunnel narrows with depth, from radius 3 at l = 0 to about 0.42 at l = 31.
            const double r = 3.0 - l / 12.0;
            const double u = 2.0 * l + q;
            points[i][l].x = float(std::cos(u / 13) + r * std::cos(theta) + 2 * std::sin(u / 29) + ox);
            points[i][l].y = float(std::sin(u / 17) + r * std::sin(theta) + 2 * std::cos(u / 33) + oy);
            points[i][l].z = float(-l);
        }
    }

    bindTextureUnlessNone(texture);
    if (tint) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // At most 31 rows, which keeps the index h + 1 below within the 32 depths. A fade takes rows
    // away from the far end first.
    const int rows = tunnelRows(nowMs, startMs, durationMs);
    for (int h = 0; h < rows; h++) {
        // Each row covers 1/32 of the texture's height, and q shifts all rows alike, which makes
        // the walls scroll. One row's t1 is the next row's t0, so the picture runs on without a
        // seam.
        const float t0 = float(h * 0.03125 + q * 0.02);
        const float t1 = float((h + 1) * 0.03125 + q * 0.02);
        if (tint) {
            // Rows 0 to 14 keep the full colour. After that it falls by 1/18 per row, to about
            // 0.94 at row 15 and 0.11 at row 30; alpha is scaled too.
            const float m = h <= 14 ? 1.0f : 1.0f - float(h - 14) / 18.0f;
            glColor4f(m * noted.colour[0], m * noted.colour[1], m * noted.colour[2], m * noted.colour[3]);
        }
        glBegin(GL_QUADS);
        for (int i = 0; i < TUNNEL_SEGMENTS; i++) {
            // Over the 12 segments s runs from -0.25 to 0.75, so the picture goes round the tunnel
            // exactly once.
            const float s0 = float(i - 3) / 12.0f;
            const float s1 = float(i - 2) / 12.0f;
            const TunnelPoint& a = points[i][h];
            const TunnelPoint& b = points[i + 1][h];
            const TunnelPoint& c = points[i + 1][h + 1];
            const TunnelPoint& d = points[i][h + 1];
            glTexCoord2f(s0, t0);
            glVertex3f(a.x, a.y, a.z);
            glTexCoord2f(s1, t0);
            glVertex3f(b.x, b.y, b.z);
            glTexCoord2f(s1, t1);
            glVertex3f(c.x, c.y, c.z);
            glTexCoord2f(s0, t1);
            glVertex3f(d.x, d.y, d.z);
        }
        glEnd();
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    restoreDrawState(noted);
    return false;
}

bool drawTunnelFade(uint32_t texture, bool useClock, float time, bool clear, float nowMs, float shown, bool tint)
{
    // A start of 0 selects the path without a fade, so the duration passed with it is not used.
    if (shown == 1.0f) return drawTunnel(texture, useClock, time, clear, nowMs, 0.0f, 0.0f, tint);
    // The start is placed so far back that the wanted part of a 1000 ms fade remains: shown 0.5
    // gives a start 500 ms ago and 15 rows.
    return drawTunnel(texture, useClock, time, clear, nowMs, nowMs - (1.0f - shown) * 1000.0f, 1000.0f, tint);
}
