/*
 * Translates key names to virtual-key codes and codes to short labels. Letters, digits and F1 to
 * F12 are computed from their code ranges, and other names come from one table that both
 * directions search from the top. The directions are not exact inverses: the keypad's 0 is
 * labelled "0", which reads back as the digit key of the main block.
 */
#include "ground/state/key_names.h"

#include "ground/state/key_codes.h"

struct KeyName {
    const char* name;
    int32_t code;
};

// Names beside letters, digits and F1 to F12; the first name of a code is its label.
static const KeyName KEY_NAMES[] = {
    {"KP_0", KEY_NUMPAD_0}, {"KP_1", KEY_NUMPAD_1}, {"KP_2", KEY_NUMPAD_2}, {"KP_3", KEY_NUMPAD_3},
    {"KP_4", KEY_NUMPAD_4}, {"KP_5", KEY_NUMPAD_5}, {"KP_6", KEY_NUMPAD_6}, {"KP_7", KEY_NUMPAD_7},
    {"KP_8", KEY_NUMPAD_8}, {"KP_9", KEY_NUMPAD_9},
    // The keypad's names with NumLock off: the same keys.
    {"KP_Insert", KEY_NUMPAD_0}, {"KP_End", KEY_NUMPAD_1}, {"KP_Down", KEY_NUMPAD_2}, {"KP_Next", KEY_NUMPAD_3},
    {"KP_Page_Down", KEY_NUMPAD_3}, {"KP_Left", KEY_NUMPAD_4}, {"KP_Begin", KEY_NUMPAD_5},
    {"KP_Right", KEY_NUMPAD_6}, {"KP_Home", KEY_NUMPAD_7}, {"KP_Up", KEY_NUMPAD_8}, {"KP_Prior", KEY_NUMPAD_9},
    {"KP_Page_Up", KEY_NUMPAD_9},
    {"KP_Decimal", KEY_NUMPAD_DECIMAL}, {"KP_Delete", KEY_NUMPAD_DECIMAL}, {"KP_Multiply", KEY_NUMPAD_MULTIPLY},
    {"KP_Add", KEY_NUMPAD_ADD}, {"KP_Subtract", KEY_NUMPAD_SUBTRACT}, {"KP_Divide", KEY_NUMPAD_DIVIDE},
    {"Left", KEY_LEFT}, {"Up", KEY_UP}, {"Right", KEY_RIGHT}, {"Down", KEY_DOWN},
    {"space", KEY_SPACE}, {"Return", KEY_RETURN}, {"Tab", KEY_TAB}, {"BackSpace", KEY_BACKSPACE},
    {"Insert", KEY_INSERT}, {"Delete", KEY_DELETE}, {"Home", KEY_HOME}, {"End", KEY_END},
    {"Prior", KEY_PAGE_UP}, {"Page_Up", KEY_PAGE_UP}, {"Next", KEY_PAGE_DOWN}, {"Page_Down", KEY_PAGE_DOWN},
    {"Shift_L", KEY_LEFT_SHIFT}, {"Shift_R", KEY_RIGHT_SHIFT}, {"Control_L", KEY_LEFT_CONTROL},
    {"Control_R", KEY_RIGHT_CONTROL}, {"Alt_L", KEY_LEFT_ALT}, {"Alt_R", KEY_RIGHT_ALT},
    {"Escape", KEY_ESCAPE}, {"Pause", KEY_PAUSE}, {"Caps_Lock", KEY_CAPS_LOCK},
    {"comma", KEY_COMMA}, {"period", KEY_PERIOD}, {"semicolon", KEY_SEMICOLON}, {"slash", KEY_SLASH},
    {"minus", KEY_MINUS}, {"equal", KEY_EQUALS}, {"apostrophe", KEY_APOSTROPHE}, {"grave", KEY_GRAVE},
    {"bracketleft", KEY_LEFT_BRACKET}, {"bracketright", KEY_RIGHT_BRACKET}, {"backslash", KEY_BACKSLASH},
    {"less", KEY_LESS_GREATER},
};

// Single letters are accepted in either case, but longer names must match exactly: "f1" and "left"
// both give KEY_NONE.
int32_t keyCodeOfName(const std::string& name)
{
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return KEY_A + (c - 'a');
        if (c >= 'A' && c <= 'Z') return KEY_A + (c - 'A');
        if (c >= '0' && c <= '9') return KEY_0 + (c - '0');
    }
    // A name of two or three characters starting with F is settled in this block, so a table entry
    // of that shape would never be found.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (size_t i = 1; i < name.size(); i++) {
            if (name[i] < '0' || name[i] > '9') return KEY_NONE;
            number = number * 10 + (name[i] - '0');
        }
        // The first-digit test refuses "F01", which would otherwise count as 1. "F12" gives KEY_F1
        // + 11 and "F13" gives KEY_NONE.
        if (name[1] != '0' && number >= 1 && number <= 12) return KEY_F1 + number - 1;
        return KEY_NONE;
    }
    for (const KeyName& entry : KEY_NAMES)
        if (name == entry.name) return entry.code;
    return KEY_NONE;
}

std::string keyLabel(int32_t code)
{
    // Letter and digit codes equal the ASCII codes of their capitals and digits, so the code
    // itself is the character.
    if ((code >= KEY_A && code <= KEY_Z) || (code >= KEY_0 && code <= KEY_9)) return std::string(1, char(code));
    // Answered before the table is searched, so the entries "KP_0" to "KP_9" serve only
    // keyCodeOfName.
    if (code >= KEY_NUMPAD_0 && code <= KEY_NUMPAD_9) return std::string(1, char('0' + code - KEY_NUMPAD_0));
    if (code >= KEY_F1 && code <= KEY_F12) return "F" + std::to_string(code - KEY_F1 + 1);
    // Table order decides the label: KEY_PAGE_UP gives "Prior" because that entry stands before
    // "Page_Up".
    for (const KeyName& entry : KEY_NAMES)
        if (entry.code == code) return entry.name;
    return "?";
}
