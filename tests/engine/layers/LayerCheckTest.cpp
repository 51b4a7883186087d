// The layers of the source tree: includes go only downwards (engine, frameworks, shell, game), every
// top folder has a layer, and a type name is defined in one header only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerCheck.h"
#include "support/EngineHarness.h"

namespace {

using layer_check::AllowedDuplicate;
using layer_check::LayerCheck;

// Turns findings into plain strings, so a failed comparison prints readable "file:line: message"
// text.
std::vector<std::string> Shown(const std::vector<layer_check::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(layer_check::ToString(f));
    return out;
}

// Joins name and line as "engine::Box@4", so one comparison checks both.
std::vector<std::string> Types(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& t : LayerCheck::TypesDefinedIn(text))
        out.push_back(t.name + "@" + std::to_string(t.line));
    return out;
}

// Each case pins the exact list, so a type reported by mistake fails just like a missing one.
TEST(LayerCheckTypes, AreDefinitionsOfNamesNotDeclarationsOrLocalTypes) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {"namespaces and nesting",
         R"(namespace engine {
struct Vector2 { float x, y; };
namespace detail { class Impl final : public Base<int> {
  public:
    struct Awaiter { int n; };
}; }
}
namespace a::b { enum class Kind : int { One, Two }; })",
         {"engine::Vector2@2", "engine::detail::Impl@3", "engine::detail::Impl::Awaiter@5", "a::b::Kind@8"}},
        {"declarations, specializations and local types",
         R"(namespace engine {
class Object;
struct Object* Find();
template <class T> struct Box { T value; };
template <> struct Box<int> { struct Inner {}; };
inline int Count() { struct Local { int n; }; return Local{1}.n; }
using Alias = Box<float>;
})",
         {"engine::Box@4"}},
        {"comments, strings and preprocessor lines",
         R"(// struct Commented {};
/* class Blocked {
}; */
#define MAKE(name) struct name {}
const char* text = "struct Quoted {";
const char* raw = R"x(class Raw { )x";
char brace = '{';
int big = 1'000;
struct Real {};)",
         {"Real@9"}},
        {"macros without a semicolon and anonymous scopes",
         R"(namespace ui {
class Window : public Component {
    RV_COMPONENT(Window, Component)
public:
    struct Options { bool modal; };
    struct { int hidden; } anonymous;
};
namespace { struct Helper {}; }
extern "C" { struct CStyle { int a; }; }
class RV_EXPORT Exported {};
})",
         {"ui::Window@2", "ui::Window::Options@5", "ui::(anonymous)::Helper@8", "ui::CStyle@9",
          "ui::Exported@10"}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since the expectation itself is the same line
        // for every case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Types(c.text), c.types);
    }
}

TEST(LayerCheckIncludes, AreReadFromDirectivesOnly) {
    const auto includes = LayerCheck::IncludesIn(R"(#include "engine/core/Object.h"
  #  include <vector>
// #include "ui/Commented.h"
/* #include "ui/Blocked.h" */
const char* s = "#include \"ui/Quoted.h\"";
#include "ui/Window.h"  // a note
)");
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "engine/core/Object.h"}, {2, "vector"}, {6, "ui/Window.h"}};
    EXPECT_EQ(includes, expected);
}

// A planted tree with one include of each wrong way, a right-way include of each kind and a folder of
// no layer.
TEST(LayerCheckTree, ReportsEveryWrongWayIncludeWithFileAndLine) {
    testing_support::TempDir dir;
    dir.Write("src/engine/core/Object.h",
              "#pragma once\n#include <vector>\n#include \"engine/core/Ref.h\"\n");
    dir.Write("src/engine/core/Ref.h", "#pragma once\n");
    dir.Write("src/engine/core/Object.cpp",
              "#include \"engine/core/Object.h\"\n"
              "// #include \"ui/Window.h\"\n"
              "#include \"ui/Window.h\"\n"
              "#include \"skeleton/Bone.h\"\n"
              "#include \"shell/NativeShell.h\"\n"
              "#include \"Ref.h\"\n");
    dir.Write("src/skeleton/Bone.h",
              "#pragma once\n#include \"engine/core/Object.h\"\n#include \"shell/NativeShell.h\"\n");
    // Including skeleton is allowed here because both folders are in the frameworks layer; core
    // belongs to the game layer and is reported.
    dir.Write("src/dialogue/Graph.h",
              "#pragma once\n#include \"skeleton/Bone.h\"\n#include \"core/GameData.h\"\n");
    // level/Level.h is not written to the tree. It is reported all the same, since a known folder
    // name is enough to give an include its layer.
    dir.Write("src/shell/NativeShell.h",
              "#pragma once\n#include \"skeleton/Bone.h\"\n#include \"level/Level.h\"\n");
    // Every include here goes down or stays in the game layer, so this file adds no finding.
    dir.Write("src/ui/Window.h",
              "#pragma once\n#include \"engine/core/Object.h\"\n#include \"shell/NativeShell.h\"\n"
              "#include \"dialogue/Graph.h\"\n#include \"core/GameData.h\"\n");
    dir.Write("src/core/GameData.h", "#pragma once\n");
    dir.Write("src/extras/Thing.h", "#pragma once\n#include \"engine/core/Object.h\"\n");
    // Ordered by shown path and then by line, as WrongWayIncludes produces them.
    const std::vector<std::string> expected = {
        "src/dialogue/Graph.h:3: frameworks includes game header \"core/GameData.h\"",
        "src/engine/core/Object.cpp:3: engine includes game header \"ui/Window.h\"",
        "src/engine/core/Object.cpp:4: engine includes frameworks header \"skeleton/Bone.h\"",
        "src/engine/core/Object.cpp:5: engine includes shell header \"shell/NativeShell.h\"",
        "src/extras/Thing.h:0: folder 'extras' belongs to no layer",
        "src/shell/NativeShell.h:3: shell includes game header \"level/Level.h\"",
        "src/skeleton/Bone.h:3: frameworks includes shell header \"shell/NativeShell.h\"",
    };
    EXPECT_EQ(Shown(LayerCheck(dir.path() / "src").WrongWayIncludes()), expected);
}

