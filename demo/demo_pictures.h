// The scene demo's pictures: PNG files made by tools/make_demo_pictures.py,
// loaded as GL textures by media's picture loader. Kept apart from the drawing
// code because media's texture table and the scene toolkit both name NO_TEXTURE.
#pragma once
#include <cstdint>
#include <string>

// A new texture from the picture; smooth gives linear filtering, else nearest.
// A missing or broken picture ends the program through fatalError with its name.
uint32_t loadDemoPicture(const std::string& fileName, bool smooth);
