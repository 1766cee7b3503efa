// The command runner. The batch file is written whole before it is started; the
// process start itself belongs to the platform layer.
#include "toolkit/files/command_runner.h"

#include "ground/helpers/fatal_error.h"
#include "platform/process.h"
#include "toolkit/files/file_routines.h"

const char* const PAUSE_LINES[] = {
    "@echo ------------------------- Press Any Key ------------------------------",
    "@GetKey",
};

const OemLetter OEM_LETTERS[] = {
    {0xFC, 0x81},  // u diaeresis
    {0xE9, 0x82},  // e acute
    {0xE2, 0x83},  // a circumflex
    {0xE4, 0x84},  // a diaeresis
    {0xE0, 0x85},  // a grave
    {0xE7, 0x87},  // c cedilla
    {0xEA, 0x88},  // e circumflex
    {0xEB, 0x89},  // e diaeresis
    {0xE8, 0x8A},  // e grave
    {0xEF, 0x8B},  // i diaeresis
    {0xEE, 0x8C},  // i circumflex
    {0xF4, 0x93},  // o circumflex
    {0xF6, 0x94},  // o diaeresis
    {0xFB, 0x96},  // u circumflex
    {0xF9, 0x97},  // u grave
};
// Sized by their rows, so a missing or extra row fails the build here.
static_assert(sizeof(OEM_LETTERS) / sizeof(OEM_LETTERS[0]) == OEM_LETTER_COUNT, "one row per OEM letter");
static_assert(sizeof(PAUSE_LINES) / sizeof(PAUSE_LINES[0]) == PAUSE_LINE_COUNT, "two pause lines");

bool runCommands(const std::string& workDir, const std::vector<std::string>& lines, bool pauseAtEnd)
{
    // A zero byte would cut the batch file short where it is read: refused whole.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos) {
            fatalError(std::string("Pb execution ") + COMMAND_FILE + ": line " + std::to_string(i + 1) +
                       " holds a zero byte");
            return false;
        }
    }
    FILE* file = nullptr;
    // A batch file that cannot be written must not leave an older one to be run.
    if (!openForWriting(file, COMMAND_FILE)) {
        fatalError(std::string("Pb execution ") + COMMAND_FILE);
        return false;
    }
    bool ok = writeLines(file, lines);
    if (pauseAtEnd) {
        for (const char* line : PAUSE_LINES) ok = writeText(file, line, true) && ok;
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        fatalError(std::string("Pb execution ") + COMMAND_FILE);
        return false;
    }
    convertToOemText(COMMAND_FILE, COMMAND_FILE);
    return runProgram(workDir, COMMAND_FILE);
}

bool runCommand(const std::string& workDir, const std::string& commandLine, bool pauseAtEnd)
{
    return runCommands(workDir, std::vector<std::string>{commandLine}, pauseAtEnd);
}

std::string toOemText(const std::string& text)
{
    unsigned char table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
    for (const OemLetter& letter : OEM_LETTERS) table[letter.latin1] = letter.oem;
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        converted += char(table[static_cast<unsigned char>(c)]);
        if (c == '%') converted += '%';
    }
    return converted;
}

void convertToOemText(const std::string& sourcePath, const std::string& targetPath)
{
    FileBuffer source;
    std::string text;
    if (readWholeFile(source, sourcePath)) text.assign(source.data.begin(), source.data.end());
    std::string converted = toOemText(text);
    FILE* target = nullptr;
    if (!openForWriting(target, targetPath)) return;
    writeText(target, converted, false);
    closeFile(target);
}

std::string processDirectory(const std::string& workDir)
{
    if (workDir.empty()) return "./";
    char last = workDir.back();
    return last == '\\' || last == '/' ? workDir : workDir + "\\";
}

bool runProgram(const std::string& workDir, const std::string& commandLine)
{
    if (!platformStartProcess(processDirectory(workDir), commandLine)) {
        fatalError("Pb execution " + commandLine);
        return false;
    }
    return true;
}
