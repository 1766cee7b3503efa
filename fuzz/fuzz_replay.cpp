// Fuzz target: replay files on any bytes. Reading a file through twice gives
// the same frames and the same problem; a file that reads whole, written back
// from what was read, reads back to the same records.
#include "app/replay_file.h"

#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <cstdio>   // Required for: fmemopen(), fclose()
#include <cstring>  // Required for: memcmp()
#include <string>
#include <vector>

static std::FILE* streamOf(const uint8_t* data, size_t size, std::vector<uint8_t>& buffer)
{
    // fmemopen wants a buffer of at least one byte, even for an empty file.
    buffer.assign(data, data + size);
    buffer.push_back(0);
    return fmemopen(buffer.data(), size == 0 ? 1 : size, "r");
}

static bool sameRecord(const InputRecord& a, const InputRecord& b)
{
    bool same = a.clockMs == b.clockMs && std::memcmp(a.keyState, b.keyState, sizeof a.keyState) == 0 &&
                a.pointerX == b.pointerX && a.pointerY == b.pointerY && a.buttonsDown == b.buttonsDown &&
                a.buttonsPressed == b.buttonsPressed && a.wheel == b.wheel && a.focused == b.focused &&
                a.windowWidthPx == b.windowWidthPx && a.windowHeightPx == b.windowHeightPx;
    for (int slot = 0; slot < INPUT_PAD_SLOTS; slot++) {
        const PadInput &p = a.pads[slot], &q = b.pads[slot];
        same = same && p.connected == q.connected && p.buttonsDown == q.buttonsDown &&
               p.buttonsPressed == q.buttonsPressed && std::memcmp(&p.stickX, &q.stickX, sizeof p.stickX) == 0 &&
               std::memcmp(&p.stickY, &q.stickY, sizeof p.stickY) == 0;
    }
    return same;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input stands for the empty file: fmemopen of one byte would read that byte.
    if (size == 0) return 0;
    std::vector<uint8_t> buffer;
    std::FILE* file = streamOf(data, size, buffer);
    if (!file) return 0;
    ReplaySettings settings;
    int64_t frames = 0;
    const std::string problem = checkReplayStream(file, settings, frames);

    ReplayReader reader;
    ReplaySettings again;
    std::vector<InputRecord> records;
    std::string written;
    if (startReplay(reader, file, again)) {
        written = replayHeaderText(again);
        InputRecord previous;
        clearInputRecord(previous);
        while (readReplayFrame(reader) > 0) {
            records.push_back(reader.record);
            written += replayFrameLine(reader.record, previous);
            previous = reader.record;
        }
    }
    std::fclose(file);
    if (reader.problem != problem || int64_t(records.size()) != frames) __builtin_trap();
    if (!problem.empty()) return 0;

    std::vector<uint8_t> rewrittenBuffer;
    std::FILE* rewritten =
        streamOf(reinterpret_cast<const uint8_t*>(written.data()), written.size(), rewrittenBuffer);
    if (!rewritten) return 0;
    ReplayReader back;
    ReplaySettings backSettings;
    if (!startReplay(back, rewritten, backSettings)) __builtin_trap();
    for (const InputRecord& record : records)
        if (readReplayFrame(back) != 1 || !sameRecord(back.record, record)) __builtin_trap();
    if (readReplayFrame(back) != 0 || backSettings.seed != settings.seed ||
        std::memcmp(backSettings.keySets, settings.keySets, sizeof settings.keySets) != 0)
        __builtin_trap();
    std::fclose(rewritten);
    return 0;
}
