#pragma once

namespace engine {

class PreferenceStore;

// Groups the preference changes made while it lives into one commit: all of them are stored, or none
// (a process killed before Commit keeps none). Made on the running engine's store, or a given one;
// without a store it does nothing and Commit fails. Not committed when it ends: every change of the
// group is taken back. Groups nest; an inner group joins the outer one.
//
//     engine::PrefsTransaction purchase;
//     GameData::SetCoin(-price, std::nullopt, true);
//     ... store the bought item ...
//     if (!purchase.Commit()) { /* nothing was spent or stored; tell the player */ }
//
// Getters see the group's values at once; change events fire as the setters run, before the commit.
class PrefsTransaction {
public:
    /// Begins a group on the running engine's preference store.
    PrefsTransaction();
    /// Begins a group on `store`.
    explicit PrefsTransaction(PreferenceStore& store);
    /// Takes the group back unless Commit was called.
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    /// Commits the group (the outermost one) and ends it; false when nothing of it was stored.
    bool Commit();
    /// Whether the group began and has not ended.
    bool Active() const { return store_ != nullptr; }

private:
    PreferenceStore* store_ = nullptr;  // null once ended or when it could not begin
};

}  // namespace engine
