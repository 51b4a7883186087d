#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/ScriptedShell.h"
#include "shell/ShellModule.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace game_testing {

// A headless engine with a real preference store in a temporary data folder, assets from a temporary
// folder the test writes, and the scripted shell as the native service.
class GameFixture : public ::testing::Test {
protected:
    testing_support::TempDir data;
    testing_support::TempDir assets;
    testing_support::LogCapture log;
    std::unique_ptr<testing_support::EngineHarness> harness;
    shell::ScriptedShell* shell = nullptr;

    void SetUp() override { Start(); }

    // A new engine (a new run) on the same data folder.
    void Start(int fps = 60) {
        harness.reset();
        harness = std::make_unique<testing_support::EngineHarness>(assets.path(), fps);
        OpenStore();
        shell = &shell::ShellModule::Install(harness->engine(), std::make_unique<shell::ScriptedShell>());
    }

    void OpenStore() {
        std::string error;
        auto store = engine::PreferenceStore::Open(data.path() / "prefs.db", error);
        ASSERT_TRUE(store) << error;
        harness->engine().SetPrefs(std::move(store));
    }
    // Closes the store and opens it again from its file: what the next start reads.
    void ReopenStore() {
        harness->engine().SetPrefs(nullptr);
        OpenStore();
    }
    engine::PreferenceStore& store() { return *harness->engine().prefs(); }

    // The stored entry of a key, if any.
    std::optional<engine::PreferenceStore::Entry> Stored(const std::string& key) {
        for (auto& e : store().Entries()) {
            if (e.key == key) return e;
        }
        return std::nullopt;
    }
};

// Writes a catalogue: `settingName` with one chapter a size, levels "Level/L<chapter>_<n>" numbered in
// play order, and a bonus level "Level/Bonus<chapter>" for each chapter listed in `bonusChapters`.
inline void WriteCatalogue(const testing_support::TempDir& root, const std::string& settingName,
                           const std::vector<int>& chapterSizes, const std::vector<int>& bonusChapters = {}) {
    std::string chapters;
    int index = 0;
    for (std::size_t c = 0; c < chapterSizes.size(); ++c) {
        std::string levels;
        for (int n = 0; n < chapterSizes[c]; ++n, ++index) {
            const std::string name = "Level/L" + std::to_string(c) + "_" + std::to_string(n);
            root.Write(name + ".asset.json",
                       "{\"type\": \"LevelConfig\", \"Index\": " + std::to_string(index) +
                           ", \"ChapterIndex\": " + std::to_string(c) + "}");
            levels += (levels.empty() ? "\"" : ", \"") + name + "\"";
        }
        std::string bonus = "null";
        for (int b : bonusChapters) {
            if (b == static_cast<int>(c)) {
                bonus = "\"Level/Bonus" + std::to_string(c) + "\"";
                root.Write("Level/Bonus" + std::to_string(c) + ".asset.json", "{\"type\": \"LevelConfig\"}");
            }
        }
        const std::string chapter = "Level/Chapter" + std::to_string(c);
        root.Write(chapter + ".asset.json",
                   "{\"type\": \"LevelChapterConfig\", \"ChapterIndex\": " + std::to_string(c) +
                       ", \"Levels\": [" + levels + "], \"BonusLevel\": " + bonus + "}");
        chapters += (chapters.empty() ? "\"" : ", \"") + chapter + "\"";
    }
    root.Write(settingName + ".asset.json", "{\"type\": \"LevelSetting\", \"Chapters\": [" + chapters + "]}");
}

}  // namespace game_testing
