// Command-line options of the programs: long options only ("--name", a value
// after it or after "="), read against a table the program gives. Owns nothing
// global; the programs give their own help and version texts.
#pragma once
#include <string>
#include <vector>

struct ProgramOption {
    const char* name;       // "--seed"
    const char* valueName;  // "N" for an option that takes a value; nullptr when it takes none
};

struct GivenOption {
    int option;         // index into the program's table
    std::string value;  // the value, for an option that takes one
};

// Reads arguments 1 to argumentCount - 1. Returns "" when every argument is an
// option of the table, with the options in the order given; otherwise the
// problem in one line ("unknown option '--x'", "--seed needs a value N",
// "--help takes no value", "unexpected argument 'x'").
std::string readProgramOptions(int argumentCount, const char* const* arguments, const ProgramOption* options,
                               int optionCount, std::vector<GivenOption>& given);

// Prints the text (a help or a version line) on standard output and returns the
// exit status: 0 when all of it went out, else 1 after one line on standard
// error, "PROGRAM: cannot write to standard output: REASON" (a full disk, a
// closed output).
int printProgramText(const char* programName, const std::string& text);

// A whole decimal number from 0 to 4294967295, digits only; false for anything else.
bool readUnsigned32(const std::string& text, unsigned long& value);
