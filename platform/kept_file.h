// Small files the game keeps between runs (the best scores), on POSIX calls:
// reading one that may be anything (a folder, a FIFO, a huge or a binary file)
// without blocking or reading it all, writing one so that a crash or a power cut
// leaves either the old file or the new one whole, sweeping what an interrupted
// write left, moving a file aside, and a lock that keeps two programs' rewrites
// of one file apart.
#pragma once
#include <cstddef>
#include <string>

// Reads at most maxBytes of the regular file at path into bytes. Returns "" when
// the whole file was read; "missing" when there is none; otherwise what keeps it
// from being read, for a message: "it is a folder", "it is a FIFO", "it is not a
// regular file", "it is larger than N bytes" (bytes then holds its first
// maxBytes) or the system's reason ("Permission denied"). Never opens a FIFO for
// a blocking read.
std::string platformReadKeptFile(const std::string& path, size_t maxBytes, std::string& bytes);

// Makes the folder and the missing folders above it (mode 0700, as the folders of
// a user's data are made). "" on success, else the folder and the reason.
std::string platformMakeKeptFolder(const std::string& folder);

// Writes bytes as the whole file at path: into a new file ".NAME.new-XXXXXX" in
// the same folder, flushed to the disk (fsync), renamed over path, and the folder
// flushed after the rename, so that the new name itself is on the disk. Returns ""
// on success, else the step and the reason; the old file is then untouched and
// the temporary file removed.
std::string platformWriteKeptFile(const std::string& path, const std::string& bytes);

// Waits for an exclusive advisory lock (flock) on ".NAME.lock" beside path, made
// (mode 0600) if missing; the folder must exist. Gives the descriptor that holds
// the lock, or -1 when the lock file cannot be made or opened (a read-only
// folder). Two programs that take it before they read the file and keep it until
// their write has renamed the new file never start from the same old text, and
// neither sweeps the other's temporary file.
int platformLockKeptFile(const std::string& path);
// Lets the lock go and closes its descriptor; -1 is let be.
void platformUnlockKeptFile(int lock);

// Removes the temporary files of platformWriteKeptFile for path that an
// interrupted write left in its folder.
void platformSweepKeptFileTemporaries(const std::string& path);

// Renames path to asidePath, replacing a file of that name. "" on success, else
// the reason.
std::string platformMoveKeptFileAside(const std::string& path, const std::string& asidePath);
