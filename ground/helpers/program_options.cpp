/*
 * Turns a command line into a list of table indexes with their values, and reports the first
 * problem as text instead of printing or exiting. Each argument is split at its first "=", its
 * name is looked up in the caller's table, and the table entry decides whether a value must
 * follow. Values stay text; turning one into a number is a separate step.
 */
#include "ground/helpers/program_options.h"

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: fwrite(), fflush(), fprintf()
#include <cstring>  // Required for: strcmp(), strncmp(), strlen(), strerror()

// The length test makes the match exact: for "--seed=5" the length is 6, so "--seed" matches,
// while "--se" finds nothing.
static int findOption(const char* name, size_t length, const ProgramOption* options, int optionCount)
{
    for (int i = 0; i < optionCount; i++)
        if (std::strlen(options[i].name) == length && std::strncmp(options[i].name, name, length) == 0) return i;
    return -1;
}

std::string readProgramOptions(int argumentCount, const char* const* arguments, const ProgramOption* options,
                               int optionCount, std::vector<GivenOption>& given)
{
    given.clear();
    for (int a = 1; a < argumentCount; a++) {
        const char* argument = arguments[a];
        if (std::strncmp(argument, "--", 2) != 0 || argument[2] == '\0')
            return std::string("unexpected argument '") + argument + "'";
        const char* equals = std::strchr(argument, '=');
        size_t nameLength = equals ? size_t(equals - argument) : std::strlen(argument);
        int option = findOption(argument, nameLength, options, optionCount);
        if (option < 0) return "unknown option '" + std::string(argument, nameLength) + "'";
        GivenOption entry{option, ""};
        const ProgramOption& known = options[option];
        if (!known.valueName) {
            if (equals) return std::string(known.name) + " takes no value";
        } else if (equals) {
            entry.value = equals + 1;
        } else if (a + 1 < argumentCount) {
            // The next argument is taken as it stands, even when it begins with "--", and the loop
            // then skips it.
            entry.value = arguments[++a];
        } else {
            return std::string(known.name) + " needs a value " + known.valueName;
        }
        given.push_back(entry);
    }
    return "";
}

bool readUnsigned32(const std::string& text, unsigned long& value)
{
    // Ten digits reach at most 9999999999, so the 64-bit sum cannot overflow; longer text is
    // refused even when it is only leading zeros. A refusal leaves value unchanged.
    if (text.empty() || text.size() > 10) return false;
    unsigned long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + unsigned(c - '0');
    }
    if (number > 4294967295ull) return false;
    value = (unsigned long)number;
    return true;
}

int printProgramText(const char* programName, const std::string& text)
{
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Output may still sit in the buffer after fwrite, so a full disk may show only at the flush.
    written = std::fflush(stdout) == 0 && written && !std::ferror(stdout);
    if (written) return 0;
    const int reason = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName,
                 reason ? std::strerror(reason) : "write error");
    return 1;
}
