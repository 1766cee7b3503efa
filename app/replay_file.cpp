// Replay files as text: fixed header lines, then one line per frame holding
// the clock and what changed since the frame before, then optionally the end line.
#include "app/replay_file.h"

#include <cerrno>   // Required for: errno
#include <cmath>    // Required for: isfinite()
#include <cstring>  // Required for: memcpy(), strerror(), strlen()
#include <vector>

#include "ground/state/key_codes.h"

// Turns input records into lines of text and such lines back into records. Writing only builds
// strings and leaves the file to the caller; reading takes one line at a time from the reader's
// file, splits it into words and applies them to reader.record, which carries the state from frame
// to frame. startReplay must come first, as it clears that record and reads the header;
// readReplayFrame is then called until it returns 0 or less. A fault's text stays in
// reader.problem and stops later frame reads. checkReplayStream runs the same calls over a whole
// file with a reader of its own.
static const char KIND_WORD[] = "vorlak-replay";
static const float STICK_LIMIT = 2.0f;  // a stick reading never leaves -1 to 1 by more than rounding

// --- writing ---

std::string replayHeaderText(const ReplaySettings& settings)
{
    // mayWriteOver in replay.cpp knows a record by its first 14 bytes, this word and the blank
    // after it, so a change here must be made there too.
    std::string text = std::string(KIND_WORD) + " " + std::to_string(REPLAY_VERSION) + "\n";
    text += "seed " + std::to_string(settings.seed) + "\n";
    text += "speed " + std::to_string(settings.speedLevel) + "\n";
    for (int seat = 0; seat < REPLAY_SEATS; seat++) {
        text += "player" + std::to_string(seat + 1);
        // readSettings refuses a code outside 1 to 255, a reserved key and a key given twice among
        // all seats, so settings that break this give a record that cannot be replayed.
        for (int role = 0; role < REPLAY_KEYS_PER_SEAT; role++)
            text += " " + std::to_string(settings.keySets[seat][role]);
        text += "\n";
    }
    text += std::string("keys_by_position ") + (settings.lettersByPosition ? "yes" : "no") + "\n";
    text += "scores_key " + std::to_string(settings.scoresKey) + "\n";
    text += "computer";
    // Each seat must be one word without blanks: the reader counts the words of this line and
    // refuses it if a seat is missing.
    for (const std::string& seat : settings.computerSeats) text += " " + seat;
    text += "\nframes\n";
    return text;
}

// Sticks are compared and written by their bits, so a replay gets exactly the recorded value, with
// no rounding through decimal text.
static uint32_t floatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Fills the text from its last digit back, the low four bits first. Leading zeros stay, since
// readFloatBits takes eight digits and no fewer: 1.0f has the bits 0x3f800000 and gives
// "3f800000".
static std::string hex8(uint32_t value)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; i--, value >>= 4) text[size_t(i)] = DIGITS[value & 15];
    return text;
}

// Leaves out buttonsPressed, which holds for one frame only and is tested apart by the caller.
// Comparing bits makes 0.0 and -0.0 a change, and a NaN equal to itself.
static bool samePadState(const PadInput& a, const PadInput& b)
{
    return a.connected == b.connected && a.buttonsDown == b.buttonsDown && floatBits(a.stickX) == floatBits(b.stickX) &&
           floatBits(a.stickY) == floatBits(b.stickY);
}

