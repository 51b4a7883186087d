/*
 * Shows the dialogue box: a speech bubble that types a line, and a choice panel with a typed
 * question and a row of icon buttons. The static calls fetch the single box, creating it from its
 * prefab when needed, and pass on to StartLine or StartChoice. Both prepare their label and then
 * let the ShowText coroutine add the characters. The box outlives scene loads, so Reset clears its
 * lines, buttons and callbacks whenever a scene unloads. lineSerial_ tells a finished line whether
 * a newer one has taken over the bubble.
 */
#include "level/UIBranchChoice.h"

#include <algorithm>
#include <string_view>

#include "core/SceneSingleton.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Utf8.h"
#include "localization/LocalizationSetting.h"
#include "platform/Common.h"
#include "ui/UIRowLayout.h"

namespace rv {

RV_REGISTER_TYPE(UIBranchChoice)

namespace {

engine::Object* FindDescendant(engine::Object& parent, std::string_view name) {
    engine::Transform* found = parent.transform().FindDescendant(name);
    return found ? &found->gameObject() : nullptr;
}

constexpr const char* kIconName = "Icon";
constexpr const char* kButtonName = "Btn_Choice";
constexpr const char* kButtonSound = "Common:button";

// Entry 0 is the left pointer and entry 1 the right one; a missing entry is passed over, so a box
// may have one pointer or none.
void ShowPointer(const std::vector<engine::Ref<engine::Object>>& arrows, bool isLeft) {
    if (!arrows.empty() && arrows[0]) arrows[0]->SetActive(isLeft);
    if (arrows.size() > 1 && arrows[1]) arrows[1]->SetActive(!isLeft);
}

void SetActive(const engine::Ref<engine::Object>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

void UIBranchChoice::Describe(engine::TypeBuilder<UIBranchChoice>& b) {
    b.Field("ShowTextSpeed", &UIBranchChoice::ShowTextSpeed)
        .Field("Root_DialogNormal", &UIBranchChoice::Root_DialogNormal)
        .Field("DialogNormalArrow", &UIBranchChoice::DialogNormalArrow)
        .Field("Label_DialogNormal", &UIBranchChoice::Label_DialogNormal)
        .Field("Obj_BtnChoice", &UIBranchChoice::Obj_BtnChoice)
        .Field("Root_DialogChoice", &UIBranchChoice::Root_DialogChoice)
        .Field("Root_Choice", &UIBranchChoice::Root_Choice)
        .Field("DialogChoiceArrow", &UIBranchChoice::DialogChoiceArrow)
        .Field("Label_DialogChoice", &UIBranchChoice::Label_DialogChoice)
        .Field("List_Choice", &UIBranchChoice::List_Choice)
        .Field("m_Spacing", &UIBranchChoice::m_Spacing);
}

UIBranchChoice* UIBranchChoice::Instance() {
    return SceneSingleton<UIBranchChoice>::Get();
}

UIBranchChoice* UIBranchChoice::Init() {
    // The box is made on first use and reused after that; null means there is no engine or the
    // prefab could not give one, and callers must check for it.
    if (UIBranchChoice* box = Instance()) return box;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    auto prefab = engine::Prefab::Load(engine->assets(), kAssetName);
    engine::Object* root = prefab ? engine::Prefab::Instantiate(*prefab) : nullptr;
    if (!root) {
        engine::Debug::LogError(std::string("UIBranchChoice: cannot create the dialogue box '") + kAssetName +
                                "'");
        return nullptr;
    }
    auto* box = root->GetComponentInChildren<UIBranchChoice>(true);
    if (!box) {
        engine::Debug::LogError(std::string("UIBranchChoice: '") + kAssetName + "' holds no UIBranchChoice");
        // Without this the useless instance would stay in the world, and every further call would
        // add another.
        engine->world().Destroy(root);
        return nullptr;
    }
    engine->world().DontDestroyOnLoad(root);
    SceneSingleton<UIBranchChoice>::Set(*box);
    // On a screen-space canvas the world is in screen pixels once the canvas has placed its root.
    if (engine::Canvas* canvas = engine::Canvas::Of(box->transform())) canvas->UpdateLayout();
    box->transform().SetPosition(kWorldPosition);
    // Both panels start hidden; StartLine and StartChoice each show their own.
    SetActive(box->Root_DialogNormal, false);
    SetActive(box->Root_DialogChoice, false);
    return box;
}

void UIBranchChoice::Awake() {
    if (!SceneSingleton<UIBranchChoice>::Claim(*this, SecondCopy::Root, engine::LogType::Warning,
                                               "UIBranchChoice: a second dialogue box removes itself"))
        return;
    sceneUnloadedConnection_ = gameObject().world().engine().scenes().sceneUnloaded.Connect(
        [self = engine::Ref<UIBranchChoice>(this)](const std::string&) {
            if (UIBranchChoice* box = self.get()) box->Reset();
        });
    // The authored fit settings are saved here because PrepareLabel switches bestFit off and
    // overwrites fontSize; each later line is measured from these values, not from what the line
    // before left behind.
    if (engine::Text* label = Label_DialogNormal.get()) {
        speechFit_ = {label->bestFit, label->minSize, label->maxSize, label->fontSize};
    }
    if (engine::Text* label = Label_DialogChoice.get()) {
        choiceFit_ = {label->bestFit, label->minSize, label->maxSize, label->fontSize};
    }
}

void UIBranchChoice::OnDestroy() {
    // A second copy refused in Awake returned before connecting, so it has nothing to disconnect.
    if (sceneUnloadedConnection_ != 0)
        gameObject().world().engine().scenes().sceneUnloaded.Disconnect(sceneUnloadedConnection_);
    SceneSingleton<UIBranchChoice>::Clear(*this);
}

void UIBranchChoice::Reset() {
    // Makes the current line outdated, so its end callback can no longer hide a bubble shown
    // later.
    ++lineSerial_;
    // Stopping a routine also drops its end callback uncalled; code of the unloaded scene is not
    // run from here.
    if (Co_ShowDialog.IsRunning()) StopCoroutine(Co_ShowDialog);
    if (choiceTyping_.IsRunning()) StopCoroutine(choiceTyping_);
    HideSpeech();
    SetActive(Root_DialogChoice, false);
    ClearChoices();
    OnSelect = nullptr;
}

void UIBranchChoice::ShowDialog(const std::string& dialog, bool isLeft, float overDelay,
                                std::function<void()> onOver) {
    UIBranchChoice* box = Init();
    if (!box) {
        // With no box the line counts as over at once, so a caller waiting for onOver is not left
        // hanging.
        if (onOver) onOver();
        return;
    }
    box->StartLine(dialog, isLeft, overDelay, std::move(onOver));
}

void UIBranchChoice::HideDialog() {
    // Uses Instance, not Init: hiding never creates a box. It hides the bubble only and does not
    // stop the typing routine or cancel its callback.
    if (UIBranchChoice* box = Instance()) box->HideSpeech();
}

void UIBranchChoice::CreatChoice(const std::string& dialog, bool isLeft,
                                 const std::vector<std::shared_ptr<engine::Sprite>>& icons,
                                 std::function<void(int)> onSelect) {
    if (UIBranchChoice* box = Init()) box->StartChoice(dialog, isLeft, icons, std::move(onSelect));
}

void UIBranchChoice::StartLine(const std::string& dialog, bool isLeft, float overDelay,
                               std::function<void()> onOver) {
    SetActive(Root_DialogNormal, true);
    ShowPointer(DialogNormalArrow, isLeft);
    if (engine::Text* label = Label_DialogNormal.get()) PrepareLabel(*label, speechFit_, dialog);

    const unsigned line = ++lineSerial_;
    // With a delay the bubble closes by itself after the callback; with none it stays until
    // HideDialog, Reset or a later line's end. The wrapper is set even when the caller gave no
    // callback, because ShowText skips the delay for an empty one.
    if (overDelay > 0) {
        // The line's own bubble goes; a line started from the callback stays up.
        onOver = [inner = std::move(onOver), self = engine::Ref<UIBranchChoice>(this), line] {
            if (inner) inner();
            if (self && self->lineSerial_ == line) self->HideSpeech();
        };
    }
    // Two routines typing into one label would mix their texts. The interrupted line's callback is
    // not called.
    if (Co_ShowDialog.IsRunning()) StopCoroutine(Co_ShowDialog);
    // If the routine runs to its end inside this call, a line begun by its callback has stored its
    // own handle. Overwriting that would leave the newer line impossible to stop.
    engine::RoutineHandle handle =
        StartCoroutine(ShowText(dialog, Label_DialogNormal, overDelay, std::move(onOver)));
    // A callback run at once may have started the next line already.
    if (lineSerial_ == line) Co_ShowDialog = handle;
}

// The text is taken by value because the routine outlives the caller's string, and the label is
// looked up again at each step because it may be destroyed during a wait. With ShowTextSpeed 0.05,
// ten characters and an overDelay of 1, onOver comes after about 1.5 seconds.
engine::Routine UIBranchChoice::ShowText(std::string text, engine::Ref<engine::Text> label, float overDelay,
                                         std::function<void()> onOver) {
    if (engine::Text* l = label.get()) l->text.clear();
    for (std::size_t i = 0; i < text.size();) {
        // Advances by whole UTF-8 characters, so the label never holds half of one: a two-byte "é"
        // at 0 moves i straight to 2.
        const std::size_t n = engine::Utf8::CodePointLength(text, i);
        if (engine::Text* l = label.get()) l->text.append(text, i, n);
        i += n;
        co_await engine::WaitForSeconds(ShowTextSpeed);
    }
    if (!onOver) co_return;
    if (overDelay > 0) co_await engine::WaitForSeconds(overDelay);
    onOver();
}

void UIBranchChoice::HideSpeech() {
    SetActive(Root_DialogNormal, false);
}

void UIBranchChoice::StartChoice(const std::string& dialog, bool isLeft,
                                 const std::vector<std::shared_ptr<engine::Sprite>>& icons,
                                 std::function<void(int)> onSelect) {
    // An earlier choice still open loses its buttons here, and its callback is replaced without
    // being called.
    ClearChoices();
    OnSelect = std::move(onSelect);
    SetActive(Root_DialogChoice, true);
    const engine::Object* choice = Obj_BtnChoice.get();
    if (!choice && !icons.empty())
        engine::Debug::LogError("UIBranchChoice: no choice button template (Obj_BtnChoice)");
    const int count = choice ? static_cast<int>(icons.size()) : 0;
    for (int i = 0; i < count; ++i) {
        if (engine::Object* button = CreateChoiceButton(*choice, i, icons[static_cast<std::size_t>(i)])) {
            List_Choice.emplace_back(button);
        }
    }
    LayOutChoices();

    ShowPointer(DialogChoiceArrow, isLeft);
    if (engine::Text* label = Label_DialogChoice.get()) PrepareLabel(*label, choiceFit_, dialog);
    if (choiceTyping_.IsRunning()) StopCoroutine(choiceTyping_);
    // No callback and no delay: the routine only types the question, and the panel stays until
    // SelectChoice or Reset closes it.
    choiceTyping_ = StartCoroutine(ShowText(dialog, Label_DialogChoice, 0.0f, nullptr));
}

void UIBranchChoice::ClearChoices() {
    for (const auto& button : List_Choice) {
        if (!button) continue;
        // Switched off first, so the button is out of sight and use at once, whenever Destroy
        // actually removes it.
        button->SetActive(false);
        gameObject().world().Destroy(button.get());
    }
    List_Choice.clear();
}

void UIBranchChoice::SelectChoice(const engine::Ref<engine::Object>& button) {
    const auto it = std::find(List_Choice.begin(), List_Choice.end(), button);
    if (!button || it == List_Choice.end()) return;  // a button of a choice already made
    // The answer is the button's place in the row, read before ClearChoices empties the list: the
    // second of three gives 1.
    const int index = static_cast<int>(it - List_Choice.begin());

    // The old choice is closed before the callback runs; done afterwards, this would hide the
    // panel and destroy the buttons of a choice opened by the callback.
    SetActive(Root_DialogChoice, false);
    ClearChoices();
    // One-shot: taken before the call, so a choice made from inside it keeps its own callback.
    std::function<void(int)> onSelect = std::move(OnSelect);
    OnSelect = nullptr;
    if (onSelect) onSelect(index);
    Common::PlaySoundEffect(kButtonSound);
    TUtility::Vibrate(1);
}

// A copy of the live template: its current state, with references inside it to the copy's own parts.
engine::Object* UIBranchChoice::CreateChoiceButton(const engine::Object& choice, int index,
                                                   const std::shared_ptr<engine::Sprite>& icon) {
    engine::Object* button = engine::Prefab::Instantiate(choice, Root_Choice.get());
    if (!button) {
        engine::Debug::LogError("UIBranchChoice: the choice button cannot be made");
        return nullptr;
    }
    button->SetName(kButtonName + std::to_string(index));
    // The copy takes over the template's state, which may be inactive.
    button->SetActive(true);
    if (engine::Object* iconObj = FindDescendant(*button, kIconName)) {
        auto* image = iconObj->GetComponent<engine::Image>();
        // Without a sprite, or without an Image to show it, the icon object is hidden and the
        // button keeps its plain look.
        iconObj->SetActive(icon != nullptr && image != nullptr);
        if (image && icon) {
            image->sprite = icon;
            image->SetNativeSize();
        }
    }
    if (auto* widget = button->GetComponent<engine::Button>()) {
        // The click carries the button itself, not its number; SelectChoice finds its place when
        // clicked and ignores a button no longer in the list.
        widget->onClick.Connect([this, self = engine::Ref<engine::Object>(button)] { SelectChoice(self); });
    } else {
        engine::Debug::LogError("UIBranchChoice: the choice button '" + Obj_BtnChoice->name() +
                                "' has no Button");
    }
    return button;
}

void UIBranchChoice::LayOutChoices() {
    engine::Transform* row = Root_Choice.get();
    if (!row || List_Choice.empty()) return;
    const float total = UIRowLayout::Center(List_Choice, m_Spacing);
    // A row wider than its place is shrunk to fit.
    float room = total;
    if (auto* rowRect = row->gameObject().GetComponent<engine::RectTransform>()) room = rowRect->rect().width;
    // A row 600 wide in a place 400 wide is scaled by about 0.67; one 300 wide keeps 1. Without a
    // RectTransform, room equals total and the scale is 1.
    const float scale = total > room && total > 0.0f ? room / total : 1.0f;
    // Set on every layout, so a shrink made for an earlier, wider choice is undone.
    row->SetLocalScale({scale, scale, 1.0f});
}

// Leaves the label empty and ready for typing, with its final font size already fixed when the
// authored label uses best fit.
void UIBranchChoice::PrepareLabel(engine::Text& label, const LabelFit& fit, const std::string& text) const {
    // The font is replaced only when localization supplies one that differs from the label's own.
    if (auto font = LocalizationSetting::LocalizationFont(); font && label.font != font)
        label.font = std::move(font);
    label.text.clear();
    if (!fit.bestFit) return;
    // Typing with best fit on would change the size as the text grows: settle it for the whole line.
    if (engine::Canvas* canvas = label.canvas()) canvas->UpdateLayout();
    // An earlier call left best fit off, so it is switched on again with the authored limits for
    // the measurement.
    label.bestFit = true;
    label.minSize = fit.minSize;
    label.maxSize = fit.maxSize;
    // The full line is put in just long enough to be measured; it is cleared below before ShowText
    // starts adding characters.
    label.text = text;
    const int size = label.layout().fontSize();
    label.bestFit = false;
    // When the layout gives no usable size, the authored font size is restored, so the size of an
    // earlier line does not linger.
    label.fontSize = size > 0 ? size : fit.fontSize;
    label.text.clear();
}

}  // namespace rv
