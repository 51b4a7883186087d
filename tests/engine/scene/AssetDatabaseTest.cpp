// Named assets: safe names, missing assets, the cache, data assets by registered type.
#include <gtest/gtest.h>

#include "OtherSettings.h"
#include "TestSettings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::AssetDatabase;
using engine::DataAsset;
using engine::LogType;
using engine::Prefab;
using scene_tests::OtherSettings;
using scene_tests::TestSettings;
using testing_support::LogCapture;
using testing_support::TempDir;

// Checks how asset names become files below a set of roots, and how loaded assets are shared and
// let go. A name is first judged by its form, then looked for in the main root and the fallbacks;
// a loaded asset stays in the database's cache, where later loads of the same name find it, until
// ReleaseUnused drops what nobody else holds. Data assets are created from the type named in their
// JSON and may refer to one another. Tests write small files to a temporary directory or read the
// fixtures, and those that count errors start a LogCapture before loading.
TEST(AssetNames, NamesThatLeaveTheRootAreRefused) {
    // The form alone decides, whether or not a file exists. Empty parts are refused, be they from
    // a leading, doubled or trailing slash, and so are dot parts and backslashes.
    const std::pair<const char*, bool> cases[] = {{"Props/Crate", true},
                                                  {"Crate", true},
                                                  {"A/B/C", true},
                                                  {"..", false},
                                                  {"../Props/Crate", false},
                                                  {"Props/../../x", false},
                                                  {"/etc/passwd", false},
                                                  {"Props//Crate", false},
                                                  {"./Props/Crate", false},
                                                  {"Props\\Crate", false},
                                                  {"", false},
                                                  {"Props/", false}};
    for (auto [name, safe] : cases) EXPECT_EQ(AssetDatabase::IsSafeName(name), safe) << name;
}

TEST(AssetRoots, TheRootWinsAndFallbacksAreAskedInOrder) {
    TempDir dir;
    dir.Write("main/Props/Crate.prefab.json", R"({"name": "Main"})");
    dir.Write("first/Props/Crate.prefab.json", R"({"name": "First"})");
    dir.Write("first/Props/Barrel.prefab.json", R"({"name": "First"})");
    dir.Write("second/Props/Barrel.prefab.json", R"({"name": "Second"})");
    dir.Write("second/Props/Lamp.prefab.json", R"({"name": "Second"})");
    dir.Write("outside.prefab.json", R"({"name": "Outside"})");
    AssetDatabase db(dir.path() / "main");
    db.AddFallbackRoot(dir.path() / "first");
    db.AddFallbackRoot(dir.path() / "second");
    // Crate is in both main and first, and the main root wins. Barrel is in both fallbacks, and
    // the one added first wins.
    EXPECT_EQ(db.Resolve("Props/Crate", {".prefab.json"}), dir.path() / "main/Props/Crate.prefab.json");
    EXPECT_EQ(db.Resolve("Props/Barrel", {".prefab.json"}), dir.path() / "first/Props/Barrel.prefab.json");
    EXPECT_EQ(db.Resolve("Props/Lamp", {".prefab.json"}), dir.path() / "second/Props/Lamp.prefab.json");
    EXPECT_FALSE(db.Resolve("Props/Chair", {".prefab.json"}).has_value());
    // A fallback root is no way out of the roots either.
    EXPECT_FALSE(db.Resolve("../outside", {".prefab.json"}).has_value());
    // Replacing the root keeps the fallbacks.
    db.SetRoot(dir.path() / "second");
    // The old main directory is no longer asked, and the new root has no Crate, so the search goes
    // on to the first fallback.
    EXPECT_EQ(db.Resolve("Props/Crate", {".prefab.json"}), dir.path() / "first/Props/Crate.prefab.json");
}

TEST(DataAssets, AssetsThatReferToEachOtherLoadOnceEach) {
    TempDir dir;
    dir.Write("A.asset.json", R"({"type": "OtherSettings", "level": 1, "next": "B"})");
    dir.Write("B.asset.json", R"({"type": "OtherSettings", "level": 2, "next": "A"})");
    AssetDatabase db(dir.path());
    LogCapture log;
    // Reading A asks for B, and reading B asks for A again. B must be given the A that is already
    // being read, or the load would never end.
    auto a = DataAsset::LoadAs<OtherSettings>(db, "A");
    ASSERT_NE(a, nullptr);
    auto b = std::dynamic_pointer_cast<OtherSettings>(a->next);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, 2);
    EXPECT_EQ(b->next, a) << "the cycle closes on the same asset";
    // B was loaded only through A's field, yet asking for it by name gives the same object.
    EXPECT_EQ(DataAsset::LoadAs<OtherSettings>(db, "B"), b);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
    // The cycle is the assets' own: release it so that the test leaks nothing.
    b->next.reset();
}

