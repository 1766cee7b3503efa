// The game's pictures and fonts by their places in the media tables: the slots
// of textureSlots that start-up fills with the fourteen pictures of Images/, and
// the records of fonts that hold the two TrueType fonts.
#pragma once
#include "media/fonts/glyph_font.h"
#include "media/pictures/texture.h"

const TextureSlot SLOT_BACKGROUND_1 = 0;  // game screen background
const TextureSlot SLOT_BACKGROUND_2 = 1;  // menu background
const TextureSlot SLOT_PICTURE_0 = 2;     // cell of kind k is SLOT_PICTURE_0 + k, up to slot 8
const TextureSlot SLOT_PICTURE_6 = 8;
const TextureSlot SLOT_TERRAIN = 9;       // behind each player's board
const TextureSlot SLOT_TITLE = 10;        // title banner
const TextureSlot SLOT_BAR_2 = 11;        // score and next-piece panels
const TextureSlot SLOT_BAR_3 = 12;        // menu buttons and the return button
const TextureSlot SLOT_BAR_4 = 13;        // menu labels

constexpr int FONT_MENU = 0;    // "Images/lego.ttf": menu and return-button captions
constexpr int FONT_GAME = 1;    // "Images/bebas.ttf": score, captions of the game screen
