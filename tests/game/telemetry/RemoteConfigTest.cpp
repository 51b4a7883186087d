/*
 * Checks where a remote setting's value comes from: a stored preference first, then the property
 * list packaged with the game, then nothing. The fixture puts a small list into the fake shell's
 * answers, and lookups read it through the shell and convert the text to numbers on request.
 * ParseDefaults is also tested alone, on XML, binary and broken input. The last test uses the
 * desktop shell with the shipped file and lets it store a newer value.
 */
#include "telemetry/RemoteConfig.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"
#include "shell/DesktopShell.h"
#include "shell/ShellModule.h"

namespace rv {
namespace {

using engine::PlayerPrefs;

// The value is passed as a whole XML element, so a test can choose its type as well. Both
// arguments are inserted without escaping and must already be valid XML.
std::string Entry(const std::string& id, const std::string& valueXml) {
    return "<dict><key>ConfigId</key><string>" + id + "</string><key>DefaultValue</key>" + valueXml +
           "</dict>";
}
std::string Plist(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array>)" + entries +
           "</array></plist>";
}

class RemoteConfigTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Setting this after the run has started is early enough, because the list is read at the
        // first lookup that needs it. Tests further down rely on this to replace it.
        shell->answers.packagedFiles[RemoteConfig::localConfigFile] =
            Plist(Entry("interstitial_timer", "<string>30</string>") +
                  Entry("confversion", "<string>1061</string>") + Entry("ratio", "<string>0.75</string>"));
    }
};

TEST_F(RemoteConfigTest, StoredValuesWinAndEmptyOnesFallBackToThePackagedDefaults) {
    // Stored keys carry the prefix "rmtcfg_", while lookups and the packaged list use the bare id.
    PlayerPrefs::SetString("rmtcfg_confversion", "1062");
    PlayerPrefs::SetString("rmtcfg_interstitial_timer", "");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1062");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("interstitial_timer"), "30");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1062);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("interstitial_timer"), 30);
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("ratio"), 0.75f);
}

TEST_F(RemoteConfigTest, AKeyMissingEverywhereHasNoValueAndReadsAsZero) {
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("lastconfversion"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("lastconfversion"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFloatValue("lastconfversion"), 0.0f);
    // A missing key is an ordinary case and stays quiet, unlike a value that is there but is not a
    // number.
    EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
}

TEST_F(RemoteConfigTest, NumbersAreParsedAndNonNumbersReadAsZero) {
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool intWarns, floatWarns;
    };
    // The whole text has to be a number, apart from spaces around it: "12abc" reads as 0 and not
    // as 12. "1.5" fails only as an int, and 99999999999 is too large for a 32-bit int but fine as
    // a float.
    const Case cases[] = {
        {"42", 42, 42.0f, false, false}, {" 7 ", 7, 7.0f, false, false},
        {"-3", -3, -3.0f, false, false}, {"+5", 5, 5.0f, false, false},
        {"1.5", 0, 1.5f, true, false},   {"abc", 0, 0.0f, true, true},
        {"12abc", 0, 0.0f, true, true},  {"99999999999", 0, 99999999999.0f, true, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString("rmtcfg_k", c.text);
        log.Clear();
        EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("k"), c.asInt) << c.text;
        EXPECT_EQ(log.Count(engine::LogType::Warning, "remote value k"), c.intWarns ? 1 : 0) << c.text;
        // Cleared between the two reads because both warn with the same words, and each count has
        // to belong to one read.
        log.Clear();
        EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("k"), c.asFloat) << c.text;
        EXPECT_EQ(log.Count(engine::LogType::Warning, "remote value k"), c.floatWarns ? 1 : 0) << c.text;
    }
}

TEST_F(RemoteConfigTest, InitedOnlyWhenTheFlagIsOne) {
    EXPECT_FALSE(RemoteConfig::IsInited());
    for (auto [stored, inited] : {std::pair{0, false}, {2, false}, {1, true}}) {
        PlayerPrefs::SetInt("rmtcfg_inited", stored);
        EXPECT_EQ(RemoteConfig::IsInited(), inited) << stored;
    }
}

TEST_F(RemoteConfigTest, ThePackagedDefaultsAreReadOncePerRun) {
    // Neither "a" nor "b" exists in the list, so this also shows that a key that was not found
    // does not cause the file to be read again.
    RemoteConfig::GetRemoteConfigValue("a");
    RemoteConfig::GetRemoteConfigValue("confversion");
    RemoteConfig::GetRemoteConfigIntValue("b");
    EXPECT_EQ(shell->CallsNamed("ReadStreamingAssetsFileAllText").size(), 1u);
    EXPECT_EQ(shell->CallsNamed("ReadStreamingAssetsFileAllText")[0].args,
              std::vector<std::string>{"store/remoteconfig.plist"});
    Start();
    shell->answers.packagedFiles[RemoteConfig::localConfigFile] =
        Plist(Entry("confversion", "<string>1060</string>"));
    // The packaged list from before said 1061, so 1060 can only come from reading the file again.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), "1060") << "a new run reads its own file";
}

