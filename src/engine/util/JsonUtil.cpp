/*
 * Wraps the JSON library so that failures come back as false with a readable message instead of an
 * exception. Parse turns the library's byte position into a line and column, and runs a second,
 * event-based pass to find the position when the exception carries none. ParseFile adds the file
 * name in front. The number readers check kind and range before they convert, so a refused value
 * leaves the output as it was.
 */
#include "engine/util/JsonUtil.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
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
            ++col;
        }
    }
}

std::string Place(std::string_view text, std::size_t byte) {
    std::size_t line = 0, col = 0;
    LineColumn(text, byte, line, col);
    return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": ";
}

// The parser's reason without its own prefix ("[json.exception.parse_error.101] parse error at line
// 1, column 2: ").
std::string Reason(const std::string& what) {
    if (auto pos = what.find("parse error"); pos != std::string::npos) {
        if (auto colon = what.find(": ", pos); colon != std::string::npos) return what.substr(colon + 2);
    }
    // Exceptions other than parse errors have only the bracketed tag, which ends at the first "]
    // ".
    if (what.starts_with("[json.exception.")) {
        if (auto end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Finds where a text that does not parse goes wrong: the byte count the parser reports, pointing at
// the first byte of the token it refused.
class FaultLocator final : public nlohmann::json_sax<Json> {
public:
    std::size_t byte = 0;

    // Returning true from the value callbacks keeps the parser going; their contents are dropped,
    // since only the fault's position is wanted.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        // A 5-byte token whose last byte is number 12 starts at byte 8, counted from 1. The
        // comparison keeps the unsigned subtraction from wrapping.
        byte = position >= lastToken.size() ? position - lastToken.size() + 1 : position;
        return false;
    }
};

std::size_t FaultAt(std::string_view text) {
    FaultLocator locator;
    Json::sax_parse(text.begin(), text.end(), &locator);
    return locator.byte;
}

}  // namespace

bool JsonUtil::Parse(std::string_view text, Json& out, std::string& error) {
    try {
        // A throw comes before the assignment, so `out` keeps its old value when parsing fails.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::parse_error& e) {
        error = Place(text, e.byte) + Reason(e.what());
    } catch (const Json::exception& e) {
        // The parser's other refusals (a number beyond the double range) carry no position of their own.
        error = Place(text, FaultAt(text)) + Reason(e.what());
    }
    return false;
}

bool JsonUtil::ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file sets the fail bit on `ss` but still yields an empty string, so it counts as
    // read; Parse is what then refuses it.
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
    // -1 means no line breaks or indentation, and false leaves non-ASCII characters unescaped. The
    // library's default error handler would throw on broken UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double JsonUtil::FloatValue(float f) {
    char buf[32];
    // A direct cast would turn 0.1f into 0.10000000149011612; going through the shortest text
    // "0.1" gives the double 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

bool JsonUtil::ToFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Written as a negated "<=" so that NaN is refused too. The check precedes the cast because
    // converting an out-of-range double to float is undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonUtil::ToInt(const Json& v, int& out) {
    // Unsigned values go first: the library also reports them as integers, and one above the int64
    // range would turn negative in the signed branch.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

bool JsonUtil::ReadIntMember(const Json& record, const char* name, int& out, std::string& error,
                             bool nullIsAbsent) {
    auto it = record.find(name);
    // Absence is a success that leaves `out` alone, so the caller's preset value serves as the
    // default.
    if (it == record.end() || (nullIsAbsent && it->is_null())) return true;
    // Goes by the stored kind, not the value: 3.0 is a floating-point number and is refused.
    if (!it->is_number_integer()) {
        error = std::string("\"") + name + "\" is not a whole number";
        return false;
    }
    if (!ToInt(*it, out)) {
        error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    return true;
}

}  // namespace engine
