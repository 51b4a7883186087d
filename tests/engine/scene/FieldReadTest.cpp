// Component fields read by their serialized names: every kind of value, references within the file and
// to assets, and the reports for values of the wrong kind.
#include <gtest/gtest.h>

#include "FieldHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::LogType;
using engine::Object;
using scene_tests::FieldHolder;
using scene_tests::Mood;
using testing_support::EngineHarness;
using testing_support::LogCapture;
using testing_support::Probe;
using testing_support::TempDir;

TEST(FieldRead, EveryKindOfFieldIsReadBeforeAnyAwake) {
    EngineHarness h;
    LogCapture log;
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Fields"));
    // A field that could not be read is logged and the scene loads all the same, so the empty
    // error list is what shows that every value was accepted.
    EXPECT_TRUE(log.Messages(LogType::Error).empty())
        << ::testing::PrintToString(log.Messages(LogType::Error));
    Object* holder = h.engine().world().Find("Holder");
    Object* target = h.engine().world().Find("Target");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(target, nullptr);
    const FieldHolder& f = *holder->GetComponent<FieldHolder>();
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.count, -42);
    // This is 2^53 + 1, which a double cannot hold: a value read by way of a double would come out
    // as 9007199254740992.
    EXPECT_EQ(f.big, 9007199254740993LL);
    // 0.25 is exact in binary, so a plain equality is enough here.
    EXPECT_EQ(f.ratio, 0.25f);
    // Fails if the value passes through a float on its way, since 0.1 as a float differs from 0.1
    // as a double.
    EXPECT_EQ(f.precise, 0.1);
    EXPECT_EQ(f.title, "谜题别墅");
    EXPECT_EQ(f.offset, engine::Vector2(1.5f, -2));
    EXPECT_EQ(f.spot, engine::Vector3(1, 2, 3));
    EXPECT_NEAR(f.turn.eulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(f.tint.r, 1.0f, 1e-6);
    // Channels are bytes divided by 255: 128 gives about 0.502 and the alpha of 64 about 0.251.
    EXPECT_NEAR(f.tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(f.tint.b, 0.0f, 1e-6);
    EXPECT_NEAR(f.tint.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(f.area, engine::Rect(10, 20, 30, 40));
    EXPECT_EQ(f.mood, Mood::Puzzled);
    EXPECT_EQ(f.numbers, (std::vector<int>{3, 1, 4, 1, 5}));
    EXPECT_EQ(f.words, (std::vector<std::string>{"key", "lock"}));
    EXPECT_EQ(f.main.item, "coin");
    EXPECT_EQ(f.main.count, 5);
    EXPECT_EQ(f.main.offset, engine::Vector2(1, 1));
    ASSERT_EQ(f.rewards.size(), 2u);
    EXPECT_EQ(f.rewards[0].item, "gem");
    EXPECT_EQ(f.rewards[1].count, 3);
    EXPECT_EQ(f.rewards[1].offset, engine::Vector2(0, 2));
    EXPECT_EQ(f.target.get(), target);
    EXPECT_EQ(f.anchor.get(), &target->transform());
    EXPECT_EQ(f.probe.get(), target->GetComponent<Probe>());
    // The field is declared as a reference to the base Component, yet it finds the object's Probe,
    // the same one the typed field found.
    EXPECT_EQ(f.anyComponent.get(), target->GetComponent<Probe>());
    ASSERT_NE(f.crate, nullptr);
    EXPECT_EQ(f.crate->name(), "Props/Crate");
    ASSERT_NE(f.settings, nullptr);
    EXPECT_EQ(f.settings->speed, 2.5f);
    EXPECT_EQ(f.settings->names, (std::vector<std::string>{"attic", "cellar"}));
    EXPECT_EQ(f.settings->welcome, "欢迎");

    // Holder comes first in the file, and its Awake already sees the later object.
    std::vector<std::string> hooks = h.Hooks();
    ASSERT_FALSE(hooks.empty());
    // The line includes the target's name and the probe's label, so both references were already
    // set when the first Awake ran.
    EXPECT_EQ(hooks.front(), "Holder.Awake target=Target probe=TargetProbe");

    // A holder with nothing to point at: an unset Ref tests as false, an unset asset is a null
    // pointer and an unset string is empty.
    const FieldHolder& empty = *h.engine().world().Find("Empty")->GetComponent<FieldHolder>();
    EXPECT_FALSE(empty.target);
    EXPECT_EQ(empty.crate, nullptr);
    EXPECT_EQ(empty.title, "");
}

// One case for each wrong value. The name also becomes the test's name, so it may hold only
// letters, digits and underscores.
struct BadField {
    const char* name;
    // Pasted into the scene's JSON as it stands, so it must be valid members without the outer
    // braces.
    const char* fields;  // members of Holder's FieldHolder entry
    // Joined without a separator, so the first character matters: a space before "field" for a bad
    // value, a colon for a field the type does not have.
    const char* error;   // what follows "<file>: object 'Holder' component 'FieldHolder'"
};

// Found by gtest through the type's namespace, so it must stay beside BadField. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const BadField& c, std::ostream* os) {
    *os << c.name;
}

class BadFields : public ::testing::TestWithParam<BadField> {};

TEST_P(BadFields, AreReportedWithFileObjectComponentAndField) {
    const BadField& c = GetParam();
    TempDir dir;
    // Used only by the AssetOfAnotherType case, but written for all of them: a real asset whose
    // type is not the one the settings field wants.
    dir.Write("Data/Other.asset.json", R"({"type": "OtherSettings", "level": 3})");
    // Holder has id 1 and Plain id 2, so references to those ids resolve and 99 does not. Plain
    // has no components, which gives the case of a reference to a missing Probe.
    const auto file = dir.Write(
        "Scenes/Bad.scene.json",
        std::string(R"({"objects": [{"id": 1, "name": "Holder", "components": [{"type": "FieldHolder", )") +
            c.fields + R"(}]}, {"id": 2, "name": "Plain"}]})");
    // Declared after dir, so the engine is gone before the folder it reads from is.
    EngineHarness h(dir.path());
    LogCapture log;
    // The load must still succeed, because a bad field is reported but does not stop the scene.
    ASSERT_TRUE(h.engine().scenes().LoadSceneNow("Bad"));
    const std::string expected = file.string() + ": object 'Holder' component 'FieldHolder'" + c.error;
    // Exactly one report is wanted. Should none match, the captured errors are printed to show
    // what was logged instead.
    EXPECT_EQ(log.Count(LogType::Error, expected), 1)
        << ::testing::PrintToString(log.Messages(LogType::Error));
    // The object and its component are there all the same.
    Object* holder = h.engine().world().Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetComponent<FieldHolder>(), nullptr);
}