TEST_F(RemoteConfigTest, TheGameNeverWritesRemoteKeys) {
    RemoteConfig::GetRemoteConfigValue("confversion");
    RemoteConfig::IsInited();
    EXPECT_TRUE(store().Entries().empty());
}

TEST(RemoteDefaultsTest, XmlAndBinaryPropertyLists) {
    const std::string xml = Plist(Entry("a", "<string>1</string>") + Entry("b", "<integer>42</integer>") +
                                  Entry("c", "<real>0.5</real>") + Entry("d", "<string></string>"));
    std::string problem;
    const RemoteConfig::Values fromXml = RemoteConfig::ParseDefaults(xml, problem);
    EXPECT_EQ(problem, "");
    // Values of different types all end up as text, so 42 becomes "42" and 0.5 becomes "0.5". An
    // entry with an empty string is kept, unlike one with no value.
    EXPECT_EQ(fromXml, (RemoteConfig::Values{{"a", "1"}, {"b", "42"}, {"c", "0.5"}, {"d", ""}}));

    // Converts the same list to binary with the plist library, so that both formats can be held to
    // one expected result.
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    ASSERT_NE(root, nullptr);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    ASSERT_NE(bin, nullptr);
    // Takes the length explicitly, because binary data may contain zero bytes that would end a C
    // string early. The copy also lets the library's buffer be freed before parsing.
    const std::string binary(bin, length);
    std::free(bin);
    // Makes sure the conversion gave the binary format; otherwise the next check could pass
    // without touching that path.
    ASSERT_EQ(binary.rfind("bplist", 0), 0u);
    EXPECT_EQ(RemoteConfig::ParseDefaults(binary, problem), fromXml);
    EXPECT_EQ(problem, "");
}

TEST(RemoteDefaultsTest, BadFilesGiveNoDefaultsAndOneProblem) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty or missing"},
        {"not a plist at all", "not a property list"},
        {"<plist version=\"1.0\"><array><dict>", "not a property list"},
        {"<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>",
         "the root is not an array"},
    };
    // `problem` is new for each case, so a message from one input cannot make the next one pass.
    for (const auto& [text, expected] : cases) {
        std::string problem;
        EXPECT_TRUE(RemoteConfig::ParseDefaults(text, problem).empty()) << text;
        EXPECT_EQ(problem, expected) << text;
    }
}

TEST(RemoteDefaultsTest, EntriesWithoutAnIdOrValueAreLeftOut) {
    // Only "good" is usable. The stray string is not a dictionary, "novalue" has no DefaultValue,
    // and the boolean of "flag" is not taken as a value, which makes three of four left out.
    const std::string xml =
        Plist(Entry("good", "<string>1</string>") + "<string>stray</string>" +
              "<dict><key>ConfigId</key><string>novalue</string></dict>" + Entry("flag", "<true/>"));
    std::string problem;
    EXPECT_EQ(RemoteConfig::ParseDefaults(xml, problem), (RemoteConfig::Values{{"good", "1"}}));
    EXPECT_EQ(problem, "3 of 4 entries left out (each needs a \"ConfigId\" and a \"DefaultValue\")");
}

TEST_F(RemoteConfigTest, ABrokenPackagedFileLogsOneLineAndLeavesNoDefaults) {
    Start();
    shell->answers.packagedFiles[RemoteConfig::localConfigFile] = "<plist";
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 0);
    // Two lookups were made but one error is logged, so a failed read is remembered as well and
    // not tried again at the next lookup.
    EXPECT_EQ(log.Count(engine::LogType::Error, "packaged remote defaults store/remoteconfig.plist: "), 1);
}

// The shipped file, read through the desktop shell, and values the shell writes later.
TEST_F(RemoteConfigTest, TheShippedDefaultsAndTheDesktopShellsValues) {
    shell::ShellSettings settings;
    // Uses a number other than the shipped 1061, so the checks below can tell which source a value
    // came from.
    settings.remoteConfig.values = {{"confversion", "1062"}};
    settings.remoteConfig.readyAfter = 1.0;
    shell::DesktopShell::Environment env;
    env.dataDir = data.path();
    env.assetsRoot = RV_DEFAULT_ASSETS;
    env.openUrls = false;
    // From here on the game talks to the desktop shell and not to the fixture's fake one, so the
    // list set up there plays no part.
    auto& desktop =
        shell::ShellModule::Install(harness->engine(), std::make_unique<shell::DesktopShell>(settings, env));
    log.Clear();
    desktop.Start("com.example.app");
    EXPECT_FALSE(RemoteConfig::IsInited());
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("interstitial_timer"), 30);
    // The shell's own value is held back until its delay of one second has passed, so the shipped
    // default still answers.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1061);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("lastconfversion"), 1061);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
    // Reaches the one second set in readyAfter. The shell then stores its value and the inited
    // flag, and the stored 1062 wins over the packaged 1061 although that list has already been
    // read.
    harness->StepSeconds(1.0);
    EXPECT_TRUE(RemoteConfig::IsInited());
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1062);
}

}  // namespace
}  // namespace rv
