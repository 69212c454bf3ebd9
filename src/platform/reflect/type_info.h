#pragma once
// What the engine knows of a component type: how to make one, the fields a scene file may set, the
// handlers buttons, delayed calls and messages may call by name, and which per-frame hooks it has.
// One list per type drives scene loading and template copies alike (see describe.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/reflect/arg.h"

namespace engine {

class Component;
class LoadContext;
class CopyContext;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, CopyContext&)> copy;
    // The value as a scene file would give it (references as paths), for scenarios and tools.
    std::function<nlohmann::json(const Component&)> write;
};

struct HandlerInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;  // the argument is already of `kind`
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    bool hasTriggerHooks = false;  // trigger enter or exit
    bool hasContactStay = false;

    const FieldInfo* findField(std::string_view fieldName) const;
    const HandlerInfo* findHandler(std::string_view handlerName) const;
};

class TypeRegistry {
public:
    static TypeInfo& add(const std::string& name);
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
};

// Process-wide values that classes expose by "Class.field" name, so scenarios and tools can read
// and set them. The values stay plain statics of their classes; this only points at them.
using SharedValue = std::variant<int*, float*, bool*, std::string*>;

class SharedValues {
public:
    static void add(const std::string& name, SharedValue value);
    static const SharedValue* find(std::string_view name);
};

// Calls a handler by name with an argument converted to what it takes. A missing handler returns
// false quietly (messages with no receiver are not errors); an argument that does not fit logs a
// warning naming the handler and returns false.
bool callHandler(Component& component, std::string_view handler, const Arg& arg = {});

}  // namespace engine
