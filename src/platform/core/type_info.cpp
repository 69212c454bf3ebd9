/*
 * Keeps two process-wide tables, one from type names to component types and one from names to
 * pointers at shared values, and calls component handlers by name. Registration fills the tables
 * and the find functions give null for an unknown name. callHandler goes from the component's type
 * to the handler's entry, converts the argument to the kind it takes, and then calls it.
 */
#include "platform/core/type_info.h"

#include <map>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so registration works whatever order other
// statics are initialised in. std::less<> allows lookups by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& types() {
    static std::map<std::string, const TypeInfo*, std::less<>> map;
    return map;
}
std::map<std::string, SharedValue, std::less<>>& shared() {
    static std::map<std::string, SharedValue, std::less<>> map;
    return map;
}
}  // namespace

std::string fieldNames(const std::vector<FieldInfo>& fields) {
    // The separator depends on the position: one name gives "a", two give "a and b", three give
    // "a, b and c".
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i == 0 ? "" : (i + 1 == fields.size() ? " and " : ", ")) + fields[i].name;
    return out.empty() ? "no fields" : out;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::findHandler(std::string_view handlerName) const {
    for (const HandlerInfo& h : handlers)
        if (h.name == handlerName) return &h;
    return nullptr;
}

// The table keeps the address and not a copy, so info must outlive it. The same address twice is
// accepted; another address under the same name throws.
void TypeRegistry::add(const TypeInfo& info) {
    auto [it, inserted] = types().emplace(info.name, &info);
    if (!inserted && it->second != &info)
        throw std::logic_error("two component types are registered under the name " + info.name);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto it = types().find(name);
    return it == types().end() ? nullptr : it->second;
}

// The map is ordered, so the types come out sorted by name.
std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : types()) out.push_back(info);
    return out;
}

void SharedValues::add(const std::string& name, SharedValue value) {
    // Unlike the type table, a second add under the same name replaces the first.
    shared()[name] = value;
}

void SharedValues::remove(std::string_view name) {
    if (auto it = shared().find(name); it != shared().end()) shared().erase(it);
}

// The pointer refers to the map's own entry, which stays in place until that name is removed.
const SharedValue* SharedValues::find(std::string_view name) {
    auto it = shared().find(name);
    return it == shared().end() ? nullptr : &it->second;
}

std::vector<std::string> SharedValues::names() {
    std::vector<std::string> out;
    for (const auto& [name, value] : shared()) out.push_back(name);
    return out;
}

bool callHandler(Component& component, std::string_view handler, const Arg& arg) {
    const HandlerInfo* info = component.type().findHandler(handler);
    if (!info) return false;
    // Conversion comes first, so the handler can rely on an argument of its declared kind.
    std::optional<Arg> converted = convertArg(arg, info->kind);
    if (!converted) {
        Log::warning(component.type().name + "." + std::string(handler) + " takes " +
                     argKindName(info->kind) + ", not " + argKindName(argKindOf(arg)) +
                     "; call skipped");
        return false;
    }
    info->call(component, *converted);
    return true;
}

}  // namespace engine
