// The frame's wait for fresh input: poll(2) on the descriptors that bring input
// (the X connections, given by the caller with what reads them) and on the
// pads' input devices, which this module watches. Fresh input is what a frame
// acts on as a new press: a key or a button going down, a pad's stick pushed
// into a direction. Everything else that comes (releases, auto-repeat, the
// pointer's motion) is read off the descriptors and left for the next frame.
#pragma once
#include <cstdint>

// A descriptor that brings input, and what reads it: takeFresh reads whatever
// the descriptor and its connection's queue hold, without blocking, and returns
// true when any of it is fresh and no frame has read it yet.
struct InputSource {
    int fd;
    bool (*takeFresh)();
};

// Waits at most durationMs for fresh input on the sources or on a watched pad
// device; true as soon as some comes, false once the time is up. Each source's
// takeFresh is asked before the first poll, for input its connection read
// already. A duration of 0 or less (and NaN) waits nothing and returns false.
bool waitForFreshInput(const InputSource* sources, int count, double durationMs);

// The pads' input devices, by the pad's slot (0 to WATCHED_PAD_SLOTS - 1).
constexpr int WATCHED_PAD_SLOTS = 3;

// A pad axis's range and the flat band around its centre that reads as
// the centre, as the device reports them.
struct PadAxisRange {
    int32_t minimum;
    int32_t maximum;
    int32_t flat;
};
// The axes read as directions: the left stick and the d-pad's hat.
enum WatchedPadAxis { PAD_AXIS_STICK_X, PAD_AXIS_STICK_Y, PAD_AXIS_HAT_X, PAD_AXIS_HAT_Y, WATCHED_PAD_AXES };

// Watches the pad of slot on its evdev device (/dev/input/eventN), opened
// read-only and non-blocking beside the pad library's own descriptor. False,
// watching nothing, when the path is no evdev device (a raw HID device
// streams reports that tell no press) or cannot be opened; the pad is then
// read at the frame's own time, as before.
bool watchPadDevice(int slot, const char* path);
// Watches an open descriptor that delivers evdev events (struct input_event),
// with its axes' ranges; the module closes it when the slot is let go.
void watchPadDescriptor(int slot, int fd, const PadAxisRange ranges[WATCHED_PAD_AXES]);
// Stops watching the slot's device and closes its descriptor.
void unwatchPadDevice(int slot);
// Reads the slot's device to its end: true when a button went down or an axis
// entered a direction (beyond PAD_DIRECTION_SHARE of its travel from the
// flat band to the end, as the pad library scales it) since
// the previous read. Auto-repeat (a button's value 2) is no press.
bool takePadDeviceFresh(int slot);

// An axis is in a direction beyond this share of its travel from the centre,
// the share at which the game reads the left stick as a push.
constexpr float PAD_DIRECTION_SHARE = 0.4f;
