// Process start-up on fork and exec. A double fork leaves the program to the init
// process, which reaps it, and a close-on-exec pipe tells the caller whether the
// exec itself succeeded, so failures are reported without waiting for the program.
#include "platform/process.h"

#include "platform/file_system.h"

#include <fcntl.h>     // Required for: O_CLOEXEC
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe2(), chdir(), execv(), execvp(), _exit(), unlink()

#include <algorithm>  // Required for: sort()
#include <cctype>     // Required for: tolower(), toupper()
#include <cerrno>     // Required for: errno, EINTR
#include <cstdio>     // Required for: fopen(), fread()
#include <cstdlib>    // Required for: getenv(), mkostemp()

std::vector<std::string> splitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

static std::string lowerAscii(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

static bool isBlank(char c) { return c == ' ' || c == '\t'; }
static bool isOperatorByte(char c) { return c == '&' || c == '|' || c == '<' || c == '>'; }

// A line that sets the echo state, a remark ("rem" ended by the end of the line,
// a blank, one of the batch language's delimiters or an operator) or a "::"
// label does nothing.
static bool isBatchNoOp(const std::string& line)
{
    std::string lower = lowerAscii(line);
    if (lower.compare(0, 2, "::") == 0) return true;
    if (lower.compare(0, 3, "rem") == 0) {
        if (lower.size() == 3) return true;
        static const char REMARK_ENDS[] = " \t,;=\x0B\x0C&|<>()";
        for (const char* end = REMARK_ENDS; *end; ++end) {
            if (lower[3] == *end) return true;
        }
    }
    while (!lower.empty() && isBlank(lower.back())) lower.pop_back();
    return lower == "echo off" || lower == "echo on";
}

// The key wait of a paused batch file.
static bool isGetKey(const std::string& line)
{
    std::string lower = lowerAscii(line);
    size_t last = lower.find_last_not_of(" \t");
    return last != std::string::npos && lower.substr(0, last + 1) == "getkey";
}

// A word as one shell word that the shell reads as exactly these bytes.
static std::string shellQuoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Waits for one key: on a terminal without waiting for Enter and without echo,
// otherwise for one byte of standard input (none at its end).
static const char* const GET_KEY_SCRIPT =
    "if [ -t 0 ]; then vorlakTerminal=$(stty -g); stty -icanon -echo min 1 time 0; "
    "dd bs=1 count=1 >/dev/null 2>&1; stty \"$vorlakTerminal\"; "
    "else dd bs=1 count=1 >/dev/null 2>&1; fi";

namespace {

// One word of a batch line: its bytes once quotes and carets are taken off.
struct BatchWord {
    std::string text;
    bool present = false;  // an empty pair of quotes is a word too
    bool plain = true;     // no quote and no caret in it
};

// One command of a batch line: its words and its redirections, the latter
// already in shell form, in their order.
struct BatchCommand {
    std::vector<std::string> words;
    std::vector<std::string> redirections;
    bool empty() const { return words.empty() && redirections.empty(); }
};

}  // namespace

// Reads a word from position i: blanks and operators outside quotes end it;
// between double quotes every byte is text; a caret makes the next byte text,
// but an escaped blank still ends the word. A quote left open runs to the end.
static BatchWord readBatchWord(const std::string& line, size_t& i)
{
    BatchWord word;
    bool quoted = false;
    while (i < line.size()) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else {
                word.text += c;
            }
            ++i;
        } else if (c == '"') {
            quoted = true;
            word.present = true;
            word.plain = false;
            ++i;
        } else if (c == '^') {
            word.plain = false;
            if (i + 1 >= line.size()) {
                ++i;  // a caret at the very end escapes nothing
            } else if (isBlank(line[i + 1])) {
                ++i;  // the blank, left in place, ends the word
                break;
            } else {
                word.text += line[i + 1];
                word.present = true;
                i += 2;
            }
        } else if (isBlank(c) || isOperatorByte(c)) {
            break;
        } else {
            word.text += c;
            word.present = true;
            ++i;
        }
    }
    return word;
}

// A line that cannot run becomes a message on standard error; the lines after it
// run as usual.
static std::string batchLineError(const std::string& reason, const std::string& batchLine)
{
    return "printf '%s\\n' " + shellQuoted("Batch line not run (" + reason + "): " + batchLine) + " >&2";
}

