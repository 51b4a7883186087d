#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "localization/ILanguageListener.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Animation;
class Graphic;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace rv {

// The settings window: the sound, music and vibration switches (each a pair of buttons, [0] shown
// for off and [1] for on), the language pair where the edition lets the player choose, the edition's
// groups, the privacy page, real-name verification and account deletion, and the push switch.
// Closing it opens the main menu.
// Serialized: "Root_Falcra", "Root_ContactUsCN", "Root_Lumio", "Root_Push", "Btn_Audio", "Btn_BGM",
// "Btn_Vibrate", "Btn_Privacy", "Btn_Certification", "Btn_LogOut", "Label_ButtonCertification",
// "Anime_Push", "Root_Language", "Btn_LanguageZh", "Btn_LanguageEn", "Label_LanguageZh",
// "Label_LanguageEn", "Root_Rows", "m_RowTop", "m_RowStep" and the window fields.
// Callable by name: "ButtonEvent_Close", "ButtonEvent_Vibrate", "ButtonEvent_Audio", "ButtonEvent_BGM"
// (argument "1" on, "0" off), "ButtonEvent_Privacy", "ButtonEvent_Certification", "ButtonEvent_Logout",
// "ButtonEvent_Agreement", "ButtonEvent_URL" (argument the address), "ButtonEvent_Push",
// "ButtonEvent_ContactUs", "ButtonEvent_Language" (argument "zh" or "en").
class UISetting : public UIWindowBase, public ILanguageListener {
    RV_COMPONENT(UISetting, UIWindowBase)
public:
    static constexpr const char* kPushKey = "_isOpenSettingPush_";
    static constexpr const char* kPushClip = "UISetting_Push";
    static constexpr const char* kPushBackClip = "UISetting_Push 1";
    static constexpr const char* kPrivacyPath = "/showPrivacyPolicyZh";
    static constexpr const char* kAuthenticatedKey = "IsAuthenticationName";
    static constexpr const char* kAuthenticatedTip = "已实名认证";
    static constexpr const char* kButtonSound = "Common:button";
    static constexpr const char* kChineseName = "中文";
    static constexpr const char* kEnglishName = "English";

    engine::Ref<engine::Object> Root_Falcra;
    engine::Ref<engine::Object> Root_ContactUsCN;
    engine::Ref<engine::Object> Root_Lumio;
    engine::Ref<engine::Object> Root_Push;
    std::vector<engine::Ref<engine::Object>> Btn_Audio;
    std::vector<engine::Ref<engine::Object>> Btn_BGM;
    std::vector<engine::Ref<engine::Object>> Btn_Vibrate;
    engine::Ref<engine::Object> Btn_Privacy;
    engine::Ref<engine::Object> Btn_Certification;
    engine::Ref<engine::Object> Btn_LogOut;
    engine::Ref<engine::Text> Label_ButtonCertification;
    engine::Ref<engine::Animation> Anime_Push;
    // The language pair: shown where the player may choose.
    engine::Ref<engine::Object> Root_Language;
    engine::Ref<engine::Graphic> Btn_LanguageZh;
    engine::Ref<engine::Graphic> Btn_LanguageEn;
    engine::Ref<engine::Text> Label_LanguageZh;
    engine::Ref<engine::Text> Label_LanguageEn;
    // The rows shown are stacked from m_RowTop down, m_RowStep apart, in child order; hidden rows
    // leave no gap.
    engine::Ref<engine::RectTransform> Root_Rows;
    float m_RowTop = 0.0f;
    float m_RowStep = 100.0f;

    void ButtonEvent_Close();
    void ButtonEvent_Vibrate(bool on);
    void ButtonEvent_Audio(bool on);
    void ButtonEvent_BGM(bool on);
    // The publisher's privacy page inside the app.
    void ButtonEvent_Privacy();
    // Verified already: a floating tip. Otherwise the window closes into the main menu and the
    // service's verification screen opens.
    void ButtonEvent_Certification();
    // The window closes into the account-deletion window (the main menu while that is missing).
    void ButtonEvent_Logout();
    void ButtonEvent_Agreement();
    void ButtonEvent_URL(const std::string& url);
    void ButtonEvent_Push();
    void ButtonEvent_ContactUs();
    // The player's language, where the edition allows a choice.
    void ButtonEvent_Language(const std::string& code);

    void Start() override;
    void OnLanguageChanged() override;

private:
    void ButtonEvent_VibrateArg(const std::string& on) { ButtonEvent_Vibrate(on == "1"); }
    void ButtonEvent_AudioArg(const std::string& on) { ButtonEvent_Audio(on == "1"); }
    void ButtonEvent_BGMArg(const std::string& on) { ButtonEvent_BGM(on == "1"); }
    void ShowLanguage();
    void StackRows();
    // Closes without opening the main menu on the way.
    void CloseQuietly();
};

}  // namespace rv