// The range cases use numbers that are valid JSON but too large for the field: 3000000000 is above
// the int limit of 2147483647, and 1e39 is above the float limit of about 3.4e38. Indexes count
// from 0, so index 1 is past the only FieldHolder on Holder, and that message names the field's
// type, Component. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Values, BadFields,
    ::testing::Values(
        BadField{"BoolFromText", R"("m_Flag": "yes")", " field 'm_Flag': expected true or false"},
        BadField{"IntFromText", R"("count": "many")", " field 'count': expected a whole number"},
        BadField{"IntFromFraction", R"("count": 1.5)", " field 'count': expected a whole number"},
        BadField{"IntTooBig", R"("count": 3000000000)", " field 'count': expected a whole number"},
        BadField{"FloatFromText", R"("ratio": "fast")", " field 'ratio': expected a number"},
        BadField{"FloatBeyondItsRange", R"("ratio": 1e39)", " field 'ratio': the number is beyond the float range"},
        BadField{"VectorBeyondTheFloatRange", R"("spot": [1, -1e300, 0])", " field 'spot': expected [x, y, z]"},
        BadField{"StringFromNumber", R"("m_Title": 7)", " field 'm_Title': expected a string"},
        BadField{"VectorTooShort", R"("spot": [1])", " field 'spot': expected [x, y, z]"},
        BadField{"ColourFromName", R"("tint": "red")", " field 'tint': expected a colour"},
        BadField{"ColourNotHex", R"("tint": "#12345G")", " field 'tint': expected a colour"},
        BadField{"EnumFromName", R"("mood": "calm")", " field 'mood': expected a whole number"},
        BadField{"ListItem", R"("numbers": [1, "two"])", " field 'numbers': expected a whole number"},
        BadField{"ListFromNumber", R"("words": 3)", " field 'words': expected a list"},
        BadField{"NestedField", R"("main": {"item": 3})", " field 'main' field 'item': expected a string"},
        BadField{"NestedUnknown", R"("main": {"nope": 1})",
                 " field 'main': unknown field 'nope' of RewardEntry"},
        BadField{"NestedNotAnObject", R"("main": 5)",
                 " field 'main': expected an object of fields for RewardEntry"},
        BadField{"RefToMissingId", R"("target": {"ref": 99})", " field 'target': no object with id 99"},
        BadField{"RefByName", R"("target": "Plain")", " field 'target': a reference is an object id number"},
        BadField{"RefWithoutRef", R"("target": {"id": 2})", " field 'target': a reference needs \"ref\""},
        BadField{"RefToObjectWithoutTheComponent", R"("probe": {"ref": 2})",
                 " field 'probe': object 'Plain' has no Probe component"},
        BadField{"RefComponentNotAName", R"("probe": {"ref": 2, "component": 5})",
                 " field 'probe': \"component\" must be a type name"},
        BadField{"RefIndexNotANumber",
                 R"("anyComponent": {"ref": 1, "component": "FieldHolder", "index": "first"})",
                 " field 'anyComponent': \"index\" is the place of a \"component\" among those of its type"},
        BadField{"RefIndexWithoutComponent", R"("target": {"ref": 2, "index": 1})",
                 " field 'target': \"index\" is the place of a \"component\" among those of its type"},
        BadField{"RefIndexPastTheLast",
                 R"("anyComponent": {"ref": 1, "component": "FieldHolder", "index": 1})",
                 " field 'anyComponent': object 'Holder' has no Component component"},
        BadField{"MissingPrefab", R"("crate": "Props/Missing")",
                 " field 'crate': missing asset 'Props/Missing'"},
        BadField{"AssetNameNotText", R"("crate": 12)", " field 'crate': expected an asset name"},
        BadField{"AssetOfAnotherType", R"("settings": "Data/Other")",
                 " field 'settings': missing asset 'Data/Other'"},
        BadField{"UnknownField", R"("cuont": 1)", ": unknown field 'cuont' of FieldHolder"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldRead, AssetOfAnotherTypeSaysWhichTypeItIs) {
    EngineHarness h;
    LogCapture log;
    // Asks for the asset directly, not through a field, so the message can name both the type
    // found and the type wanted. The caller gets null.
    EXPECT_EQ(scene_tests::TestSettings::Load(h.engine().assets(), "Data/Other"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "asset 'Data/Other' is a OtherSettings, not a TestSettings"), 1);
}

}  // namespace
