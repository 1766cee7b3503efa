// Configuration files: reading into lines and entries, single-value queries and
// the in-place rewrite of one key's value.
#include "toolkit/files/config_file.h"

#include "ground/helpers/fatal_error.h"
#include "platform/file_system.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_routines.h"


// Bytes 1 to 14 end a line; Latin-1 letters (128 to 255) are text.
static bool isLineSeparator(unsigned char byte) { return byte >= 1 && byte <= 14; }

bool loadConfigFile(ConfigFile& config, const std::string& path, bool parseEntries)
{
    FileBuffer whole;
    if (!canReadFile(path) || !readWholeFile(whole, path)) {
        fatalError(path);
        return false;
    }
    loadConfigText(config, std::string(whole.data.begin(), whole.data.end()), parseEntries);
    return true;
}

void loadConfigText(ConfigFile& config, const std::string& text, bool parseEntries)
{
    size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    config.lines.clear();
    size_t position = 0;
    do {
        size_t start = position;
        while (position < end && !isLineSeparator(static_cast<unsigned char>(text[position]))) ++position;
        config.lines.push_back(text.substr(start, position - start));
        int lineFeeds = 0;
        while (position < end && isLineSeparator(static_cast<unsigned char>(text[position]))) {
            if (text[position] == '\n') ++lineFeeds;
            ++position;
        }
        for (int i = 1; i < lineFeeds; ++i) config.lines.push_back("");
    } while (position < end);
    if (parseEntries) parseConfigEntries(config);
}

void stripLineComment(std::string& text)
{
    if (text.size() < 2) return;
    size_t comment = text.find("//");
    if (comment != std::string::npos) text.resize(comment);
}

void dropCommentsAndBlankLines(ConfigFile& config)
{
    std::vector<std::string> kept;
    for (std::string& line : config.lines) {
        stripLineComment(line);
        if (!line.empty()) kept.push_back(line);
    }
    config.lines.swap(kept);
}

void parseConfigEntries(ConfigFile& config)
{
    dropCommentsAndBlankLines(config);
    config.entries.clear();
    for (const std::string& line : config.lines) {
        std::vector<std::string> pieces;
        split(line, "=", pieces);
        if (pieces.size() != 2) continue;
        trim(pieces[0]);
        trim(pieces[1]);
        config.entries[pieces[0]] = pieces[1];
    }
}

std::string getConfigValue(const std::string& path, const std::string& key)
{
    ConfigFile config;
    if (!loadConfigFile(config, path, true)) return "";
    auto found = config.entries.find(key);
    return found == config.entries.end() ? "" : found->second;
}

int32_t getConfigInt(const std::string& path, const std::string& key)
{
    return toInt(getConfigValue(path, key));
}

float getConfigFloat(const std::string& path, const std::string& key)
{
    return parseFloat(getConfigValue(path, key));
}

bool getConfigInts(const std::string& path, const std::string& key, std::vector<int32_t>& values)
{
    ConfigFile config;
    if (!loadConfigFile(config, path, true)) return false;
    auto found = config.entries.find(key);
    std::string value = found == config.entries.end() ? "" : found->second;
    parseIntList(value, values);
    return true;
}

// The line setConfigValue writes for a key's line: the line up to its '=', a
// space and the value. An empty value goes without the space, which the reader
// would keep as a value of one space.
static std::string entryLine(const std::string& upToEquals, const std::string& value)
{
    return value.empty() ? upToEquals : upToEquals + " " + value;
}

// True when a line written for key and value reads back as exactly that entry
// and nothing else. The prefix "key=" stands for every line that reads as key:
// the written text after its '=' is the same. What fails: a zero byte or a byte
// 1 to 14 in either (the line is cut), an '=' in the value (three pieces), "//"
// in either (a comment), a value with a space at either end or a key with one
// (trimmed away, unless the key is nothing but spaces), an empty key or one that
// holds '=' (no line reads as it).
static bool readsBackWhole(const std::string& key, const std::string& value)
{
    if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos) return false;
    ConfigFile check;
    loadConfigText(check, entryLine(key + "=", value), true);
    if (check.lines.size() != 1 || check.entries.size() != 1) return false;
    const auto& entry = *check.entries.begin();
    return entry.first == key && entry.second == value;
}

// The value as it is stored and read back: without the spaces at either end.
static std::string withoutOuterSpaces(const std::string& value)
{
    size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}

bool setConfigValue(const std::string& path, const std::string& key, const std::string& value)
{
    const std::string stored = withoutOuterSpaces(value);
    if (!readsBackWhole(key, stored)) return false;
    // Held from the read to the rename: a rewrite of another key in between would
    // otherwise be lost when this one renames its file over it.
    int lock = platformLockFile(path);
    if (lock < 0) return false;
    FileBuffer whole;
    bool ok = canReadFile(path) && readWholeFile(whole, path);
    if (ok) {
        ConfigFile config;
        loadConfigText(config, std::string(whole.data.begin(), whole.data.end()), true);
        std::string bytes;
        for (const std::string& line : config.lines) {
            std::vector<std::string> pieces;
            split(line, "=", pieces);
            std::string written = line;
            if (pieces.size() == 2) {
                std::string lineKey = pieces[0];
                trim(lineKey);
                if (lineKey == key) {
                    // The '=' after the key's piece, so a line "=k=v" keeps its key k.
                    size_t keyStart = line.find_first_not_of('=');
                    size_t equals = line.find('=', keyStart + pieces[0].size());
                    written = entryLine(line.substr(0, equals + 1), stored);
                }
            }
            bytes += written;
            bytes += "\r\n";
        }
        ok = replaceFile(path, bytes);
    }
    platformUnlockFile(lock);
    return ok;
}
