// Helpers for tests that drive real windows on a private X server: run a
// command and read its output, read window properties (xprop) and geometry
// (xwininfo), grab a window's picture (ImageMagick's import), and run a program
// in a child process whose standard output we read line by line.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

inline void sleepMs(int durationMs) { std::this_thread::sleep_for(std::chrono::milliseconds(durationMs)); }

// Standard output of a shell command.
inline std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

// The value part of one xprop line, e.g. "0x2, 0x0, 0x7e, 0x0, 0x0"; "" without it.
inline std::string property(unsigned long window, const std::string& name)
{
    std::string line = run("xprop -id " + std::to_string(window) + " " + name + " 2>&1");
    size_t equals = line.find(" = ");
    if (equals == std::string::npos) return "";
    std::string value = line.substr(equals + 3);
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// "1, 1, 20, 5" as numbers.
inline std::vector<long> numbers(const std::string& text)
{
    std::vector<long> values;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::strtol(item.c_str(), nullptr, 0));
    return values;
}

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;  // on the screen; -1 when unknown
};

// From xwininfo with the given arguments ("-root", "-id 1234").
inline Geometry geometryOf(const std::string& xwininfoArguments)
{
    std::string text = run("xwininfo " + xwininfoArguments + " 2>&1");
    auto field = [&](const char* label) {
        size_t at = text.find(label);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(label));
    };
    Geometry g;
    g.x = field("Absolute upper-left X:");
    g.y = field("Absolute upper-left Y:");
    g.width = field("Width:");
    g.height = field("Height:");
    return g;
}

inline Geometry windowGeometry(unsigned long window) { return geometryOf("-id " + std::to_string(window)); }
inline Geometry screenGeometry() { return geometryOf("-root"); }

// The frame's extents (left, right, top, bottom); all 0 for a window that the
// window manager keeps without a frame (Metacity puts it back on the root and
// leaves its _NET_FRAME_EXTENTS as they were).
inline std::vector<long> frameOf(unsigned long window)
{
    std::string tree = run("xwininfo -tree -id " + std::to_string(window));
    size_t parent = tree.find("Parent window id:");
    size_t line = tree.find('\n', parent);
    if (parent != std::string::npos && tree.substr(parent, line - parent).find("(the root window)") != std::string::npos)
        return {0, 0, 0, 0};
    return numbers(property(window, "_NET_FRAME_EXTENTS"));
}
inline long captionHeight(unsigned long window)
{
    std::vector<long> extents = frameOf(window);
    return extents.size() == 4 ? extents[2] : -1;
}

// Starts a second private X server without the GLX extension; gives its display
// (":N") and sets serverPid, for the caller to end with SIGTERM.
inline std::string startServerWithoutGlx(long& serverPid)
{
    std::string started = run("f=$(mktemp); Xvfb -displayfd 3 -extension GLX -screen 0 800x600x24 -nolisten tcp "
                              "3>\"$f\" >/dev/null 2>&1 & p=$!; for i in $(seq 1 100); do [ -s \"$f\" ] && break; "
                              "sleep 0.05; done; echo $p $(cat \"$f\"); rm -f \"$f\"");
    serverPid = std::strtol(started.c_str(), nullptr, 10);
    return ":" + std::to_string(std::atoi(started.c_str() + started.find(' ') + 1));
}

// Environments in which no window can be made, each with the problem the game's
// words give for it: no DISPLAY, a display that does not answer, and the server
// of startServerWithoutGlx (its display noGlx).
struct UnusableDisplay {
    std::string display;  // the DISPLAY entry of the environment
    std::string problem;
};
inline std::vector<UnusableDisplay> unusableDisplays(const std::string& noGlx)
{
    return {
        {"DISPLAY=", "no X display: the DISPLAY variable is not set"},
        {"DISPLAY=:9999", "cannot open the X display \":9999\""},
        {"DISPLAY=" + noGlx, "the X display \"" + noGlx + "\" has no GLX extension: OpenGL cannot draw there"},
    };
}

// An RGB picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

