#pragma once
// What the engine knows of a component type: how to make one, the fields a scene file may set, the
// handlers buttons, delayed calls and messages may call by name, and which per-frame hooks it has.
// One list per type drives scene loading and template copies alike (see describe.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/arg.h"

namespace engine {

class Component;
class LoadContext;
class CopyContext;
struct TriggerEvent;

// One field a scene file may set. The owner is passed untyped so that one list serves
// components (the pointer is a Component*) and plain records inside them or in scene settings
// (a pointer to the record itself); describe.h writes the casts, nothing else does.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const void* from, void* to, CopyContext&)> copy;
    // The value as a scene file would give it (references as paths), for scenarios and tools.
    std::function<nlohmann::json(const void* owner)> write;
    // A file that leaves it out is refused (records read from settings files, components).
    bool required = false;
};

// The names of a field list, for error messages ("Foo has a, b and c").
std::string fieldNames(const std::vector<FieldInfo>& fields);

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

// The names scene files and scenarios may use. Filled by explicit register functions (one for
// the engine layer, one per game folder), called in a fixed order by the program before it
// builds a scene; registering a type again is harmless, two types under one name are an error.
class TypeRegistry {
public:
    static void add(const TypeInfo& info);
    template <class T>
    static void add() {
        add(T::staticType());
    }
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
};

// The part of a type's information that core can derive from the class alone: how to make one
// and which hooks it overrides. (reflect/describe.h adds the fields and handlers.)
template <class T>
TypeInfo basicTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    info.hasTriggerHooks =
        !std::is_same_v<decltype(&T::triggerEnter), void (Component::*)(const TriggerEvent&)> ||
        !std::is_same_v<decltype(&T::triggerExit), void (Component::*)(const TriggerEvent&)>;
    info.hasContactStay =
        !std::is_same_v<decltype(&T::contactStay), void (Component::*)(const TriggerEvent&)>;
    return info;
}

// Process-wide values that classes expose by "Class.field" name, so scenarios and tools can read
// and set them. The values stay plain statics of their classes; this only points at them.
using SharedValue = std::variant<int*, float*, bool*, std::string*>;

class SharedValues {
public:
    static void add(const std::string& name, SharedValue value);
    static const SharedValue* find(std::string_view name);
    // For a test that stands in for a class's value and must leave the table as it found it.
    static void remove(std::string_view name);
    static std::vector<std::string> names();  // sorted
};

// Calls a handler by name with an argument converted to what it takes. A missing handler returns
// false quietly (messages with no receiver are not errors); an argument that does not fit logs a
// warning naming the handler and returns false.
bool callHandler(Component& component, std::string_view handler, const Arg& arg = {});

}  // namespace engine
