// Libraries opened at run time by their soname, with a table of the functions a
// caller looks up in them; for a library a program needs only now and then, so
// that it starts without it. POSIX dlopen.
#pragma once
#include <string>

// One function to look up: its name and where its address goes.
struct LibraryFunction {
    const char* name;
    void** address;
};

// Opens the library and fills every address of the table. "" when all are
// found; otherwise what went wrong ("cannot open S: <reason>" or "S has no
// function F"), with nothing left open and handle null.
std::string openSharedLibrary(const char* soname, const LibraryFunction* functions, int count, void*& handle);
// The address of a function that only some versions of an open library have;
// null when this one has none.
void* findLibraryFunction(void* handle, const char* name);
// Closes a library that openSharedLibrary opened; handle becomes null.
void closeSharedLibrary(void*& handle);
