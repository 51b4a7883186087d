// Deployment settings: reading, problems by file and member, the shipped development file, masking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeploySettings.h"
#include "support/EngineHarness.h"

namespace {

using rv::DeploySettings;
using testing_support::TempDir;

// Shared by the reading test and the Describe test, so a changed value here has to be changed in
// the expectations of both.
constexpr const char* kFull = R"({
  "applicationId": "com.example.app",
  "trackingService": "https://track.example.com",
  "trackingAppId": "4321",
  "signingKey": "a148faa8d76b100a",
  "socialAppId": "123456789012345",
  "attributionToken": "abc123def456",
  "crashLogService": "https://log.example.com:8443",
  "caBundle": ""
})";

// The current settings are static and outlive a test, so they are reset on both sides: before,
// against whatever ran earlier in the process, and after, for whatever runs next.
class DeploySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { DeploySettings::SetCurrent({}); }
    void TearDown() override { DeploySettings::SetCurrent({}); }
    TempDir dir;
};

TEST_F(DeploySettingsTest, EveryMemberIsRead) {
    std::string error;
    std::vector<std::string> problems;
    // Parse reports in two ways: an empty result with `error` set when the text as a whole is
    // unusable, and entries in `problems` for single members while the settings are still
    // returned.
    auto s = DeploySettings::Parse(kFull, "deploy.json", error, problems);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s->applicationId, "com.example.app");
    EXPECT_EQ(s->trackingService, "https://track.example.com");
    EXPECT_EQ(s->trackingAppId, "4321");
    EXPECT_EQ(s->signingKey, "a148faa8d76b100a");
    EXPECT_EQ(s->socialAppId, "123456789012345");
    EXPECT_EQ(s->attributionToken, "abc123def456");
    EXPECT_EQ(s->crashLogService, "https://log.example.com:8443");
    EXPECT_EQ(s->caBundle, "");
}

TEST_F(DeploySettingsTest, MembersThatCannotBeUsedAreReportedByFileAndMemberAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> problems;
    };
    // A bad member costs only itself. NullKey puts the bad member before applicationId, which
    // shows that reading goes on after a problem, and "note" is a known member that still has to
    // be a string.
    const std::vector<Case> cases{
        {"UnknownMember",
         R"({"applicationId": "com.example.app", "trackingUrl": "https://x"})",
         {"d.json: unknown member \"trackingUrl\" ignored"}},
        {"NumberForAString",
         R"({"applicationId": "com.example.app", "trackingAppId": 4321})",
         {"d.json: member \"trackingAppId\" must be a string; left empty"}},
        {"NullKey",
         R"({"signingKey": null, "applicationId": "com.example.app"})",
         {"d.json: member \"signingKey\" must be a string; left empty"}},
        {"NoteIsFreeTextButAString",
         R"({"note": 3, "applicationId": "com.example.app"})",
         {"d.json: member \"note\" must be a string; ignored"}},
        {"MissingCaBundleFile",
         R"({"applicationId": "com.example.app", "caBundle": "/no/such/roots.pem"})",
         {"d.json: member \"caBundle\": no file /no/such/roots.pem; secure requests will fail"}},
        {"NoteAccepted", R"({"note": "for people", "applicationId": "com.example.app"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> problems;
        auto s = DeploySettings::Parse(c.text, "d.json", error, problems);
        ASSERT_TRUE(s) << error;
        // Compares the whole list, so an extra or repeated problem fails the case as surely as a
        // missing one.
        EXPECT_EQ(problems, c.problems);
        EXPECT_EQ(s->applicationId, "com.example.app");
        // Holds in each case, either because the member was refused for its type or because the
        // text doesn't have it.
        EXPECT_EQ(s->trackingAppId, "");
        EXPECT_EQ(s->signingKey, "");
    }
}

TEST_F(DeploySettingsTest, TextThatIsNotAnObjectAndFilesThatCannotBeReadAreErrors) {
    const auto notJson = dir.Write("broken.json", "{\"applicationId\": \"x\",\n}");
    const auto list = dir.Write("list.json", "[1, 2]");
    struct Case {
        std::filesystem::path file;
        std::string says;
    };
    // The last case passes the folder itself, which exists but has no text to read, and must give
    // the same message as a missing file.
    for (const Case& c :
         {Case{notJson, notJson.string() + ": not JSON (line 2"},
          Case{list, list.string() + ": expected a JSON object"},
          Case{dir.path() / "none.json", (dir.path() / "none.json").string() + ": cannot be read"},
          Case{dir.path(), dir.path().string() + ": cannot be read"}}) {
        std::string error;
        std::vector<std::string> problems;
        EXPECT_FALSE(DeploySettings::FromFile(c.file, error, problems)) << c.file;
        EXPECT_TRUE(error.starts_with(c.says)) << error;
        EXPECT_TRUE(problems.empty());
    }
}

