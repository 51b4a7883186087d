// The player's language: the settings pair switches every shown text at once, the choice is kept
// across starts where the edition allows it, and --lang wins for one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowsFixture.h"
#include "localization/LocalizationSetting.h"
#include "support/EngineHarness.h"
#include "support/GameProcess.h"
#include "ui/UIMessageBox.h"
#include "ui/UISetting.h"

namespace rv {
namespace {

using windows_testing::WindowsFixture;

// Follows the language from its sources to the shown texts: the package rule, the stored number
// under kStoredKey and the command-line override. The fixture tests set up those sources first and
// then call StartUpLanguage, which turns them into the current language, so anything set after
// that call has no part in it. Switching is done by taps in the settings window and judged by
// comparing maps of shown texts. The last test needs no fixture: it runs the whole game as a child
// process and judges it by pictures, exit codes and dumped prefs.
class LanguageTest : public WindowsFixture {
protected:
    UISetting* OpenSetting() {
        UISetting* w = ui->OpenWindow<UISetting>(EUIName::Setting);
        EXPECT_NE(w, nullptr);
        harness->StepSeconds(0.5);
        return w;
    }
    // Keyed by object name, so texts on objects of the same name collapse into the last one found.
    // Inactive objects are left out. Being a plain map, two snapshots can be compared whole with
    // EXPECT_EQ.
    static std::map<std::string, std::string> TextsByName(engine::Object& root) {
        std::map<std::string, std::string> out;
        for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(false)) out[t->gameObject().name()] = t->text;
        return out;
    }
    // The start-up order of the language: the package rule, then the player's choice.
    static void StartUpLanguage() {
        // The package rule sets a language and the choice then overrides it; the other way round,
        // the rule would overwrite what the player picked.
        SettingAsset::ApplyPackageLanguage();
        LanguageChoice::ApplyAtStart();
    }
};

TEST_F(LanguageTest, ThePairSwitchesEveryShownTextAtOnceAndTheChoiceIsKept) {
    StartUpLanguage();  // the domestic package: Chinese
    ASSERT_TRUE(SettingAsset::IsChineseLanguage());
    UISetting* w = OpenSetting();
    ASSERT_NE(w, nullptr);
    // Windows open at the same time change too; a caller's own words stay.
    UIMessageBox* box =
        ui->OpenWindow<UIMessageBox>(EUIName::MessageBox, [](UIMessageBox& b) { b.Open("x", ""); });
    UIMessageBox* own =
        ui->OpenWindow<UIMessageBox>(EUIName::MessageBox, [](UIMessageBox& b) { b.Open("x", "Fine"); });
    ASSERT_NE(box, nullptr);
    ASSERT_NE(own, nullptr);
    // Both boxes stay open but inactive, so the button texts checked further down also show that
    // the switch reaches windows that are not active.
    box->gameObject().SetActive(false);  // out of the way of the taps
    own->gameObject().SetActive(false);
    const auto before = TextsByName(w->gameObject());
    // Guards the loop below, which would pass without checking anything if no texts had been
    // collected.
    ASSERT_GE(before.size(), 10u);

    Tap(w->Btn_LanguageEn->gameObject());
    EXPECT_FALSE(SettingAsset::IsChineseLanguage());
    // 10 is the number stored for English, as this tap shows; the later tests store it directly.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageChoice::kStoredKey), 10);
    const auto after = TextsByName(w->gameObject());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, text] : before) {
        SCOPED_TRACE(name);
        if (name == "Label_LanguageZh" || name == "Label_LanguageEn") {
            EXPECT_EQ(after.at(name), text) << "a language is named in itself";
        } else {
            EXPECT_NE(after.at(name), text) << "still " << text;
        }
    }
    EXPECT_EQ(box->Text_Btn->text, "OK");
    EXPECT_EQ(own->Text_Btn->text, "Fine");
    EXPECT_EQ(w->Btn_LanguageEn->color, (engine::Color{0.42f, 0.76f, 0.42f, 1.0f})) << "the chosen one is marked";

    // The next start: the package rule says Chinese, the player's choice wins.
    NewRun();
    SettingAsset::SetCurrentLanguage(SystemLanguage::English);  // the asset's own value does not matter
    // Ends on Chinese, the opposite of what is expected after start-up, so the English result can
    // only come from the stored choice.
    SettingAsset::SetCurrentLanguage(SystemLanguage::Chinese);
    StartUpLanguage();
    EXPECT_FALSE(SettingAsset::IsChineseLanguage());
    w = OpenSetting();
    // The window is built anew here, and its texts must equal those that were switched in place
    // while the first one was open.
    EXPECT_EQ(TextsByName(w->gameObject()), after);

    Tap(w->Btn_LanguageZh->gameObject());
    EXPECT_EQ(TextsByName(w->gameObject()), before);
    NewRun();
    StartUpLanguage();
    EXPECT_TRUE(SettingAsset::IsChineseLanguage());
}

