#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace rv {

// The level scripts' dialogue box: a speech bubble that types its line out character by character and
// a choice bubble with one picture button per choice, each with its pointer on the left or the right.
// One box a run, made from "UI/UIBranchChoice" on first use and kept across scene loads; the script
// nodes reach it through the static calls. What a scene's script put up goes with the scene: when a
// scene is unloaded (a replay, the way on) the box hides its line and its choice and forgets their
// callbacks.
// Serialized: "ShowTextSpeed", "Root_DialogNormal", "DialogNormalArrow" ([0] left, [1] right),
// "Label_DialogNormal", "Obj_BtnChoice", "Root_DialogChoice", "Root_Choice", "DialogChoiceArrow",
// "Label_DialogChoice", "List_Choice", "m_Spacing".
class UIBranchChoice : public engine::Component {
    RV_COMPONENT(UIBranchChoice, engine::Component)
public:
    static constexpr const char* kAssetName = "UI/UIBranchChoice";
    // Where the box's own object is put when it is made (on its screen-space canvas: screen pixels
    // from the bottom-left corner).
    static constexpr engine::Vector3 kWorldPosition{0.0f, 200.0f, 0.0f};

    float ShowTextSpeed = 0.05f;  // seconds per typed character
    engine::Ref<engine::Object> Root_DialogNormal;
    std::vector<engine::Ref<engine::Object>> DialogNormalArrow;
    engine::Ref<engine::Text> Label_DialogNormal;
    engine::Ref<engine::Object> Obj_BtnChoice;  // its child "Icon" shows the choice's picture
    engine::Ref<engine::Object> Root_DialogChoice;
    engine::Ref<engine::Transform> Root_Choice;
    std::vector<engine::Ref<engine::Object>> DialogChoiceArrow;
    engine::Ref<engine::Text> Label_DialogChoice;
    std::vector<engine::Ref<engine::Object>> List_Choice;  // the choice buttons now shown
    float m_Spacing = 24.0f;                               // between choice buttons

    std::function<void(int)> OnSelect;
    engine::RoutineHandle Co_ShowDialog;

    // The box; null until it has been made in this run.
    static UIBranchChoice* Instance();
    // Makes the box when there is none: null (logged) when the asset is missing or holds no box.
    static UIBranchChoice* Init();

    // Types `dialog` into the speech bubble. `onOver` runs once the line has been typed and
    // `overDelay` seconds more have passed; with a positive delay the bubble is hidden after it. A new
    // line replaces one still typing (whose callback is then dropped). Without a box the failure is
    // logged and `onOver` runs at once, so that a script waiting for it goes on.
    static void ShowDialog(const std::string& dialog, bool isLeft, float overDelay,
                           std::function<void()> onOver);
    static void HideDialog();
    // Shows the choice bubble with one button per picture and types `dialog` as its question. A
    // press on button i hides the choice, then calls `onSelect(i)` once. A new choice replaces one
    // still shown.
    static void CreatChoice(const std::string& dialog, bool isLeft,
                            const std::vector<std::shared_ptr<engine::Sprite>>& icons,
                            std::function<void(int)> onSelect);

    void Awake() override;
    void OnDestroy() override;

private:
    // What a label was authored with, so that each line can be fitted before it is typed.
    struct LabelFit {
        bool bestFit = false;
        int minSize = 0;
        int maxSize = 0;
        int fontSize = 0;
    };

    engine::Routine ShowText(std::string text, engine::Ref<engine::Text> label, float overDelay,
                             std::function<void()> onOver);
    void StartLine(const std::string& dialog, bool isLeft, float overDelay, std::function<void()> onOver);
    void StartChoice(const std::string& dialog, bool isLeft,
                     const std::vector<std::shared_ptr<engine::Sprite>>& icons,
                     std::function<void(int)> onSelect);
    void HideSpeech();
    void ClearChoices();
    // Hides the line and the choice, stops their typing and forgets their callbacks.
    void Reset();
    void SelectChoice(const engine::Ref<engine::Object>& button);
    engine::Object* CreateChoiceButton(const engine::Object& choice, int index,
                                       const std::shared_ptr<engine::Sprite>& icon);
    void LayOutChoices();
    // Font of the language and the authored best fit settled at the size the whole text needs.
    void PrepareLabel(engine::Text& label, const LabelFit& fit, const std::string& text) const;

    LabelFit speechFit_;
    LabelFit choiceFit_;
    engine::RoutineHandle choiceTyping_;
    unsigned lineSerial_ = 0;  // grows with every line, so a finished line hides only itself
    std::uint64_t sceneUnloadedConnection_ = 0;
};

}  // namespace rv
