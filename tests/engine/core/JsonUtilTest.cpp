// JSON text: compact output in member order, UTF-8 kept, float values, parse errors with positions.
#include <gtest/gtest.h>

#include "engine/util/JsonUtil.h"
#include "support/EngineHarness.h"

namespace {

using engine::Json;
using engine::JsonUtil;

TEST(JsonUtil, DumpIsCompactInInsertionOrder) {
    Json j;
    j["zeta"] = 1;
    j["alpha"] = Json::array({1, 2.5, "x"});
    // Indexing a missing member creates it, so "mid" becomes an object here, with "b" ahead of
    // "a". An alphabetical order would swap them and also put "alpha" before "zeta".
    j["mid"]["b"] = true;
    j["mid"]["a"] = nullptr;
    EXPECT_EQ(JsonUtil::Dump(j), R"({"zeta":1,"alpha":[1,2.5,"x"],"mid":{"b":true,"a":null}})");
}

TEST(JsonUtil, ParseThenDumpKeepsMemberOrderAndUtf8) {
    // Written without spaces, since Dump is compact and the result is compared with this very
    // text.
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
    // The byte 0xff cannot occur in UTF-8. The literal is split because a hex escape takes as many
    // hex digits as follow, and "b" is one. The output holds U+FFFD, encoded as EF BF BD, in its
    // place.
    j["s"] = std::string(
        "a\xff"
        "b");
    std::string out;
    EXPECT_NO_THROW(out = JsonUtil::Dump(j));
    EXPECT_EQ(out,
              "{\"s\":\"a\xEF\xBF\xBD"
              "b\"}");
}

TEST(JsonUtil, FloatValuesPrintAsTheirShortestFloatText) {
    const std::pair<float, const char*> cases[] = {{0.1f, "0.1"},     {0.3f, "0.3"},
                                                   {-2.5f, "-2.5"},   {1.0f / 3.0f, "0.33333334"},
                                                   {100.0f, "100.0"}, {6.4f, "6.4"}};
    for (auto [f, text] : cases) {
        // Widening 0.1f to double directly would print as 0.10000000149011612. FloatValue gives a
        // double that prints as "0.1", and narrowing it must return the same float.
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
        // The message has to fit on one log line and must not show the JSON library's own
        // exception prefix.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

TEST(JsonUtil, ParseFileErrorsNameTheFile) {
    testing_support::TempDir dir;
    auto bad = dir.Write("bad.json", "{\n  \"a\": tru\n}");
    Json j;
    std::string error;
    EXPECT_FALSE(JsonUtil::ParseFile(bad, j, error));
    EXPECT_TRUE(error.starts_with(bad.string() + ": line 2, column ")) << error;
    EXPECT_FALSE(JsonUtil::ParseFile(dir.path() / "missing.json", j, error));
    // A file that cannot be read has no position, so the message is just path and reason.
    EXPECT_EQ(error, (dir.path() / "missing.json").string() + ": cannot be read");
}

}  // namespace
