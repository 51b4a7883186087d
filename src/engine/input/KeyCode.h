#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The keyboard keys the engine reports. The numbers are the conventional key codes (letters are their
// lower-case character, digits "Alpha0".."Alpha9" theirs).
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// The key's name ("P", "Alpha3", "Escape", "F11"); empty for None and numbers that name no key.
std::string_view KeyCodeName(KeyCode key);
/// The key a name stands for, in any letter case: the names of KeyCodeName, and "0".."9" for the
/// digit keys. Nothing for anything else.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

// A raw key event from the platform or a script.
struct KeyInput {
    KeyCode key = KeyCode::None;
    bool down = true;
};

}  // namespace engine
