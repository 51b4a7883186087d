// The player's skin collection: its stored record, the progress bar, ownership and the worn skin.
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/core/LogType.h"
#include "skins/SkinSetting.h"

namespace skins_testing {
namespace {

using engine::PlayerPrefs;
using rv::SkinManager;

// The exact text saved for a collection that owns and wears nothing beyond the default skin.
// Comparisons are byte for byte, so the member order and the absence of spaces are part of the
// expectation.
constexpr const char* kFresh = R"({"ShowIndex":0,"ProgressValue":0,"Own":[],"UseSkin":"cloth01"})";

class SkinManagerTest : public SkinFixture {
protected:
    // Loading happens when the manager is created, so a text put in the store takes effect only
    // through a new run. Callers must take the returned reference for that run.
    SkinManager& Restarted() {
        Restart();
        return CreateManager();
    }
};

TEST_F(SkinManagerTest, CreationMakesTheInstanceAndAFreshCollectionOwnsOnlyTheDefault) {
    // An empty text and an absent key are separate cases, and both must load as a fresh
    // collection. The word "<absent>" is only a marker here and is never stored.
    for (const char* stored : {"", "<absent>"}) {
        SCOPED_TRACE(stored);
        if (std::string(stored) != "<absent>") PlayerPrefs::SetString(SkinManager::kStoreKey, stored);
        SkinManager& m = CreateManager();
        EXPECT_EQ(SkinManager::Instance(), &m);
        EXPECT_EQ(m.ShowIndexValue(), 0);
        EXPECT_EQ(m.CurrentProgressValue(), 0);
        EXPECT_EQ(m.UseSkin(), "cloth01");
        EXPECT_TRUE(m.data().Own.empty());
        EXPECT_EQ(m.GetOwnSkinCount(), 1);
        EXPECT_TRUE(m.CheckSkinOwn("cloth01")) << "the default skin is owned without a record";
        EXPECT_FALSE(m.CheckSkinOwn("two"));
        EXPECT_FALSE(m.CheckSkinOwn(""));
        EXPECT_EQ(Stored(), std::string(stored) == "<absent>" ? "<none>" : "") << "loading writes nothing";
        // The next pass needs a clean start: the instance pointer must be cleared by the
        // destruction, and the key deleted so that the second case really has none.
        world().DestroyImmediate(&m.gameObject());
        EXPECT_EQ(SkinManager::Instance(), nullptr);
        PlayerPrefs::DeleteKey(SkinManager::kStoreKey);
    }
    // Having no record yet is a normal start and not a parse failure, so nothing is logged as an
    // error.
    EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
}

TEST_F(SkinManagerTest, TheStoredTextIsExactAndSurvivesARestart) {
    SkinManager& m = CreateManager();
    m.AddSkin("hatter");
    m.AddSkin("two");
    // 40 stays below a full bar, so the value is kept rather than set back to zero.
    m.AddProgress(40);
    m.SetShowSkinIndex(2);
    m.SetUseSkin("hatter");
    const std::string text =
        R"({"ShowIndex":2,"ProgressValue":40,"Own":["hatter","two"],"UseSkin":"hatter"})";
    EXPECT_EQ(Stored(), text);

    ReopenStore();
    SkinManager& again = Restarted();
    EXPECT_EQ(again.ShowIndexValue(), 2);
    EXPECT_EQ(again.CurrentProgressValue(), 40);
    EXPECT_EQ(again.data().Own, (std::vector<std::string>{"hatter", "two"}));
    EXPECT_EQ(again.UseSkin(), "hatter");
    // Saving without a change shows that loading dropped or reordered nothing, the order of Own
    // included.
    again.Save();
    EXPECT_EQ(Stored(), text) << "a load and a save give the same bytes";
}

TEST_F(SkinManagerTest, StoredTextsReadBackToTheSameBytes) {
    // The last text holds non-ASCII keys and an escaped quote. The characters must come back as
    // plain UTF-8 and the quote with its backslash, and keys the catalogue does not know must
    // survive as well.
    const char* texts[] = {
        kFresh,
        R"({"ShowIndex":5,"ProgressValue":99,"Own":["two","topOnly","bare"],"UseSkin":"bare"})",
        R"({"ShowIndex":0,"ProgressValue":0,"Own":["皮肤","a\"b"],"UseSkin":"皮肤"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString(SkinManager::kStoreKey, text);
        SkinManager& m = Restarted();
        m.Save();
        EXPECT_EQ(Stored(), text);
    }
}

TEST_F(SkinManagerTest, MissingMembersTakeTheFreshValues) {
    // A null counts as missing: ShowIndex falls back to 0 just as the absent ProgressValue does,
    // and UseSkin to the default skin. Such a record is accepted, so no backup is made.
    PlayerPrefs::SetString(SkinManager::kStoreKey, R"({"Own":["two"],"ShowIndex":null})");
    SkinManager& m = CreateManager();
    m.Save();
    EXPECT_EQ(Stored(), R"({"ShowIndex":0,"ProgressValue":0,"Own":["two"],"UseSkin":"cloth01"})");
    EXPECT_FALSE(PlayerPrefs::HasKey(SkinManager::kBackupKey));
}

TEST_F(SkinManagerTest, ATextThatDoesNotParseIsKeptAsideAndTheCollectionStartsAfresh) {
    // Broken syntax, a wrong outermost type and wrong member types are all refused. 1.5 is no
    // integer and 3000000000 exceeds the int limit of 2147483647. One wrong member rejects the
    // whole text: ["two",3] does not even keep "two".
    const char* bad[] = {
        "{oops",
        "[]",
        R"({"ShowIndex":"1"})",
        R"({"ProgressValue":1.5})",
        R"({"ProgressValue":3000000000})",
        R"({"Own":"two"})",
        R"({"Own":["two",3]})",
        R"({"UseSkin":7})",
    };
    std::vector<std::string> keys;
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString(SkinManager::kStoreKey, text);
        // Clearing the log for each text makes the count of one below belong to this load alone.
        log.Clear();
        SkinManager& m = Restarted();
        EXPECT_EQ(m.UseSkin(), "cloth01");
        EXPECT_TRUE(m.data().Own.empty());
        EXPECT_EQ(Stored(), kFresh) << "the fresh collection is written at once";
        // The first backup has the plain key and later ones a number from 2 on: with one key
        // already used, size 1 + 1 gives "_2", and the eighth text ends up under "_8".
        const std::string key = keys.empty() ? "PlayerSkinData_Backup"
                                             : "PlayerSkinData_Backup_" + std::to_string(keys.size() + 1);
        EXPECT_EQ(PlayerPrefs::GetString(key, "<none>"), text) << "nothing is lost";
        keys.push_back(key);
        ASSERT_EQ(log.Count(engine::LogType::Error, "PlayerSkinData"), 1);
        EXPECT_EQ(log.Count(engine::LogType::Error, key), 1) << "the log says where the text went";
    }
    // Reading all backups again after the loop proves that no later one overwrote an earlier one.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetString(keys[i]), bad[i]);
}