// The shell function that lists the variables for "set" alone; the script
// defines it in front of its first line when a line calls it. A batch line of
// that name is a program word, run by exec, so it never reaches the function.
static const char* const LIST_VARIABLES = "vorlakListVariables";

// The variables of the environment as a batch lists them: NAME=value lines,
// sorted by name without regard to ASCII case.
static std::vector<std::string> environmentLines()
{
    std::vector<std::string> lines;
    for (char** variable = environ; variable && *variable; ++variable) lines.push_back(*variable);
    auto nameOf = [](const std::string& line) {
        std::string name = line.substr(0, line.find('='));
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    std::sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        std::string nameA = nameOf(a), nameB = nameOf(b);
        return nameA != nameB ? nameA < nameB : a < b;
    });
    return lines;
}

static std::string listVariablesFunction()
{
    std::string body;
    for (const std::string& line : environmentLines()) body += " " + shellQuoted(line);
    return std::string(LIST_VARIABLES) + "() { " + (body.empty() ? ":" : "printf '%s\\n'" + body) + "; }\n";
}

// The status of "exit", "exit N", "exit /b" and "exit /b N" in shell form (" N"
// with N the low byte of the number, as a process status keeps it, or "" for the
// status of the last command), or false when the words are not one of these.
static bool exitStatus(const std::vector<std::string>& words, std::string& status)
{
    size_t next = 1;
    if (next < words.size() && lowerAscii(words[next]) == "/b") ++next;
    status.clear();
    if (next == words.size()) return true;
    if (next + 1 != words.size()) return false;
    const std::string& number = words[next];
    if (number.empty()) return false;
    size_t digit = number[0] == '-' || number[0] == '+' ? 1 : 0;
    if (digit == number.size()) return false;
    unsigned value = 0;
    for (size_t i = digit; i < number.size(); ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
        value = (value * 10 + unsigned(number[i] - '0')) % 256;
    }
    if (number[0] == '-') value = (256 - value) % 256;
    status = " " + std::to_string(value);
    return true;
}

// The shell form of one command. Only the commands carried out here are shell
// commands: echo prints its words, cd changes the folder of the lines after it
// (alone it prints the folder), exit ends the batch, set alone lists the
// variables. Every other command word names a program, run by exec in a
// subshell, which starts a program found on PATH (or at the path given) and
// never a shell builtin, function or reserved word.
static std::string commandToShell(const BatchCommand& command, bool& listsVariables)
{
    std::string shell;
    if (command.words.empty()) {
        // Redirections alone: files are opened (and created) and nothing runs.
    } else {
        std::string name = lowerAscii(command.words[0]);
        std::string status;
        if (name == "echo") {
            std::string text;
            for (size_t i = 1; i < command.words.size(); ++i) text += (i > 1 ? " " : "") + command.words[i];
            shell = "printf '%s\\n' " + shellQuoted(text);
        } else if (name == "cd" && command.words.size() == 1) {
            shell = "pwd";
        } else if (name == "cd") {
            shell = "cd";
            for (size_t i = 1; i < command.words.size(); ++i) shell += " " + shellQuoted(command.words[i]);
        } else if (name == "exit" && exitStatus(command.words, status)) {
            shell = "exit" + status;
        } else if (name == "set" && command.words.size() == 1) {
            shell = LIST_VARIABLES;
            listsVariables = true;
        } else {
            shell = "( exec";
            for (const std::string& word : command.words) shell += " " + shellQuoted(word);
            shell += " )";
        }
    }
    for (const std::string& redirection : command.redirections) {
        shell += (shell.empty() ? "" : " ") + redirection;
    }
    return shell;
}

