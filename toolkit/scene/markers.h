/// @file
/// Three animated displays the caller drives once per frame with its own tick,
/// press values and clock: a stem marker (a base square, a stem whose height
/// shows a level and a head that plays a loop of pictures), a row of key boxes
/// that sink when pressed and come back over ten frames, and a textured tunnel
/// whose wobbling walls scroll with time and that can fade out over a time span.
/// A texture argument of NO_TEXTURE (0xFFFFFFFF) binds nothing, as for the
/// shapes; of the records' textures only the marker's base and frames may be it.
#pragma once
#include <cstdint>
#include <string>

#include "../numeric/vectors.h"
#include "picking.h"  ///< WindowRect

const int MARKER_FRAME_SLOTS = 50;   ///< head pictures a stem marker can hold
const int KEY_ROW_KEYS = 256;        ///< press values of a key row (entry 0 is never drawn)
const int KEY_RELEASE_STEP = 10;     ///< a press value falls by this much per drawKeyRow
const int TUNNEL_RINGS = 13;         ///< points round the tunnel (the last on the first)
const int TUNNEL_DEPTHS = 32;        ///< points along it
const int TUNNEL_ROWS = TUNNEL_DEPTHS - 1;    ///< rows of quads along the tunnel
const int TUNNEL_SEGMENTS = TUNNEL_RINGS - 1;  ///< quads round the tunnel

/// The pictures of a stem marker: base, stem and the head's frames.
struct StemMarker {
    uint32_t baseTexture;                        ///< NO_TEXTURE: bind nothing
    uint32_t stemTexture;                        ///< always bound
    uint32_t frameTextures[MARKER_FRAME_SLOTS];  ///< head pictures; NO_TEXTURE: bind nothing
    int32_t frameCount;                          ///< frames in use, 1 .. 50 (others are clamped when drawn)
};

/// A row of keys: where it stands, its key sizes and textures, and each key's press.
struct KeyRow {
    int16_t press[KEY_ROW_KEYS];  ///< percent of a full press, a multiple of 10
    int32_t keyCount;             ///< keys 1 .. keyCount - 1 are drawn; at most 256 are read
    float x;                      ///< position of the row
    float y;                      ///< position of the row
    float z;                      ///< position of the row
    float keyWidth;               ///< W of a full key
    float keyHeight;              ///< H of a full key
    float keyDepth;               ///< D of a full key
    float angleX;                 ///< turn of the row, degrees
    float angleY;                 ///< turn of the row, degrees
    float angleZ;                 ///< turn of the row, degrees
    uint32_t narrowTexture;       ///< texture of the narrow keys
    uint32_t fullTexture;         ///< texture of the full keys
};

/// The head frame that tick shows: mode 1 loops 0, 1, .., n - 1, 0, ..; mode 2
/// goes back and forth 0, 1, .., n - 1, n - 2, .., 1, 0, 1, ..; n is frameCount
/// clamped to 1 .. 50 and a negative tick counts back from tick 0. -1 for any
/// other mode (no head).
int stemMarkerFrame(const StemMarker& marker, int mode, int tick);
/// Draws the base square of side size centred on (x, y), the stem above it
/// (its height grows with level; level 0 gives none) and, for modes 1 and 2,
/// the head frame of the tick centred on the stem's top, at depth z, with
/// alpha testing and without depth testing; alpha testing is off and depth
/// testing on afterwards.
void drawStemMarker(const StemMarker& marker, float x, float y, float z, float size, float level, int mode,
                    int tick);
/// True when the marker's head plays its frames (mode 1 or 2, more than one
/// frame): another tick can show another picture. The level is the caller's
/// own; a marker whose level changes moves too.
bool stemMarkerMoving(const StemMarker& marker, int mode);
/// The box that drawStemMarker with these arguments draws in (base, stem and a
/// head of any frame), in the current model-view coordinates; depth is only z.
void stemMarkerBox(float x, float y, float z, float size, float level, Float3& low, Float3& high);
/// Sets frameCount to count, clamped to 1 .. 50. With a prefix other than "",
/// also loads the pictures "<prefix>1.bmp" .. "<prefix><count>.bmp" into
/// frameTextures 0 .. count - 1 as textures whose pure black is transparent
/// (needs a GL context; a missing picture ends the program through fatalError
/// with its name, like every picture load: the messages of media/pictures/bmp.h
/// and texture.h). With "" the caller puts the frame
/// textures in place itself. A slot's texture that an earlier call with a prefix
/// made is deleted before the slot is loaded again; a texture the caller put in
/// a slot is never deleted. True when every picture loaded; after a handler that
/// returns, false, the frames that failed hold NO_TEXTURE (drawn without a
/// picture) and the others are loaded; frameCount is set either way.
bool setMarkerFrameCount(StemMarker& marker, const std::string& prefix, int count);

/// Draws keys 1 .. keyCount - 1 as boxes: every twelfth from key 1 a full key
/// at the next step of 1.05 W, the others narrow keys set half a width before
/// it; a key sinks by its press value. Then every press value above 0 falls by
/// 10, and stops at 0: a press of 100 is back at 0 after ten calls (a value
/// below 0 goes back to 0 at once).
void drawKeyRow(KeyRow& row);
/// True while a key of the row is still coming back (a press value other than 0
/// among keys 1 .. keyCount - 1): drawKeyRow draws it sunk, and lets it rise, so
/// the drawing after that one differs too.
bool keyRowMoving(const KeyRow& row);
/// The window pixels the row's keys can cover, placed and turned as drawKeyRow
/// places them, sunk or raised by presses from -100 to 100: windowRectOfBox
/// (picking.h) of a box round them all.
bool windowRectOfKeyRow(const KeyRow& row, WindowRect& out);

/// Draws the tunnel (a 45-degree perspective on the projection matrix, which is
/// left so) and returns false; returns true without drawing once startMs is not
/// 0 and more than durationMs have passed since it. The walls scroll with the
/// clock (nowMs / 14) when useClock, else with time. With startMs 0 all 31 rows
/// are drawn, else the part of them that remains of the duration. clear clears
/// the colour and depth buffers first; tint modulates the texture with the
/// current colour, darkening the far rows.
bool drawTunnel(uint32_t texture, bool useClock, float time, bool clear, float nowMs, float startMs,
                float durationMs, bool tint);
/// The tunnel with about shown x 31 rows (shown 1: all of them, never finished).
bool drawTunnelFade(uint32_t texture, bool useClock, float time, bool clear, float nowMs, float shown, bool tint);
/// Rows drawTunnel draws at nowMs for a fade from startMs over durationMs:
/// 31 when startMs is 0, else the integer part of the remaining fraction x 31,
/// within 0 .. 31 (a clock before startMs gives 31; once started, a duration
/// of 0 or less gives 0).
int tunnelRows(float nowMs, float startMs, float durationMs);
