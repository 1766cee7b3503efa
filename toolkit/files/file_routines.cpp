// File routines on the C library's streams; directory work goes through the
// platform layer. Renaming or deleting a missing file is the only fatal case.
#include "toolkit/files/file_routines.h"

#include "ground/helpers/fatal_error.h"
#include "ground/helpers/file_names.h"
#include "ground/helpers/number_text.h"
#include "platform/file_system.h"
#include "toolkit/files/text_routines.h"

#include <climits>  // Required for: INT32_MAX
#include <cstdio>   // Required for: fopen(), fread(), fwrite(), fseek(), ftell(), rename(), remove()

// Writes and reads text fields on open streams and handles whole files and directories by path.
// The writers end in writeBytes, and a failed write stays in their result while the remaining
// writes still run. The two field readers take back what writeCountedString and writeFixedString
// lay out. A stream from openForWriting or openForReading stays open until the caller closes it,
// while fileSize, readWholeFile and copyFile close their own. Line ends are two explicit bytes
// because the "wb" mode of openForWriting translates none.
static const char LINE_END[2] = {'\r', '\n'};

static FILE* openPath(const std::string& path, const char* mode)
{
    return std::fopen(nativePath(path).c_str(), mode);
}

// With an item size of 1, fwrite returns the number of bytes taken, so a short write compares
// unequal and an empty text counts as success. True means the stream accepted the bytes; buffered
// ones may still fail when it is closed.
static bool writeBytes(FILE* file, const void* bytes, size_t count)
{
    if (!file) return false;
    return std::fwrite(bytes, 1, count, file) == count;
}

bool writeNewlines(FILE* file, int count)
{
    if (!file) return false;
    bool ok = true;
    // The call stands left of && so that it runs even after an earlier failure; the other order
    // would skip the remaining writes. A count of zero or less writes nothing and returns true.
    for (int i = 0; i < count; ++i) ok = writeBytes(file, LINE_END, 2) && ok;
    return ok;
}

bool writeText(FILE* file, const std::string& text, bool lineEnd)
{
    if (!file) return false;
    bool ok = writeBytes(file, text.data(), text.size());
    if (lineEnd) ok = writeBytes(file, LINE_END, 2) && ok;
    return ok;
}

bool writeLines(FILE* file, const std::vector<std::string>& lines)
{
    if (!file) return false;
    bool ok = true;
    for (const std::string& line : lines) ok = writeText(file, line, true) && ok;
    return ok;
}

// The text goes out at full length, zero bytes included, while readCountedString returns at most
// 999 bytes and ends at the first zero.
bool writeCountedString(FILE* file, const std::string& text)
{
    if (!file) return false;
    uint32_t count = uint32_t(text.size());
    // Shifting fixes the byte order whatever the machine's own is: a length of 300 is stored as
    // 44, 1, 0, 0.
    uint8_t countBytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    bool ok = writeBytes(file, countBytes, 4);
    return writeBytes(file, text.data(), text.size()) && ok;
}

bool writeFixedString(FILE* file, const std::string& text)
{
    if (!file) return false;
    // Cleared first because copyAllToBuffer sets only one zero after the text; without this,
    // leftover stack bytes would reach the file.
    char field[FIXED_STRING_BYTES] = {};
    copyAllToBuffer(text, field, FIXED_STRING_BYTES);
    return writeBytes(file, field, FIXED_STRING_BYTES);
}

bool writeIntText(FILE* file, int value, bool lineEnd)
{
    return writeText(file, formatInt(value), lineEnd);
}

bool writeFloats(FILE* file, const float* values, int count, bool fullPrecision, bool lineEnd)
{
    if (!file) return false;
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The space goes before each value but the first, so none trails the last one.
        if (i > 0) text += ' ';
        text += fullPrecision ? formatFloat(values[i]) : formatFloat2(values[i]);
    }
    return writeText(file, text, lineEnd);
}

static std::string upToZero(const char* bytes, size_t count)
{
    // Built from an explicit count because a completely filled field need not contain a zero byte.
    std::string text(bytes, count);
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

bool readCountedString(FILE* file, std::string& text)
{
    text.clear();
    if (!file) return false;
    uint8_t countBytes[4];
    if (std::fread(countBytes, 1, 4, file) != 4) return false;
    // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    int32_t count = int32_t(uint32_t(countBytes[0]) | uint32_t(countBytes[1]) << 8 |
                            uint32_t(countBytes[2]) << 16 | uint32_t(countBytes[3]) << 24);
    if (count <= 0) return true;
    size_t kept = count > COUNTED_STRING_MAX_BYTES ? COUNTED_STRING_MAX_BYTES : size_t(count);
    char bytes[COUNTED_STRING_MAX_BYTES];
    size_t got = std::fread(bytes, 1, kept, file);
    // Set before the length check, so a field cut short by the end of the file still leaves its
    // readable part in text.
    text = upToZero(bytes, got);
    if (got != kept) return false;
    // The bytes past the kept text are read, not skipped with a seek, so a file
    // that ends inside them is a short field like any other.
    size_t skipped = kept;
    // Steps over the rest in pieces of the buffer's size, so that the next field starts at the
    // right byte. For a count of 2500, 999 bytes are kept, then 999 and 502 are read and dropped.
    while (skipped < size_t(count)) {
        size_t chunk = size_t(count) - skipped;
        if (chunk > sizeof bytes) chunk = sizeof bytes;
        size_t read = std::fread(bytes, 1, chunk, file);
        skipped += read;
        if (read != chunk) return false;
    }
    return true;
}

