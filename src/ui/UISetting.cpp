/*
 * Drives the settings window: Start reads the stored switches, edition and language into the
 * widgets, and the ButtonEvent methods, registered by name, write changes back and refresh what is
 * shown. Leaving the window goes through OnCloseOpen, which Start points at the main menu.
 * Handlers that lead elsewhere use CloseQuietly, which clears that hook first, and then open the
 * next window themselves.
 */
#include "ui/UISetting.h"

#include "core/DeploySettings.h"
#include "core/GameData.h"
#include "core/GameSetting.h"
#include "core/GameTool.h"
#include "core/PlatformVersion.h"
#include "core/TUtility.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Font.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LanguageChoice.h"
#include "localization/LocalizationSetting.h"
#include "localization/SettingAsset.h"
#include "platform/Common.h"
#include "platform/ZephSound2D.h"
#include "platform/ZephUtils.h"
#include "ui/UIManager.h"

namespace rv {

RV_REGISTER_TYPE(UISetting)

void UISetting::Describe(engine::TypeBuilder<UISetting>& b) {
    // The three switches are registered through their Arg wrappers, since a call by name passes
    // text: "1" means on and any other string means off.
    b.Field("Root_Falcra", &UISetting::Root_Falcra)
        .Field("Root_ContactUsCN", &UISetting::Root_ContactUsCN)
        .Field("Root_Lumio", &UISetting::Root_Lumio)
        .Field("Root_Push", &UISetting::Root_Push)
        .Field("Btn_Audio", &UISetting::Btn_Audio)
        .Field("Btn_BGM", &UISetting::Btn_BGM)
        .Field("Btn_Vibrate", &UISetting::Btn_Vibrate)
        .Field("Btn_Privacy", &UISetting::Btn_Privacy)
        .Field("Btn_Certification", &UISetting::Btn_Certification)
        .Field("Btn_LogOut", &UISetting::Btn_LogOut)
        .Field("Label_ButtonCertification", &UISetting::Label_ButtonCertification)
        .Field("Anime_Push", &UISetting::Anime_Push)
        .Field("Root_Language", &UISetting::Root_Language)
        .Field("Btn_LanguageZh", &UISetting::Btn_LanguageZh)
        .Field("Btn_LanguageEn", &UISetting::Btn_LanguageEn)
        .Field("Label_LanguageZh", &UISetting::Label_LanguageZh)
        .Field("Label_LanguageEn", &UISetting::Label_LanguageEn)
        .Field("Root_Rows", &UISetting::Root_Rows)
        .Field("m_RowTop", &UISetting::m_RowTop)
        .Field("m_RowStep", &UISetting::m_RowStep)
        .Method("ButtonEvent_Close", &UISetting::ButtonEvent_Close)
        .Method("ButtonEvent_Vibrate", &UISetting::ButtonEvent_VibrateArg)
        .Method("ButtonEvent_Audio", &UISetting::ButtonEvent_AudioArg)
        .Method("ButtonEvent_BGM", &UISetting::ButtonEvent_BGMArg)
        .Method("ButtonEvent_Privacy", &UISetting::ButtonEvent_Privacy)
        .Method("ButtonEvent_Certification", &UISetting::ButtonEvent_Certification)
        .Method("ButtonEvent_Logout", &UISetting::ButtonEvent_Logout)
        .Method("ButtonEvent_Agreement", &UISetting::ButtonEvent_Agreement)
        .Method("ButtonEvent_URL", &UISetting::ButtonEvent_URL)
        .Method("ButtonEvent_Push", &UISetting::ButtonEvent_Push)
        .Method("ButtonEvent_ContactUs", &UISetting::ButtonEvent_ContactUs)
        .Method("ButtonEvent_Language", &UISetting::ButtonEvent_Language)
        .Method("Close", &UISetting::Close);
}

namespace {

constexpr const char* kChineseFont = "Font/GameCJK";
// The chosen language's button, and the other one.
const engine::Color kChosenColor{0.42f, 0.76f, 0.42f, 1.0f};
const engine::Color kOtherColor{0.95f, 0.91f, 0.84f, 1.0f};
const engine::Color kChosenText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kOtherText{0.48f, 0.36f, 0.26f, 1.0f};

// Handlers call this before they apply a change, so the click and the vibration are requested
// while the old setting is still in force.
void ButtonFeedback() {
    Common::PlaySoundEffect(UISetting::kButtonSound);
    TUtility::Vibrate(1);
}

// [0] shows the off look, [1] the on look.
void ShowPair(const std::vector<engine::Ref<engine::Object>>& pair, bool on) {
    // A wrong count is logged but not fatal: the loop still sets the buttons that exist, and an
    // extra one behaves like [0].
    if (pair.size() != 2) {
        engine::Debug::LogError("UISetting: a switch pair needs two buttons, it has " + std::to_string(pair.size()));
    }
    for (std::size_t i = 0; i < pair.size(); ++i) {
        // For on = true, index 0 gives false and index 1 gives true; for on = false the two swap,
        // so one button of a pair is active at a time.
        if (engine::Object* button = pair[i].get()) button->SetActive((i == 1) == on);
    }
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get()) o->SetActive(shown);
}

// Serves both as the OnCloseOpen hook and as a direct call after CloseQuietly has removed that
// hook.
void OpenMainMenu() {
    if (UIManager* manager = UIManager::Instance()) manager->OpenWindow(EUIName::MainMenu);
}

}  // namespace