// The next fields own their assets, so A holds B and B holds C. The back fields are links that
// lead to an asset by name without keeping it alive; owning pointers there would form a cycle that
// could never be released.
TEST(AssetCache, AChainGoesInOneReleaseAndALinkBackNeitherHoldsNorLosesItsAsset) {
    TempDir dir;
    dir.Write("Data/A.asset.json", R"({"type": "OtherSettings", "level": 1, "next": "Data/B"})");
    dir.Write("Data/B.asset.json", R"({"type": "OtherSettings", "level": 2, "next": "Data/C", "back": "Data/A"})");
    dir.Write("Data/C.asset.json", R"({"type": "OtherSettings", "level": 3, "back": "Data/A"})");
    testing_support::EngineHarness h(dir.path());
    AssetDatabase& db = h.engine().assets();
    LogCapture log;
    // Weak pointers watch the assets without holding them, so they do not change what counts as
    // unused.
    std::weak_ptr<DataAsset> a, b, c;
    {
        // The block ends the life of the strong pointers, which leaves the cache as the only
        // outside holder of the chain.
        auto first = OtherSettings::Load(db, "Data/A");
        ASSERT_NE(first, nullptr);
        auto second = std::dynamic_pointer_cast<OtherSettings>(first->next);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->back.get(), first) << "the link leads to the loaded asset";
        EXPECT_EQ(second->back.name(), "Data/A");
        a = first;
        b = second;
        c = second->next;
    }
    // At first only A is unused, as B and C are held by their predecessors. Dropping A frees B for
    // release, and dropping B frees C, so a single call has to follow the chain to its end to
    // reach 3.
    EXPECT_EQ(db.ReleaseUnused(), 3u);
    EXPECT_TRUE(a.expired() && b.expired() && c.expired());
    EXPECT_EQ(db.cachedCount(), 0u);

    auto last = OtherSettings::Load(db, "Data/C");
    ASSERT_NE(last, nullptr);
    // C names A in its back link, but that does not count as holding it.
    db.ReleaseUnused();
    EXPECT_EQ(db.cachedCount(), 1u) << "only the asset held from outside stays";
    auto again = std::dynamic_pointer_cast<OtherSettings>(last->back.get());
    ASSERT_NE(again, nullptr) << "a released asset is loaded again through its link";
    EXPECT_EQ(again->level, 1);
    EXPECT_EQ(OtherSettings::Load(db, "Data/A"), again);
    EXPECT_TRUE(log.Messages(LogType::Error).empty());
    // A link that was never set compares equal to null.
    EXPECT_EQ(OtherSettings{}.back, nullptr);
}

TEST(AssetNames, UnsafeNamesResolveToNothingEvenWhenTheFileExists) {
    TempDir dir;
    dir.Write("root/Props/Crate.prefab.json", R"({"name": "Crate"})");
    dir.Write("outside.prefab.json", R"({"name": "Outside"})");
    AssetDatabase db(dir.path() / "root");
    EXPECT_TRUE(db.Resolve("Props/Crate", {".prefab.json"}).has_value());
    EXPECT_FALSE(db.Resolve("../outside", {".prefab.json"}).has_value());
    // Joining an absolute path to a root with std::filesystem gives the absolute path alone, so
    // the root would not confine it; the name has to be refused before any joining.
    EXPECT_FALSE(db.Resolve((dir.path() / "outside").string(), {".prefab.json"}).has_value());
    LogCapture log;
    // Loading goes by the same rule as Resolve, for prefabs and data assets alike, and gives null.
    EXPECT_EQ(Prefab::Load(db, "../outside"), nullptr);
    EXPECT_EQ(DataAsset::Load(db, (dir.path() / "outside").string()), nullptr);
}

