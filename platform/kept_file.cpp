// Kept files on POSIX calls: open with O_NONBLOCK and fstat before any read, so a
// FIFO or a device is named and never read; mkostemp, write, fsync, rename and an
// fsync of the folder for a write that is whole or absent after a crash.
#include "platform/kept_file.h"

#include <dirent.h>    // Required for: opendir(), readdir(), closedir()
#include <sys/file.h>  // Required for: flock()
#include <fcntl.h>     // Required for: open(), O_* flags
#include <sys/stat.h>  // Required for: fstat(), lstat(), mkdir(), fchmod()
#include <unistd.h>    // Required for: read(), write(), fsync(), close(), unlink()

#include <cerrno>    // Required for: errno, EINTR, EEXIST
#include <cstdio>    // Required for: rename()
#include <cstdlib>   // Required for: mkostemp()
#include <cstring>   // Required for: strerror()

// The suffix of a temporary file after ".NAME": ".new-" and mkostemp's six characters.
static const char TEMPORARY_MARK[] = ".new-";
static const size_t TEMPORARY_RANDOM_CHARACTERS = 6;

static std::string reason() { return std::strerror(errno); }

static void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

static std::string kindProblem(mode_t mode)
{
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    return "it is not a regular file";
}

std::string platformReadKeptFile(const std::string& path, size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT ? "missing" : reason();
    struct stat info;
    if (::fstat(descriptor, &info) != 0) {
        const std::string problem = reason();
        ::close(descriptor);
        return problem;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return kindProblem(info.st_mode);
    }
    // One byte more than allowed tells a file that is too large.
    std::string buffer(maxBytes + 1, '\0');
    size_t filled = 0;
    std::string problem;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(descriptor, &buffer[filled], buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = reason();
            break;
        }
        if (got == 0) break;
        filled += size_t(got);
    }
    ::close(descriptor);
    if (!problem.empty()) return problem;
    if (filled > maxBytes) {
        buffer.resize(maxBytes);
        bytes = buffer;
        return "it is larger than " + std::to_string(maxBytes) + " bytes";
    }
    buffer.resize(filled);
    bytes = buffer;
    return "";
}

std::string platformMakeKeptFolder(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? "" : folder + ": it is not a folder";
    std::string above, name;
    splitPath(folder, above, name);
    if (above != folder && above != "." && above != "/") {
        const std::string problem = platformMakeKeptFolder(above);
        if (!problem.empty()) return problem;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder + ": " + reason();
    return "";
}

static bool writeAll(int descriptor, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

// Flushes the folder's entries (the rename) to the disk.
static bool syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

std::string platformWriteKeptFile(const std::string& path, const std::string& bytes)
{
    std::string folder, name;
    splitPath(path, folder, name);
    std::string temporary = folder + "/." + name + TEMPORARY_MARK + std::string(TEMPORARY_RANDOM_CHARACTERS, 'X');
    const int descriptor = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0) return "cannot make a temporary file in " + folder + ": " + reason();
    std::string problem;
    if (!writeAll(descriptor, bytes))
        problem = "cannot write " + temporary + ": " + reason();
    else if (::fchmod(descriptor, 0644) != 0)
        problem = "cannot set the permissions of " + temporary + ": " + reason();
    else if (::fsync(descriptor) != 0)
        problem = "cannot flush " + temporary + " to the disk: " + reason();
    if (::close(descriptor) != 0 && problem.empty()) problem = "cannot close " + temporary + ": " + reason();
    if (problem.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        problem = "cannot rename " + temporary + " to " + path + ": " + reason();
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return problem;
    }
    if (!syncFolder(folder)) return "cannot flush the folder " + folder + " to the disk: " + reason();
    return "";
}

// The suffix of the lock beside a kept file, after ".NAME".
static const char LOCK_MARK[] = ".lock";

int platformLockKeptFile(const std::string& path)
{
    std::string folder, name;
    splitPath(path, folder, name);
    const std::string lockPath = folder + "/." + name + LOCK_MARK;
    // O_NOFOLLOW: a link planted at the lock's name is not followed to make a file elsewhere.
    const int descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    int status;
    while ((status = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (status != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void platformUnlockKeptFile(int lock)
{
    if (lock < 0) return;
    ::flock(lock, LOCK_UN);
    ::close(lock);
}

void platformSweepKeptFileTemporaries(const std::string& path)
{
    std::string folder, name;
    splitPath(path, folder, name);
    const std::string prefix = "." + name + TEMPORARY_MARK;
    DIR* handle = ::opendir(folder.c_str());
    if (!handle) return;
    while (struct dirent* entry = ::readdir(handle)) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + TEMPORARY_RANDOM_CHARACTERS ||
            entryName.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string entryPath = folder + "/" + entryName;
        struct stat info;
        if (::lstat(entryPath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(entryPath.c_str());
    }
    ::closedir(handle);
}

std::string platformMoveKeptFileAside(const std::string& path, const std::string& asidePath)
{
    if (std::rename(path.c_str(), asidePath.c_str()) != 0) return reason();
    std::string folder, name;
    splitPath(path, folder, name);
    syncFolder(folder);
    return "";
}
