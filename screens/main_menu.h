// The main menu and its immediate-mode buttons: every frame tests the mouse
// against each button, acts on a click, then draws; the menu keeps no state
// between frames.
#pragma once
#include <cstdint>
#include <string>

const int BUTTON_KEY_HELP = 0;       // label on SLOT_BAR_4; never hovered, never clicked
const int BUTTON_ONE_PLAYER = 1;     // kinds 1 to 3 are also the number of players
const int BUTTON_TWO_PLAYERS = 2;
const int BUTTON_THREE_PLAYERS = 3;
const int BUTTON_SPEED = 4;          // next speed; the label gets the speed word
const int BUTTON_QUIT = 5;           // ends the program
const int BUTTON_BACK = 6;           // back to the menu from a game

// The game screen's return button is centred BACK_BUTTON_X from the left edge
// and BACK_BUTTON_BELOW_TOP below the top edge of the logical area.
const int BACK_BUTTON_X = 850;
const int BACK_BUTTON_BELOW_TOP = 100;

// The menu's lines of the players' keys, "  Touches J 1 : Z Q S D X" and so on:
// the built-in keys unless the player's own keys replaced them at start-up. A
// seat the computer plays shows "J2 : ordinateur" (its own number) instead.
extern std::string keyHelpLabels[3];

// A keypad key in a key line: "pavé 8" (Latin-1).
constexpr char KEYPAD_WORD[] = "pav\xE9 ";
// The text of a key line as drawn, and its scale: the line at its own scale when
// it fits its button less a margin each side; else without the KEYPAD_WORDs, and
// smaller until it fits. Needs FONT_MENU loaded.
float fitKeyHelpLine(std::string& label);
// The widest a key line may be drawn, in pixels: its button's picture less a margin.
float keyHelpLineMaxWidth();

// Words of the three speeds, by speedLevel.
extern const char* const SPEED_WORDS[3];

// Acts on a click of this frame on the button centred on (x, y).
void updateMenuButton(int x, int y, int buttonKind);
// True when the pointer is over the button, which is then drawn tinted.
bool menuButtonHovered(int x, int y, int buttonKind);
// Draws one button centred on (x, y), tinted under the pointer. The speed button
// appends the current speed word to label.
void drawMenuButton(int x, int y, std::string& label, int buttonKind);
// Acts on a click of this frame on any of the eight buttons, in their order.
void updateMainMenu();
// Bit i set when the pointer is over the i-th button of the menu.
uint32_t mainMenuHoverMask();
// The whole menu: background and eight buttons.
void drawMainMenu();
