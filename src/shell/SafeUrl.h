#pragma once

#include <string>
#include <string_view>

namespace shell {

// Checks on addresses that leave the game for the desktop's opener, and their loggable form.
class SafeUrl {
public:
    // True for "scheme:rest" with a scheme of letters, digits, '+', '-' and '.', starting with a letter,
    // and no spaces or control characters anywhere. Such a text can never be read as an option.
    static bool IsOpenable(std::string_view url);
    // The address without its query and fragment, which may carry ids and tokens.
    static std::string Redacted(std::string_view url);
};

}  // namespace shell
