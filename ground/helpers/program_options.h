// Command-line options of the programs: long options only ("--name", a value
// after it or after "="), read against a table the program gives. Owns nothing
// global; the programs print their own help and version.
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

// A whole decimal number from 0 to 4294967295, digits only; false for anything else.
bool readUnsigned32(const std::string& text, unsigned long& value);
