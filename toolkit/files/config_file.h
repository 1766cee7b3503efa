/// @file
/// Configuration files of key = value lines with "//" comments. Every query reads
/// the file anew; nothing is cached between calls.
///
/// Reading: the text ends at its first zero byte; bytes 1 to 14 separate lines (a
/// run of them adds one empty line per line feed after the first); "//" starts a
/// comment anywhere; a line is an entry when split at "=" gives exactly two pieces,
/// both trimmed; a later key replaces an earlier one.
///
/// A file that cannot be opened (missing, a folder, a FIFO, unreadable) gives
/// fatalError (ground/helpers/fatal_error.h) the message "<path>", the path as
/// given; after a handler that returns, each routine returns the failure value
/// its comment names. setConfigValue alone only returns false.
#pragma once
#include <cstdint>  ///< Required for: int32_t
#include <map>
#include <string>
#include <vector>

struct ConfigFile {
    std::vector<std::string> lines;             ///< The file's lines, in file order
    std::map<std::string, std::string> entries; ///< key -> value, keys matched byte for byte
};

/// Fills lines from the file, then the entries if parseEntries. Ends the program
/// with the path as message when the file cannot be opened; false then after a
/// handler that returns, with config as it was.
bool loadConfigFile(ConfigFile& config, const std::string& path, bool parseEntries);
/// The same over a text already in memory.
void loadConfigText(ConfigFile& config, const std::string& text, bool parseEntries);
void stripLineComment(std::string& text);  ///< Cuts the text at its first "//".
/// Drops the comments from config.lines, then the lines left empty.
void dropCommentsAndBlankLines(ConfigFile& config);
/// Rebuilds entries from lines, after dropping the comments and blank lines from them.
void parseConfigEntries(ConfigFile& config);

/// The value of key, or "" when there is none or the file cannot be opened.
///@{
std::string getConfigValue(const std::string& path, const std::string& key);
int32_t getConfigInt(const std::string& path, const std::string& key);  ///< toInt; 0 if missing or no file
float getConfigFloat(const std::string& path, const std::string& key);  ///< parseFloat; 0 if missing or no file
///@}
/// parseIntList of the value: a missing key gives one 0. False, values as they
/// were, when the file cannot be opened.
bool getConfigInts(const std::string& path, const std::string& key, std::vector<int32_t>& values);

/// Rewrites the file, giving every line of key the text "up to the '=' after the
/// key, a space, value" ("up to the '='" alone for an empty value). A key that is
/// not there is not added. The value is stored without the spaces at either end,
/// as the reader would trim them. The file is written back with CR LF line ends
/// and without its comments and blank lines, through a new file in the same
/// folder that replaces the old one only once it is written whole (replaceFile):
/// readers see the old file or the new one, never a part. The rewrite holds an
/// advisory lock (flock) on the file from its read to its rename, so rewrites of
/// one file by several processes, each through setConfigValue, lose no update.
/// The new file keeps the old one's permission bits; what a rename cannot keep
/// is lost: the owner and group (the new file is the rewriter's), hard links
/// (other names of the file keep the old content) and extended attributes.
/// A key or value that would not read back whole is refused: false, and the
/// file is left as it was. Refused are a zero byte or any byte 1 to 14 in either
/// (they cut the line), an '=' in the value, "//" in either, a space at either
/// end of a key that holds anything else, an empty key and a key holding '='.
/// False as well, and nothing written, when the file is missing (a symbolic link
/// to nothing included), is a directory, or cannot be read or written.
bool setConfigValue(const std::string& path, const std::string& key, const std::string& value);
