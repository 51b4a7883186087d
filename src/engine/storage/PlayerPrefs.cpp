/*
 * Forwards static calls to the store of the current engine, looked up anew on each call, so
 * nothing is kept here between calls. Reads take the store silently and fall back to a default,
 * while changes go through StoreForWrite and Check, which log what was not saved. Apart from
 * RenameKey, the setters and deletes return nothing, so the log is where a failure shows.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/storage/PreferenceStore.h"

#include <utility>

namespace engine {

namespace {
// Null both when no engine is running and when the engine has no store.
PreferenceStore* Store() {
    Engine* e = Engine::Current();
    return e ? e->prefs() : nullptr;
}

PreferenceStore* StoreForWrite(std::string_view key) {
    PreferenceStore* s = Store();
    if (!s) Logger::Instance().Write(LogType::Error, "no preference store: '" + std::string(key) + "' not saved");
    return s;
}

// LastError describes the store's latest operation, so this has to follow the call that gave `ok`
// directly.
void Check(PreferenceStore& s, bool ok, std::string_view key) {
    if (!ok) Logger::Instance().Write(LogType::Error, "preference '" + std::string(key) + "' not saved: " + s.LastError());
}
}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* s = StoreForWrite(key)) Check(*s, s->SetInt(key, value), key);
}
// NaN is refused by the store and logged here; the old value stays.
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* s = StoreForWrite(key)) Check(*s, s->SetFloat(key, value), key);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = StoreForWrite(key)) Check(*s, s->SetString(key, value), key);
}
void PlayerPrefs::SetStringDeferred(std::string_view key, std::string value) {
    if (auto* s = StoreForWrite(key)) s->SetStringDeferred(key, std::move(value));  // the store logs failures
}
// The default also covers a value of another type or outside the range of int: after SetFloat(key,
// 3), GetInt gives the default although HasKey is true.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* s = Store();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* s = Store();
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    auto* s = Store();
    return s && s->HasKey(key);
}
std::optional<PreferenceStore::Entry> PlayerPrefs::Find(std::string_view key) {
    auto* s = Store();
    return s ? s->Find(key) : std::nullopt;
}
// Fails when `from` is absent or `to` already exists, so a rename does not overwrite a value. The
// log names `from`.
bool PlayerPrefs::RenameKey(std::string_view from, std::string_view to) {
    auto* s = StoreForWrite(from);
    if (!s) return false;
    const bool ok = s->RenameKey(from, to);
    Check(*s, ok, from);
    return ok;
}
bool PlayerPrefs::TakeRecoveryNotice() {
    auto* s = Store();
    return s && s->TakeRecoveryNotice();
}
// Deleting an absent key succeeds and logs nothing.
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* s = StoreForWrite(key)) Check(*s, s->DeleteKey(key), key);
}
void PlayerPrefs::DeleteAll() {
    // "*" only fills the key's place in the log messages; it is not a pattern.
    if (auto* s = StoreForWrite("*")) Check(*s, s->DeleteAll(), "*");
}
void PlayerPrefs::Save() {
    if (auto* s = Store()) s->Save();
}
void PlayerPrefs::Flush() {
    if (auto* s = Store()) s->Flush();  // the store logs what it could not write
}

}  // namespace engine
