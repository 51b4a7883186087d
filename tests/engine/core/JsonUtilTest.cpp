// JSON text: compact output in member order, UTF-8 kept, float values, parse errors with positions.
#include <gtest/gtest.h>

#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"

namespace {

using engine::Json;
using engine::JsonUtil;

// Checks the conversions between JSON text and values: Dump, Parse, ParseFile, and the number
// helpers FloatValue, ToFloat and ToInt. The parsing functions return a bool and fill a Json or an
// error string passed in by the caller, so most tests look at the result and the message together.
// Tables of cases pair an input with the expected text, position or number, and SCOPED_TRACE names
// the input when a case fails. Each test builds its own values, so their order does not matter.
TEST(JsonUtil, DumpIsCompactInInsertionOrder) {
    Json j;
    j["zeta"] = 1;
    j["alpha"] = Json::array({1, 2.5, "x"});
    j["mid"]["b"] = true;
    j["mid"]["a"] = nullptr;
    EXPECT_EQ(JsonUtil::Dump(j), R"({"zeta":1,"alpha":[1,2.5,"x"],"mid":{"b":true,"a":null}})");
}

// The input is already compact, since Dump writes no spaces; only then can the output equal it
// byte for byte. Member b standing before a shows that names are not sorted.
TEST(JsonUtil, ParseThenDumpKeepsMemberOrderAndUtf8) {
    const std::string text = R"({"b":1,"a":{"z":"你好，世界","y":[]},"c":"café"})";
    Json j;
    std::string error;
    ASSERT_TRUE(JsonUtil::Parse(text, j, error)) << error;
    EXPECT_EQ(JsonUtil::Dump(j), text);
    Json built;
    built["text"] = "欢迎来到别墅";
    EXPECT_EQ(JsonUtil::Dump(built), "{\"text\":\"欢迎来到别墅\"}");
}

TEST(JsonUtil, DumpReplacesBrokenUtf8InsteadOfThrowing) {
    Json j;
    // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
    // The byte 0xFF cannot occur in UTF-8, and Dump writes U+FFFD (EF BF BD) in its place.
    j["s"] = std::string(
        "a\xff"
        "b");
    std::string out;
    EXPECT_NO_THROW(out = JsonUtil::Dump(j));
    EXPECT_EQ(out,
              "{\"s\":\"a\xEF\xBF\xBD"
              "b\"}");
}

// A float widened to double would print extra digits, such as 0.10000000149011612 for 0.1f.
// FloatValue yields the shortest text that still names the same float, and narrowing the stored
// double gives back exactly f.
TEST(JsonUtil, FloatValuesPrintAsTheirShortestFloatText) {
    const std::pair<float, const char*> cases[] = {{0.1f, "0.1"},     {0.3f, "0.3"},
                                                   {-2.5f, "-2.5"},   {1.0f / 3.0f, "0.33333334"},
                                                   {100.0f, "100.0"}, {6.4f, "6.4"}};
    for (auto [f, text] : cases) {
        Json j = JsonUtil::FloatValue(f);
        EXPECT_EQ(JsonUtil::Dump(j), text);
        EXPECT_EQ(static_cast<float>(j.get<double>()), f);
    }
}

struct ParseErrorCase {
    const char* text;
    const char* position;
};

TEST(JsonUtil, ParseErrorsGiveLineAndColumnOfTheFault) {
    const ParseErrorCase cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ,\n}", "line 3, column 8: "},
        {"\n\n   x", "line 3, column 4: "},
        {"{\"a\":1}}", "line 1, column 8: "},
        {"[1, 2", "line 1, column 6: "},
        {"", "line 1, column 1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json j;
        std::string error;
        EXPECT_FALSE(JsonUtil::Parse(c.text, j, error));
        EXPECT_TRUE(error.starts_with(c.position)) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // Messages are a single line and do not carry the JSON library's own exception prefix.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

// The position is the start of the number, not its end, and the first offender wins: in the last
// case 3e308 begins at column 14, and 4e308 is never reported.
TEST(JsonUtil, NumbersBeyondTheDoubleRangeAreAnErrorAtTheNumber) {
    const ParseErrorCase cases[] = {
        {"{\"a\": 1e400}", "line 1, column 7: "},
        {"[0,\n  -1E+999]", "line 2, column 3: "},
        {"1e400", "line 1, column 1: "},
        {"{\"a\": [1, 2, 3e308, 4e308]}", "line 1, column 14: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json j;
        std::string error;
        // Starts as true so that a throw, which would leave it unassigned, also fails the check
        // below.
        bool parsed = true;
        EXPECT_NO_THROW(parsed = JsonUtil::Parse(c.text, j, error));
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(error.starts_with(c.position)) << error;
        EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    Json j;
    std::string error;
    // The largest double and the smallest subnormal still parse, and 1e-400, too small for a
    // double, is accepted too: only overflow is an error.
    EXPECT_TRUE(JsonUtil::Parse("[1.7976931348623157e308, -4.9e-324, 1e-400]", j, error)) << error;
}

struct NumberCase {
    const char* text;
    bool isFloat;
    float asFloat;
    bool isInt;
    int asInt;
};

// ToInt takes a number only if it is written as an integer and fits an int, so 7.0 is refused, and
// 4294967297 is refused rather than wrapped to 1. ToFloat takes integers as well, rounds to the
// nearest float, lets 1e-50 become 0, and refuses values beyond the float range.
TEST(JsonUtil, TypedNumberReadsRefuseWhatTheTypeCannotHold) {
    const NumberCase cases[] = {
        {"0", true, 0.0f, true, 0},
        {"-2.5", true, -2.5f, false, 0},
        {"7.0", true, 7.0f, false, 0},
        {"2147483647", true, 2147483647.0f, true, 2147483647},
        {"-2147483648", true, -2147483648.0f, true, -2147483647 - 1},
        {"2147483648", true, 2147483648.0f, false, 0},
        {"4294967297", true, 4294967297.0f, false, 0},
        {"18446744073709551615", true, 18446744073709551615.0f, false, 0},
        {"-9223372036854775808", true, -9223372036854775808.0f, false, 0},
        {"3.4028234e38", true, 3.4028234e38f, false, 0},
        {"1e39", false, 0.0f, false, 0},
        {"-1e300", false, 0.0f, false, 0},
        {"1e-50", true, 0.0f, false, 0},
        {"\"3\"", false, 0.0f, false, 0},
        {"true", false, 0.0f, false, 0},
        {"null", false, 0.0f, false, 0},
        {"[1]", false, 0.0f, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Json j;
        std::string error;
        ASSERT_TRUE(JsonUtil::Parse(c.text, j, error)) << error;
        // No case expects -1, so finding it afterwards proves that the refused read wrote nothing.
        float f = -1.0f;
        EXPECT_EQ(JsonUtil::ToFloat(j, f), c.isFloat);
        EXPECT_EQ(f, c.isFloat ? c.asFloat : -1.0f) << "a refused value leaves the target alone";
        int n = -1;
        EXPECT_EQ(JsonUtil::ToInt(j, n), c.isInt);
        EXPECT_EQ(n, c.isInt ? c.asInt : -1);
    }
}

TEST(JsonUtil, ParseFileErrorsNameTheFile) {
    testing_support::TempDir dir;
    auto bad = dir.Write("bad.json", "{\n  \"a\": tru\n}");
    Json j;
    std::string error;
    EXPECT_FALSE(JsonUtil::ParseFile(bad, j, error));
    // The column is left open; only the file name and the line are fixed.
    EXPECT_TRUE(error.starts_with(bad.string() + ": line 2, column ")) << error;
    EXPECT_FALSE(JsonUtil::ParseFile(dir.path() / "missing.json", j, error));
    // The string still held the previous message, so the exact comparison also shows that it is
    // replaced rather than added to.
    EXPECT_EQ(error, (dir.path() / "missing.json").string() + ": cannot be read");
}

}  // namespace
