#pragma once

#include <string>
#include <string_view>

namespace rv {

// Text forms of the tracking client's requests: JSON strings and URI-escaped query values.
class KorvathText {
public:
    // Appends `text` as a JSON string (quotes included), escaped as the compact JSON writer does:
    // '"', '\\' and control characters; other UTF-8 as it is. Bytes that are not UTF-8 become U+FFFD.
    // A '+' that would make a third '+' in a row is written "\u002b", so that no string can hold the
    // offline store's "+++" separator.
    static void AppendJsonString(std::string& out, std::string_view text);
    static std::string JsonString(std::string_view text);

    // Every byte outside the unreserved set (letters, digits, '-', '.', '_', '~') as "%XX".
    static std::string UriEscape(std::string_view text);
};

}  // namespace rv
