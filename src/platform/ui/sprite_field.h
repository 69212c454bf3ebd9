#pragma once
// How a scene file gives a sprite: by the name of a stock sprite, checked as the file loads.
#include "platform/reflect/describe.h"
#include "platform/ui/sprite.h"

namespace engine {

template <>
struct FieldCodec<SpriteName> {
    static void read(const nlohmann::json& j, SpriteName& v, LoadContext& ctx) {
        if (!j.is_string() ||
            (!j.get<std::string>().empty() && !findStockSprite(j.get<std::string>())))
            ctx.fail("the name of a stock sprite (" + stockSpriteNames() + ") or \"\" for none", j);
        v = j.get<std::string>();
    }
    static void copy(const SpriteName& from, SpriteName& to, CopyContext&) { to = from; }
    static nlohmann::json write(const SpriteName& v) { return static_cast<const std::string&>(v); }
};

}  // namespace engine