TEST_F(SkinManagerTest, ProgressIsClampedAndAFullBarStoresZero) {
    struct Case {
        int before, add, returned, stored;
    };
    // 80 + 30 is 110, which is clamped to 100 and returned, while 0 is stored for the next round.
    // 10 - 30 is clamped up to 0. 99 + 1 shows that reaching exactly 100 already counts as full.
    const Case cases[] = {
        {80, 30, 100, 0}, {10, 30, 40, 40}, {10, -30, 0, 0},         {0, 100, 100, 0},
        {99, 1, 100, 0},  {50, 0, 50, 50},  {0, 2147483647, 100, 0}, {5, -2147483647, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.add));
        PlayerPrefs::SetString(SkinManager::kStoreKey,
                               "{\"ProgressValue\":" + std::to_string(c.before) + "}");
        SkinManager& m = Restarted();
        // The marker replaces the loaded text, so the record expected below can only come from
        // AddProgress itself. This matters for 50 + 0, where the value does not change but must
        // still be written.
        PlayerPrefs::SetString(SkinManager::kStoreKey, "marker");
        EXPECT_EQ(m.AddProgress(c.add), c.returned);
        EXPECT_EQ(m.CurrentProgressValue(), c.stored);
        EXPECT_EQ(Stored(), R"({"ShowIndex":0,"ProgressValue":)" + std::to_string(c.stored) +
                                R"(,"Own":[],"UseSkin":"cloth01"})")
            << "every addition is written";
    }
}

