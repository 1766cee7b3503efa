// Fuzz target: the configuration loader and entry rules on any file bytes.
#include "toolkit/files/config_file.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t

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
    return 0;
}
