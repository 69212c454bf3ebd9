#pragma once
// A set of collision layers as scene files write it: a list of layer numbers, `[0, 13]`. Ray
// casts, overlaps and blasts take the mask it stands for.
#include <string>

#include "platform/physics/physics_types.h"
#include "platform/reflect/describe.h"

namespace engine {

struct Layers {
    LayerMask mask = kDefaultRaycastLayers;
    bool has(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u);
    }
    static Layers of(std::initializer_list<int> layers) {
        Layers l{0};
        for (int layer : layers) l.mask |= 1u << layer;
        return l;
    }
};

template <>
struct FieldCodec<Layers> : PlainCopy<Layers> {
    static nlohmann::json write(const Layers& v) {
        nlohmann::json j = nlohmann::json::array();
        for (int i = 0; i < kLayerCount; ++i)
            if (v.has(i)) j.push_back(i);
        return j;
    }
    static void read(const nlohmann::json& j, Layers& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("a list of layer numbers from 0 to 31", j);
        v.mask = 0;
        for (const nlohmann::json& e : j) {
            if (!e.is_number_integer() || e.get<long long>() < 0 ||
                e.get<long long>() >= kLayerCount)
                ctx.fail("a list of layer numbers from 0 to 31", j);
            v.mask |= 1u << e.get<int>();
        }
    }
};

}  // namespace engine
