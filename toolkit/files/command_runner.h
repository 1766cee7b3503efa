/// @file
/// The command runner: a list of command lines written as the batch file
/// "LastCommand.bat" in the current directory (kept for inspection, replaced on
/// every run) and started as a new process in a chosen working directory, without
/// waiting for it.
///
/// Messages of fatalError (see ground/helpers/fatal_error.h), each returning false
/// after a handler that returns:
///   "Pb execution LastCommand.bat: line N holds a zero byte" (nothing written, nothing run)
///   "Pb execution LastCommand.bat" (the batch file cannot be written, or started)
///   "Pb execution <command line>" (runProgram cannot start it)
#pragma once
#include <string>
#include <vector>

const char* const COMMAND_FILE = "LastCommand.bat";  ///< the batch file runCommands writes and starts

const int PAUSE_LINE_COUNT = 2;  ///< lines of PAUSE_LINES
/// Added after the commands when a pause is asked for.
extern const char* const PAUSE_LINES[];  ///< PAUSE_LINE_COUNT of them

const int OEM_LETTER_COUNT = 15;  ///< letters of OEM_LETTERS
/// A Latin-1 accented letter and the same letter in the DOS console code pages.
struct OemLetter {
    unsigned char latin1;  ///< the letter in Latin-1
    unsigned char oem;     ///< the same letter in the DOS console code pages
};
extern const OemLetter OEM_LETTERS[];  ///< OEM_LETTER_COUNT of them

/// Writes the lines, each ended by CR LF, and the pause lines if pauseAtEnd, into
/// COMMAND_FILE, converts it with convertToOemText and starts it with runProgram.
/// Ends the program with "Pb execution LastCommand.bat" when the file cannot be
/// written or started, and with "Pb execution LastCommand.bat: line N holds a
/// zero byte" (nothing written, nothing run) when a line holds one. True once the
/// batch is started; false after a handler that returns.
///@{
bool runCommands(const std::string& workDir, const std::vector<std::string>& lines, bool pauseAtEnd);
bool runCommand(const std::string& workDir, const std::string& commandLine, bool pauseAtEnd);
///@}
/// Rewrites a text file with OEM_LETTERS applied and every '%' doubled; the two
/// paths may name the same file. A source that cannot be read counts as empty.
void convertToOemText(const std::string& sourcePath, const std::string& targetPath);
/// The bytes convertToOemText writes for a text.
std::string toOemText(const std::string& text);
/// Starts the command line in workDir ("" is "./"; a "\" is added when it ends in
/// neither separator); ends the program with "Pb execution " and the command line
/// when it cannot be started. True once started; false after a handler that returns.
bool runProgram(const std::string& workDir, const std::string& commandLine);
/// The working directory runProgram hands to the new process.
std::string processDirectory(const std::string& workDir);