void UISetting::Start() {
    // The sound layer stores mute flags while the pairs show "on", hence the negation here and in
    // the handlers that write them back.
    ShowPair(Btn_Audio, !ZephSound2D::MuteSoundEffect());
    ShowPair(Btn_BGM, !ZephSound2D::MuteBackground());
    ShowPair(Btn_Vibrate, GameData::GetVibrate());

    const PlatformVersion edition = GameSetting::AppPlatform();
    // In these two editions the privacy button depends on the stored GDPR value being 1, and the
    // contact group stays hidden. The other editions always show the button, and the contact group
    // only on ChineseAndroid.
    if (edition == PlatformVersion::International || edition == PlatformVersion::AppstoreCN) {
        Show(Root_ContactUsCN, false);
        Show(Btn_Privacy, GameData::GetGDPR_EUUser() == 1);
    } else {
        Show(Root_ContactUsCN, edition == PlatformVersion::ChineseAndroid);
        Show(Btn_Privacy, true);
    }
    Show(Root_Falcra, false);
    Show(Root_Lumio, false);
    Show(Root_Push, false);
    Show(Root_Language, LanguageChoice::CanChoose());
    ShowLanguage();
    // Must follow the Show calls above: StackRows reads each row's active flag, so a row hidden
    // later would leave a gap.
    StackRows();

    OnCloseOpen = OpenMainMenu;
}

void UISetting::StackRows() {
    engine::RectTransform* rows = Root_Rows.get();
    if (!rows) return;
    float y = m_RowTop;
    // With m_RowTop 0 and m_RowStep 100, three rows whose second is hidden land at 0 and -100.
    // Each row keeps its x, and a child without a RectTransform is skipped without using up a
    // step.
    for (engine::Transform* child : rows->transform().children()) {
        engine::Object& row = child->gameObject();
        auto* rect = row.GetComponent<engine::RectTransform>();
        if (!row.activeSelf() || !rect) continue;
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        y -= m_RowStep;
    }
}

// Only colours and names are refreshed; the switch does not change which rows are visible, so no
// restacking is needed.
void UISetting::OnLanguageChanged() {
    ShowLanguage();
}

// Anything other than Chinese marks the English button as chosen, so exactly one of the two is
// highlighted.
void UISetting::ShowLanguage() {
    const bool chinese = SettingAsset::IsChineseLanguage();
    if (engine::Graphic* zh = Btn_LanguageZh.get()) zh->color = chinese ? kChosenColor : kOtherColor;
    if (engine::Graphic* en = Btn_LanguageEn.get()) en->color = chinese ? kOtherColor : kChosenColor;
    // Each language is named in itself, in its own font, whatever the language shown.
    if (engine::Text* zh = Label_LanguageZh.get()) {
        zh->text = kChineseName;
        if (engine::Engine* e = engine::Engine::Current()) {
            // If the font fails to load, the label keeps the one it has. The English label's font
            // is left alone.
            if (auto font = engine::Font::Load(e->assets(), kChineseFont)) zh->font = std::move(font);
        }
        zh->color = chinese ? kChosenText : kOtherText;
    }
    if (engine::Text* en = Label_LanguageEn.get()) {
        en->text = kEnglishName;
        en->color = chinese ? kOtherText : kChosenText;
    }
}