// previous must be the record of the line written just before, or a cleared one for the first
// line, because the reader rebuilds each frame on top of the last. A pointer that moves from 10,20
// to 12,20 at clock 1016.7, with nothing else changed, gives "f 1016 m12,20".
std::string replayFrameLine(const InputRecord& record, const InputRecord& previous)
{
    // The cast drops the fraction of a millisecond. Clocks that never go back still never do so
    // after it, which the reader checks.
    std::string line = "f " + std::to_string(int64_t(record.clockMs));
    for (int code = 0; code < 256; code++)
        if (record.keyState[code] != previous.keyState[code])
            line += " k" + std::to_string(code) + "=" + std::to_string(record.keyState[code]);
    if (record.pointerX != previous.pointerX || record.pointerY != previous.pointerY)
        line += " m" + std::to_string(record.pointerX) + "," + std::to_string(record.pointerY);
    if (record.buttonsDown != previous.buttonsDown) line += " b" + std::to_string(record.buttonsDown);
    // Presses and wheel steps are written whenever they are not zero, without a look at previous:
    // the reader zeroes them at each frame, so the same press in two frames running needs an item
    // in both.
    if (record.buttonsPressed != 0) line += " c" + std::to_string(record.buttonsPressed);
    if (record.wheel != 0) line += " w" + std::to_string(record.wheel);
    for (int slot = 0; slot < INPUT_PAD_SLOTS; slot++) {
        const PadInput& pad = record.pads[slot];
        // A pad item always holds all five values, even if one changed, because the reader
        // replaces the whole slot with it.
        if (samePadState(pad, previous.pads[slot]) && pad.buttonsPressed == 0) continue;
        line += " g" + std::to_string(slot) + "=" + (pad.connected ? "1" : "0") + "," +
                std::to_string(pad.buttonsDown) + "," + std::to_string(pad.buttonsPressed) + "," +
                hex8(floatBits(pad.stickX)) + "," + hex8(floatBits(pad.stickY));
    }
    if (record.focused != previous.focused) line += record.focused ? " F1" : " F0";
    if (record.windowWidthPx != previous.windowWidthPx || record.windowHeightPx != previous.windowHeightPx)
        line += " s" + std::to_string(record.windowWidthPx) + "," + std::to_string(record.windowHeightPx);
    return line + "\n";
}

// frames must be the number of frame lines written, as the reader compares it with its own count.
std::string replayEndLine(int64_t frames) { return "end " + std::to_string(frames) + "\n"; }

// --- reading ---

static bool fail(ReplayReader& reader, const std::string& what)
{
    // Returns false so that a bool reader can fail in one return statement. The line named is the
    // last one readLine began, counted from 1.
    reader.problem = "line " + std::to_string(reader.lineNumber) + ": " + what;
    return false;
}

// The next line without its line feed: 1 read, 0 at the file's end, -1 with the
// problem (too long, cut short, a byte no replay holds, a read error).
static int readLine(ReplayReader& reader)
{
    reader.lineLength = 0;
    // Counted before the first byte, so a fault names the line being read, and a file that ends
    // too early names the line that is absent.
    reader.lineNumber++;
    for (;;) {
        int byte = std::getc(reader.file);
        if (byte == EOF) {
            if (std::ferror(reader.file)) {
                reader.problem = std::string("cannot be read: ") + std::strerror(errno);
                return -1;
            }
            // Bytes without a closing line feed are refused, since a cut number would still look
            // whole: "f 10167" cut to "f 101" would pass as an earlier clock.
            if (reader.lineLength == 0) return 0;
            fail(reader, "cut short: the file ends inside the line");
            return -1;
        }
        if (byte == '\n') break;
        if (byte < 0x20 || byte > 0x7E) {
            fail(reader, byte == '\r' ? std::string("a carriage return, which no replay holds")
                                      : "byte " + std::to_string(byte) + ", which no replay holds");
            return -1;
        }
        // Tested after the line feed, so a line of exactly REPLAY_LINE_MAX bytes still passes. The
        // buffer needs one byte more than that for the terminator below.
        if (reader.lineLength == REPLAY_LINE_MAX) {
            fail(reader, "longer than " + std::to_string(REPLAY_LINE_MAX) + " bytes");
            return -1;
        }
        reader.line[reader.lineLength++] = char(byte);
    }
    reader.line[reader.lineLength] = '\0';
    return 1;
}

