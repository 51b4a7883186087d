/*
 * Feeds JSON text and files to ShellSettings and checks both results of a parse: the settings
 * returned and the list of problems filled in beside them. ExpectDefaults holds the full set of
 * default values, and the failure tests use it to show that bad input leaves the defaults
 * standing. The cases run from whole texts that cannot be used, through single bad members, to
 * files, whose problems also carry the path.
 */
#include "shell/ShellSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineHarness.h"

namespace shell {
namespace {

// Compares field by field with non-fatal checks, so one run lists each default that differs. The
// text in what tells the looped cases apart in the output. A changed default has to be changed
// here too, or the tests for bad input fail along with the one for the empty object.
void ExpectDefaults(const ShellSettings& s, const std::string& what) {
    EXPECT_EQ(s.network, ShellSettings::Network::Wifi) << what;
    EXPECT_EQ(s.channel, "DESKTOP") << what;
    EXPECT_EQ(s.deviceModel, "Desktop") << what;
    EXPECT_EQ(s.osFullName, "") << what;
    EXPECT_FALSE(s.notch) << what;
    EXPECT_FALSE(s.auditPackage) << what;
    EXPECT_TRUE(s.domesticPackage) << what;
    EXPECT_EQ(s.consentStatus, 1) << what;
    EXPECT_TRUE(s.adverts.interstitialReady) << what;
    EXPECT_TRUE(s.adverts.rewardedReady) << what;
    EXPECT_TRUE(s.adverts.rewardedWatched) << what;
    EXPECT_EQ(s.adverts.seconds, 3.0) << what;
    EXPECT_FALSE(s.identity.allowIdAuth) << what;
    EXPECT_FALSE(s.identity.allowWriteOff) << what;
    EXPECT_TRUE(s.identity.succeeds) << what;
    EXPECT_TRUE(s.remoteConfig.values.empty()) << what;
    EXPECT_EQ(s.remoteConfig.readyAfter, 1.0) << what;
    EXPECT_FALSE(s.rating.show) << what;
    EXPECT_EQ(s.rating.closeCountdown, 5) << what;
}

TEST(ShellSettingsTest, AnEmptyObjectGivesTheShippedAnswers) {
    std::vector<std::string> problems;
    ExpectDefaults(ShellSettings::Parse("{}", problems), "{}");
    EXPECT_TRUE(problems.empty());
}

// Nearly every value here differs from its default, so a member the parser skipped would show up
// as a mismatch.
TEST(ShellSettingsTest, EveryMemberIsRead) {
    std::vector<std::string> problems;
    const ShellSettings s = ShellSettings::Parse(R"({
        "network": "carrier", "channel": "GOOGLE_PLAY", "deviceModel": "Pixel 8", "osFullName": "Android 14",
        "notch": true, "auditPackage": true, "domesticPackage": false, "consentStatus": 2,
        "adverts": {"interstitialReady": false, "rewardedReady": false, "rewardedOutcome": "cancelled",
                    "seconds": 0.5},
        "identity": {"allowIdAuth": true, "allowWriteOff": true, "outcome": "failed"},
        "remoteConfig": {"values": {"confversion": "1062", "interstitial_timer": 45, "ratio": 0.5},
                         "readyAfter": -1},
        "rating": {"show": true, "closeCountdown": 8}
    })",
                                                 problems);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.network, ShellSettings::Network::Carrier);
    EXPECT_EQ(s.channel, "GOOGLE_PLAY");
    EXPECT_EQ(s.deviceModel, "Pixel 8");
    EXPECT_EQ(s.osFullName, "Android 14");
    EXPECT_TRUE(s.notch);
    EXPECT_TRUE(s.auditPackage);
    EXPECT_FALSE(s.domesticPackage);
    EXPECT_EQ(s.consentStatus, 2);
    EXPECT_FALSE(s.adverts.interstitialReady);
    EXPECT_FALSE(s.adverts.rewardedReady);
    EXPECT_FALSE(s.adverts.rewardedWatched);
    EXPECT_EQ(s.adverts.seconds, 0.5);
    EXPECT_TRUE(s.identity.allowIdAuth);
    EXPECT_TRUE(s.identity.allowWriteOff);
    EXPECT_FALSE(s.identity.succeeds);
    using Values = std::vector<std::pair<std::string, std::string>>;
    // Numbers are kept as text: 45 becomes "45" and 0.5 becomes "0.5", beside the string "1062".
    // The comparison is of ordered pairs, so a different order fails as well.
    EXPECT_EQ(s.remoteConfig.values,
              (Values{{"confversion", "1062"}, {"interstitial_timer", "45"}, {"ratio", "0.5"}}));
    // A negative readyAfter is accepted as it stands, unlike adverts.seconds, where -2 is a
    // problem.
    EXPECT_EQ(s.remoteConfig.readyAfter, -1.0);
    EXPECT_TRUE(s.rating.show);
    EXPECT_EQ(s.rating.closeCountdown, 8);
}

