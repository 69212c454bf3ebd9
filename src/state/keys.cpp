/*
 * Forwards each typed key to the preference store, passing its name and, on reads, its fallback.
 */
#include "state/keys.h"

#include "platform/core/runtime.h"
#include "platform/store/pref_store.h"

namespace keys {
namespace {
engine::PrefStore& store() {
    return engine::subsystem<engine::PrefStore>();
}
}  // namespace

int IntKey::get() const {
    return store().getInt(name, fallback);
}
// For a reader whose own default differs from the key's fallback; a stored value still wins over
// both.
int IntKey::getOr(int readerDefault) const {
    return store().getInt(name, readerDefault);
}
// Const because it changes the store and not the key, so the constexpr keys can be written
// through.
void IntKey::set(int value) const {
    store().setInt(name, value);
}
// Tells an absent key from one that stores a value equal to the fallback, which get cannot.
bool IntKey::exists() const {
    return store().hasKey(name);
}

float FloatKey::get() const {
    return store().getFloat(name, fallback);
}
void FloatKey::set(float value) const {
    store().setFloat(name, value);
}
bool FloatKey::exists() const {
    return store().hasKey(name);
}

std::string StringKey::get() const {
    return store().getString(name, fallback);
}
void StringKey::set(std::string_view value) const {
    store().setString(name, value);
}
bool StringKey::exists() const {
    return store().hasKey(name);
}

void save() {
    store().save();
}

void saveNow() {
    store().flush();
}

std::string unlockKey(std::string_view characterName) {
    return std::string(characterName) + "_unlock";
}

}  // namespace keys