// The line's words, split at single blanks; false for an empty word.
static bool splitWords(const ReplayReader& reader, std::vector<std::string>& words)
{
    words.clear();
    if (reader.lineLength == 0) return false;
    std::string word;
    // Runs one step past the end with a blank of its own, so the last word is stored like the
    // others. A blank at either end or two in a row leaves an empty word and fails: "a b " stores
    // "a" and "b", then returns false.
    for (size_t i = 0; i <= reader.lineLength; i++) {
        char c = i < reader.lineLength ? reader.line[i] : ' ';
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word.empty()) return false;
        words.push_back(word);
        word.clear();
    }
    return true;
}

// A whole decimal number, with a minus for negative ones, from minimum to maximum.
static bool readNumber(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value)
{
    if (text.empty()) return false;
    size_t at = text[0] == '-' ? 1 : 0;
    // Refuses a lone minus, and more than 13 digits before any are added up, so the magnitude
    // stays at or below 9999999999999 and cannot overflow.
    if (text.size() == at || text.size() - at > 13) return false;
    int64_t magnitude = 0;
    for (size_t i = at; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    // Set before the range is tested, so value may hold a number out of range when the result is
    // false; callers use it only after true.
    value = at ? -magnitude : magnitude;
    return value >= minimum && value <= maximum;
}

// Text cut at every comma.
static std::vector<std::string> commaParts(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    // The text after the last comma is always a part, even when empty: "5" gives one part, and
    // "1,,2" gives three, whose empty middle one readNumber refuses.
    parts.push_back(text.substr(start));
    return parts;
}

// count numbers separated by commas, each from minimum to maximum.
static bool readNumbers(const std::string& text, size_t count, int64_t minimum, int64_t maximum, int64_t* values)
{
    // values needs room for count numbers. A bad part leaves the earlier ones already stored, so
    // callers copy from values only after success.
    const std::vector<std::string> parts = commaParts(text);
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; i++)
        if (!readNumber(parts[i], minimum, maximum, values[i])) return false;
    return true;
}

// Takes exactly what hex8 writes: eight digits, small letters only, the highest digit first.
// "3f800000" gives 1.0 and "40000000" gives 2.0, the largest still accepted; "7f800000" is
// infinity and is refused.
static bool readFloatBits(const std::string& text, float& value)
{
    if (text.size() != 8) return false;
    uint32_t bits = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        bits = bits << 4 | uint32_t(digit);
    }
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) && value >= -STICK_LIMIT && value <= STICK_LIMIT;
}

static std::string blankProblem(const ReplayReader& reader)
{
    return reader.lineLength == 0 ? "an empty line" : "words must be separated by single blanks";
}

// For header lines, where the file's end is a fault too, unlike between frames. The text in what
// serves only to name the line that was due.
static bool readLineOf(ReplayReader& reader, std::vector<std::string>& words, const char* what)
{
    int read = readLine(reader);
    if (read < 0) return false;
    if (read == 0) return fail(reader, std::string("cut short: the file ends before ") + what);
    if (!splitWords(reader, words)) return fail(reader, blankProblem(reader));
    return true;
}

// The keys that key_settings.h lists for isReservedKey. If this set held a key that players can
// choose, records made with that key would be refused.
static bool reservedKey(int64_t code) { return code == KEY_ESCAPE || code == KEY_P || code == KEY_F11; }

