/*
 * Turns key codes into names and names back into key codes. Letters, digits and function keys are
 * runs of consecutive KeyCode values, so both directions reach them by their offset from the first
 * key of the run; the remaining keys go through a small table. A non-empty name returned by
 * KeyCodeName parses back to the same key, while parsing also takes other letter cases and bare
 * digits.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct Named {
    KeyCode key;
    std::string_view name;
};

// The None row has an empty name, which ParseKeyCode skips, so None can't be reached by name.
constexpr std::array<Named, 10> kSpecial{{
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::None, ""},
}};

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::array<std::string_view, 10> kDigits{"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                   "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
constexpr std::array<std::string_view, 12> kFunction{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                     "F7", "F8", "F9", "F10", "F11", "F12"};

int Code(KeyCode k) { return static_cast<int>(k); }

// Compares in any letter case but needs equal lengths, so "F1" doesn't match "F10". The casts
// matter because std::tolower is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int c = Code(key);
    if (c >= Code(KeyCode::A) && c <= Code(KeyCode::Z)) {
        // KeyCode::C is 99, so the offset is 99 - 97 = 2 and the view is "C". It points into
        // static storage and outlives the call.
        return kLetters.substr(static_cast<std::size_t>(c - Code(KeyCode::A)), 1);
    }
    if (c >= Code(KeyCode::Alpha0) && c <= Code(KeyCode::Alpha9)) {
        return kDigits[static_cast<std::size_t>(c - Code(KeyCode::Alpha0))];
    }
    if (c >= Code(KeyCode::F1) && c <= Code(KeyCode::F12)) {
        return kFunction[static_cast<std::size_t>(c - Code(KeyCode::F1))];
    }
    for (const Named& n : kSpecial) {
        if (n.key == key) return n.name;
    }
    return {};
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.size() == 1) {
        const unsigned char ch = static_cast<unsigned char>(name[0]);
        // 'p' becomes 'P' (80), and 97 + 80 - 65 = 112 is KeyCode::P.
        if (std::isalpha(ch)) return static_cast<KeyCode>(Code(KeyCode::A) + std::toupper(ch) - 'A');
        if (std::isdigit(ch)) return static_cast<KeyCode>(Code(KeyCode::Alpha0) + (ch - '0'));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
        if (SameLetters(name, kDigits[i])) return static_cast<KeyCode>(Code(KeyCode::Alpha0) + static_cast<int>(i));
    }
    for (std::size_t i = 0; i < kFunction.size(); ++i) {
        if (SameLetters(name, kFunction[i])) return static_cast<KeyCode>(Code(KeyCode::F1) + static_cast<int>(i));
    }
    for (const Named& n : kSpecial) {
        if (!n.name.empty() && SameLetters(name, n.name)) return n.key;
    }
    return std::nullopt;
}

}  // namespace engine