TEST_F(DeploySettingsTest, AServiceThatIsNotHttpsIsLeftEmptyWithAProblem) {
    struct Case {
        const char* address;
        bool kept;
    };
    // The scheme decides: plain http is refused in either letter case, and so are ftp and a bare
    // host name with no scheme.
    const Case cases[] = {{"https://track.example.com", true}, {"http://track.example.com", false},
                          {"HTTP://track.example.com", false}, {"track.example.com", false},
                          {"ftp://track.example.com", false},  {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        for (const char* member : {"trackingService", "crashLogService"}) {
            // The text has just the one member under test. Members left out are not problems, so a
            // refused address must give exactly one entry.
            const std::string text = std::string("{\"") + member + "\": \"" + c.address + "\"}";
            std::string error;
            std::vector<std::string> problems;
            auto s = DeploySettings::Parse(text, "deploy.json", error, problems);
            ASSERT_TRUE(s) << error;
            const std::string& value =
                std::string_view(member) == "trackingService" ? s->trackingService : s->crashLogService;
            EXPECT_EQ(value, c.kept ? c.address : "");
            if (c.kept) {
                EXPECT_TRUE(problems.empty());
            } else {
                // ASSERT rather than EXPECT, because the next check reads problems[0] and must not
                // run on an empty list.
                ASSERT_EQ(problems.size(), 1u);
                EXPECT_EQ(problems[0],
                          std::string("deploy.json: member \"") + member + "\" is not an https address; left empty");
            }
        }
    }
}

TEST_F(DeploySettingsTest, AParseErrorInsideASecretNeverQuotesIt) {
    // Each text breaks inside the key or right after it, where a parser message that quotes what
    // it last read would carry the key into the error.
    const char* broken[] = {
        "{\"signingKey\": \"a148faa8d76b100a\n\"}",     // a raw line break inside the string
        "{\"signingKey\": \"a148faa8d76b100a\\q\"}",   // a bad escape
        "{\"signingKey\": \"a148faa8d76b100a\xff\"}",  // a byte that is not UTF-8
        "{\"signingKey\": \"a148faa8d76b100a",          // no closing quote
        "{\"signingKey\": \"a148faa8d76b100a\\u12\"}", // a short \\u escape
        "{\"signingKey\": \"a148faa8d76b100a\" \"x\"}", // a missing separator after it
    };
    for (const char* text : broken) {
        std::string error;
        std::vector<std::string> problems;
        EXPECT_FALSE(DeploySettings::Parse(text, "deploy.json", error, problems));
        EXPECT_TRUE(error.starts_with("deploy.json: not JSON (")) << error;
        // Searches for the first six characters only, so an error that quotes just the beginning
        // of the key is caught too.
        EXPECT_EQ(error.find("a1b2c3"), std::string::npos) << error;
    }
}

TEST_F(DeploySettingsTest, DescribeShowsAddressesButNeverKeysOrIds) {
    std::string error;
    std::vector<std::string> problems;
    auto s = DeploySettings::Parse(kFull, "deploy.json", error, problems);
    ASSERT_TRUE(s);
    const std::string text = s->Describe();
    // The exact text fixes the order of the members and which are masked: addresses, the
    // application id and the CA path appear as they are, while the other ids, the key and the
    // token become "(set)". publisherWebHost is listed although kFull does not have it.
    EXPECT_EQ(text,
              "{\"applicationId\":\"com.example.app\",\"trackingService\":\"https://track.example.com\","
              "\"trackingAppId\":\"(set)\",\"signingKey\":\"(set)\",\"socialAppId\":\"(set)\","
              "\"attributionToken\":\"(set)\",\"crashLogService\":\"https://log.example.com:8443\","
              "\"caBundle\":\"\",\"publisherWebHost\":\"\"}");
    // Repeats the check by value, so that a failure names the secret that got through even if the
    // expected text above is edited.
    for (const char* secret : {"a148faa8d76b100a", "4321", "123456789012345", "abc123def456"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // A key that was never given must not show as "(set)"; this lets a reader of the output tell a
    // missing key from a masked one.
    DeploySettings empty;
    EXPECT_NE(empty.Describe().find("\"signingKey\":\"\""), std::string::npos);
}

TEST_F(DeploySettingsTest, CurrentIsWhatStartUpSet) {
    // Relies on the reset in SetUp; without it, settings left by an earlier test in the same
    // process could show up here.
    EXPECT_EQ(DeploySettings::Current().signingKey, "");
    DeploySettings s;
    s.signingKey = "a148faa8d76b100a";
    s.trackingService = "https://track.example.com";
    DeploySettings::SetCurrent(s);
    EXPECT_EQ(DeploySettings::Current().signingKey, "a148faa8d76b100a");
    EXPECT_EQ(DeploySettings::Current().trackingService, "https://track.example.com");
}

TEST_F(DeploySettingsTest, ShippedFileHasTheLocalDevelopmentValues) {
    std::string error;
    std::vector<std::string> problems;
    // Goes through FromFile with the real asset folder, so a typing error or an unknown member in
    // the shipped file fails here.
    auto s = DeploySettings::FromFile(std::filesystem::path(RV_DEFAULT_ASSETS) / DeploySettings::kFileName,
                                      error, problems);
    ASSERT_TRUE(s) << error;
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s->applicationId, "com.riddlevilla.game");
    EXPECT_EQ(s->trackingService, "https://127.0.0.1:8443");
    EXPECT_EQ(s->crashLogService, "https://127.0.0.1:8443");
    EXPECT_EQ(s->caBundle, "");
    // The client's formats: a decimal app id, 16 hex digits of key, 15 digits, 12 letters and digits.
    EXPECT_FALSE(s->trackingAppId.empty());
    // find_first_not_of also returns npos for an empty string, so this check proves nothing
    // without the one for emptiness before it. The size checks do the same job for the members
    // below.
    EXPECT_EQ(s->trackingAppId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(s->signingKey.size(), 16u);
    // Only lower-case hex digits pass; a key written with A to F fails.
    EXPECT_EQ(s->signingKey.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(s->socialAppId.size(), 15u);
    EXPECT_EQ(s->socialAppId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(s->attributionToken.size(), 12u);
    EXPECT_EQ(s->attributionToken.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
}

}  // namespace
