/*
 * Checks how the game shares a picture and a text. UIManager::GameShare writes the share icon into
 * the data folder, formats the localized text and hands both to the shell with a store link built
 * from the application id; NCUtils::ShareMore is also called directly. The scripted shell records
 * the calls, and the tests compare their arguments. Assets and deployment settings must be in
 * place before Run builds the engine, and a changed text is followed by a new Run.
 */
#include <gtest/gtest.h>

#include "core/DeploySettings.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/ImageCodec.h"
#include "engine/util/JsonUtil.h"
#include "level/NCUtils.h"
#include "shell/ScriptedShell.h"
#include "shell/ShellModule.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/UIManager.h"

namespace rv {
namespace {

using engine::LogType;

// A run with a data folder (the harness has none), the scripted shell, a text table with the share
// text "1005" and the deployment settings' application id; the shipped assets stand behind.
class GameShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteShareText("Come and solve {0} riddles with me!");
        assets.Write("SettingAsset.asset.json", R"({"type": "SettingAsset", "Language": 10})");
        rv::DeploySettings deploy;
        deploy.applicationId = "com.example.riddle";
        // The current settings are shared by the whole process, which is why TearDown puts empty
        // ones back.
        rv::DeploySettings::SetCurrent(deploy);
        Run();
    }
    void TearDown() override { rv::DeploySettings::SetCurrent({}); }

    // Builds a fresh engine over the same folders, so files written earlier are still there. The
    // old engine is destroyed before its successor is created. Each run installs its own
    // ScriptedShell, so the shell pointer is renewed and the list of recorded calls starts empty.
    void Run(bool withDataFolder = true, bool withShippedAssets = true) {
        engine_.reset();
        engine::EngineConfig config;
        config.assetsRoot = assets.path();
        if (withDataFolder) config.dataDir = data.path();
        engine_ = std::make_unique<engine::Engine>(config);
        // The test's own folder is the main root; the shipped assets fill in what it does not
        // hold, such as the share icon.
        if (withShippedAssets) engine_->assets().AddFallbackRoot(RV_DEFAULT_ASSETS);
        shell = &shell::ShellModule::Install(*engine_, std::make_unique<shell::ScriptedShell>());
    }

    // The text is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    void WriteShareText(const std::string& english) const {
        assets.Write("Localization/1005.asset.json", R"({"type": "LocalizatoinConfig", "English": ")" +
                                                         english + R"(", "Chinese": "一起来"})");
        assets.Write("Localization Setting.asset.json",
                     R"({"type": "LocalizationSetting", "m_Configs": ["Localization/1005"]})");
    }

    std::filesystem::path Picture() const { return data.path() / "_ShareIcon.png"; }
    std::vector<shell::ScriptedShell::Call> Shared() const { return shell->CallsNamed("SharePhoto"); }

    testing_support::TempDir assets;
    testing_support::TempDir data;
    testing_support::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
    shell::ScriptedShell* shell = nullptr;
};

TEST_F(GameShareTest, WritesTheSharePictureOnceAndShares) {
    ASSERT_FALSE(std::filesystem::exists(Picture()));
    UIManager::GameShare();
    ASSERT_TRUE(std::filesystem::exists(Picture()));
    engine::PixelImage image;
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::Load(Picture(), image, error)) << error;
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    // The arguments are the picture's path, the text with {0} replaced by 0 and the link on a line
    // of its own, and an empty last one.
    const shell::ScriptedShell::Call expected{
        "SharePhoto",
        {Picture().string(), "Come and solve 0 riddles with me!\nmarket://details?id=com.example.riddle",
         ""}};
    ASSERT_EQ(Shared().size(), 1u);
    EXPECT_EQ(Shared()[0], expected);

    // A picture already there is used as it is.
    data.Write("_ShareIcon.png", "kept");
    UIManager::GameShare();
    std::string text;
    ASSERT_TRUE(engine::JsonUtil::ReadFile(Picture(), text));
    // "kept" is no image at all, so the file was neither written again nor had to be decodable.
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(Shared().size(), 2u);
    EXPECT_EQ(Shared()[1], expected);
}