// Expects the lines in the very order replayHeaderText writes them and stops at the first fault,
// which leaves settings partly filled. The version is checked before the rest, so the lines after
// it need only one layout.
static bool readSettings(ReplayReader& reader, ReplaySettings& settings)
{
    std::vector<std::string> words;
    const std::string notAReplay = std::string("not a Vorlak replay (its first line is not \"") + KIND_WORD + " " +
                                   std::to_string(REPLAY_VERSION) + "\")";
    int read = readLine(reader);
    // A first line that is too long, unprintable or cut short most likely belongs to another kind
    // of file, so that is said instead of naming a byte. A read error keeps its own text.
    if (read < 0 && !std::ferror(reader.file)) reader.problem = notAReplay;  // bytes of another kind of file
    if (read < 0) return false;
    if (read == 0) {
        reader.problem = "empty: not a Vorlak replay";
        return false;
    }
    // The result can be ignored: an empty line leaves no words, and two blanks after the first
    // word leave that word alone, which then fails for want of a version number.
    splitWords(reader, words);
    if (words.empty() || words[0] != KIND_WORD) {
        reader.problem = notAReplay;
        return false;
    }
    int64_t version = 0;
    if (words.size() != 2 || !readNumber(words[1], 1, 999999, version)) return fail(reader, "no version number");
    if (version != REPLAY_VERSION) {
        reader.problem = "a replay of version " + std::to_string(version) + "; this Vorlak plays version " +
                         std::to_string(REPLAY_VERSION);
        return false;
    }
    int64_t number = 0;
    if (!readLineOf(reader, words, "the seed")) return false;
    // The upper limit is the largest uint32_t, so the cast below loses nothing.
    if (words.size() != 2 || words[0] != "seed" || !readNumber(words[1], 0, 4294967295ll, number))
        return fail(reader, "not \"seed N\" (0 to 4294967295)");
    settings.seed = uint32_t(number);
    if (!readLineOf(reader, words, "the speed")) return false;
    if (words.size() != 2 || words[0] != "speed" || !readNumber(words[1], 0, 2, number))
        return fail(reader, "not \"speed N\" (0 to 2)");
    settings.speedLevel = int(number);
    for (int seat = 0; seat < REPLAY_SEATS; seat++) {
        const std::string name = "player" + std::to_string(seat + 1);
        if (!readLineOf(reader, words, ("the keys of " + name).c_str())) return false;
        if (words.size() != REPLAY_KEYS_PER_SEAT + 1 || words[0] != name)
            return fail(reader, "not \"" + name + "\" and five key codes");
        for (int role = 0; role < REPLAY_KEYS_PER_SEAT; role++) {
            const std::string& word = words[size_t(role) + 1];
            if (!readNumber(word, 1, 255, number) || reservedKey(number))
                return fail(reader, "'" + word + "' is no key a player can have");
            // Walks the keys stored so far as one flat row. With five keys a seat, seat 1 and role
            // 2 compare with entries 0 to 6: all five of seat 0 and the first two of seat 1.
            for (int earlier = 0; earlier < seat * REPLAY_KEYS_PER_SEAT + role; earlier++)
                if (settings.keySets[earlier / REPLAY_KEYS_PER_SEAT][earlier % REPLAY_KEYS_PER_SEAT] == number)
                    return fail(reader, "key " + word + " is given twice");
            settings.keySets[seat][role] = int32_t(number);
        }
    }
    if (!readLineOf(reader, words, "keys_by_position")) return false;
    if (words.size() != 2 || words[0] != "keys_by_position" || (words[1] != "yes" && words[1] != "no"))
        return fail(reader, "not \"keys_by_position yes\" or \"keys_by_position no\"");
    settings.lettersByPosition = words[1] == "yes";
    if (!readLineOf(reader, words, "the scores' key")) return false;
    if (words.size() != 2 || words[0] != "scores_key" || !readNumber(words[1], 1, 255, number) ||
        reservedKey(number))
        return fail(reader, "not \"scores_key K\", K a key code the menu can have");
    settings.scoresKey = int32_t(number);
    if (!readLineOf(reader, words, "the computer seats")) return false;
    if (words.size() != REPLAY_SEATS + 1 || words[0] != "computer")
        return fail(reader, "not \"computer\" and three seats");
    for (int seat = 0; seat < REPLAY_SEATS; seat++) {
        // "-" for a person, else the computer's level: a word of small letters.
        const std::string& word = words[size_t(seat) + 1];
        // Only the form of the word is checked here; openInputFile then refuses a level the game
        // does not know.
        bool letters = word.size() <= REPLAY_LEVEL_MAX;
        for (char c : word) letters = letters && c >= 'a' && c <= 'z';
        if (word != "-" && !letters)
            return fail(reader, "seat " + std::to_string(seat + 1) + " is neither '-' nor a computer level: '" + word +
                                    "'");
        settings.computerSeats[seat] = word;
    }
    if (!readLineOf(reader, words, "the frames")) return false;
    if (words.size() != 1 || words[0] != "frames") return fail(reader, "not \"frames\"");
    return true;
}