TEST_F(SkinManagerTest, TheShowIndexIsAPositionOfTheCatalogueOrZero) {
    // The table relies on this size: with six skins the valid positions are 0 to 5, so 6 is the
    // first one to fall back to 0.
    ASSERT_EQ(rv::SkinSetting::Instance()->Skins.size(), 6u);
    const std::pair<int, int> cases[] = {{2, 2}, {5, 5}, {6, 0}, {40, 0}, {-1, 0}, {0, 0}};
    SkinManager& m = CreateManager();
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        // Starting from 3 each time separates a call that resets the index to 0 from one that is
        // ignored and would leave 3.
        m.SetShowSkinIndex(3);
        m.SetShowSkinIndex(given);
        EXPECT_EQ(m.ShowIndexValue(), kept);
        EXPECT_EQ(Stored(), "{\"ShowIndex\":" + std::to_string(kept) +
                                R"(,"ProgressValue":0,"Own":[],"UseSkin":"cloth01"})");
    }
}

TEST_F(SkinManagerTest, AddingASkinKeepsTheOrderAndAKnownSkinWritesNothing) {
    SkinManager& m = CreateManager();
    m.AddSkin("topOnly");
    m.AddSkin("two");
    EXPECT_TRUE(m.CheckSkinOwn("two"));
    EXPECT_EQ(m.GetOwnSkinCount(), 3);
    // A save would overwrite the marker, so finding it intact shows that adding an owned skin
    // writes nothing.
    PlayerPrefs::SetString(SkinManager::kStoreKey, "marker");
    m.AddSkin("two");
    m.AddSkin("topOnly");
    EXPECT_EQ(Stored(), "marker");
    m.AddSkin("hatter");
    // Own follows the order of adding, not that of the catalogue, where two comes before topOnly.
    EXPECT_EQ(m.data().Own, (std::vector<std::string>{"topOnly", "two", "hatter"}));
    EXPECT_EQ(Stored(),
              R"({"ShowIndex":0,"ProgressValue":0,"Own":["topOnly","two","hatter"],"UseSkin":"cloth01"})");
}

TEST_F(SkinManagerTest, WearingASkinIsStoredBeforeTheListenersHearOfIt) {
    SkinManager& m = CreateManager();
    std::vector<std::string> heard;
    // This listener reads the store rather than the manager, so it sees the new skin only if the
    // save comes before the notification. The prefixes 1 and 2 also fix that listeners run in the
    // order they connected.
    const auto first = m.OnUseSkinChange.Connect([&] { heard.push_back("1:" + Stored()); });
    m.OnUseSkinChange.Connect([&] { heard.push_back("2:" + m.UseSkin()); });
    m.SetUseSkin("hatter");
    EXPECT_EQ(heard, (std::vector<std::string>{
                         R"(1:{"ShowIndex":0,"ProgressValue":0,"Own":[],"UseSkin":"hatter"})", "2:hatter"}))
        << "ownership is the caller's check";
    m.OnUseSkinChange.Disconnect(first);
    m.SetUseSkin("hatter");
    EXPECT_EQ(heard.back(), "2:hatter") << "the same skin again still tells the listeners";
    // Two calls from the first change and one from the second, since the first listener is
    // disconnected by then.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SkinManagerTest, AStoredKeyThatNamesNoSkinIsKeptAndIgnored) {
    PlayerPrefs::SetString(
        SkinManager::kStoreKey,
        R"({"ShowIndex":0,"ProgressValue":0,"Own":["gone","two","cloth01"],"UseSkin":"gone"})");
    SkinManager& m = CreateManager();
    // Own lists three keys, but "gone" is not in the catalogue and cloth01 is the default, which
    // is counted once whether listed or not. That leaves cloth01 and two.
    EXPECT_EQ(m.GetOwnSkinCount(), 2) << "only the default skin and two count";
    EXPECT_EQ(m.UseSkin(), "gone");
    ASSERT_NE(m.GetProgressSkin(), nullptr);
    EXPECT_EQ(m.GetProgressSkin()->Key(), "topOnly");
    // This forces a save, which must write the unknown key back in its place instead of cleaning
    // it out.
    m.AddSkin("hatter");
    EXPECT_EQ(
        Stored(),
        R"({"ShowIndex":0,"ProgressValue":0,"Own":["gone","two","cloth01","hatter"],"UseSkin":"gone"})");
}

