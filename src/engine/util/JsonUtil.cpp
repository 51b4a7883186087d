/*
 * Parses, reads and dumps JSON, reporting syntax errors as a false return with a readable message.
 * ParseFile chains ReadFile and Parse and puts the path before either error. Parse catches the
 * library's parse exception, and LineColumn turns its byte count into a position.
 */
#include "engine/util/JsonUtil.h"

#include <climits>

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
void LineColumn(std::string_view text, std::size_t byte, std::size_t& line, std::size_t& col) {
    line = 1;
    col = 1;
    if (byte > 0) --byte;  // the parser reports the count of bytes read
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            // Counts bytes, so a two-byte character moves the column by two.
            ++col;
        }
    }
}
}  // namespace

bool JsonUtil::Parse(std::string_view text, Json& out, std::string& error) {
    try {
        // A syntax error throws before the assignment, so `out` then keeps its old value.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        std::size_t line = 0, col = 0;
        LineColumn(text, e.byte, line, col);
        std::string what = e.what();
        // Keep the parser's reason, drop its own position prefix.
        auto pos = what.find("parse error");
        // Searching from "parse error" makes the first ": " the one that ends the position;
        // without one the whole text is kept.
        auto colon = what.find(": ", pos == std::string::npos ? 0 : pos);
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + reason;
        return false;
    }
}

bool JsonUtil::ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file gives an empty string and still returns true.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool JsonUtil::ParseFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::string why;
    if (!Parse(text, out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

std::string JsonUtil::Dump(const Json& value) {
    // Indent -1 puts everything on one line; `replace` writes U+FFFD for invalid UTF-8, where dump
    // would otherwise throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double JsonUtil::FloatValue(float f) {
    char buf[32];
    // Going through the shortest text matters: a plain cast of 0.1f would give
    // 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

bool JsonUtil::ReadIntMember(const Json& record, const char* name, int& out, std::string& error,
                             bool nullIsAbsent) {
    auto it = record.find(name);
    // An absent member succeeds and leaves `out` as it was, so a caller can preset a default.
    if (it == record.end() || (nullIsAbsent && it->is_null())) return true;
    // A value written 3.0 is stored as a float and fails here.
    if (!it->is_number_integer()) {
        error = std::string("\"") + name + "\" is not a whole number";
        return false;
    }
    // Signed and unsigned values are compared in their own types, so 3000000000 is caught before
    // it is narrowed to int.
    if (it->is_number_unsigned() ? it->get<unsigned long long>() > INT_MAX
                                 : it->get<long long>() < INT_MIN || it->get<long long>() > INT_MAX) {
        error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace engine