// Resets the whole reader, so one can be used again. The file is read from where it stands and is
// not closed here: the caller places it at its start and keeps it open while frames are read. The
// cleared record matches the one the first frame line was written against.
bool startReplay(ReplayReader& reader, std::FILE* file, ReplaySettings& settings)
{
    reader.file = file;
    reader.lineNumber = 0;
    reader.frames = 0;
    reader.ended = false;
    reader.problem.clear();
    reader.lineLength = 0;
    clearInputRecord(reader.record);
    settings = ReplaySettings{};
    return readSettings(reader, settings);
}

// One item of a frame line into the record.
static bool readItem(ReplayReader& reader, const std::string& item)
{
    InputRecord& record = reader.record;
    // splitWords never gives an empty word, so item[0] exists and the rest is at worst empty.
    const std::string rest = item.substr(1);
    int64_t values[5];
    switch (item[0]) {
    case 'k': {
        size_t equals = rest.find('=');
        if (equals == std::string::npos || !readNumber(rest.substr(0, equals), 0, 255, values[0]) ||
            !readNumber(rest.substr(equals + 1), 0, 255, values[1]))
            return false;
        // Only the held and toggle bits may be set; the range of the code above keeps the index
        // inside keyState.
        if (values[1] & ~int64_t(INPUT_KEY_HELD | INPUT_KEY_TOGGLE)) return false;
        record.keyState[values[0]] = uint8_t(values[1]);
        return true;
    }
    case 'm':
        if (!readNumbers(rest, 2, -REPLAY_COORDINATE_MAX, REPLAY_COORDINATE_MAX, values)) return false;
        record.pointerX = int32_t(values[0]);
        record.pointerY = int32_t(values[1]);
        return true;
    case 'b':
    case 'c': {
        const int64_t allButtons = INPUT_BUTTON_LEFT | INPUT_BUTTON_MIDDLE | INPUT_BUTTON_RIGHT;
        if (!readNumber(rest, 0, allButtons, values[0])) return false;
        (item[0] == 'b' ? record.buttonsDown : record.buttonsPressed) = uint8_t(values[0]);
        return true;
    }
    case 'w':
        if (!readNumber(rest, -REPLAY_COORDINATE_MAX, REPLAY_COORDINATE_MAX, values[0])) return false;
        record.wheel = int32_t(values[0]);
        return true;
    case 'g': {
        // gS=C,D,P,X,Y: slot, connected, buttons down and pressed, the stick's two floats' bits.
        size_t equals = rest.find('=');
        if (equals == std::string::npos || !readNumber(rest.substr(0, equals), 0, INPUT_PAD_SLOTS - 1, values[0]))
            return false;
        const std::vector<std::string> parts = commaParts(rest.substr(equals + 1));
        if (parts.size() != 5) return false;
        // One bit for each button: four buttons would give 15.
        const int64_t allPadButtons = (1 << INPUT_PAD_BUTTONS) - 1;
        // Filled aside and stored only when all five parts are good, so a refused item leaves the
        // slot as it was.
        PadInput pad{};
        if (!readNumber(parts[0], 0, 1, values[1]) || !readNumber(parts[1], 0, allPadButtons, values[2]) ||
            !readNumber(parts[2], 0, allPadButtons, values[3]) || !readFloatBits(parts[3], pad.stickX) ||
            !readFloatBits(parts[4], pad.stickY))
            return false;
        pad.connected = values[1] == 1;
        pad.buttonsDown = uint16_t(values[2]);
        pad.buttonsPressed = uint16_t(values[3]);
        record.pads[values[0]] = pad;
        return true;
    }
    case 'F':
        if (rest != "0" && rest != "1") return false;
        record.focused = rest == "1";
        return true;
    case 's':
        if (!readNumbers(rest, 2, 0, REPLAY_COORDINATE_MAX, values)) return false;
        record.windowWidthPx = int32_t(values[0]);
        record.windowHeightPx = int32_t(values[1]);
        return true;
    }
    return false;
}

