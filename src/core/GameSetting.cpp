/*
 * Binds the tuning asset's named fields to GameSetting members and hands out one shared, read-only
 * instance of it. The static getters in the header call Instance on each read, so it has to return
 * a usable object even when the asset cannot be read or no engine is running. The edition and the
 * no-video hint switch do not come from the asset.
 */
#include "core/GameSetting.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GameSetting)

void GameSetting::Describe(engine::TypeBuilder<GameSetting>& b) {
    // The strings are the field names used for the asset, so they must match what is authored
    // there. A new member needs its own entry here, or it keeps the default from the header.
    b.Field("m_RelativeSpeedThredhold", &GameSetting::m_RelativeSpeedThredhold)
        .Field("m_PlugDragThredhold", &GameSetting::m_PlugDragThredhold)
        .Field("m_PlugDragLength", &GameSetting::m_PlugDragLength)
        .Field("m_PlugMoveDuration", &GameSetting::m_PlugMoveDuration)
        .Field("m_PlugMoveDistance", &GameSetting::m_PlugMoveDistance)
        .Field("m_PlayerMoveForce", &GameSetting::m_PlayerMoveForce)
        .Field("m_PlayerMaxSpeed", &GameSetting::m_PlayerMaxSpeed)
        .Field("m_PlayerJumpForce", &GameSetting::m_PlayerJumpForce)
        .Field("m_PlayerMoveThredhold", &GameSetting::m_PlayerMoveThredhold)
        .Field("m_PlayerFallThredhold", &GameSetting::m_PlayerFallThredhold)
        .Field("m_FallHitEnergyThredhold", &GameSetting::m_FallHitEnergyThredhold)
        .Field("m_CutScene_Opening", &GameSetting::m_CutScene_Opening)
        .Field("m_CameraLerpSpeed", &GameSetting::m_CameraLerpSpeed)
        .Field("m_TestLanguage", &GameSetting::m_TestLanguage)
        .Field("m_Test_GDPR", &GameSetting::m_Test_GDPR)
        .Field("m_Test_FPS", &GameSetting::m_Test_FPS)
        .Field("m_Test_ShowGMTools", &GameSetting::m_Test_ShowGMTools)
        .Field("m_Test_IphoneXUI", &GameSetting::m_Test_IphoneXUI)
        .Field("m_Test_EngineLog", &GameSetting::m_Test_EngineLog)
        .Field("m_Test_FakeSubscription", &GameSetting::m_Test_FakeSubscription)
        .Field("m_Test_UIManagerNotLoad", &GameSetting::m_Test_UIManagerNotLoad)
        .Field("m_Test_ForceABMode", &GameSetting::m_Test_ForceABMode)
        .Field("m_PlatformVersion", &GameSetting::m_PlatformVersion);
}

std::shared_ptr<const GameSetting> GameSetting::Instance() {
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto setting = Load(e->assets(), kAssetName)) return setting;
        // Unreadable: said once, and the defaults stand in for it in the asset cache, so that later
        // calls neither read the file again nor repeat its error.
        // One stand-in for every engine: held here, so that releasing unused assets keeps it cached.
        static const auto standIn = std::make_shared<GameSetting>();
        const std::shared_ptr<GameSetting>& defaults = standIn;
        e->assets().Store<engine::DataAsset>(engine::DataAsset::kAssetKind, kAssetName, defaults);
        engine::Debug::LogWarning(std::string("'") + kAssetName +
                                  "' could not be read: the game runs on the default settings");
        return defaults;
    }
    // Without an engine there is no asset cache, so these defaults go into none and no warning is
    // given. Once an engine exists, the next call loads the real asset.
    static const auto defaults = std::make_shared<const GameSetting>();
    return defaults;
}

// Gives one of two editions only, so code that tests for International does not match here.
PlatformVersion GameSetting::AppPlatform() {
    return Common::IsAuditPackage() ? PlatformVersion::ChineseAudit : PlatformVersion::ChineseAndroid;
}

// Returned by reference so that the caller can flip it in place. It starts false on each run and
// is not saved.
bool& GameSetting::GM_HintNoVideo() {
    static bool hintNoVideo = false;
    return hintNoVideo;
}

}  // namespace rv
