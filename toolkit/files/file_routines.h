/// @file
/// File routines of the file and text toolkit: text and fixed-layout string fields
/// written to and read from an open file, whole-file reading and copying, sizes,
/// directory listings and wildcard searches, and creating, renaming and deleting
/// files and directories. Paths take '/' and '\' alike as separators.
///
/// Messages of fatalError (ground/helpers/fatal_error.h), which renameFile,
/// deleteFile and deleteMatchingFiles give: "Error renaming <path>", "Error
/// deleting <path>". Every other routine here reports by its result alone.
///
/// Field layouts (little-endian):
///   counted string  int32 byte count n, then the n bytes, no terminator
///   fixed string    100 bytes: at most 99 bytes of text, a zero, zeros after it
///   text line       the bytes, then CR LF when a line end is asked for
#pragma once
#include <cstdint>  ///< Required for: int32_t, uint8_t
#include <cstdio>   ///< Required for: FILE
#include <string>
#include <vector>

const int FIXED_STRING_BYTES = 100;
const int COUNTED_STRING_MAX_BYTES = 999;  ///< longest text readCountedString keeps

/// A whole file read into memory.
struct FileBuffer {
    FILE* file = nullptr;       ///< Open while reading; empty otherwise
    std::vector<uint8_t> data;  ///< The bytes read by readWholeFile
};

/// Writers take a holder (an open file or nullptr). Each writes nothing and returns
/// false when the holder is empty, and returns false when the file took fewer
/// bytes than given; otherwise true.
///@{
bool writeNewlines(FILE* file, int count);  ///< CR LF, count times
bool writeText(FILE* file, const std::string& text, bool lineEnd);
bool writeLines(FILE* file, const std::vector<std::string>& lines);  ///< each + CR LF
bool writeCountedString(FILE* file, const std::string& text);
///@}
/// Texts of 100 bytes or more are cut to their first 99: the field stays 100 bytes.
///@{
bool writeFixedString(FILE* file, const std::string& text);
bool writeIntText(FILE* file, int value, bool lineEnd);  ///< "%d"
///@}
/// The values as "%f" (fullPrecision) or "%.2f", one space between two of them.
bool writeFloats(FILE* file, const float* values, int count, bool fullPrecision, bool lineEnd);

/// Readers fill text (empty when the holder is empty) and return false when the
/// holder is empty or the file ended inside the field.
/// A count of 1000 or more keeps the first 999 bytes and skips the rest of the field;
/// a negative count reads as an empty text. The text ends at its first zero byte.
///@{
bool readCountedString(FILE* file, std::string& text);
bool readFixedString(FILE* file, std::string& text);  ///< the bytes before the first zero
///@}

bool openForWriting(FILE*& file, const std::string& path);         ///< "wb": created or emptied
bool openForReading(FileBuffer& fileBuffer, const std::string& path);  ///< "rb"
/// Closes the file if there is one and empties the holder.
///@{
void closeFile(FILE*& file);
void closeFile(FileBuffer& fileBuffer);
///@}

/// True when the path names a regular file that can be opened for reading:
/// directories, FIFOs and devices count as missing (fileExists).
bool canReadFile(const std::string& path);
/// Size in bytes; 0 when the path is not a regular file that can be opened.
int32_t fileSize(const std::string& path);
/// False when the path is not a regular file that can be opened or a read fails;
/// otherwise data holds its bytes. It reads to the end of the file rather than
/// taking the size as given: files of /proc have size 0 and hold text.
bool readWholeFile(FileBuffer& fileBuffer, const std::string& path);
/// Replaces the file's content by the bytes as one step: the old file stays whole
/// when the new one cannot be written whole (platformReplaceFile). Creates the file
/// when there is none. False on any failure.
bool replaceFile(const std::string& path, const std::string& bytes);
/// False when the source does not exist or the target cannot be written whole.
bool copyFile(const std::string& sourcePath, const std::string& targetPath);

bool createDirectory(const std::string& path);  ///< Creates one directory; false when it cannot.
bool removeDirectory(const std::string& path);  ///< Removes a directory, which must be empty; false when it cannot.
std::string currentDirectory();                 ///< The working directory's path.
/// Appends the entry names without an extension (by convention the sub-directories),
/// in the order the system gives; names starting with '.' only if includeDotNames.
void listDirectory(const std::string& path, std::vector<std::string>& names, bool includeDotNames);
/// Appends the entry names with an extension, or every name if
/// includeWithoutExtension; only those with exactly this extension (case counts)
/// when it is not empty.
void listFiles(const std::string& path, std::vector<std::string>& names, const std::string& extension,
               bool includeWithoutExtension);
/// Appends the names matching a wildcard pattern such as "dir\*.tmp": files, and
/// directories too if includeDirectories ("." and ".." among them for "*"); each
/// prefixed by directoryPart(pattern, true) if withDirectory.
void findFiles(const std::string& pattern, std::vector<std::string>& names, bool includeDirectories,
               bool withDirectory);

/// Both end the program through fatalError with "Error renaming " / "Error
/// deleting " and the path when it names no regular file (missing, a directory, a
/// FIFO or a device); after a handler that returns they return false, nothing
/// renamed or deleted. True otherwise.
///@{
bool renameFile(const std::string& fromPath, const std::string& toPath);
bool deleteFile(const std::string& path);
///@}
/// Deletes the files of the directory that match the pattern; sub-directories and
/// their contents are left alone. A file gone before its turn gives deleteFile's
/// message; after a handler that returns, the others are still deleted and the
/// result is false.
bool deleteMatchingFiles(const std::string& directory, const std::string& pattern);
