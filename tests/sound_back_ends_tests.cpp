// Which of OpenAL Soft's back ends the sound output leaves out, from what a
// machine shows of its sound servers: a table of machines built in a scratch
// folder (sockets, folders, configuration files), and the places read from the
// environment.
#include <gtest/gtest.h>

#include <sys/socket.h>  // Required for: socket(), bind()
#include <sys/stat.h>    // Required for: mkdir()
#include <sys/un.h>      // Required for: sockaddr_un
#include <unistd.h>      // Required for: close(), mkdtemp()

#include <cstdio>   // Required for: fopen(), fputs()
#include <cstdlib>  // Required for: setenv(), unsetenv()
#include <cstring>  // Required for: strncpy()
#include <string>

#include "platform/sound_output.h"

namespace {

enum EntryKind { NO_ENTRY, SOCKET_ENTRY, FOLDER_ENTRY, FILE_ENTRY };

// One machine: what is found where, and the entries of the driver list expected.
struct Machine {
    const char* name;
    bool driversAsked;
    bool serverNamed;
    const char* openAlConfig;  // text of an OpenAL configuration file, or null for none
    const char* sharedEntry;   // an entry of the shared memory folder
    EntryKind sharedKind;
    const char* runtimeEntry;  // an entry of the user's runtime folder (a socket)
    bool pulseSocket;          // "native" in PulseAudio's socket folder
    const char* pulseClient;   // text of a PulseAudio client file, or null
    bool pulseDaemon;          // a PulseAudio server program
    const char* leftOut;
};

const Machine MACHINES[] = {
    {"nothing at all", false, false, nullptr, nullptr, NO_ENTRY, nullptr, false, nullptr, false, "-jack,-pulse,"},
    {"back ends chosen by the user", true, false, nullptr, nullptr, NO_ENTRY, nullptr, false, nullptr, false, ""},
    {"back ends chosen in a file", false, false, "[general]\n drivers = alsa\n", nullptr, NO_ENTRY, nullptr, false,
     nullptr, false, ""},
    {"drivers in a comment", false, false, "#drivers = alsa\nperiods = 3 # drivers = x\n", nullptr, NO_ENTRY,
     nullptr, false, nullptr, false, "-jack,-pulse,"},
    {"OpenAL starts JACK", false, false, "[jack]\nspawn-server = true\n", nullptr, NO_ENTRY, nullptr, false, nullptr,
     false, "-pulse,"},
    {"spawn-server of PulseAudio only", false, false, "[pulse]\nspawn-server = true\n", nullptr, NO_ENTRY, nullptr,
     false, nullptr, false, "-jack,-pulse,"},
    {"a JACK client's database only", false, false, nullptr, "jack_db-0", FOLDER_ENTRY, nullptr, false, nullptr,
     false, "-jack,-pulse,"},
    {"a JACK 2 server", false, false, nullptr, "jack_default_1000_0", SOCKET_ENTRY, nullptr, false, nullptr, false,
     "-pulse,"},
    {"a JACK 1 server", false, false, nullptr, "jack-1000", FOLDER_ENTRY, nullptr, false, nullptr, false, "-pulse,"},
    {"another program's shared memory", false, false, nullptr, "pulse-shm-1", FILE_ENTRY, nullptr, false, nullptr,
     false, "-jack,-pulse,"},
    {"PipeWire", false, false, nullptr, nullptr, NO_ENTRY, "pipewire-0", false, nullptr, false, ""},
    {"a PulseAudio server", false, false, nullptr, nullptr, NO_ENTRY, nullptr, true, nullptr, false, "-jack,"},
    {"a PulseAudio server named in its client file", false, false, nullptr, nullptr, NO_ENTRY, nullptr, false,
     "default-server = tcp:speakers\n", false, "-jack,"},
    {"a client file without a server", false, false, nullptr, nullptr, NO_ENTRY, nullptr, false,
     "; default-server = tcp:speakers\nautospawn = no\n", false, "-jack,-pulse,"},
    {"a PulseAudio program to start", false, false, nullptr, nullptr, NO_ENTRY, nullptr, false, nullptr, true,
     "-jack,"},
    {"a server named in the environment", false, true, nullptr, nullptr, NO_ENTRY, nullptr, false, nullptr, false,
     ""},
};

void writeFile(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text, file);
    std::fclose(file);
}

void makeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
}

void makeEntry(const std::string& path, EntryKind kind)
{
    if (kind == SOCKET_ENTRY) makeSocket(path);
    if (kind == FOLDER_ENTRY) {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    }
    if (kind == FILE_ENTRY) writeFile(path, "");
}

// The machine's places, in a fresh folder under the scratch folder.
SoundSearchPlaces buildMachine(const Machine& machine, const std::string& root)
{
    EXPECT_EQ(mkdir(root.c_str(), 0700), 0) << root;
    for (const char* folder : {"/shm", "/run", "/run/pulse", "/etc"}) mkdir((root + folder).c_str(), 0700);
    SoundSearchPlaces places{};
    places.driversAsked = machine.driversAsked;
    places.serverNamed = machine.serverNamed;
    places.sharedMemoryFolder = root + "/shm";
    places.runtimeFolders = {root + "/run", root + "/missing"};
    places.pulseSocketFolders = {root + "/missing", root + "/run/pulse"};
    places.openAlConfigFiles = {root + "/missing.conf", root + "/etc/alsoft.conf"};
    places.pulseClientFiles = {root + "/etc/client.conf"};
    places.pulseDaemonFiles = {root + "/missing", root + "/etc/pulseaudio"};
    if (machine.openAlConfig) writeFile(root + "/etc/alsoft.conf", machine.openAlConfig);
    if (machine.sharedEntry) makeEntry(root + "/shm/" + machine.sharedEntry, machine.sharedKind);
    if (machine.runtimeEntry) makeEntry(root + "/run/" + machine.runtimeEntry, SOCKET_ENTRY);
    if (machine.pulseSocket) makeEntry(root + "/run/pulse/native", SOCKET_ENTRY);
    if (machine.pulseClient) writeFile(root + "/etc/client.conf", machine.pulseClient);
    if (machine.pulseDaemon) writeFile(root + "/etc/pulseaudio", "");
    return places;
}

TEST(SoundBackEnds, OnlyThoseThatCannotFindAServerAreLeftOut)
{
    char scratch[] = "/tmp/vorlak-sound-back-ends-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    int index = 0;
    for (const Machine& machine : MACHINES) {
        const std::string root = std::string(scratch) + "/" + std::to_string(index++);
        const SoundSearchPlaces places = buildMachine(machine, root);
        EXPECT_EQ(soundBackEndsLeftOut(places), machine.leftOut) << machine.name;
    }
    EXPECT_EQ(std::system(("rm -rf '" + std::string(scratch) + "'").c_str()), 0);
}

// A server named in the environment, or an X display on another machine (whose
// PulseAudio may have put its address on the display), counts as a server.
TEST(SoundBackEnds, ServersNamedInTheEnvironmentCount)
{
    unsetenv("PULSE_SERVER");
    unsetenv("PIPEWIRE_REMOTE");
    unsetenv("ALSOFT_DRIVERS");
    struct Display {
        const char* display;
        bool named;
    };
    for (const Display& display : {Display{":99", false}, Display{":0.0", false}, Display{"unix:1", false},
                                   Display{"localhost:10.0", true}, Display{"speakers:0", true}}) {
        setenv("DISPLAY", display.display, 1);
        EXPECT_EQ(soundSearchPlacesHere().serverNamed, display.named) << display.display;
    }
    setenv("DISPLAY", ":99", 1);
    setenv("PULSE_SERVER", "tcp:speakers", 1);
    EXPECT_TRUE(soundSearchPlacesHere().serverNamed);
    unsetenv("PULSE_SERVER");
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    EXPECT_TRUE(soundSearchPlacesHere().driversAsked);
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", "/somewhere/alsoft.conf", 1);
    const SoundSearchPlaces places = soundSearchPlacesHere();
    ASSERT_FALSE(places.openAlConfigFiles.empty());
    EXPECT_EQ(places.openAlConfigFiles.front(), "/etc/openal/alsoft.conf");
    EXPECT_EQ(places.openAlConfigFiles.back(), "/somewhere/alsoft.conf");
    unsetenv("ALSOFT_CONF");
}

}  // namespace
