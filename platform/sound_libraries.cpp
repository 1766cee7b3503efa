// The sound output's libraries opened at run time, and the functions it calls
// passed on to them.
#include "platform/sound_libraries.h"

#include "platform/shared_library.h"

#include <AL/al.h>       // Required for: the OpenAL functions defined here
#include <AL/alc.h>      // Required for: the ALC functions defined here
#include <cstdarg>       // Required for: va_list (alsa/error.h needs it first)
#include <alsa/error.h>  // Required for: snd_lib_error_set_handler()
#include <sndfile.h>     // Required for: sf_open(), sf_readf_short()

#include <cstdio>  // Required for: fprintf()

namespace {

// Where each library's functions are, once it is open; typed by the headers'
// own declarations.
struct OpenAlCalls {
    // decltype does not evaluate its operand, so naming the function here only borrows its type. A
    // null member means there is no library behind it, which is what the functions at the end of
    // the file test before they pass a call on.
    decltype(&alBufferData) bufferData;
    decltype(&alDeleteBuffers) deleteBuffers;
    decltype(&alDeleteSources) deleteSources;
    decltype(&alGenBuffers) genBuffers;
    decltype(&alGenSources) genSources;
    decltype(&alGetBufferi) getBufferi;
    decltype(&alGetError) getError;
    decltype(&alGetSourcei) getSourcei;
    decltype(&alSource3f) source3f;
    decltype(&alSourcePause) sourcePause;
    decltype(&alSourcePlay) sourcePlay;
    decltype(&alSourceQueueBuffers) sourceQueueBuffers;
    decltype(&alSourceRewind) sourceRewind;
    decltype(&alSourceStop) sourceStop;
    decltype(&alSourceUnqueueBuffers) sourceUnqueueBuffers;
    decltype(&alSourcef) sourcef;
    decltype(&alSourcei) sourcei;
    decltype(&alcCloseDevice) closeDevice;
    decltype(&alcCreateContext) createContext;
    decltype(&alcDestroyContext) destroyContext;
    decltype(&alcMakeContextCurrent) makeContextCurrent;
    decltype(&alcOpenDevice) openDevice;
};
struct SndfileCalls {
    decltype(&sf_close) close;
    decltype(&sf_open) open;
    decltype(&sf_readf_short) readfShort;
    decltype(&sf_seek) seek;
};
struct AlsaCalls {
    decltype(&snd_lib_error_set_handler) setErrorHandler;
};

// Filled by openSoundLibrariesNamed; all null until then, and after a failure.
OpenAlCalls al = {};
SndfileCalls sndfile = {};
AlsaCalls alsa = {};
// Indexed like the libraries table in openSoundLibrariesNamed; null where nothing is open.
void* libraryHandles[3] = {};
// Set by a failed try as well, so a missing library is not looked for again at each sound call. An
// opening by name counts as the try too, and openSoundLibraries then leaves its result in place.
bool librariesTried = false;
std::string librariesProblem;  // of the last try; "" when open

// Makes a table row that points at the member itself, so the lookup writes straight into it. The
// template takes each member's own pointer type; the cast to void** relies on POSIX storing a
// function address in a void*.
template <typename Function>
LibraryFunction entry(const char* name, Function& address)
{
    return {name, reinterpret_cast<void**>(&address)};
}

// True when the libraries are open; opens them on the first call.
bool librariesOpen() { return openSoundLibraries().empty(); }

}  // namespace

