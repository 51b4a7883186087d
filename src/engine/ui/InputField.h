#pragma once

#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; while focused it takes the text typed each frame
// (InputState::inputString: '\b' deletes the last character, '\n' ends the edit) and a press anywhere
// else ends the edit. Typed characters the content type does not accept are dropped, and so is what
// goes past `characterLimit` characters (0: no limit). `textComponent` shows the text (masked with
// `asteriskChar` for passwords and pins), `placeholder` shows while the text is empty.
// `onValueChanged` is raised with the text on every change, `onEndEdit` when the edit ends.
// Content types: 0 standard, 1 autocorrected (as standard), 2 integer, 3 decimal, 4 alphanumeric,
// 5 name (as standard), 6 e-mail address (no spaces), 7 password, 8 pin (digits, masked).
// Serialized: "text", "textComponent", "placeholder", "characterLimit", "contentType", "asteriskChar"
// and the Selectable fields.
class InputField : public Selectable, public IPointerClickHandler {
    RV_COMPONENT(InputField, Selectable)
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    std::string asteriskChar = "*";
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text as typing would leave it (characters the content type refuses and those beyond the
    // limit are dropped).
    void SetText(std::string_view text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // What the text component shows.
    std::string DisplayText() const;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    bool Accepts(char32_t c, const std::string& before) const;
    bool Append(char32_t c);
    bool Backspace();
    void Changed();
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