// batchLineToShell, noting whether the line calls the variable listing.
static std::string translateBatchLine(const std::string& batchLine, bool& listsVariables)
{
    if (batchLine.find('\0') != std::string::npos) return batchLineError("a zero byte", batchLine);
    std::vector<BatchCommand> commands(1);
    std::vector<std::string> joins;  // shell operators between the commands
    size_t i = 0;
    while (i < batchLine.size()) {
        char c = batchLine[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c == '&' || c == '|') {
            // "&&" and "||" as in the shell; "|" a pipe; one '&' runs the next
            // command after this one, which is the shell's ';'.
            bool doubled = i + 1 < batchLine.size() && batchLine[i + 1] == c;
            if (commands.back().empty()) return batchLineError("a command missing before " + std::string(1, c), batchLine);
            joins.push_back(doubled ? std::string(2, c) : c == '&' ? ";" : "|");
            commands.emplace_back();
            i += doubled ? 2 : 1;
            continue;
        }
        std::string handle;
        if (c != '<' && c != '>') {
            size_t wordStart = i;
            BatchWord word = readBatchWord(batchLine, i);
            bool redirects = i < batchLine.size() && (batchLine[i] == '<' || batchLine[i] == '>');
            // A lone digit right before '<' or '>' is the handle they redirect.
            if (redirects && word.plain && word.text.size() == 1 && word.text[0] >= '0' && word.text[0] <= '9' &&
                i == wordStart + 1) {
                handle = word.text;
            } else {
                if (word.present) commands.back().words.push_back(word.text);
                continue;
            }
        }
        // A redirection: "<", ">" or ">>", then a file name, or '&' and a handle.
        std::string redirection = handle + batchLine[i];
        ++i;
        if (redirection.back() == '>' && i < batchLine.size() && batchLine[i] == '>') {
            redirection += '>';
            ++i;
        }
        if (i < batchLine.size() && batchLine[i] == '&') {
            // A handle is copied by "<&" and ">&" only; the shell has no ">>&".
            if (redirection.size() >= 2 && redirection.compare(redirection.size() - 2, 2, ">>") == 0) {
                return batchLineError("a handle copy after >>", batchLine);
            }
            ++i;
            if (i >= batchLine.size() || batchLine[i] < '0' || batchLine[i] > '9') {
                return batchLineError("a handle number missing after " + redirection + "&", batchLine);
            }
            redirection += '&';
            redirection += batchLine[i++];
        } else {
            while (i < batchLine.size() && isBlank(batchLine[i])) ++i;
            BatchWord target = readBatchWord(batchLine, i);
            if (!target.present) return batchLineError("a file name missing after " + redirection, batchLine);
            redirection += shellQuoted(target.text);
        }
        commands.back().redirections.push_back(redirection);
    }
    if (commands.back().empty() && !joins.empty()) {
        // "a &" runs a; any other operator needs a command after it.
        if (joins.back() != ";") return batchLineError("a command missing after " + joins.back(), batchLine);
        joins.pop_back();
        commands.pop_back();
    }
    std::string shellLine;
    for (size_t k = 0; k < commands.size(); ++k) {
        const BatchCommand& command = commands[k];
        if (!command.words.empty() && !command.words[0].empty() && command.words[0][0] == '-') {
            // exec would read such a name as its own option.
            return batchLineError("a program name starting with '-'", batchLine);
        }
        std::string status;
        if (!command.words.empty() && lowerAscii(command.words[0]) == "exit" && !exitStatus(command.words, status)) {
            return batchLineError("an exit status that is not one whole number", batchLine);
        }
        if (k > 0) shellLine += " " + joins[k - 1] + " ";
        shellLine += commandToShell(command, listsVariables);
    }
    return shellLine;
}

std::string batchLineToShell(const std::string& batchLine)
{
    bool listsVariables = false;
    std::string shellLine = translateBatchLine(batchLine, listsVariables);
    return listsVariables ? listVariablesFunction() + shellLine : shellLine;
}

// Scans the line from position i for carets and quotes, i and quoted carrying
// the scan over: true when the line ends in a caret that escapes the line end
// (outside quotes, itself not escaped), and i is then left on that caret, which
// escapes the first byte of a line joined to it.
static bool endsInContinuation(const std::string& line, size_t& i, bool& quoted)
{
    for (; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '^' && !quoted) {
            if (i + 1 == line.size()) return true;
            ++i;
        }
    }
    return false;
}

std::string batchTextFault(const std::string& batchText)
{
    size_t zero = batchText.find('\0');
    if (zero == std::string::npos) return "";
    size_t line = 1;
    for (size_t i = 0; i < zero; ++i) line += batchText[i] == '\n';
    return "line " + std::to_string(line) + " holds a zero byte";
}