std::string openSoundLibrariesNamed(const char* openAlName, const char* sndfileName, const char* alsaName)
{
    // A function passed on below needs its row here: without one its pointer stays null, and the
    // call quietly does nothing even with the library open.
    const LibraryFunction openAlFunctions[] = {
        entry("alBufferData", al.bufferData),
        entry("alDeleteBuffers", al.deleteBuffers),
        entry("alDeleteSources", al.deleteSources),
        entry("alGenBuffers", al.genBuffers),
        entry("alGenSources", al.genSources),
        entry("alGetBufferi", al.getBufferi),
        entry("alGetError", al.getError),
        entry("alGetSourcei", al.getSourcei),
        entry("alSource3f", al.source3f),
        entry("alSourcePause", al.sourcePause),
        entry("alSourcePlay", al.sourcePlay),
        entry("alSourceQueueBuffers", al.sourceQueueBuffers),
        entry("alSourceRewind", al.sourceRewind),
        entry("alSourceStop", al.sourceStop),
        entry("alSourceUnqueueBuffers", al.sourceUnqueueBuffers),
        entry("alSourcef", al.sourcef),
        entry("alSourcei", al.sourcei),
        entry("alcCloseDevice", al.closeDevice),
        entry("alcCreateContext", al.createContext),
        entry("alcDestroyContext", al.destroyContext),
        entry("alcMakeContextCurrent", al.makeContextCurrent),
        entry("alcOpenDevice", al.openDevice),
    };
    const LibraryFunction sndfileFunctions[] = {
        entry("sf_close", sndfile.close),
        entry("sf_open", sndfile.open),
        entry("sf_readf_short", sndfile.readfShort),
        entry("sf_seek", sndfile.seek),
    };
    const LibraryFunction alsaFunctions[] = {entry("snd_lib_error_set_handler", alsa.setErrorHandler)};
    struct Library {
        const char* soname;
        const LibraryFunction* functions;
        int count;
    };
    // The order fixes which slot of libraryHandles each library gets. The ALSA count is written by
    // hand and has to grow with its table, while the other two follow from their rows.
    const Library libraries[] = {
        {openAlName, openAlFunctions, int(sizeof openAlFunctions / sizeof openAlFunctions[0])},
        {sndfileName, sndfileFunctions, int(sizeof sndfileFunctions / sizeof sndfileFunctions[0])},
        {alsaName, alsaFunctions, 1},
    };
    // From here until the loop refills them, the pointers of an earlier opening lead into closed
    // libraries, so no sound call may run in between.
    for (void*& handle : libraryHandles) closeSharedLibrary(handle);
    librariesTried = true;
    // A reference, so the text written here is also what openSoundLibraries hands out later.
    std::string& problem = librariesProblem;
    problem.clear();
    // Stops at the first failure. If libsndfile (i = 1) fails, slot 0 holds OpenAL, slot 1 was
    // nulled by openSharedLibrary and slot 2 was never filled.
    for (int i = 0; i < 3 && problem.empty(); i++)
        problem = openSharedLibrary(libraries[i].soname, libraries[i].functions, libraries[i].count,
                                    libraryHandles[i]);
    if (problem.empty()) return problem;
    // All three or none: in that same case the OpenAL pointers are already filled, and closing the
    // library leaves them dangling. Clearing the structs makes the null tests below hold again.
    for (void*& handle : libraryHandles) closeSharedLibrary(handle);
    al = {};
    sndfile = {};
    alsa = {};
    return problem;
}

const std::string& openSoundLibraries()
{
    // The order of the test matters: once a try was made, the right side is skipped, so neither
    // the opening nor the message is repeated. The opening fills librariesProblem before the
    // message reads it.
    if (!librariesTried && !openSoundLibrariesNamed(OPENAL_SONAME, SNDFILE_SONAME, ALSA_SONAME).empty())
        std::fprintf(stderr, "Vorlak: %s; the sound output needs it, sound is off.\n", librariesProblem.c_str());
    return librariesProblem;
}

