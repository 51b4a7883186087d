#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "skins/SkinOwn.h"

namespace rv {

class SkinConfig;

// The player's skin collection for the run: the skins owned, the one worn and the progress bar
// towards the next skin, kept as one JSON text under "PlayerSkinData" and written at every change.
class SkinManager : public engine::Component {
    RV_COMPONENT(SkinManager, engine::Component)
public:
    static constexpr const char* kStoreKey = "PlayerSkinData";
    // Where a stored text that does not parse is kept before the collection starts afresh; later ones
    // go to "PlayerSkinData_Backup_2", "_3", ...
    static constexpr const char* kBackupKey = "PlayerSkinData_Backup";
    static constexpr int kFullProgress = 100;

    // The component of this run; null before it is created.
    static SkinManager* Instance();

    int ShowIndexValue() const { return data_.ShowIndex; }
    int CurrentProgressValue() const { return data_.ProgressValue; }
    const std::string& UseSkin() const { return data_.UseSkin; }
    const SkinOwn& data() const { return data_; }

    void Load();
    void Save();

    // Adds to the bar and returns the sum clamped to 0..100; a full bar is stored as 0.
    int AddProgress(int value);
    // Appends a key not yet owned and saves; a known key changes nothing.
    void AddSkin(std::string_view key);
    // Stores a position of the catalogue as the search start; any other value stores 0.
    void SetShowSkinIndex(int index);
    // Owned, or the default skin.
    bool CheckSkinOwn(std::string_view key) const;
    // The default skin and the owned catalogue skins; stored keys that name no skin do not count.
    int GetOwnSkinCount() const;
    // Wears the skin (ownership is the caller's check), saves, then raises OnUseSkinChange.
    void SetUseSkin(std::string_view key);

    // The skin the progress bar works towards: the first not owned from ShowIndex to the end, else
    // from the start up to ShowIndex; null when every skin is owned.
    std::shared_ptr<SkinConfig> GetProgressSkin() const;

    engine::Signal<> OnUseSkinChange;

    void Awake() override;
    void OnDestroy() override;

private:
    SkinOwn Fresh() const;

    SkinOwn data_;
};

}  // namespace rv
