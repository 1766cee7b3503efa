// Keys by name: the X11 keysym names of the keys the keyboard layer reads
// ("q", "Q", "KP_8", "Left", "space", "F5"), to virtual-key codes and back to a
// short label for the screen.
#pragma once
#include <cstdint>
#include <string>

// The virtual-key code of an X11 key name, matched as X11 spells it (letters in
// either case); KEY_NONE for a name the keyboard layer does not read.
int32_t keyCodeOfName(const std::string& name);
// A short label of a key for the menu: the letter or digit, the keypad digit
// alone, otherwise the key's X11 name.
std::string keyLabel(int32_t code);