TEST(LayerCheckTree, ReportsATypeNameDefinedInTwoHeadersAtBothPlaces) {
    testing_support::TempDir dir;
    dir.Write("src/engine/physics/Affine2D.h",
              "#pragma once\nnamespace engine {\n\nstruct Affine2D {\n};\n}\n");
    dir.Write("src/engine/render/Affine2D.h", "#pragma once\nnamespace engine {\nclass Affine2D {};\n}\n");
    // The same short name in other namespaces or classes, declarations and source files are fine.
    dir.Write("src/skeleton/Affine2D.h", "namespace skeleton { struct Affine2D {}; }\n");
    // The forward declaration of Affine2D is no definition. Options becomes
    // engine::Sprite::Options here and engine::Image::Options in the next header, so the two do
    // not clash.
    dir.Write("src/engine/render/Sprite.h",
              "namespace engine { struct Affine2D; class Sprite { struct Options {}; }; }\n");
    dir.Write("src/engine/ui/Image.h", "namespace engine { class Image { struct Options {}; }; }\n");
    // Defines the very same qualified name, but DuplicateTypes reads headers only.
    dir.Write("src/engine/render/Draw.cpp", "namespace engine { struct Affine2D {}; }\n");
    const LayerCheck check(dir.path() / "src");
    const std::vector<std::string> expected = {
        "src/engine/physics/Affine2D.h:4: type engine::Affine2D is also defined at "
        "src/engine/render/Affine2D.h:3",
        "src/engine/render/Affine2D.h:3: type engine::Affine2D is also defined at "
        "src/engine/physics/Affine2D.h:4",
    };
    EXPECT_EQ(Shown(check.DuplicateTypes()), expected);

    // The headers are listed in reverse of the sorted order on purpose: the match must not depend
    // on how an allowance orders them.
    const AllowedDuplicate both{
        "engine::Affine2D", {"src/engine/render/Affine2D.h", "src/engine/physics/Affine2D.h"}, "planted"};
    EXPECT_EQ(Shown(check.DuplicateTypes({both})), std::vector<std::string>{});
    // Neither header exists in the tree, so nothing can match this entry.
    const AllowedDuplicate stale{"engine::Gone", {"src/engine/Gone.h", "src/engine/Old.h"}, "planted"};
    // The matching allowance still silences its type; only the stale entry is reported, at the
    // first header it lists.
    EXPECT_EQ(Shown(check.DuplicateTypes({both, stale})),
              std::vector<std::string>{
                  "src/engine/Gone.h:0: the allowance for engine::Gone matches nothing any more: "
                  "remove it"});
}

// Allowed for now, each with its reason; an entry that matches nothing any more fails the check.
const std::vector<AllowedDuplicate> kAllowedDuplicates = {};

// Runs on the tree named by RV_SOURCE_DIR, which must be the folder holding engine/, ui/ and the
// others, as layers are taken from the first path component below it. ADD_FAILURE does not stop
// the test, so one run lists every finding.
TEST(SourceTree, IncludesGoOnlyDownTheLayers) {
    for (const auto& f : LayerCheck(RV_SOURCE_DIR).WrongWayIncludes())
        ADD_FAILURE() << layer_check::ToString(f);
}

// To accept a duplicate, add an entry with its exact headers to kAllowedDuplicates. Once the
// duplicate is gone, the leftover entry fails this test until it is removed.
TEST(SourceTree, DefinesEachTypeNameInOneHeader) {
    for (const auto& f : LayerCheck(RV_SOURCE_DIR).DuplicateTypes(kAllowedDuplicates)) {
        ADD_FAILURE() << layer_check::ToString(f);
    }
}

}  // namespace