TEST_F(LanguageTest, EditionsThatForceTheirLanguageIgnoreTheChoiceAndHideThePair) {
    // The stored 10 asks for English. In the audit case it contradicts the forced Chinese; in the
    // English channel it agrees, and there the refused call to Choose is the real check.
    engine::PlayerPrefs::SetInt(LanguageChoice::kStoredKey, 10);
    struct Case {
        const char* name;
        bool audit;
        std::string channel;
        bool chinese;
    };
    const Case cases[] = {{"audit package", true, "TEST", true}, {"English channel", false, "DORVANE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        shell->answers.auditPackage = c.audit;
        shell->answers.channel = c.channel;
        shell->answers.domesticPackage = c.audit;
        // The run starts on the edition's own language, so the check after start-up shows that the
        // stored number did not move it: in the audit case, Chinese must survive a stored 10.
        SettingAsset::SetCurrentLanguage(c.chinese ? SystemLanguage::Chinese : SystemLanguage::English);
        StartUpLanguage();
        EXPECT_EQ(SettingAsset::IsChineseLanguage(), c.chinese);
        // Asks for the language the edition does not have; the refusal must both return false and
        // leave the current language as it was.
        EXPECT_FALSE(LanguageChoice::Choose(c.chinese ? SystemLanguage::English : SystemLanguage::Chinese));
        EXPECT_EQ(SettingAsset::IsChineseLanguage(), c.chinese);
        UISetting* w = OpenSetting();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->Root_Language->activeSelf());
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageChoice::kStoredKey), 10) << "the choice is kept for later";
}

TEST_F(LanguageTest, TheCommandLineLanguageWinsForItsRunAndIsNotKept) {
    engine::PlayerPrefs::SetInt(LanguageChoice::kStoredKey, 6);
    shell->answers.auditPackage = true;  // even where the edition forces Chinese
    // The override lives outside the fixture's objects and would carry over into the next test;
    // SetUp and TearDown reset it for that reason.
    LanguageChoice::CommandLine() = LanguageChoice::ParseCode("en");
    StartUpLanguage();
    EXPECT_FALSE(SettingAsset::IsChineseLanguage());
    // The override changes the language in use without touching the stored number, so a later
    // start without --lang has the old choice again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageChoice::kStoredKey), 6);
    EXPECT_EQ(LanguageChoice::ParseCode("zh"), SystemLanguage::Chinese);
    // An unknown code and an empty one both give no value instead of falling back to a language,
    // which lets the caller tell a bad argument from a good one.
    EXPECT_EQ(LanguageChoice::ParseCode("fr"), std::nullopt);
    EXPECT_EQ(LanguageChoice::ParseCode(""), std::nullopt);
}

TEST_F(LanguageTest, AStoredNumberThatIsNoLanguageIsIgnored) {
    engine::PlayerPrefs::SetInt(LanguageChoice::kStoredKey, 99);
    StartUpLanguage();
    EXPECT_TRUE(SettingAsset::IsChineseLanguage()) << "the package rule stands";
    // The bad number is dropped with a warning that names it. The whole list is searched, as the
    // run may log other warnings too.
    const auto warnings = log.Messages(engine::LogType::Warning);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("PlayerLanguage 99") != std::string::npos; }));
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so callers check that it exists first.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LanguageCommandLineTest, LangShowsTheFirstLevelInThatLanguageAndKeepsNothing) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    // Both runs are first plays: the first level with its tip along the bottom edge.
    for (const char* code : {"zh", "en"}) {
        // Without this the second run would go on from the first one's data and would not be a
        // first play. The pictures lie beside the data folder and survive.
        std::filesystem::remove_all(data);
        const auto shot = dir.path() / (std::string(code) + ".png");
        // The picture is taken at 5.5 s, inside the 6 s the run lasts.
        const auto r = testing_support::RunGame(
            {"--headless", "--data-dir", data, "--seconds", "6", "--lang", code, "--screenshot", "5.5:" + shot.string()},
            dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(std::filesystem::exists(shot));
    }
    // Compared inside EXPECT_TRUE so that a failure does not print two whole PNG files, as
    // EXPECT_NE would.
    EXPECT_TRUE(ReadFile(dir.path() / "zh.png") != ReadFile(dir.path() / "en.png")) << "the tip's words differ";
    // The folder is cleared before each run, not after, so this dumps what the "en" run left
    // behind.
    const auto prefs = testing_support::RunGame({"--data-dir", data, "--dump-prefs"}, dir.path());
    ASSERT_EQ(prefs.exitCode, 0);
    EXPECT_EQ(prefs.out.find(LanguageChoice::kStoredKey), std::string::npos) << "--lang is for its run only";

    const auto bad = testing_support::RunGame({"--headless", "--lang", "fr", "--frames", "1"}, dir.path());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--lang"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace rv
