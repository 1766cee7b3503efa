// Fuzz target: the batch translation, judged by running what it writes. The
// input is a batch text; its translation runs under /bin/sh in an empty folder
// with PATH holding one program, named "pw<CR>n", that leaves a file whose name
// holds a CR. The translation drops every CR of a batch text, so no batch line
// can name that program or such a file: a file with a CR in its name means the
// shell ran something the batch did not ask for. A sentinel after the script
// must run too, or the translation left the shell inside a construct of its own.
//
// Inputs that could reach outside the folder are passed over: a '/' (a path
// to a real program) and "cd" once carets, quotes and line ends are taken away.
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

bool reachesOutside(const std::string& text)
{
    if (text.find('/') != std::string::npos) return true;
    std::string kept;
    for (char c : text) {
        if (c != '^' && c != '"' && c != '\r' && c != '\n') kept += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return kept.find("cd") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024) return 0;
    const std::string batch(reinterpret_cast<const char*>(data), size);
    if (reachesOutside(batch)) return 0;
    const Sandbox& box = sandbox();
    writeFile(box.script, batchToShellScript(batch) + "\n: > '" + SENTINEL + "'\n");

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
    if (ranPayload || !reachedEnd) __builtin_trap();
    return 0;
}
