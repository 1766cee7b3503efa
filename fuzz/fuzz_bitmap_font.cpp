// Fuzz target: the bitmap-font description reader on any text. Every glyph box
// it fills and every maximum it keeps must be one the text could give: the
// reader runs without a GL context and its results are read back in measuring.
#include "toolkit/scene/bitmap_font.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BitmapFont font;
    font = BitmapFont{};
    const std::string text(reinterpret_cast<const char*>(data), size);
    readBitmapFontDescription(font, text);
    if (font.maxGlyphWidth < 0 || font.maxLineHeight < 0) __builtin_trap();
    // Measuring reads every box and the maxima; the sizes come from the text.
    const std::string sample(text, 0, size < 64 ? size : 64);
    measureBitmapText(font, 1.0f, sample);
    measureBitmapText(font, PIXEL_SIZE, sample);
    return 0;
}
