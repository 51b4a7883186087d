// The authoring tools: the ring layout round a centre, the box sized to its sprite, and the command
// that runs both over a scene file and writes back what they changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/util/JsonUtil.h"
#include "game/props/PropsFixture.h"
#include "modes/GridRotateAround.h"
#include "modes/SpriteRAutoCollider.h"
#include "support/GameProcess.h"

namespace props_testing {
namespace {

using AuthoringTest = PropsFixture;

void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-4f);
}

// Child i goes back to the ring object's place, then round the centre by SpaceAngle × i: the children
// stand on the circle through the ring's place, turned with it unless ResetRotate clears their turn.
TEST_F(AuthoringTest, GridItemSpacesTheChildrenEvenlyRoundTheCentre) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "turned");
        Start(60);
        Object* hub = Make("Hub", {1, 0, 0});
        Object* ring = Make("Ring", {1, 2, 0});
        auto* grid = ring->AddComponent<rv::GridRotateAround>();
        grid->Center = &hub->transform();
        grid->SpaceAngle = 90;
        grid->ResetRotate = reset;
        std::vector<Object*> items;
        for (int i = 0; i < 4; ++i) {
            items.push_back(Make("Item" + std::to_string(i), {5, 5, 0}, ring));
            items.back()->transform().SetLocalRotation(Quaternion::Euler(0, 0, 10));
        }
        grid->GridItem();
        const Vector2 expected[] = {{1, 2}, {-1, 0}, {1, -2}, {3, 0}};
        for (int i = 0; i < 4; ++i) {
            const engine::Transform& t = items[static_cast<std::size_t>(i)]->transform();
            ExpectNear(t.position().xy(), expected[i], 1e-4f, std::to_string(i));
            ExpectSameRotation(t.localRotation(),
                               reset ? Quaternion::Identity() : Quaternion::Euler(0, 0, 90.0f * static_cast<float>(i) + 10));
        }
    }
}

// A centre that is one of the children keeps its place, and the others keep their own numbers.
TEST_F(AuthoringTest, GridItemLeavesACentreAmongTheChildrenInPlace) {
    Object* ring = Make("Ring", {0, 2, 0});
    Object* hub = Make("Hub", {0, 0, 0}, ring);
    Object* item = Make("Item", {4, 4, 0}, ring);
    auto* grid = ring->AddComponent<rv::GridRotateAround>();
    grid->Center = &hub->transform();
    grid->SpaceAngle = 90;
    grid->GridItem();
    ExpectNear(hub->transform().position().xy(), {0, 0}, 1e-5f, "hub");
    ExpectNear(item->transform().position().xy(), {-2, 0}, 1e-4f, "item, child 1");
}

// The drawn size: a simple sprite's size in world units (its pixels over its pixels per unit), a
// sliced renderer's own size. Without a box or a sprite nothing changes.
TEST_F(AuthoringTest, FitGivesTheBoxTheDrawnSizeOfTheSprite) {
    engine::PixelImage image;
    image.width = 150;
    image.height = 40;
    image.pixels.assign(150 * 40, engine::Color32{255, 255, 255, 255});
    auto picture = engine::Sprite::Create(std::make_shared<engine::Texture2D>(std::move(image)));

    Object* o = Make("Sign");
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = picture;
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    auto* fit = o->AddComponent<rv::SpriteRAutoCollider>();
    ASSERT_TRUE(fit->Fit());
    EXPECT_EQ(box->size(), Vector2(1.5f, 0.4f));
    renderer->drawMode = engine::SpriteRenderer::DrawMode::Sliced;
    renderer->size = {2.5f, 0.75f};
    ASSERT_TRUE(fit->Fit());
    EXPECT_EQ(box->size(), Vector2(2.5f, 0.75f));

    Object* bare = Make("Bare");
    bare->AddComponent<engine::SpriteRenderer>();
    auto* bareBox = bare->AddComponent<engine::BoxCollider2D>();
    EXPECT_FALSE(bare->AddComponent<rv::SpriteRAutoCollider>()->Fit());
    EXPECT_EQ(bareBox->size(), Vector2(1, 1));
}

class AuthorSceneTest : public PropsFixture {
protected:
    testing_support::TempDir folder;
    testing_support::TempDir run;