void UISetting::CloseQuietly() {
    // Cleared before Close, so that closing finds no follow-up window to open.
    OnCloseOpen = nullptr;
    Close();
}

void UISetting::ButtonEvent_Close() {
    ButtonFeedback();
    Close();
}

void UISetting::ButtonEvent_Vibrate(bool on) {
    ButtonFeedback();
    GameData::SetVibrate(on);
    ShowPair(Btn_Vibrate, on);
}

void UISetting::ButtonEvent_Audio(bool on) {
    ButtonFeedback();
    ZephSound2D::SetMuteSoundEffect(!on);
    ShowPair(Btn_Audio, on);
}

void UISetting::ButtonEvent_BGM(bool on) {
    ButtonFeedback();
    ZephSound2D::SetMuteBackground(!on);
    ShowPair(Btn_BGM, on);
}

void UISetting::ButtonEvent_Privacy() {
    ButtonFeedback();
    // The path is appended as it stands and begins with a slash, so the host setting has to end
    // without one.
    const std::string& host = DeploySettings::Current().publisherWebHost;
    if (host.empty()) {
        engine::Debug::LogError("UISetting: no publisher web host in the deployment settings; no privacy page");
        return;
    }
    ZephUtils::OpenURL(host + kPrivacyPath, true);
}

void UISetting::ButtonEvent_Certification() {
    ButtonFeedback();
    // A key that was never stored reads as 0 and counts as not verified. In the verified case the
    // settings window stays open under the tip.
    if (GameTool::GetConfig_Int(kAuthenticatedKey, 0) == 1) {
        if (UIManager* manager = UIManager::Instance()) manager->CreatFloatingTips(kAuthenticatedTip);
        return;
    }
    // The hook is gone after this, so the menu is opened explicitly, before the verification
    // screen is requested.
    CloseQuietly();
    OpenMainMenu();
    ZephUtils::MedDoIdAuth();
}

void UISetting::ButtonEvent_Logout() {
    ButtonFeedback();
    CloseQuietly();
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    engine::Engine* e = engine::Engine::Current();
    // Looks for the window's prefab before trying to open it. A missing engine, a missing prefab
    // or a failed open all end in the same fallback, so the player is not left without a window.
    const bool hasWindow = e && e->assets().Resolve(WindowAssetName(EUIName::Certification), {".prefab.json"});
    if (UIWindowBase* window = hasWindow ? manager->OpenWindow(EUIName::Certification) : nullptr) {
        window->CallMethod("Open", "1");  // the account-deletion panel
        return;
    }
    engine::Debug::LogWarning("UISetting: the account-deletion window is not there yet; back to the main menu");
    OpenMainMenu();
}

void UISetting::ButtonEvent_Agreement() {
    ButtonFeedback();
}

void UISetting::ButtonEvent_URL(const std::string& url) {
    ZephUtils::OpenURL(url, false);
}

void UISetting::ButtonEvent_Push() {
    engine::Animation* anime = Anime_Push.get();
    // Taps during the clip are ignored, so the animation and the stored value cannot drift apart.
    if (anime && anime->isPlaying()) return;
    ButtonFeedback();
    // Stored 0 plays kPushClip and stores 1; the next tap plays kPushBackClip and stores 0.
    // Without an animation the value still toggles.
    const int open = engine::PlayerPrefs::GetInt(kPushKey, 0);
    if (anime) anime->Play(open == 1 ? kPushBackClip : kPushClip);
    engine::PlayerPrefs::SetInt(kPushKey, open == 1 ? 0 : 1);
    engine::PlayerPrefs::Save();
}

void UISetting::ButtonEvent_ContactUs() {
    ButtonFeedback();
    if (UIManager* manager = UIManager::Instance()) manager->OpenWindow(EUIName::ContactUs);
}

void UISetting::ButtonEvent_Language(const std::string& code) {
    ButtonFeedback();
    const auto language = LanguageChoice::ParseCode(code);
    if (!language) {
        engine::Debug::LogError("UISetting: unknown language \"" + code + "\"");
        return;
    }
    // Picking the language already in use gives the click but does not apply the choice again. The
    // highlight is not touched here; OnLanguageChanged redraws it.
    if (*language == SettingAsset::CurrentLanguage()) return;
    LanguageChoice::Choose(*language);
}

}  // namespace rv