// The functions the sound output calls. It calls OpenAL only on a device that
// alcOpenDevice gave, so without the libraries only the first call of each
// group below is ever made; the others still do nothing rather than crash.
extern "C" {

int snd_lib_error_set_handler(snd_lib_error_handler_t handler)
{
    // The pointer came from dlsym on the opened library's handle, so it leads to the library's
    // function and not back to this one of the same name.
    return librariesOpen() ? alsa.setErrorHandler(handler) : 0;
}

// Asks librariesOpen rather than testing the pointer, because this may be the first sound call and
// has to trigger the opening. A null device makes soundOutputInit choose the silent output.
ALCdevice* alcOpenDevice(const ALCchar* name) { return librariesOpen() ? al.openDevice(name) : nullptr; }
// Tests only its pointer, as the calls after it do, so closing down never starts an opening.
ALCboolean alcCloseDevice(ALCdevice* device) { return al.closeDevice ? al.closeDevice(device) : ALC_FALSE; }
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes)
{
    return al.createContext ? al.createContext(device, attributes) : nullptr;
}
ALCboolean alcMakeContextCurrent(ALCcontext* context)
{
    return al.makeContextCurrent ? al.makeContextCurrent(context) : ALC_FALSE;
}
void alcDestroyContext(ALCcontext* context)
{
    if (al.destroyContext) al.destroyContext(context);
}
// Anything but AL_NO_ERROR makes alFailed() in the sound output true, so calls that went nowhere
// are not taken for successes.
ALenum alGetError() { return al.getError ? al.getError() : AL_INVALID_OPERATION; }
void alGenSources(ALsizei count, ALuint* sources)
{
    if (al.genSources) al.genSources(count, sources);
}
void alDeleteSources(ALsizei count, const ALuint* sources)
{
    if (al.deleteSources) al.deleteSources(count, sources);
}
void alGenBuffers(ALsizei count, ALuint* buffers)
{
    if (al.genBuffers) al.genBuffers(count, buffers);
}
void alDeleteBuffers(ALsizei count, const ALuint* buffers)
{
    if (al.deleteBuffers) al.deleteBuffers(count, buffers);
}
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency)
{
    if (al.bufferData) al.bufferData(buffer, format, data, size, frequency);
}
void alGetBufferi(ALuint buffer, ALenum parameter, ALint* value)
{
    if (al.getBufferi) al.getBufferi(buffer, parameter, value);
}
// Without the library the value stays as the caller set it; sourceState, for one, presets
// AL_INITIAL and reports that.
void alGetSourcei(ALuint source, ALenum parameter, ALint* value)
{
    if (al.getSourcei) al.getSourcei(source, parameter, value);
}
void alSource3f(ALuint source, ALenum parameter, ALfloat x, ALfloat y, ALfloat z)
{
    if (al.source3f) al.source3f(source, parameter, x, y, z);
}
void alSourcef(ALuint source, ALenum parameter, ALfloat value)
{
    if (al.sourcef) al.sourcef(source, parameter, value);
}
void alSourcei(ALuint source, ALenum parameter, ALint value)
{
    if (al.sourcei) al.sourcei(source, parameter, value);
}
void alSourcePlay(ALuint source)
{
    if (al.sourcePlay) al.sourcePlay(source);
}
void alSourcePause(ALuint source)
{
    if (al.sourcePause) al.sourcePause(source);
}
void alSourceStop(ALuint source)
{
    if (al.sourceStop) al.sourceStop(source);
}
void alSourceRewind(ALuint source)
{
    if (al.sourceRewind) al.sourceRewind(source);
}
void alSourceQueueBuffers(ALuint source, ALsizei count, const ALuint* buffers)
{
    if (al.sourceQueueBuffers) al.sourceQueueBuffers(source, count, buffers);
}
void alSourceUnqueueBuffers(ALuint source, ALsizei count, ALuint* buffers)
{
    if (al.sourceUnqueueBuffers) al.sourceUnqueueBuffers(source, count, buffers);
}

// Opens the libraries if need be. Since they open together, a missing ALSA library also makes this
// give null, which openSoundFile reports as SOUND_ERR_FILE.
SNDFILE* sf_open(const char* path, int mode, SF_INFO* info) { return librariesOpen() ? sndfile.open(path, mode, info) : nullptr; }
int sf_close(SNDFILE* file) { return sndfile.close ? sndfile.close(file) : 0; }
sf_count_t sf_readf_short(SNDFILE* file, short* frames, sf_count_t count)
{
    // Zero frames reads as the end of the file: queueStreamBuffer marks the stream's file ended,
    // and decodeWholeFile leaves its loop.
    return sndfile.readfShort ? sndfile.readfShort(file, frames, count) : 0;
}
// A negative result is how seekStream recognises a failed seek; 0 would pass for a successful move
// to the first frame.
sf_count_t sf_seek(SNDFILE* file, sf_count_t frames, int whence) { return sndfile.seek ? sndfile.seek(file, frames, whence) : -1; }

}  // extern "C"
