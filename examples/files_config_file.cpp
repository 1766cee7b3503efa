// files_config_file: reading and writing a configuration file of key = value
// lines with "//" comments.
//
// It writes "example.cfg" in the working directory, reads three values from it,
// changes one and reads it back. No window, no controls.
#include <cstdio>
#include <string>
#include <vector>

#include <vorlak/files/config_file.h>
#include <vorlak/files/file_routines.h>

int main()
{
    // Initialisation: a configuration file as a program would ship it.
    const std::string path = "example.cfg";
    FILE* file = nullptr;
    if (!openForWriting(file, path)) return 1;
    writeLines(file, {"// window settings", "width = 800", "height = 600", "scale = 1,5", "levels = 1 2 3"});
    closeFile(file);

    // Update: one query per value; every query reads the file anew.
    int width = getConfigInt(path, "width");
    float scale = getConfigFloat(path, "scale");  // ',' and '.' both separate decimals
    std::vector<int32_t> levels;
    getConfigInts(path, "levels", levels);
    std::printf("width %d, scale %.2f, %zu levels\n", width, scale, levels.size());

    // Write a new value: the line keeps its key, the file loses its comments.
    if (!setConfigValue(path, "width", "1024")) return 1;
    std::printf("width is now %s\n", getConfigValue(path, "width").c_str());

    // Close: the whole file as it is now.
    ConfigFile config;
    loadConfigFile(config, path, true);
    for (const auto& entry : config.entries) std::printf("  %s = %s\n", entry.first.c_str(), entry.second.c_str());
    return 0;
}
