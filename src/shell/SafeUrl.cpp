/*
 * Decides by syntax alone whether an address may be handed to an opener, and shortens addresses
 * for logs; no scheme is looked up or preferred.
 */
#include "shell/SafeUrl.h"

namespace shell {

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool SafeUrl::IsOpenable(std::string_view url) {
    const std::size_t colon = url.find(':');
    // Refuses "abc", ":abc" and "abc:", since both sides of the first colon must be non-empty.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    if (!IsAsciiLetter(url[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
        // test below.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string SafeUrl::Redacted(std::string_view url) {
    // With neither mark present, cut is npos and substr keeps the whole address.
    const std::size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

}  // namespace shell
