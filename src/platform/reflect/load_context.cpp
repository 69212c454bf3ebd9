/*
 * Tracks which object, component and field of a file is being loaded, and turns failures into
 * SceneFileError messages that name that position. The position sits in shared members: where()
 * formats it, both fail() overloads prefix it to their message, and later() saves a copy with work
 * to be done afterwards. runFixups() puts each saved copy back before running its work, so
 * resolvePath() and fail() act as if loading were still at that place.
 */
#include "platform/reflect/load_context.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
std::string printable(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x20 && ch < 0x7f) {
            out += static_cast<char>(ch);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence stays as it is; a byte of none is written as \xNN, so the
        // message is text whatever the file held.
        size_t length = 0;
        // 0xc0, 0xc1 and 0xf5 upwards begin no valid UTF-8 sequence, so their length stays 0 and
        // they are escaped.
        if (ch >= 0xc2 && ch < 0xe0)
            length = 2;
        else if (ch >= 0xe0 && ch < 0xf0)
            length = 3;
        else if (ch >= 0xf0 && ch < 0xf5)
            length = 4;
        // The length check comes first, so a sequence cut off by the end of the text is never read
        // past it.
        bool sequence = ch >= 0x80 && length > 0 && i + length <= text.size();
        for (size_t k = 1; sequence && k < length; ++k)
            sequence = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (sequence) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        out += ch < 0x80 ? "\\u00" : "\\x";
        out += kHex[ch >> 4];
        out += kHex[ch & 15];
        ++i;
    }
    return out;
}
}  // namespace

SceneFileError::SceneFileError(const std::string& message)
    : std::runtime_error(printable(message)) {}

std::string describeJson(const nlohmann::json& value) {
    // dump() writes a non-finite number as null, which would hide what was wrong with it.
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return value.get<double>() > 0 ? "a number above 1.8e308" : "a number below -1.8e308";
    // Invalid UTF-8 cannot come from the parser, but a message must never be what throws.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // 57 bytes and three dots make 60. The cut may split a UTF-8 character; SceneFileError then
    // escapes the leftover bytes.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Throws logic_error, not SceneFileError, so a handler for bad files does not catch this misuse.
World& LoadContext::world() const {
    if (!world_) throw std::logic_error(file_ + ": a settings file has no world");
    return *world_;
}

Scene& LoadContext::scene() const {
    if (!scene_) throw std::logic_error(file_ + ": a settings file has no scene");
    return *scene_;
}

// A live object's current path wins over the stored objectPath; empty parts are left out.
std::string LoadContext::where() const {
    std::string out = file_;
    if (object)
        out += ": object '" + object->path() + "'";
    else if (!objectPath.empty())
        out += ": object '" + objectPath + "'";
    if (!component.empty()) out += ", component " + component;
    if (!field.empty()) out += ", field '" + field + "'";
    return out;
}

// Always throws; resolvePath() relies on that when it dereferences a pointer after its check.
void LoadContext::fail(const std::string& expected, const nlohmann::json& got) const {
    throw SceneFileError(where() + ": expected " + expected + ", got " + describeJson(got));
}

void LoadContext::fail(const std::string& message) const {
    throw SceneFileError(where() + ": " + message);
}

// prefabRoot is saved too, so "./" paths in the fixup resolve against the prefab being loaded now.
void LoadContext::later(std::function<void(LoadContext&)> fixup) {
    fixups_.push_back({object, objectPath, component, field, prefabRoot, std::move(fixup)});
}

void LoadContext::runFixups() {
    for (Fixup& f : fixups_) {
        object = f.object;
        objectPath = f.objectPath;
        component = f.component;
        field = f.field;
        prefabRoot = f.prefabRoot;
        f.run(*this);
    }
    fixups_.clear();
    object = nullptr;
    objectPath.clear();
    component.clear();
    field.clear();
    prefabRoot.clear();
}

SceneObject& LoadContext::resolvePath(const std::string& path) const {
    if (!scene_) fail("a value (this file holds no objects to refer to)", path);
    if (path.starts_with("./")) {
        if (prefabRoot.empty())
            fail("a path from the scene's roots (\"./\" paths are for prefabs)", path);
        // With prefabRoot "Yard/Crate", "./Lid" looks up "Yard/Crate/Lid", and "./" alone gives
        // the prefab's root without a trailing slash.
        const std::string rest = path.substr(2);
        SceneObject* o =
            world_->findPath(*scene_, rest.empty() ? prefabRoot : prefabRoot + "/" + rest);
        if (!o) fail("a path to an object of this prefab", path);
        return *o;
    }
    SceneObject* o = world_->findPath(*scene_, path);
    if (!o) fail("a path to an object of this scene", path);
    return *o;
}

}  // namespace engine