TEST_F(GameShareTest, ShareTextIsFormattedWithZero) {
    struct Case {
        std::string english;
        std::string shared;
        int errors;
    };
    // Repeated placeholders are all filled, and a text without one passes as it is. A broken
    // pattern is still shared, unchanged, with one error in the log.
    const Case cases[] = {
        {"Play {0} levels", "Play 0 levels", 0},
        {"{0} and {0}", "0 and 0", 0},
        {"No pattern at all", "No pattern at all", 0},
        {"Broken {", "Broken {", 1},
    };
    for (const Case& c : cases) {
        WriteShareText(c.english);
        Run();
        log.Clear();
        UIManager::GameShare();
        ASSERT_EQ(Shared().size(), 1u) << c.english;
        EXPECT_EQ(Shared()[0].args[1], c.shared + "\nmarket://details?id=com.example.riddle") << c.english;
        EXPECT_EQ(log.Count(LogType::Error, "is not a valid pattern"), c.errors) << c.english;
    }
}

TEST_F(GameShareTest, WithoutAnApplicationIdTheTextGoesAlone) {
    // A missing id and an empty one must behave alike: no link, and no line break left at the end
    // of the text.
    for (const std::string s : {R"({})", R"({"applicationId": ""})"}) {
        std::string error;
        std::vector<std::string> problems;
        auto parsed = rv::DeploySettings::Parse(s, "Deploy.json", error, problems);
        ASSERT_TRUE(parsed) << error;
        rv::DeploySettings::SetCurrent(*parsed);
        Run();
        // Clearing here leaves only errors logged by the link and share calls for the count below.
        log.Clear();
        EXPECT_EQ(NCUtils::StoreLink(), "") << s;
        NCUtils::ShareMore("Share me", "https://not.used/", "/pictures/p.png");
        ASSERT_EQ(Shared().size(), 1u) << s;
        EXPECT_EQ(Shared()[0].args, (std::vector<std::string>{"/pictures/p.png", "Share me", ""})) << s;
        EXPECT_GE(log.Messages(LogType::Error).size(), 1u) << "the missing id is logged: " << s;
    }
}

TEST_F(GameShareTest, TheUrlArgumentIsNotUsed) {
    EXPECT_EQ(NCUtils::StoreLink(), "market://details?id=com.example.riddle");
    NCUtils::ShareMore("Share me", "https://not.used/", "/pictures/p.png");
    ASSERT_EQ(Shared().size(), 1u);
    EXPECT_EQ(Shared()[0].args[1], "Share me\nmarket://details?id=com.example.riddle");
}

// Without a folder to write to, or without an icon to write, the share ends before the shell is
// called and logs one error that names the cause.
TEST_F(GameShareTest, NothingIsSharedWithoutAPlaceOrAPicture) {
    struct Case {
        const char* what;
        bool dataFolder;
        bool shippedAssets;
        const char* logged;
    };
    const Case cases[] = {
        {"no data folder", false, true, "no persistent data folder"},
        {"no share icon", true, false, "no image asset 'ShareIcon'"},
    };
    // With an empty folder path the picture could land in the filesystem root. The machine may
    // already have such a file, so the test compares before and after instead of requiring that
    // there is none.
    const bool rootPictureBefore = std::filesystem::exists("/_ShareIcon.png");
    for (const Case& c : cases) {
        Run(c.dataFolder, c.shippedAssets);
        log.Clear();
        UIManager::GameShare();
        EXPECT_TRUE(Shared().empty()) << c.what;
        EXPECT_EQ(log.Count(LogType::Error, c.logged), 1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(Picture())) << c.what;
    }
    EXPECT_EQ(std::filesystem::exists("/_ShareIcon.png"), rootPictureBefore)
        << "never beside the filesystem root";
}

}  // namespace
}  // namespace rv