TEST_F(SkinManagerTest, TheProgressSkinIsTheFirstNotOwnedFromTheShowIndexOn) {
    // Catalogue order: cloth01 (default), two, topOnly, hatter, ghost, bare.
    struct Case {
        int showIndex;
        std::vector<std::string> own;
        std::string target;
    };
    // The search runs in a circle. From 4 with ghost and bare owned it passes the end, skips the
    // default at 0 and finds two at 1. An index outside 0 to 5 starts from 0, so 9 gives two. With
    // everything owned there is no target.
    const Case cases[] = {
        {0, {}, "two"},
        {2, {}, "topOnly"},
        {3, {"hatter", "ghost"}, "bare"},
        {4, {"ghost", "bare"}, "two"},
        {5, {"two", "topOnly", "hatter", "ghost"}, "bare"},
        {1, {"topOnly", "two", "hatter", "ghost"}, "bare"},
        {0, {"two", "topOnly", "hatter", "ghost", "bare"}, ""},
        {9, {}, "two"},
        {-3, {"two"}, "topOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("show index " + std::to_string(c.showIndex) + ", target " + c.target);
        std::string own;
        // Builds the inside of a JSON array: the first key opens with a quote, later ones with a
        // comma and a quote, so hatter and ghost become "hatter","ghost".
        for (const std::string& key : c.own) own += (own.empty() ? "\"" : ",\"") + key + "\"";
        PlayerPrefs::SetString(SkinManager::kStoreKey,
                               "{\"ShowIndex\":" + std::to_string(c.showIndex) + ",\"Own\":[" + own + "]}");
        SkinManager& m = Restarted();
        auto target = m.GetProgressSkin();
        // No target is a null pointer, turned into the empty text that the table uses for it.
        EXPECT_EQ(target ? target->Key() : "", c.target);
        EXPECT_EQ(m.GetOwnSkinCount(), static_cast<int>(c.own.size()) + 1);
    }
}

TEST_F(SkinManagerTest, AFullBarMovesTheSearchPastItsSkinAndARefusedSkinComesRoundAgain) {
    SkinManager& m = CreateManager();
    m.AddProgress(90);
    // The target is fetched while the bar is still filling and kept, because its position is
    // needed to move the index after the bar is full.
    auto target = m.GetProgressSkin();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Key(), "two");
    ASSERT_EQ(m.AddProgress(15), 100);
    // A full bar does not move the index; the caller does. Two is at position 1, so the search
    // goes on from 2, which is topOnly. Two is not added to the collection, which stands for the
    // refusal.
    m.SetShowSkinIndex(rv::SkinSetting::Instance()->GetSkinIndex(target->Key()) + 1);
    EXPECT_EQ(m.GetProgressSkin()->Key(), "topOnly") << "the offered skin was refused";
    // Bare is at 5, so this asks for 6, one past the last position.
    m.SetShowSkinIndex(rv::SkinSetting::Instance()->GetSkinIndex("bare") + 1);
    EXPECT_EQ(m.ShowIndexValue(), 0) << "past the last skin the search starts over";
    EXPECT_EQ(m.GetProgressSkin()->Key(), "two") << "the refused skin comes round again";
}

TEST_F(SkinManagerTest, SkinPositionsInTheCatalogue) {
    const auto setting = rv::SkinSetting::Instance();
    // An unknown or empty key gives 0, the same as the default skin, so a result of 0 does not
    // prove that the key exists.
    const std::pair<const char*, int> cases[] = {
        {"cloth01", 0}, {"two", 1}, {"bare", 5}, {"nothing", 0}, {"", 0}};
    for (const auto& [key, index] : cases) EXPECT_EQ(setting->GetSkinIndex(key), index) << key;
    ASSERT_NE(setting->DefaultSkin, nullptr);
    const rv::SkinConfig& skin = *Skin("topOnly");
    EXPECT_EQ(skin.Key(), "topOnly");
    EXPECT_EQ(skin.Icon(), "Texture/SkinIcon/topOnly");
    EXPECT_EQ(skin.AtlasName(), "Skin/topOnly_Atlas");
    EXPECT_EQ(skin.IndexUI, 2);
    EXPECT_EQ(skin.Price, 200);
}

}  // namespace
}  // namespace skins_testing