std::string batchToShellScript(const std::string& batchText)
{
    // The physical lines, each with "%%" read as '%' and its CR bytes dropped.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < batchText.size()) {
        size_t end = batchText.find('\n', start);
        if (end == std::string::npos) end = batchText.size();
        std::string line;
        for (size_t i = start; i < end; ++i) {
            char c = batchText[i];
            if (c == '\r') continue;
            line += c;
            if (c == '%' && i + 1 < end && batchText[i + 1] == '%') ++i;
        }
        lines.push_back(line);
        start = end + 1;
    }

    std::string script;
    bool listsVariables = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        // A caret at the end joins the next line, whose first byte it then escapes;
        // the scan goes on from the caret, so a long run of joined lines is read once.
        std::string line = lines[n];
        size_t scanned = 0;
        bool quoted = false;
        while (endsInContinuation(line, scanned, quoted) && n + 1 < lines.size()) line += lines[++n];
        size_t first = 0;
        while (first < line.size() && (isBlank(line[first]) || line[first] == '@')) ++first;
        line.erase(0, first);
        if (isBatchNoOp(line)) line.clear();
        script += isGetKey(line) ? GET_KEY_SCRIPT : translateBatchLine(line, listsVariables);
        script += '\n';
    }
    return listsVariables ? listVariablesFunction() + script : script;
}

static bool readBytes(const std::string& path, std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A relative path made absolute against the caller's working directory.
static std::string fromCallerDirectory(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    return platformCurrentDirectory() + "/" + path;
}

static std::string fileExtensionLower(const std::string& path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lowerAscii(path.substr(dot + 1));
}

static bool isRegularFile(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return !platformIsDirectory(path);
}

// A file of its own for a script, without a name: the shell reads it through
// /dev/fd, so a script of any length runs (one argument may hold only 128 KiB)
// and nothing is left behind. -1 when it cannot be made.
static int openScriptFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vorlak-batch-XXXXXX";
    int descriptor = ::mkostemp(&path[0], O_CLOEXEC);
    if (descriptor < 0 && path.compare(0, 5, "/tmp/") != 0) {
        path = "/tmp/vorlak-batch-XXXXXX";
        descriptor = ::mkostemp(&path[0], O_CLOEXEC);
    }
    if (descriptor >= 0) ::unlink(path.c_str());
    return descriptor;
}

static bool writeAll(int descriptor, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

bool platformStartProcess(const std::string& workDir, const std::string& commandLine)
{
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) return false;
    std::string program = nativePath(words[0]);
    bool searchPath = false;
    int script = -1;  // the translated batch file, when there is one

    std::string extension = fileExtensionLower(program);
    if (extension == "bat" || extension == "cmd") {
        std::string batchText;
        if (!readBytes(fromCallerDirectory(program), batchText)) return false;
        if (!batchTextFault(batchText).empty()) return false;
        script = openScriptFile();
        if (script < 0) return false;
        // The first line closes the script's descriptor for the programs it starts;
        // the shell reads the script through a descriptor of its own.
        if (!writeAll(script, "exec " + std::to_string(script) + "<&-\n" + batchToShellScript(batchText))) {
            ::close(script);
            return false;
        }
        words = {"/bin/sh", "/dev/fd/" + std::to_string(script)};
        program = "/bin/sh";
    } else if (program.find('/') != std::string::npos || isRegularFile(program)) {
        program = fromCallerDirectory(program);
    } else {
        searchPath = true;
    }

    // Everything the child needs is prepared before the fork.
    std::string directory = workDir.empty() ? "." : nativePath(workDir);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    int reportPipe[2];
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
        if (script >= 0) ::close(script);
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        ::close(reportPipe[0]);
        ::close(reportPipe[1]);
        if (script >= 0) ::close(script);
        return false;
    }
    if (child == 0) {
        ::close(reportPipe[0]);
        pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                int error = errno;
                (void)!::write(reportPipe[1], &error, sizeof error);
            }
            ::_exit(0);
        }
        // The shell opens the script by its descriptor, which must outlive the exec.
        if (script >= 0) ::fcntl(script, F_SETFD, 0);
        if (::chdir(directory.c_str()) == 0) {
            if (searchPath) {
                ::execvp(program.c_str(), argv.data());
            } else {
                ::execv(program.c_str(), argv.data());
            }
        }
        int error = errno;
        (void)!::write(reportPipe[1], &error, sizeof error);
        ::_exit(127);
    }

    ::close(reportPipe[1]);
    if (script >= 0) ::close(script);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = ::read(reportPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(reportPipe[0]);
    return got == 0;
}
