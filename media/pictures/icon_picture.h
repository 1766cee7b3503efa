// Window icons: a PNG file's bytes, compiled into the program, decoded into the
// 0xAARRGGBB pixels (top row first) that X11's _NET_WM_ICON and the native
// window take. libpng, no GL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// False, with pixels empty and the size 0 by 0, when the bytes are no PNG.
bool decodeIconPicture(const unsigned char* pngBytes, size_t byteCount, std::vector<uint32_t>& pixels, int& widthPx,
                       int& heightPx);
