// Process start-up on fork and exec. A double fork leaves the program to the init
// process, which reaps it, and a close-on-exec pipe tells the caller whether the
// exec itself succeeded, so failures are reported without waiting for the program.
#include "platform/process.h"

#include "platform/file_system.h"

#include <fcntl.h>     // Required for: O_CLOEXEC
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe2(), chdir(), execv(), execvp(), _exit()

#include <cctype>  // Required for: tolower()
#include <cerrno>  // Required for: errno, EINTR
#include <cstdio>  // Required for: fopen(), fread()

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

// A line that only sets the echo state or is a remark does nothing in the shell.
static bool isBatchNoOp(const std::string& line)
{
    std::string lower = lowerAscii(line);
    while (!lower.empty() && (lower.back() == ' ' || lower.back() == '\t')) lower.pop_back();
    if (lower == "echo off" || lower == "echo on" || lower == "rem") return true;
    if (lower.compare(0, 4, "rem ") == 0 || lower.compare(0, 2, "::") == 0) return true;
    return false;
}

// The key wait of a paused batch file.
static bool isGetKey(const std::string& line)
{
    std::string lower = lowerAscii(line);
    size_t last = lower.find_last_not_of(" \t");
    return last != std::string::npos && lower.substr(0, last + 1) == "getkey";
}

// Bytes the shell reads as themselves in any place of a word.
static bool isShellPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.' || c == '/' || c == ',' || c == ':' || c == '@' ||
           c == '%' || c == '+';
}

// One byte as literal shell text: any byte but the plain ones gets a backslash.
static void appendShellLiteral(std::string& shellLine, char c)
{
    if (!isShellPlain(c)) shellLine += '\\';
    shellLine += c;
}

// Waits for one key: on a terminal without waiting for Enter and without echo,
// otherwise for one byte of standard input (none at its end).
static const char* const GET_KEY_SCRIPT =
    "if [ -t 0 ]; then vorlakTerminal=$(stty -g); stty -icanon -echo min 1 time 0; "
    "dd bs=1 count=1 >/dev/null 2>&1; stty \"$vorlakTerminal\"; "
    "else dd bs=1 count=1 >/dev/null 2>&1; fi";

std::string batchLineToShell(const std::string& batchLine)
{
    std::string shellLine;
    bool quoted = false;
    for (size_t i = 0; i < batchLine.size(); ++i) {
        char c = batchLine[i];
        char next = i + 1 < batchLine.size() ? batchLine[i + 1] : '\0';
        if (quoted) {
            // Between double quotes every byte is text, the caret included.
            if (c == '"') {
                shellLine += '\'';
                quoted = false;
            } else if (c == '\'') {
                shellLine += "'\\''";
            } else {
                shellLine += c;
            }
        } else if (c == '"') {
            shellLine += '\'';
            quoted = true;
        } else if (c == '^') {
            // The caret makes the next byte text; a caret at the end escapes nothing.
            // An escaped blank still separates the words a program reads.
            if (next == ' ' || next == '\t') {
                shellLine += batchLine[++i];
            } else if (i + 1 < batchLine.size()) {
                appendShellLiteral(shellLine, batchLine[++i]);
            }
        } else if (c == '&') {
            // "&&" runs on success as in the shell; one '&' runs the next command
            // after this one, which is the shell's ';' (its '&' would not wait).
            if (next == '&') {
                shellLine += "&&";
                ++i;
            } else {
                shellLine += ';';
            }
        } else if (c == '|' || c == ' ' || c == '\t') {
            shellLine += c;
        } else if (c == '>' || c == '<') {
            // Redirections: ">", ">>", "<", and a handle copy such as "2>&1".
            shellLine += c;
            if (c == '>' && next == '>') {
                shellLine += '>';
                ++i;
                next = i + 1 < batchLine.size() ? batchLine[i + 1] : '\0';
            }
            if (next == '&') {
                shellLine += '&';
                ++i;
            }
        } else {
            appendShellLiteral(shellLine, c);
        }
    }
    // A quote left open runs to the end of the line.
    if (quoted) shellLine += '\'';
    return shellLine;
}

std::string batchToShellScript(const std::string& batchText)
{
    std::string script;
    size_t start = 0;
    while (start < batchText.size()) {
        size_t end = batchText.find('\n', start);
        if (end == std::string::npos) end = batchText.size();
        std::string line = batchText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) first = line.size();
        while (first < line.size() && line[first] == '@') ++first;
        line.erase(0, first);
        if (isBatchNoOp(line)) line.clear();
        std::string expanded;
        for (size_t i = 0; i < line.size(); ++i) {
            expanded += line[i];
            if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
        }
        script += isGetKey(expanded) ? GET_KEY_SCRIPT : batchLineToShell(expanded);
        script += '\n';
    }
    return script;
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

bool platformStartProcess(const std::string& workDir, const std::string& commandLine)
{
    std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) return false;
    std::string program = nativePath(words[0]);
    bool searchPath = false;

    std::string extension = fileExtensionLower(program);
    if (extension == "bat" || extension == "cmd") {
        std::string batchText;
        if (!readBytes(fromCallerDirectory(program), batchText)) return false;
        words = {"/bin/sh", "-c", batchToShellScript(batchText), "sh"};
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
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(reportPipe[0]);
        ::close(reportPipe[1]);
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
