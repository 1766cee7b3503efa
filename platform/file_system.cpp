// File-system services on POSIX calls: mkdir, rmdir, getcwd, opendir/readdir,
// stat, and mkstemp with rename for whole-file replacement, flock for rewrites. Paths are taken with either separator and turned into POSIX ones here.
#include "platform/file_system.h"

#include <dirent.h>    // Required for: opendir(), readdir(), closedir()
#include <fcntl.h>     // Required for: open(), O_RDONLY, O_CLOEXEC
#include <sys/file.h>  // Required for: flock()
#include <sys/stat.h>  // Required for: stat(), fstat(), mkdir(), fchmod()
#include <unistd.h>    // Required for: rmdir(), getcwd(), chdir(), readlink(), write(), fsync(), close(), unlink()

#include <cctype>   // Required for: tolower()
#include <cerrno>   // Required for: errno, ERANGE, EINTR
#include <climits>  // Required for: PATH_MAX
#include <cstdio>   // Required for: rename()
#include <cstdlib>  // Required for: mkostemp(), realpath()

// Converts backslashes to slashes, then hands the path to the POSIX calls; failures come back as
// false, an empty string or -1, while platformFindFiles simply adds nothing. platformReplaceFile
// puts a new file at the path instead of rewriting the old one, so platformLockFile checks, once
// it holds its lock, that the path still names the file it locked. A search runs from
// platformFindFiles through platformReadDirectory, and wildcardMatches then filters the names. No
// state is kept between calls: a held lock lives in the descriptor given to the caller.
std::string nativePath(const std::string& path)
{
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

bool platformIsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool platformCreateDirectory(const std::string& path)
{
    // Fails when the path already exists or its parent is missing; the process's umask narrows the
    // 0777.
    return ::mkdir(nativePath(path).c_str(), 0777) == 0;
}

bool platformRemoveDirectory(const std::string& path)
{
    return ::rmdir(nativePath(path).c_str()) == 0;
}

std::string platformCurrentDirectory()
{
    std::string buffer(556, '\0');
    // ERANGE means the buffer is too short, so it doubles (556, 1112, ...) until the path fits;
    // another error gives an empty string.
    while (::getcwd(&buffer[0], buffer.size()) == nullptr) {
        if (errno != ERANGE) return "";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool platformChangeDirectory(const std::string& path) { return ::chdir(nativePath(path).c_str()) == 0; }

std::string platformExecutableFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", &buffer[0], buffer.size());
    // readlink cuts a long target short without an error and adds no terminator, so a completely
    // filled buffer counts as failure.
    if (length <= 0 || size_t(length) >= buffer.size()) return "";
    buffer.resize(size_t(length));
    const size_t slash = buffer.rfind('/');
    // The slash is dropped except for the root: "/opt/game/run" gives "/opt/game", "/run" gives
    // "/".
    return slash == std::string::npos ? "" : buffer.substr(0, slash == 0 ? 1 : slash);
}

bool platformReplaceFile(const std::string& path, const void* bytes, size_t count)
{
    std::string target = nativePath(path);
    // Through a symbolic link the file it names is replaced; the link stays.
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) != nullptr) target = resolved;
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Made in the target's own folder, since rename cannot cross file systems: "data/a.txt" gives
    // "data/.a.txt.XXXXXX", whose X's mkostemp fills in place.
    std::string temporary = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";
    int descriptor = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0) return false;

    bool ok = true;
    const char* next = static_cast<const char*>(bytes);
    size_t left = count;
    while (ok && left > 0) {
        // A write may take only part of the bytes, so the loop advances by what was written.
        ssize_t written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
        } else {
            next += written;
            left -= size_t(written);
        }
    }
    // The new file gets the old one's permissions rather than mkstemp's 0600.
    struct stat old;
    if (ok && ::stat(target.c_str(), &old) == 0) ok = ::fchmod(descriptor, old.st_mode & 07777) == 0;
    // Flushed before the rename, so that a crash does not leave the name on a file whose data
    // never reached the disk.
    if (ok) ok = ::fsync(descriptor) == 0;
    // close stands first so that the descriptor is closed even after an earlier failure.
    ok = ::close(descriptor) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Waits for an exclusive lock on an existing file and returns the descriptor holding it, which the
