// Fuzz target: a scene node's text form and its 42-byte record on any bytes.
// The text sets at most the three positions and four scales and never the
// angles or flags; a record loads only when it is whole, and a node loaded from
// finite numbers saves back the same 42 bytes (the camera byte read as 0 or 1).
#include "toolkit/scene/scene_node.h"

#include <cmath>    // Required for: isfinite()
#include <cstddef>  // Required for: size_t
#include <cstdint>  // Required for: uint8_t
#include <cstdio>   // Required for: fmemopen(), fclose()
#include <cstring>  // Required for: memcmp(), memcpy()

static bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SceneNode node;
    node = SceneNode{};
    initSceneNode(node, false, 1.0f);
    const float rollBefore = node.roll.to, yawBefore = node.yaw.to, pitchBefore = node.pitch.to;
    setSceneNodeFromText(node, std::string(reinterpret_cast<const char*>(data), size));
    if (!sameBits(node.roll.to, rollBefore) || !sameBits(node.yaw.to, yawBefore) ||
        !sameBits(node.pitch.to, pitchBefore) || node.cameraMode || node.spareFlag != 0) {
        __builtin_trap();
    }

    uint8_t record[NODE_FILE_SIZE + 1] = {};
    size_t recordSize = size < sizeof record ? size : sizeof record;
    std::memcpy(record, data, recordSize);
    int loaded = 0;
    if (recordSize > 0) {
        FILE* stream = fmemopen(record, recordSize, "rb");
        if (!stream) return 0;
        loaded = loadSceneNode(node, stream);
        std::fclose(stream);
    }
    if (loaded != (recordSize >= size_t(NODE_FILE_SIZE) ? 1 : 0)) __builtin_trap();
    if (!loaded) return 0;

    const float fields[] = {node.posX.to, node.posY.to, node.posZ.to, node.pitch.to, node.yaw.to,
                            node.roll.to, node.scale,   node.scaleX,  node.scaleY,   node.scaleZ};
    for (float field : fields) {
        if (!std::isfinite(field)) return 0;
    }
    uint8_t saved[NODE_FILE_SIZE + 8] = {};
    FILE* out = fmemopen(saved, sizeof saved, "wb");
    if (!out) return 0;
    int wrote = saveSceneNode(node, out);
    std::fclose(out);
    if (wrote != 1) __builtin_trap();
    uint8_t expected[NODE_FILE_SIZE];
    std::memcpy(expected, record, NODE_FILE_SIZE);
    expected[24] = expected[24] != 0 ? 1 : 0;
    if (std::memcmp(saved, expected, NODE_FILE_SIZE) != 0) __builtin_trap();
    return 0;
}