TEST(ShellSettingsTest, TextThatIsNotAnObjectGivesOneLineAndTheDefaults) {
    // Covers empty text, a cut-off object, a trailing comma, and valid JSON whose top level is an
    // array, number, null or string. Each gives a single problem, however the text fails.
    for (const char* text : {"", "{", "{\"network\": \"wifi\",}", "[]", "42", "null", "\"wifi\""}) {
        std::vector<std::string> problems;
        ExpectDefaults(ShellSettings::Parse(text, problems), text);
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_NE(problems[0].find("using the defaults"), std::string::npos) << problems[0];
    }
}

// Each text has one fault, and the problem must name the member by its dotted path, quotes
// included. The quotes matter: "adverts" with its closing quote does not match a message about
// "adverts.seconds".
TEST(ShellSettingsTest, ABadMemberKeepsItsDefaultAndNamesItself) {
    struct Case {
        const char* text;
        const char* named;
    };
    // Types are not converted: consentStatus "1" is refused although 1 is the default, and
    // domesticPackage 1 is not taken as true. A fraction is refused for closeCountdown. The last
    // two rows are misspelt members, which are reported instead of being ignored.
    const Case cases[] = {
        {R"({"network": "5g"})", "\"network\""},
        {R"({"network": true})", "\"network\""},
        {R"({"consentStatus": 3})", "\"consentStatus\""},
        {R"({"consentStatus": "1"})", "\"consentStatus\""},
        {R"({"domesticPackage": 1})", "\"domesticPackage\""},
        {R"({"adverts": {"seconds": -2}})", "\"adverts.seconds\""},
        {R"({"adverts": {"rewardedOutcome": "skipped"}})", "\"adverts.rewardedOutcome\""},
        {R"({"adverts": []})", "\"adverts\""},
        {R"({"identity": {"outcome": "ok"}})", "\"identity.outcome\""},
        {R"({"remoteConfig": {"readyAfter": "soon"}})", "\"remoteConfig.readyAfter\""},
        {R"({"remoteConfig": {"values": {"k": [1]}}})", "\"remoteConfig.values.k\""},
        {R"({"rating": {"closeCountdown": 1.5}})", "\"rating.closeCountdown\""},
        {R"({"netwrok": "off"})", "\"netwrok\""},
        {R"({"adverts": {"second": 1}})", "\"adverts.second\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        ExpectDefaults(ShellSettings::Parse(c.text, problems), c.text);
        // Fatal, because the next line reads problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
    }
}

// A bad member costs only itself: network falls back to Wifi while the members after it are still
// read.
TEST(ShellSettingsTest, OtherMembersStillApplyBesideABadOne) {
    std::vector<std::string> problems;
    const ShellSettings s =
        ShellSettings::Parse(R"({"network": "5g", "channel": "DORVANE", "notch": true})", problems);
    EXPECT_EQ(s.network, ShellSettings::Network::Wifi);
    EXPECT_EQ(s.channel, "DORVANE");
    EXPECT_TRUE(s.notch);
    EXPECT_EQ(problems.size(), 1u);
}

TEST(ShellSettingsTest, FilesAreNamedInTheirProblems) {
    testing_support::TempDir dir;
    std::vector<std::string> problems;
    ExpectDefaults(ShellSettings::FromFile(dir.path() / "missing.json", problems), "missing");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("missing.json"), std::string::npos);

    // Emptied so that the count below covers the second file alone.
    problems.clear();
    const auto file = dir.Write("shell.json", R"({"network": "off", "consentStatus": 9})");
    const ShellSettings s = ShellSettings::FromFile(file, problems);
    EXPECT_EQ(s.network, ShellSettings::Network::Off);
    ASSERT_EQ(problems.size(), 1u);
    // Fixes the whole wording: the path, a colon, the quoted member, the accepted values and what
    // is used instead.
    EXPECT_EQ(problems[0], file.string() + ": \"consentStatus\" must be 0, 1 or 2; using its default");
}

}  // namespace
}  // namespace shell
