// Fuzz target: the configuration loader and entry rules on any file bytes, and
// one rewrite. An input holding two line feeds is also taken as a key (up to the
// first), a value (up to the second) and a file (the rest): setConfigValue of
// the key and value either leaves the file's bytes as they were, or gives the
// same entries as before with the key's value, when it had one, now the value
// without its outer spaces.
#include "toolkit/files/config_file.h"

#include <unistd.h>  // Required for: getpid()

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <cstdio>   // Required for: fopen(), fwrite(), fread(), fclose(), remove()
#include <cstdlib>  // Required for: getenv(), abort(), atexit()

namespace {

const std::string& rewrittenPath()
{
    static const std::string* const path = [] {
        const char* folder = std::getenv("TMPDIR");
        const std::string* made = new std::string(std::string(folder && *folder ? folder : "/tmp") +
                                                  "/vorlak-fuzz-config-" + std::to_string(::getpid()));
        std::atexit([] { std::remove(path->c_str()); });
        return made;
    }();
    return *path;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) std::abort();
}

std::string readBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::abort();
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

std::map<std::string, std::string> entriesOf(const std::string& text)
{
    ConfigFile config;
    loadConfigText(config, text, true);
    return config.entries;
}

void checkRewrite(const std::string& input)
{
    size_t first = input.find('\n');
    size_t second = first == std::string::npos ? first : input.find('\n', first + 1);
    if (second == std::string::npos) return;
    const std::string key = input.substr(0, first), value = input.substr(first + 1, second - first - 1);
    const std::string file = input.substr(second + 1);
    const std::string& path = rewrittenPath();
    writeBytes(path, file);
    if (!setConfigValue(path, key, value)) {
        if (readBytes(path) != file) __builtin_trap();
        return;
    }
    std::map<std::string, std::string> expected = entriesOf(file);
    size_t start = value.find_first_not_of(' ');
    const std::string stored = start == std::string::npos ? "" : value.substr(start, value.find_last_not_of(' ') - start + 1);
    auto entry = expected.find(key);
    if (entry != expected.end()) entry->second = stored;
    if (entriesOf(readBytes(path)) != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ConfigFile config;
    loadConfigText(config, text, false);
    if (config.lines.empty()) __builtin_trap();
    size_t total = 0;
    for (const std::string& line : config.lines) total += line.size();
    if (total > size) __builtin_trap();

    parseConfigEntries(config);
    for (const std::string& line : config.lines) {
        if (line.empty() || line.find("//") != std::string::npos) __builtin_trap();
    }
    if (config.entries.size() > config.lines.size()) __builtin_trap();

    checkRewrite(text);
    return 0;
}