// Four loads ask for two missing names. Each name is reported once, even when the second request
// comes through another class, as with DataAsset and TestSettings, while every request still gives
// null.
TEST(AssetCache, MissingAssetIsLoggedOnceAndGivesNothing) {
    AssetDatabase db(RV_TEST_FIXTURES);
    LogCapture log;
    EXPECT_EQ(Prefab::Load(db, "Props/Nowhere"), nullptr);
    EXPECT_EQ(Prefab::Load(db, "Props/Nowhere"), nullptr);
    EXPECT_EQ(DataAsset::Load(db, "Data/Nowhere"), nullptr);
    EXPECT_EQ(TestSettings::Load(db, "Data/Nowhere"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "missing asset 'Props/Nowhere'"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "missing asset 'Data/Nowhere'"), 1);
}

TEST(AssetCache, LoadedAssetsAreSharedUntilReleased) {
    AssetDatabase db(RV_TEST_FIXTURES);
    auto crate = Prefab::Load(db, "Props/Crate");
    auto settings = TestSettings::Load(db, "Data/Settings");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Prefab::Load(db, "Props/Crate"), crate);
    // Loading through the base class finds the asset that was loaded as TestSettings, so both
    // calls share one cache entry and the count below is 2.
    EXPECT_EQ(DataAsset::Load(db, "Data/Settings"), settings);
    EXPECT_EQ(db.cachedCount(), 2u);
    // Both assets are still held by the local pointers, so nothing is released.
    EXPECT_EQ(db.ReleaseUnused(), 0u);
    crate.reset();
    EXPECT_EQ(db.ReleaseUnused(), 1u);
    EXPECT_EQ(db.cachedCount(), 1u);
    // Cached only looks and does not load: the name has a file, yet the answer is null once the
    // asset is released.
    EXPECT_EQ(db.Cached<Prefab>(Prefab::kAssetKind, "Props/Crate"), nullptr);
    settings.reset();
    EXPECT_EQ(db.ReleaseUnused(), 1u);
    EXPECT_EQ(db.cachedCount(), 0u);
}

TEST(DataAssets, MapToTheirRegisteredTypes) {
    AssetDatabase db(RV_TEST_FIXTURES);
    // The caller names no type here; the object's class comes from the type in the file.
    auto any = DataAsset::Load(db, "Data/Other");
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->GetType().name, "OtherSettings");
    // The asset's name is the one it was loaded by, without root or file ending.
    EXPECT_EQ(any->assetName(), "Data/Other");
    auto other = OtherSettings::Load(db, "Data/Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->level, 3);
    auto settings = TestSettings::Load(db, "Data/Settings");
    ASSERT_NE(settings, nullptr);
    // Text beyond ASCII must come through the JSON reader unchanged.
    EXPECT_EQ(settings->welcome, "欢迎");
}

// One broken file and the complaint expected for it. The name also becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BadAsset {
    const char* name;
    const char* text;
    // What the message says right after the file's path and a colon.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadAsset. Without it, a failure would show the struct as raw bytes.
void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.name;
}

class BadDataAssets : public ::testing::TestWithParam<BadAsset> {};

TEST_P(BadDataAssets, AreReportedNamingTheFile) {
    TempDir dir;
    const auto file = dir.Write("Data/Bad.asset.json", GetParam().text);
    AssetDatabase db(dir.path());
    LogCapture log;
    auto asset = DataAsset::Load(db, "Data/Bad");
    // The message must begin with the full path of the file, and it must be logged exactly once.
    EXPECT_EQ(log.Count(LogType::Error, file.string() + ": " + GetParam().error), 1)
        << ::testing::PrintToString(log.Messages(LogType::Error));
    // A field of the wrong type is the one case where the result is left open and only the message
    // is checked; the others must give no asset.
    if (std::string(GetParam().name) != "BadField") {
        EXPECT_EQ(asset, nullptr);
    }
}

// In BadJson the value is missing on the second line: two spaces, seven characters of quoted name,
// the colon and a space fill columns 1 to 11, so the brace that should not be there is at column
// 12.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataAssets,
    ::testing::Values(BadAsset{"BadJson", "{\"type\": \"TestSettings\",\n  \"speed\": }",
                               "line 2, column 12: "},
                      BadAsset{"NoType", R"({"speed": 1})", "a data asset is an object with a \"type\" name"},
                      BadAsset{"UnknownType", R"({"type": "Nothing"})", "unknown data asset type 'Nothing'"},
                      BadAsset{"ComponentType", R"({"type": "Probe"})", "unknown data asset type 'Probe'"},
                      BadAsset{"BadField", R"({"type": "TestSettings", "speed": "fast"})",
                               "field 'speed': expected a number"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
