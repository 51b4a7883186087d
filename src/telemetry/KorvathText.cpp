/*
 * Turns raw bytes into text that can go into a request: quoted JSON literals and percent-escaped
 * query values. Both conversions walk the input once from front to back and keep no state between
 * calls. The JSON path checks bytes of 0x80 and above as UTF-8, so what it appends is well formed
 * whatever comes in.
 */
#include "telemetry/KorvathText.h"

#include <cstdint>

namespace rv {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// Length of the well-formed UTF-8 sequence at the start of `s`; 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
    // The caller must pass at least one byte, since b(0) is read unchecked. The unsigned cast
    // keeps bytes from 0x80 up from comparing as negative.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    // 0xC0 and 0xC1 are refused, as they could begin only overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // A lower second byte would be an overlong form of a character that fits in two bytes.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        // Anything higher would lie beyond U+10FFFF.
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so that b(1) is not read past the end of a cut-off sequence.
    if (s.size() < n || b(1) < low || b(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

void KorvathText::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    int pluses = 0;  // '+' written in a row just before
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '+') {
            out += pluses == 2 ? "\\u002b" : "+";
            pluses = pluses == 2 ? 0 : pluses + 1;
            ++i;
            continue;
        }
        pluses = 0;
        if (u >= 0x80) {
            const std::size_t n = Utf8Length(text.substr(i));
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Skips one byte, not the whole broken sequence, so the ASCII after it survives:
                // E2 82 41 gives two U+FFFD and then A.
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
}

std::string KorvathText::JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonString(out, text);
    return out;
}

std::string KorvathText::UriEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // The index comes from the unsigned value, because a negative char would index outside
            // the table. The bytes C3 A9 become %C3%A9.
            out += kUpperHex[u >> 4];
            out += kUpperHex[u & 0xF];
        }
    }
    return out;
}

}  // namespace rv
