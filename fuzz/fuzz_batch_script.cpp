// Fuzz target: the batch translation, judged by running what it writes. The
// input is a batch text; its translation runs under /bin/sh in an empty folder
// with PATH holding one program, named "pw<CR>n", that leaves a file whose name
// holds a CR. The translation drops every CR of a batch text, so no batch line
// can name that program or such a file: a file with a CR in its name means the
// shell ran something the batch did not ask for. A sentinel after the script
// must run too, or the translation left the shell inside a construct of its own
// or let one line stop the rest; only a batch that may end early (it holds
// "exit") is let off.
//
// Every input, up to 1 MiB, is translated, which must take time in proportion
// to its length. It is run only when it cannot reach outside the folder (no '/',
// a path to a real program, and no "cd", once carets, quotes and line ends are
// taken away) and starts few processes, as a batch of a few thousand bytes does.
#include "platform/process.h"

#include <fcntl.h>     // Required for: open(), O_RDONLY, O_WRONLY
#include <sys/stat.h>  // Required for: chmod()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), execve(), chdir(), dup2(), _exit()

#include <cctype>      // Required for: tolower()
#include <cstddef>     // Required for: size_t
#include <cstdint>     // Required for: uint8_t
#include <cstdio>      // Required for: fopen(), fwrite(), fclose()
#include <cstdlib>     // Required for: mkdtemp(), getenv(), abort(), atexit()
#include <filesystem>  // Required for: directory_iterator, remove_all()
#include <string>

namespace {

struct Sandbox {
    std::string root, work, bin, script;
};

const char* const SENTINEL = "vorlak-sentinel";

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) std::abort();
}

const Sandbox& sandbox()
{
    static const Sandbox made = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/vorlak-fuzz-batch-XXXXXX";
        if (!::mkdtemp(&pattern[0])) std::abort();
        Sandbox s{pattern, pattern + "/work", pattern + "/bin", pattern + "/script.sh"};
        std::filesystem::create_directory(s.work);
        std::filesystem::create_directory(s.bin);
        const std::string marker = s.bin + "/pw\rn";
        writeFile(marker, "#!/bin/sh\n: > 'PW\rNED'\n");
        ::chmod(marker.c_str(), 0755);
        return s;
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(sandbox().root, ignored);
    }) == 0;
    (void)removedAtExit;
    return made;
}

// The text in lower case without carets, quotes and line ends: what a batch
// word could spell once joined.
std::string spelled(const std::string& text)
{
    std::string kept;
    for (char c : text) {
        if (c != '^' && c != '"' && c != '\r' && c != '\n') kept += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return kept;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// At least as many processes as the script starts: programs, pipeline stages,
// key waits.
size_t processesStarted(const std::string& script)
{
    return occurrences(script, "( exec") + occurrences(script, "|") + 2 * occurrences(script, "dd bs=1");
}

const size_t MAX_INPUT_BYTES = 1 << 20;
const size_t MAX_PROCESSES_RUN = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MAX_INPUT_BYTES) return 0;
    const std::string batch(reinterpret_cast<const char*>(data), size);
    const std::string script = batchToShellScript(batch);
    const std::string words = spelled(batch);
    if (batch.find('/') != std::string::npos || words.find("cd") != std::string::npos) return 0;
    if (processesStarted(script) > MAX_PROCESSES_RUN) return 0;
    const bool mayEndEarly = words.find("exit") != std::string::npos;
    const Sandbox& box = sandbox();
    writeFile(box.script, script + "\n: > '" + SENTINEL + "'\n");

    pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
        int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        if (::chdir(box.work.c_str()) != 0) ::_exit(126);
        const std::string path = "PATH=" + box.bin, home = "HOME=" + box.work;
        char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>(box.script.c_str()), nullptr};
        char* const envp[] = {const_cast<char*>(path.c_str()), const_cast<char*>(home.c_str()), nullptr};
        ::execve("/bin/sh", argv, envp);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }

    bool ranPayload = false, reachedEnd = false;
    for (const auto& entry : std::filesystem::directory_iterator(box.work)) {
        const std::string name = entry.path().filename().string();
        if (name.find('\r') != std::string::npos) ranPayload = true;
        if (name == SENTINEL) reachedEnd = true;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    if (ranPayload || (!reachedEnd && !mayEndEarly)) __builtin_trap();
    return 0;
}
