// The wait for fresh input (ppoll) and the pads' evdev devices it watches.
#include "platform/input_wait.h"

#include <errno.h>          // Required for: errno, EINTR, EAGAIN
#include <fcntl.h>          // Required for: open(), O_RDONLY, O_NONBLOCK, O_CLOEXEC
#include <linux/input.h>    // Required for: input_event, input_absinfo, EVIOCGABS, EV_KEY, EV_ABS
#include <poll.h>           // Required for: ppoll(), pollfd
#include <sys/ioctl.h>      // Required for: ioctl()
#include <time.h>           // Required for: clock_gettime()
#include <unistd.h>         // Required for: read(), close()

#include <cstring>  // Required for: strncmp()

// One watched pad device: its descriptor (-1 for none), its axes' ranges and
// the direction each axis was last seen in (-1, 0 or 1).
struct PadDevice {
    int fd;
    PadAxisRange ranges[WATCHED_PAD_AXES];
    int direction[WATCHED_PAD_AXES];
};

static PadDevice padDevices[WATCHED_PAD_SLOTS] = {{-1, {}, {}}, {-1, {}, {}}, {-1, {}, {}}};

// The evdev codes of the watched axes, in WatchedPadAxis order.
static const uint16_t AXIS_CODES[WATCHED_PAD_AXES] = {ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y};

static double monotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

bool waitForFreshInput(const InputSource* sources, int count, double durationMs)
{
    if (!(durationMs > 0)) return false;
    for (int i = 0; i < count; i++)
        if (sources[i].takeFresh()) return true;
    pollfd fds[8 + WATCHED_PAD_SLOTS];
    const InputSource* sourceOf[8 + WATCHED_PAD_SLOTS];
    int padOf[8 + WATCHED_PAD_SLOTS];
    int watched = 0;
    for (int i = 0; i < count && watched < 8; i++) {
        fds[watched] = {sources[i].fd, POLLIN, 0};
        sourceOf[watched] = &sources[i];
        padOf[watched++] = -1;
    }
    for (int slot = 0; slot < WATCHED_PAD_SLOTS; slot++) {
        if (padDevices[slot].fd < 0) continue;
        fds[watched] = {padDevices[slot].fd, POLLIN, 0};
        sourceOf[watched] = nullptr;
        padOf[watched++] = slot;
    }
    const double endMs = monotonicMs() + durationMs;
    for (;;) {
        const double leftMs = endMs - monotonicMs();
        if (leftMs <= 0) return false;
        timespec left;
        left.tv_sec = time_t(leftMs / 1000);
        left.tv_nsec = long((leftMs - double(left.tv_sec) * 1000) * 1e6);
        const int ready = ppoll(fds, nfds_t(watched), &left, nullptr);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        bool fresh = false;
        for (int i = 0; i < watched; i++) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (padOf[i] >= 0) {
                // A device unplugged hangs up: let it go, SDL tells the rest.
                if (fds[i].revents & (POLLHUP | POLLERR)) {
                    unwatchPadDevice(padOf[i]);
                    fds[i].fd = -1;
                    continue;
                }
                fresh = takePadDeviceFresh(padOf[i]) || fresh;
            } else {
                fresh = sourceOf[i]->takeFresh() || fresh;
                // A connection that hung up is the window's end, which its own reader sees.
                if (fds[i].revents & (POLLHUP | POLLERR)) fds[i].fd = -1;
            }
        }
        if (fresh) return true;
    }
}

bool watchPadDevice(int slot, const char* path)
{
    if (slot < 0 || slot >= WATCHED_PAD_SLOTS) return false;
    unwatchPadDevice(slot);
    if (!path || std::strncmp(path, "/dev/input/event", 16) != 0) return false;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    PadAxisRange ranges[WATCHED_PAD_AXES];
    for (int axis = 0; axis < WATCHED_PAD_AXES; axis++) {
        input_absinfo info{};
        // An axis the device does not have never reads as a direction.
        if (ioctl(fd, EVIOCGABS(AXIS_CODES[axis]), &info) == 0 && info.maximum > info.minimum)
            ranges[axis] = {info.minimum, info.maximum, info.flat};
        else
            ranges[axis] = {0, 0, 0};
    }
    watchPadDescriptor(slot, fd, ranges);
    return true;
}

void watchPadDescriptor(int slot, int fd, const PadAxisRange ranges[WATCHED_PAD_AXES])
{
    if (slot < 0 || slot >= WATCHED_PAD_SLOTS) {
        close(fd);
        return;
    }
    unwatchPadDevice(slot);
    PadDevice& device = padDevices[slot];
    device.fd = fd;
    for (int axis = 0; axis < WATCHED_PAD_AXES; axis++) {
        device.ranges[axis] = ranges[axis];
        device.direction[axis] = 0;
    }
}

void unwatchPadDevice(int slot)
{
    if (slot < 0 || slot >= WATCHED_PAD_SLOTS || padDevices[slot].fd < 0) return;
    close(padDevices[slot].fd);
    padDevices[slot].fd = -1;
}

// The axis's value as a direction: beyond PAD_DIRECTION_SHARE of the travel
// from the flat band around the centre to either end.
static int directionOf(const PadAxisRange& range, int32_t value)
{
    if (range.maximum <= range.minimum) return 0;
    const double centre = (double(range.minimum) + double(range.maximum)) / 2;
    const double flat = range.flat > 0 ? double(range.flat) : 0;
    const double travel = (double(range.maximum) - double(range.minimum)) / 2 - flat;
    if (travel <= 0) return 0;
    const double offset = double(value) - centre;
    if (offset > flat + PAD_DIRECTION_SHARE * travel) return 1;
    if (offset < -(flat + PAD_DIRECTION_SHARE * travel)) return -1;
    return 0;
}

bool takePadDeviceFresh(int slot)
{
    if (slot < 0 || slot >= WATCHED_PAD_SLOTS || padDevices[slot].fd < 0) return false;
    PadDevice& device = padDevices[slot];
    bool fresh = false;
    input_event events[32];
    for (;;) {
        const ssize_t got = read(device.fd, events, sizeof events);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const int eventCount = int(size_t(got) / sizeof events[0]);
        for (int i = 0; i < eventCount; i++) {
            const input_event& event = events[i];
            if (event.type == EV_KEY && event.value == 1) fresh = true;
            if (event.type != EV_ABS) continue;
            for (int axis = 0; axis < WATCHED_PAD_AXES; axis++) {
                if (event.code != AXIS_CODES[axis]) continue;
                const int direction = directionOf(device.ranges[axis], event.value);
                if (direction != 0 && direction != device.direction[axis]) fresh = true;
                device.direction[axis] = direction;
            }
        }
        if (size_t(got) < sizeof events) break;
    }
    return fresh;
}