// The window's client area as it shows now; also written to pngFile when given.
inline Picture grab(unsigned long window, const std::string& pngFile = "")
{
    Picture picture;
    char name[] = "/tmp/grab-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return picture;
    close(fd);
    std::string ppm = std::string(name) + ".ppm";
    run("import -window " + std::to_string(window) + " -depth 8 " + ppm + " 2>&1");
    if (!pngFile.empty()) run("import -window " + std::to_string(window) + " " + pngFile + " 2>&1");
    if (FILE* file = std::fopen(ppm.c_str(), "rb")) {
        int maxValue = 0;
        if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maxValue) == 3 && maxValue == 255) {
            std::fgetc(file);
            picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
            if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) != picture.rgb.size()) picture = Picture{};
        } else {
            picture = Picture{};
        }
        std::fclose(file);
    }
    std::remove(ppm.c_str());
    std::remove(name);
    return picture;
}

// A program in a child process, its standard output piped to us.
struct Child {
    pid_t pid = -1;
    int output = -1;
    std::string pending;  // read but not yet returned
};

// Starts program with arguments in folder (or here when ""); extra environment
// entries are "NAME=value". Standard error stays ours unless errorFile is given.
inline Child start(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder = "", const std::vector<std::string>& environment = {},
                   const std::string& errorFile = "")
{
    int ends[2];
    Child child;
    if (pipe(ends) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
        if (!errorFile.empty()) {
            if (FILE* error = std::fopen(errorFile.c_str(), "w")) dup2(fileno(error), 2);
        }
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(ends[1]);
    child.output = ends[0];
    return child;
}

// The next line of the child's output, or "" after timeoutMs or at its end.
inline std::string readLine(Child& child, int timeoutMs = 10000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t end = child.pending.find('\n');
        if (end != std::string::npos) {
            std::string line = child.pending.substr(0, end);
            child.pending.erase(0, end + 1);
            return line;
        }
        int leftMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                 std::chrono::steady_clock::now())
                             .count());
        if (leftMs <= 0 || child.output < 0) return "";
        pollfd waiting{child.output, POLLIN, 0};
        if (poll(&waiting, 1, leftMs) <= 0) return "";
        char buffer[512];
        ssize_t count = read(child.output, buffer, sizeof buffer);
        if (count <= 0) return "";
        child.pending.append(buffer, size_t(count));
    }
}

// Whether the child ended within timeoutMs, with its exit status (-1 for a
// signal) in result; a child still running is left running.
inline bool endsWithin(Child& child, int timeoutMs, int& result)
{
    int status = 0;
    for (int waited = 0;; waited += 20) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            child.pid = -1;
            return true;
        }
        if (waited >= timeoutMs) return false;
        sleepMs(20);
    }
}

// The exit status, or -1 when the child had to be killed after timeoutMs.
inline int finish(Child& child, int timeoutMs = 5000)
{
    int result = -1;
    if (child.pid > 0 && !endsWithin(child, timeoutMs, result)) {
        int status = 0;
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
        child.pid = -1;
    }
    if (child.output >= 0) close(child.output);
    child.output = -1;
    return result;
}

// Whether the window is mapped and viewable now (a dying or unmapped window is not).
inline bool windowViewable(unsigned long window)
{
    return run("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("Map State: IsViewable") !=
           std::string::npos;
}

// The first visible window whose name is exactly title (and, with pid, that
// the process pid owns by its _NET_WM_PID), or 0 after timeoutMs. The search is
// tried again until then: a window still dying from an earlier test, or one
// that goes while it is looked at, is no answer, and the window looked for may
// be mapped only later.
inline unsigned long findWindow(const std::string& title, int timeoutMs = 20000, long pid = 0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::istringstream ids(run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
        std::string line;
        while (std::getline(ids, line)) {
            unsigned long window = std::strtoul(line.c_str(), nullptr, 10);
            if (window == 0 || !windowViewable(window)) continue;
            if (pid != 0 && property(window, "_NET_WM_PID") != std::to_string(pid)) continue;
            return window;
        }
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        sleepMs(100);
    }
}

// Waits until the window no longer exists on the server; false after timeoutMs.
// A test that ends its program waits so, and the next test's search cannot meet it.
inline bool waitUntilWindowGone(unsigned long window, int timeoutMs = 10000)
{
    if (window == 0) return true;
    for (int waitedMs = 0; waitedMs < timeoutMs; waitedMs += 50) {
        if (run("xwininfo -id " + std::to_string(window) + " >/dev/null 2>&1 && echo there") != "there\n")
            return true;
        sleepMs(50);
    }
    return false;
}

}  // namespace desktop