int readReplayFrame(ReplayReader& reader)
{
    // After a fault, in the header too, the reader stays stopped and the first problem is kept.
    if (!reader.problem.empty()) return -1;
    const int read = readLine(reader);
    if (read < 0) return -1;
    // An end without an end line is no fault: a recording is flushed at every frame, so one cut
    // short between lines still plays.
    if (read == 0) return 0;
    std::vector<std::string> words;
    // fail returns false, which as an int would be 0, the sign of a normal end; the comma makes
    // the result -1.
    if (!splitWords(reader, words)) return fail(reader, blankProblem(reader)), -1;
    if (reader.ended) return fail(reader, "a line after the end line"), -1;
    int64_t number = 0;
    if (words[0] == "end") {
        if (words.size() != 2 || !readNumber(words[1], 0, INT64_MAX / 16, number))
            return fail(reader, "not \"end N\""), -1;
        if (number != reader.frames)
            return fail(reader, "the end line counts " + std::to_string(number) + " frames, the file holds " +
                                    std::to_string(reader.frames)),
                   -1;
        reader.ended = true;
        // Reads once more to prove that nothing follows. A result of -1 already has its problem
        // from readLine; a whole line gets one here.
        const int after = readLine(reader);
        if (after != 0) return after < 0 ? -1 : (fail(reader, "a line after the end line"), -1);
        return 0;
    }
    if (words[0] != "f" || words.size() < 2 || !readNumber(words[1], 0, int64_t(REPLAY_CLOCK_MAX_MS), number))
        return fail(reader, "not a frame line (\"f\" and its clock in milliseconds)"), -1;
    // Equal clocks are allowed: 1000, 1000, 1016 passes, while 1000, 999 fails. The first frame
    // has no earlier reading to compare with.
    if (reader.frames > 0 && double(number) < reader.record.clockMs)
        return fail(reader, "the clock goes back from " + std::to_string(int64_t(reader.record.clockMs)) + " to " +
                                std::to_string(number)),
               -1;
    // What held for one frame only starts afresh; the rest stays until a line changes it.
    InputRecord& record = reader.record;
    // The record is changed in place, so a bad item further on leaves it half updated. Callers may
    // use it only after a result of 1.
    record.clockMs = double(number);
    record.buttonsPressed = 0;
    record.wheel = 0;
    for (PadInput& pad : record.pads) pad.buttonsPressed = 0;
    // Words 0 and 1 are "f" and the clock. A line with no more than these is a whole frame in
    // which nothing changed.
    for (size_t i = 2; i < words.size(); i++)
        if (!readItem(reader, words[i])) return fail(reader, "'" + words[i] + "' is no input a frame can hold"), -1;
    reader.frames++;
    return 1;
}

// Returns an empty text when the whole file is good. frames counts the good frames before the end
// or the fault, and openInputFile keeps it as the limit for nextReplayFrame. To play the file
// afterwards, startReplay must run again with the player's own reader.
std::string checkReplayStream(std::FILE* file, ReplaySettings& settings, int64_t& frames)
{
    ReplayReader reader;
    frames = 0;
    if (startReplay(reader, file, settings)) {
        int read;
        while ((read = readReplayFrame(reader)) > 0) {
        }
    }
    frames = reader.frames;
    // rewind reports no failure, which is why openInputFile seeks to the start itself and tests
    // the result.
    std::rewind(file);
    return reader.problem;
}