// caller passes to platformUnlockFile; -1 on failure. The file is not created.
int platformLockFile(const std::string& path)
{
    std::string target = nativePath(path);
    for (;;) {
        int descriptor = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return -1;
        struct stat locked, named;
        int status;
        while ((status = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (status != 0 || ::fstat(descriptor, &locked) != 0 || S_ISDIR(locked.st_mode)) {
            ::close(descriptor);
            return -1;
        }
        // Still the file at the path, or one renamed over it while this waited.
        if (::stat(target.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
            return descriptor;
        }
        ::close(descriptor);
    }
}

void platformUnlockFile(int lock)
{
    // Accepts the -1 of a failed platformLockFile.
    if (lock < 0) return;
    ::flock(lock, LOCK_UN);
    ::close(lock);
}

// Appends to entries without clearing them; "." and ".." are included as readdir gives them.
bool platformReadDirectory(const std::string& path, std::vector<DirectoryEntry>& entries)
{
    std::string directory = nativePath(path);
    if (directory.empty()) directory = ".";
    DIR* handle = ::opendir(directory.c_str());
    if (!handle) return false;
    std::string prefix = directory;
    if (prefix.back() != '/') prefix += '/';
    while (struct dirent* entry = ::readdir(handle)) {
        DirectoryEntry found;
        found.name = entry->d_name;
        // Some file systems report no type, and a link has its own, so those two cases ask stat,
        // which follows links: a link to a folder counts as a folder.
        if (entry->d_type == DT_DIR) {
            found.isDirectory = true;
        } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info;
            found.isDirectory = ::stat((prefix + found.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } else {
            found.isDirectory = false;
        }
        entries.push_back(found);
    }
    ::closedir(handle);
    return true;
}

// Plain '*' and '?' matching with backtracking to the last '*' seen.
static bool globMatches(const std::string& pattern, size_t patternLength, const std::string& name)
{
    size_t p = 0, n = 0;
    size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < patternLength && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < patternLength &&
                   (pattern[p] == '?' ||
                    std::tolower(static_cast<unsigned char>(pattern[p])) ==
                        std::tolower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // The last '*' takes one more character and matching resumes behind it. With "*.txt"
            // and "a.b.txt", the '.' at 1 matches but 'b' is not 't', so n returns to 2 and moves
            // on until ".txt" matches from 3.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternLength && pattern[p] == '*') ++p;
    return p == patternLength;
}

bool wildcardMatches(const std::string& pattern, const std::string& name)
{
    if (globMatches(pattern, pattern.size(), name)) return true;
    size_t length = pattern.size();
    // A closing ".*" also matches a name without an extension: "data.*" is retried as "data", and
    // "*.*" as "*".
    return length >= 2 && pattern.compare(length - 2, 2, ".*") == 0 &&
           globMatches(pattern, length - 2, name);
}

// Wildcards work only in the last part of the path: "maps\*.bmp" lists "maps" and filters by
// "*.bmp". Found entries carry the bare name, without the folder.
void platformFindFiles(const std::string& pattern, std::vector<DirectoryEntry>& entries)
{
    std::string path = nativePath(pattern);
    size_t slash = path.rfind('/');
    std::string directory = ".";
    std::string namePattern = path;
    if (slash != std::string::npos) {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        namePattern = path.substr(slash + 1);
    }
    if (namePattern.empty()) return;
    std::vector<DirectoryEntry> all;
    if (!platformReadDirectory(directory, all)) return;
    for (const DirectoryEntry& entry : all) {
        if (wildcardMatches(namePattern, entry.name)) entries.push_back(entry);
    }
}
