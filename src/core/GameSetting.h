#pragma once

#include <memory>
#include <string>

#include "core/GameModeType.h"
#include "core/PlatformVersion.h"
#include "core/SystemLanguage.h"
#include "engine/assets/DataAsset.h"

namespace rv {

// Tuning values and developer test switches, authored in the "Game Setting" asset, and the edition.
class GameSetting : public engine::DataAsset {
    RV_DATA_ASSET(GameSetting, engine::DataAsset)
public:
    static constexpr const char* kAssetName = "Game Setting";

    // The asset, loaded on first use; the defaults below, logged, when it is missing.
    static std::shared_ptr<const GameSetting> Instance();

    static float RelativeSpeedThredhold() { return Instance()->m_RelativeSpeedThredhold; }
    static float PlugDragThredhold() { return Instance()->m_PlugDragThredhold; }
    static float PlugDragLength() { return Instance()->m_PlugDragLength; }
    static float PlugMoveDuration() { return Instance()->m_PlugMoveDuration; }
    static float PlugMoveDistance() { return Instance()->m_PlugMoveDistance; }
    static float PlayerMoveForce() { return Instance()->m_PlayerMoveForce; }
    static float PlayerMaxSpeed() { return Instance()->m_PlayerMaxSpeed; }
    static float PlayerJumpForce() { return Instance()->m_PlayerJumpForce; }
    static float PlayerMoveThredhold() { return Instance()->m_PlayerMoveThredhold; }
    static float PlayerFallThredhold() { return Instance()->m_PlayerFallThredhold; }
    static float FallHitEnergyThredhold() { return Instance()->m_FallHitEnergyThredhold; }
    static std::string CutSceneOpening() { return Instance()->m_CutScene_Opening; }
    static float CameraLerpSpeed() { return Instance()->m_CameraLerpSpeed; }
    static SystemLanguage TestLanguage() { return Instance()->m_TestLanguage; }
    static bool TestGDPR() { return Instance()->m_Test_GDPR; }
    static bool TestIphoneXUI() { return Instance()->m_Test_IphoneXUI; }
    static bool Test_EngineLog() { return Instance()->m_Test_EngineLog; }
    static bool Test_FakeSubscription() { return Instance()->m_Test_FakeSubscription; }
    static GameModeType Test_ForceABMode() { return Instance()->m_Test_ForceABMode; }
    // The frame-rate counter and the developer tools button stay hidden whatever the asset says.
    static bool ShowFPS() { return false; }
    static bool Test_ShowGMTools() { return false; }
    // The running edition, from the native service: ChineseAudit for a store-review build, else
    // ChineseAndroid. The asset's m_PlatformVersion is not used.
    static PlatformVersion AppPlatform();

    // Toggled by the developer test window.
    static bool& GM_HintNoVideo();

    float m_RelativeSpeedThredhold = 2.0f;
    float m_PlugDragThredhold = 50.0f;
    float m_PlugDragLength = 1.0f;
    float m_PlugMoveDuration = 1.0f;
    float m_PlugMoveDistance = 15.0f;
    float m_PlayerMoveForce = 10.0f;
    float m_PlayerMaxSpeed = 10.0f;
    float m_PlayerJumpForce = 5.0f;
    float m_PlayerMoveThredhold = 1.0f;
    float m_PlayerFallThredhold = 1.0f;
    float m_FallHitEnergyThredhold = 2.0f;
    std::string m_CutScene_Opening;
    float m_CameraLerpSpeed = 5.0f;
    SystemLanguage m_TestLanguage = SystemLanguage::English;
    bool m_Test_GDPR = false;
    bool m_Test_FPS = false;
    bool m_Test_ShowGMTools = false;
    bool m_Test_IphoneXUI = false;
    bool m_Test_EngineLog = false;
    bool m_Test_FakeSubscription = false;
    bool m_Test_UIManagerNotLoad = false;
    GameModeType m_Test_ForceABMode = GameModeType::Mode_Default;
    PlatformVersion m_PlatformVersion = PlatformVersion::International;
};

}  // namespace rv
