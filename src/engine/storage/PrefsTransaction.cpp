/*
 * Ties a group of preference changes to the life of an object. Both constructors go through Begin,
 * which logs a failure and yields null; from then on a null store_ means there is nothing to
 * commit or roll back.
 */
#include "engine/storage/PrefsTransaction.h"

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/storage/PreferenceStore.h"

#include <utility>

namespace engine {

namespace {
PreferenceStore* Begin(PreferenceStore* store) {
    if (store == nullptr) {
        Logger::Instance().Write(LogType::Error, "no preference store: a group of changes cannot begin");
        return nullptr;
    }
    if (!store->BeginGroup()) {
        Logger::Instance().Write(LogType::Error, "a group of preference changes cannot begin: " + store->LastError());
        return nullptr;
    }
    return store;
}
}  // namespace

PrefsTransaction::PrefsTransaction() {
    Engine* e = Engine::Current();
    store_ = Begin(e != nullptr ? e->prefs() : nullptr);
}

PrefsTransaction::PrefsTransaction(PreferenceStore& store) : store_(Begin(&store)) {}

PrefsTransaction::~PrefsTransaction() {
    if (store_ != nullptr) store_->RollbackGroup();
}

bool PrefsTransaction::Commit() {
    if (store_ == nullptr) return false;
    // Cleared before the commit is tried, so the destructor does not roll back after either
    // outcome and a second Commit returns false.
    PreferenceStore* store = std::exchange(store_, nullptr);
    if (store->CommitGroup()) return true;
    Logger::Instance().Write(LogType::Error, "a group of preference changes was not stored: " + store->LastError());
    return false;
}

}  // namespace engine
