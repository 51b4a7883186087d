/*
 * Keeps a typed string that obeys a content type and a length limit, and mirrors it in a text
 * component and a placeholder. Text from the scene, from SetText and from the keyboard is added
 * through Append, which asks Accepts about each character. Update reads input only while the field
 * is focused. Changed refreshes the label and then raises the change event, while ending an edit
 * clears the focus before raising its own event.
 */
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/render/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

RV_REGISTER_TYPE(InputField)

void InputField::Describe(TypeBuilder<InputField>& b) {
    b.Field("text", &InputField::text_)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("asteriskChar", &InputField::asteriskChar);
}

namespace {

// Each branch writes one UTF-8 length, from one to four bytes. U+00E9 takes the second and becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points of UTF-8 text (malformed bytes become U+FFFD).
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (const RichText::Char& c : RichText::Parse(text, {}, false)) out.push_back(c.codepoint);
    return out;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    const int type = static_cast<int>(contentType);
    // Pin has to stay the last enumerator, because it is the upper bound of this check.
    if (type < 0 || type > static_cast<int>(ContentType::Pin)) {
        Logger::Instance().Write(LogType::Error, "InputField '" + gameObject().Path() +
                                                     "': unknown content type " + std::to_string(type) +
                                                     "; using standard");
        contentType = ContentType::Standard;
    }
    // A text from the scene goes through the same rules as typing.
    const std::string initial = text_;
    // Append judges each character against the text so far, so the text must start empty. No
    // change event is raised for the initial text.
    text_.clear();
    for (char32_t c : Decode(initial)) Append(c);
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ending the edit here means onEndEdit is still raised when a focused field is disabled.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::Accepts(char32_t c, const std::string& before) const {
    // Control characters are refused for every content type.
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && before.empty());
        case ContentType::DecimalNumber:
            // The point may come first, so ".5" passes, while "1.2." loses its second point.
            return IsDigit(c) || (c == '-' && before.empty()) ||
                   (c == '.' && before.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::EmailAddress:
            return c != ' ';
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Name:
        case ContentType::Password:
            return true;
    }
    return true;
}

bool InputField::Append(char32_t c) {
    if (!Accepts(c, text_)) return false;
    // The limit counts code points, not bytes: two U+00E9 take four bytes but leave room for one
    // more under a limit of 3.
    if (characterLimit > 0 && static_cast<int>(Decode(text_).size()) >= characterLimit) return false;
    AppendUtf8(text_, c);
    return true;
}

bool InputField::Backspace() {
    if (text_.empty()) return false;
    // Steps back over continuation bytes to the lead byte so that a whole character goes. For the
    // bytes 61 C3 A9, end moves from 2 to 1 and "a" remains.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    return true;
}

void InputField::SetText(std::string_view text) {
    const std::string before = text_;
    text_.clear();
    for (char32_t c : Decode(text)) Append(c);
    // Compared after filtering, so a call that leaves the same text raises no event.
    if (text_ != before) Changed();
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls this method again returns at once instead
    // of raising it twice.
    focused_ = false;
    // A handler may destroy this field; the reference shows whether it still exists before the
    // label is touched.
    Ref<InputField> self(this);
    onEndEdit.Raise(text_);
    if (self) UpdateLabel();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.Use();
    ActivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    Engine& engine = gameObject().world().engine();
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press on anything else ends the edit.
    for (const Touch& t : engine.input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        const PointerEventData* p = engine.events().pointer(t.fingerId);
        Object* hit = p ? p->pointerCurrentRaycast.object : nullptr;
        // A press that hits nothing, or whose pointer is not known, also counts as a press
        // elsewhere.
        if (!hit || !hit->transform().IsChildOf(transform())) {
            DeactivateInputField();
            return;
        }
    }
    // Changes are gathered over the frame, so three characters arriving together raise one change
    // event.
    bool changed = false;
    for (char32_t c : Decode(engine.input().inputString())) {
        if (c == '\b') {
            // The call stands first because || would skip it once changed is true.
            changed = Backspace() || changed;
        } else if (c == '\n' || c == '\r') {
            // The change is reported before the end of the edit. Characters after the line break
            // in the same frame are dropped.
            if (changed) Changed();
            DeactivateInputField();
            return;
        } else {
            changed = Append(c) || changed;
        }
    }
    if (changed) Changed();
}

void InputField::Changed() {
    // The label comes first so that handlers find the text component already up to date.
    UpdateLabel();
    onValueChanged.Raise(text_);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    std::string out;
    // One mask per code point, not per byte, so the mask length matches the characters typed.
    const std::size_t n = Decode(text_).size();
    for (std::size_t i = 0; i < n; ++i) out += asteriskChar;
    return out;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        t->text = DisplayText();
        // Typed text is shown as it is, never as colour tags.
        t->richText = false;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