    void SetUp() override {
        PropsFixture::SetUp();
        std::filesystem::copy(std::string(RV_TEST_FIXTURES) + "/props", folder.path(),
                              std::filesystem::copy_options::recursive);
    }
    testing_support::RunResult Author(std::vector<std::string> args) {
        args.insert(args.begin(), {"--assets", folder.path().string()});
        return testing_support::RunProgram(testing_support::ToolPath("AuthorScene"), args, run.path());
    }
    std::string Read(const std::string& name) {
        std::string text;
        EXPECT_TRUE(engine::JsonUtil::ReadFile(folder.path() / name, text)) << name;
        return text;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// Without --write the tool prints what it would change and leaves the file alone; with it the file
// takes the changes and nothing else: the same objects and components, the same values elsewhere.
TEST_F(AuthorSceneTest, PrintsTheChangesAndWritesThemOnlyWhenAsked) {
    const std::string name = "Scenes/PropsAuthoring.scene.json";
    const std::string before = Read(name);
    const auto look = Author({name});
    EXPECT_EQ(look.exitCode, 0) << look.out;
    const std::string file = name + ": object '";
    const std::vector<std::string> changes = {
        file + "Ring/B': position [-2, -2, 0]",
        file + "Ring/B': rotation [0, 0, 90]",       file + "Ring/C': position [0, -4, 0]",
        file + "Ring/C': rotation [0, 0, 180]",      file + "Ring/D': position [2, -2, 0]",
        file + "Ring/D': rotation [0, 0, 270]",      file + "Flat/E': position [0, 0, 0]",
        file + "Flat/F': position [-1.4142, -0.5858, 0]", file + "Sign': BoxCollider2D size [1.2, 0.5]",
    };
    EXPECT_EQ(Lines(look.out), changes);
    EXPECT_EQ(Read(name), before);

    const auto write = Author({name, "--write"});
    EXPECT_EQ(write.exitCode, 0) << write.out;
    EXPECT_EQ(Lines(write.out), changes);
    engine::Json was, now;
    std::string error;
    ASSERT_TRUE(engine::JsonUtil::Parse(before, was, error)) << error;
    ASSERT_TRUE(engine::JsonUtil::Parse(Read(name), now, error)) << error;
    engine::Json expected = was;
    // A new pose goes before the components, the rotation after the position.
    for (int i : {1, 2, 3}) {
        engine::Json& child = expected["objects"][1]["children"][i];
        const engine::Json components = child["components"];
        child.erase("components");
        child["rotation"] = nullptr;
        child["components"] = components;
    }
    auto& ring = expected["objects"][1]["children"];
    ring[1]["position"] = engine::Json::array({-2, -2, 0});
    ring[1]["rotation"] = engine::Json::array({0, 0, 90});
    ring[2]["position"] = engine::Json::array({0, -4, 0});
    ring[2]["rotation"] = engine::Json::array({0, 0, 180});
    ring[3]["position"] = engine::Json::array({2, -2, 0});
    ring[3]["rotation"] = engine::Json::array({0, 0, 270});
    auto& flat = expected["objects"][2]["children"];
    flat[0]["position"] = engine::Json::array({0, 0, 0});
    flat[1]["position"] = engine::Json::array({-1.4142, -0.5858, 0});
    expected["objects"][3]["components"][1]["size"] = engine::Json::array({1.2, 0.5});
    EXPECT_EQ(now, expected) << Read(name);

    // The laid-out ring with reset turns stays as it is; the turned one would turn on.
    const auto again = Author({name});
    EXPECT_EQ(again.exitCode, 0);
    for (const std::string& line : Lines(again.out)) EXPECT_EQ(line.find("Flat/"), std::string::npos) << line;
}

// A tool missing part of its setup is named as the validator names it, the other tools still run and
// nothing is written; a file outside the folder or not there is refused.
TEST_F(AuthorSceneTest, RefusesWhatItCannotLayOut) {
    const auto faults = Author({"Scenes/PropsSetupFaults.scene.json", "--write"});
    EXPECT_EQ(faults.exitCode, 1);
    const std::string file = "Scenes/PropsSetupFaults.scene.json: object '";
    EXPECT_EQ(Lines(faults.out),
              (std::vector<std::string>{
                  file + "EmptyRing' component 'GridRotateAround': no Center: the children have no circle to go on",
                  file + "EmptyRing' component 'GridRotateAround': no children to lay out",
                  file + "Unsized' component 'SpriteRAutoCollider': no SpriteRenderer on the object: there is no drawn "
                         "size to take",
                  file + "Unsized' component 'SpriteRAutoCollider': no BoxCollider2D on the object: there is no box "
                         "to size",
                  file + "Blank' component 'SpriteRAutoCollider': the SpriteRenderer has no sprite: there is no drawn "
                         "size to take",
              }));
    const auto outside = Author({"../elsewhere.scene.json"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_EQ(Lines(outside.out), std::vector<std::string>{"../elsewhere.scene.json: not a file under the asset folder"});
    const auto missing = Author({"Scenes/Nothing.scene.json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(Lines(missing.out).size(), 1u);
}

}  // namespace
}  // namespace props_testing
