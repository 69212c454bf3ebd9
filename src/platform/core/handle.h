#pragma once
// Checked handles: an index into a table plus the generation of the slot when the handle was
// taken. A destroyed target bumps the slot's generation, so every old handle reads as absent
// instead of pointing at freed memory.
#include <cstdint>
#include <functional>

namespace engine {

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SlotId&) const = default;
};

struct ObjectId : SlotId {};
struct ComponentId : SlotId {};

struct SlotIdHash {
    size_t operator()(const SlotId& id) const {
        return std::hash<uint64_t>()((uint64_t(id.index) << 32) | id.generation);
    }
};

}  // namespace engine
