// The file and text toolkit after a fatal-error handler that returns: every
// failure path comes back with its failure value, its outputs as the header
// says, the message the default would write, and no ERROR.txt.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkfifo(), mkdir()

#include <map>
#include <string>
#include <vector>

#include "tests/returning_handler.h"
#include "toolkit/files/command_runner.h"
#include "toolkit/files/config_file.h"
#include "toolkit/files/file_routines.h"
#include "toolkit/files/text_cursor.h"

namespace {

using returning::FailureCase;

// Adds no members of its own; what the cases share is the set of files made at the start of the
// test.
class FilesFailures : public returning::InTempFolder {};

// A reader and a configuration that hold something already, to see them kept.
TextCursor heldReader()
{
    // The text "kept" is what keptReader() looks for afterwards, so a loader that cleared or
    // overwrote the reader before failing would be seen.
    TextCursor reader;
    loadTextCursorFromText(reader, "kept");
    return reader;
}
// The buffer is read as a C string, so the text has to end right after its four characters, in
// agreement with the stored length.
bool keptReader(const TextCursor& reader) { return reader.length == 4 && std::string(reader.buffer.data()) == "kept"; }

TEST_F(FilesFailures, EveryFailureReturnsItsValue)
{
    // These come before the table because its lambdas expect them. ASSERT stops the test here, as
    // a case run without its folder or pipe would fail for another reason than the one it names.
    ASSERT_EQ(mkdir("folder", 0700), 0);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    writeBytes("plain.txt", "a = 1\r\n");
    // Each case holds a label, a check that is true when the call failed as it should, and the
    // messages expected. The lambdas capture nothing, so each builds its own state. The explicit
    // length 8 in the first case keeps the zero byte and the "c" after it in the string.
    const std::vector<FailureCase> cases = {
        {"a zero byte in a batch line",
         [] { return !runCommands("", {"echo a> a.txt", std::string("echo b\0c", 8)}, false) &&
                     access(COMMAND_FILE, F_OK) != 0; },
         {"Pb execution LastCommand.bat: line 2 holds a zero byte"}},
        {"the batch file cannot be written",
         [] {
             // A folder under the batch file's name keeps it from being opened for writing. It is
             // removed again before returning, or the cases after it would meet the same obstacle.
             mkdir(COMMAND_FILE, 0700);
             bool refused = !runCommand("", "echo x", false);
             rmdir(COMMAND_FILE);
             return refused;
         },
         {"Pb execution LastCommand.bat"}},
        {"the batch cannot be started", [] { return !runCommand("missing_dir", "echo x", false); },
         {"Pb execution LastCommand.bat"}},
        {"a program that does not exist", [] { return !runProgram("", "no_such_program_vorlak"); },
         {"Pb execution no_such_program_vorlak"}},
        {"a text file that is missing",
         [] {
             TextCursor reader = heldReader();
             return !loadTextCursor(reader, "missing.txt") && keptReader(reader);
         },
         {"missing.txt"}},
        {"a text file that is a FIFO",
         [] {
             // Nothing ever writes to the pipe, so a plain blocking open for reading would wait
             // forever; the loader has to refuse it without that wait.
             TextCursor reader = heldReader();
             return !loadTextCursor(reader, "pipe") && keptReader(reader);
         },
         {"pipe"}},
        {"a configuration file that is missing",
         [] {
             ConfigFile config;
             config.lines = {"kept"};
             config.entries["k"] = "v";
             return !loadConfigFile(config, "missing.cfg", true) && config.lines == std::vector<std::string>{"kept"} &&
                    config.entries.size() == 1;
         },
         {"missing.cfg"}},
        {"a value from a folder", [] { return getConfigValue("folder", "a").empty(); }, {"folder"}},
        {"an int from a missing file", [] { return getConfigInt("missing.cfg", "a") == 0; }, {"missing.cfg"}},
        {"a float from a missing file", [] { return getConfigFloat("missing.cfg", "a") == 0.0f; }, {"missing.cfg"}},
        {"ints from a missing file",
         [] {
             // The 7 has to survive: a missing file leaves the vector alone.
             std::vector<int32_t> values = {7};
             return !getConfigInts("missing.cfg", "a", values) && values == std::vector<int32_t>{7};
         },
         {"missing.cfg"}},
        // Refused with false alone, no fatal error, as the header says.
        {"a rewrite of a missing file",
         [] { return !setConfigValue("missing.cfg", "a", "2") && access("missing.cfg", F_OK) != 0; },
         {}},
        {"a rename of a missing file", [] { return !renameFile("gone.txt", "plain.txt") && access("plain.txt", F_OK) == 0; },
         {"Error renaming gone.txt"}},
        {"a delete of a folder", [] { return !deleteFile("folder") && access("folder", F_OK) == 0; },
         {"Error deleting folder"}},
        {"a matching FIFO among the files to delete",
         [] {
             // By name the FIFO lies between two ordinary files. Both must be gone and the FIFO
             // still there, so one refusal makes the result false without ending the deletion of
             // the others.
             mkdir("tree", 0700);
             mkfifo("tree/b.tmp", 0600);
             std::ofstream("tree/a.tmp") << "a";
             std::ofstream("tree/c.tmp") << "c";
             bool refused = !deleteMatchingFiles("tree", "*.tmp");
             return refused && access("tree/a.tmp", F_OK) != 0 && access("tree/c.tmp", F_OK) != 0 &&
                    access("tree/b.tmp", F_OK) == 0;
         },
         {"Error deleting tree\\b.tmp"}},
    };
    // The rename case names plain.txt as its target, so the read below also shows that the table
    // left its contents alone.
    returning::expectFailuresReturn(cases);
    // What worked before works still.
    EXPECT_EQ(getConfigInt("plain.txt", "a"), 1);
}

}  // namespace
