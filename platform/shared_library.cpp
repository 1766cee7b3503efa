// Libraries opened at run time.
#include "platform/shared_library.h"

#include <dlfcn.h>  // Required for: dlopen(), dlsym(), dlclose(), dlerror()

std::string openSharedLibrary(const char* soname, const LibraryFunction* functions, int count, void*& handle)
{
    handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        return std::string("cannot open ") + soname + ": " + (reason ? reason : "unknown error");
    }
    for (int i = 0; i < count; i++) {
        // Looked up in the library and in the libraries it brought with it.
        *functions[i].address = dlsym(handle, functions[i].name);
        if (!*functions[i].address) {
            closeSharedLibrary(handle);
            return std::string(soname) + " has no function " + functions[i].name;
        }
    }
    return "";
}

void* findLibraryFunction(void* handle, const char* name) { return handle ? dlsym(handle, name) : nullptr; }

void closeSharedLibrary(void*& handle)
{
    if (handle) dlclose(handle);
    handle = nullptr;
}
