// The file-system services of the file and text toolkit, on POSIX calls: paths
// written with '/' or '\', directory creation, removal and listing, the current
// directory, whole-file replacement, and the Windows-style wildcard search over
// one directory.
#pragma once
#include <string>
#include <vector>

// One entry of a directory read.
struct DirectoryEntry {
    std::string name;   // Entry name alone, without its directory
    bool isDirectory;   // True for sub-directories (symbolic links are followed)
};

// The path with every '\' turned into '/', so that both separate directories.
std::string nativePath(const std::string& path);

bool platformIsDirectory(const std::string& path);
// New directory with the default permissions; false when it cannot be made.
bool platformCreateDirectory(const std::string& path);
// Removes an empty directory; false otherwise.
bool platformRemoveDirectory(const std::string& path);
// Absolute path of the working directory, whole; "" if it cannot be read.
std::string platformCurrentDirectory();
// Makes the path the working directory; false when it cannot.
bool platformChangeDirectory(const std::string& path);
// Absolute path of the folder of the running program's file; "" if unknown.
std::string platformExecutableFolder();

// Makes the bytes the file's whole content: they go to a new file in the same
// folder (".<name>.XXXXXX"), which is flushed to the disk and renamed over the
// path only when every byte went out, so the old file stays whole whenever this
// fails (disk full, a file-size limit, no room in the folder). The new file
// keeps the old one's permission bits; a symbolic link stays a link to the
// replaced file. A rename cannot keep the rest of what belongs to the old file
// rather than to its content: the new file is owned by whoever replaces it (its
// group too), other hard links to the old file keep the old content, and
// extended attributes and access lists are not carried over. Readers of the
// path see the old file whole or the new one whole, never a part. False, with no temporary file left, on any failure. A file-size
// limit also raises SIGXFSZ, which ends the process unless it ignores that signal;
// the old file is whole then too.
bool platformReplaceFile(const std::string& path, const void* bytes, size_t count);

// Opens the file, following symbolic links, and waits for an exclusive advisory
// lock (flock) on it; gives the descriptor that holds the lock, or -1 when the
// path names no file that can be opened for reading (missing, a dangling link,
// a directory). A file replaced by a rename while this waited is let go and the
// file now at the path locked instead, so the lock is always on the file the
// path names. Rewrites that take this lock before they read and keep it until
// their rename never start from the same old text.
int platformLockFile(const std::string& path);
// Lets the lock go and closes its descriptor.
void platformUnlockFile(int lock);

// Appends the entries of the directory in the order the system returns them, "."
// and ".." included. False (nothing appended) when the directory cannot be read.
bool platformReadDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

// Windows file-name wildcards: '*' is any run of characters, '?' one character,
// letters compare without regard to ASCII case, and a final ".*" also matches a
// name without a dot (so "*.*" matches every name).
bool wildcardMatches(const std::string& pattern, const std::string& name);

// The entries of one directory whose names match the wildcard name of the pattern,
// such as "dir\*.tmp" or "*.txt" (the working directory). A pattern that ends with
// a separator, or whose directory cannot be read, finds nothing.
void platformFindFiles(const std::string& pattern, std::vector<DirectoryEntry>& entries);