bool readFixedString(FILE* file, std::string& text)
{
    text.clear();
    if (!file) return false;
    char field[FIXED_STRING_BYTES];
    // All 100 bytes are consumed however short the text is, which leaves the stream at the next
    // field.
    size_t got = std::fread(field, 1, FIXED_STRING_BYTES, file);
    text = upToZero(field, got);
    return got == size_t(FIXED_STRING_BYTES);
}

bool openForWriting(FILE*& file, const std::string& path)
{
    file = openPath(path, "wb");
    return file != nullptr;
}

bool openForReading(FileBuffer& fileBuffer, const std::string& path)
{
    fileBuffer.file = openPath(path, "rb");
    return fileBuffer.file != nullptr;
}

void closeFile(FILE*& file)
{
    if (file) std::fclose(file);
    // Emptying the holder makes a second close harmless and lets the writers and readers see that
    // there is no stream.
    file = nullptr;
}

void closeFile(FileBuffer& fileBuffer)
{
    closeFile(fileBuffer.file);
}

bool canReadFile(const std::string& path)
{
    return fileExists(nativePath(path));
}

int32_t fileSize(const std::string& path)
{
    if (!canReadFile(path)) return 0;
    FILE* file = openPath(path, "r");
    if (!file) return 0;
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::fclose(file);
    // ftell reports failure as -1, which becomes 0 here. Sizes beyond int32_t are capped at
    // 2147483647.
    if (size < 0) return 0;
    return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

bool readWholeFile(FileBuffer& fileBuffer, const std::string& path)
{
    if (!canReadFile(path) || !openForReading(fileBuffer, path)) return false;
    // The size is a first guess only; the file is read to its end.
    fileBuffer.data.clear();
    fileBuffer.data.reserve(size_t(fileSize(path)));
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, fileBuffer.file)) > 0) {
        fileBuffer.data.insert(fileBuffer.data.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart. It must be
    // asked before closeFile, which empties the holder.
    bool ok = !std::ferror(fileBuffer.file);
    closeFile(fileBuffer);
    return ok;
}

bool replaceFile(const std::string& path, const std::string& bytes)
{
    return platformReplaceFile(path, bytes.data(), bytes.size());
}

bool copyFile(const std::string& sourcePath, const std::string& targetPath)
{
    if (!canReadFile(sourcePath)) return false;
    FileBuffer source;
    // The source is in memory before the target is opened, since opening empties the target; a
    // file copied onto itself thus keeps its bytes.
    if (!readWholeFile(source, sourcePath)) return false;
    FILE* target = nullptr;
    if (!openForWriting(target, targetPath)) return false;
    bool ok = writeBytes(target, source.data.data(), source.data.size());
    // fclose writes out what is still buffered, so its result counts too. It stands left of && so
    // that the stream is closed even after a failed write.
    ok = std::fclose(target) == 0 && ok;
    return ok;
}

bool createDirectory(const std::string& path)
{
    return platformCreateDirectory(path);
}

bool removeDirectory(const std::string& path)
{
    return platformRemoveDirectory(path);
}

std::string currentDirectory()
{
    return platformCurrentDirectory();
}

void listDirectory(const std::string& path, std::vector<std::string>& names, bool includeDotNames)
{
    std::vector<DirectoryEntry> entries;
    platformReadDirectory(path, entries);
    for (const DirectoryEntry& entry : entries) {
        // The missing extension alone decides; isDirectory is not consulted, so a plain file
        // without an extension is listed too.
        if (!fileExtension(entry.name).empty()) continue;
        if (!includeDotNames && !entry.name.empty() && entry.name[0] == '.') continue;
        names.push_back(entry.name);
    }
}

void listFiles(const std::string& path, std::vector<std::string>& names, const std::string& extension,
               bool includeWithoutExtension)
{
    std::vector<DirectoryEntry> entries;
    platformReadDirectory(path, entries);
    for (const DirectoryEntry& entry : entries) {
        if (entry.name.empty()) continue;
        std::string nameExtension = fileExtension(entry.name);
        if (nameExtension.empty() && !includeWithoutExtension) continue;
        // An empty extension never equals a requested one, so includeWithoutExtension matters only
        // when extension is empty.
        if (!extension.empty() && nameExtension != extension) continue;
        names.push_back(entry.name);
    }
}

void findFiles(const std::string& pattern, std::vector<std::string>& names, bool includeDirectories,
               bool withDirectory)
{
    std::vector<DirectoryEntry> entries;
    platformFindFiles(pattern, entries);
    std::string prefix = withDirectory ? directoryPart(pattern, true) : "";
    for (const DirectoryEntry& entry : entries) {
        if (entry.isDirectory && !includeDirectories) continue;
        names.push_back(prefix + entry.name);
    }
}

bool renameFile(const std::string& fromPath, const std::string& toPath)
{
    if (!canReadFile(fromPath)) {
        fatalError("Error renaming " + fromPath);
        return false;
    }
    std::rename(nativePath(fromPath).c_str(), nativePath(toPath).c_str());
    return true;
}

bool deleteFile(const std::string& path)
{
    if (!canReadFile(path)) {
        fatalError("Error deleting " + path);
        return false;
    }
    std::remove(nativePath(path).c_str());
    return true;
}

bool deleteMatchingFiles(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> names;
    findFiles(directory + "\\" + pattern, names, false, false);
    bool allDeleted = true;
    for (const std::string& name : names) allDeleted = deleteFile(directory + "\\" + name) && allDeleted;
    return allDeleted;
}
