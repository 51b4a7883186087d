// What the render module draws from a world: cameras, culling, sorting, masks, render textures,
// screen effects, overlays, screenshots and the world renderers' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/render/CameraRenderSettings.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IPostEffect.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Builds small worlds of cameras, sprites, masks, lines, meshes and text in a harness engine,
// steps a frame and reads single pixels back from the render module's screen. The helpers add
// objects, Frame() runs the engine with the module inside it, and At() reads the result, so a
// change to a component shows only after the next Frame(). With the default camera the world
// origin is screen pixel (360, 640), one unit is 100 pixels and y grows upwards; the pixel numbers
// in the tests follow from that.
const std::filesystem::path kRoot = std::filesystem::path(RV_TEST_FIXTURES) / "render";
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// One pixel of the texture is one screen pixel at scale 1. Point filtering keeps the colour exact
// up to the edge, which the exact pixel checks need. The pivot is a fraction of the picture, by
// default its centre.
std::shared_ptr<Sprite> Solid(Color32 c, int w, int h, Vector2 pivot = {0.5f, 0.5f}) {
    auto t = std::make_shared<Texture2D>(w, h, c);
    t->filterMode = FilterMode::Point;
    return Sprite::Create(t, {0, 0, static_cast<float>(w), static_cast<float>(h)}, pivot);
}

// Each test gets a fresh engine with its own render module and a world with no camera in it; a
// test that wants a picture adds one first.
class WorldRender : public testing::Test {
protected:
    WorldRender() : h_(kRoot) {
        auto m = std::make_unique<RenderModule>(h_.engine());
        // The pointer is taken before the move, because the engine owns the module afterwards and
        // m is then empty. It stays usable as long as h_ lives.
        module_ = m.get();
        h_.engine().AddModule(std::move(m));
    }

    World& world() { return h_.engine().world(); }

    // The camera stands at z -10 and looks towards larger z, so a smaller z is nearer to it.
    // Cameras with a higher depth draw later. rect is a fraction of the screen: {0, 0, 1, 0.5} is
    // the lower half.
    Camera* AddCamera(float depth, Color background, Rect rect = {0, 0, 1, 1}) {
        Object* o = world().CreateObject("Camera");
        o->transform().SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        c->backgroundColor = background;
        c->rect = rect;
        return c;
    }
    SpriteRenderer* AddSprite(std::shared_ptr<Sprite> sprite, Vector3 position, int order = 0) {
        Object* o = world().CreateObject("Sprite");
        o->transform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->sortingOrder = order;
        return r;
    }
    // Reads the logical 720 x 1280 screen with (0, 0) at the bottom left, whatever the window
    // size.
    Color32 At(int x, int y) { return module_->screen().GetPixel32(x, y); }
    void Frame() { h_.Step(); }

    testing_support::EngineHarness h_;
    RenderModule* module_ = nullptr;
};

TEST_F(WorldRender, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* full = AddCamera(0, Color::Red());
    Camera* lower = AddCamera(1, Color::Blue(), {0, 0, 1, 0.5f});
    Frame();
    EXPECT_EQ(At(360, 1000), kRed);
    // y 100 is in the lower half, below 640, where the second camera has painted over the first.
    EXPECT_EQ(At(360, 100), kBlue);
    EXPECT_EQ(module_->stats().cameras, 2);

    full->depth = 2;  // now drawn last, over everything
    Frame();
    EXPECT_EQ(At(360, 100), kRed);
    // Two ways to switch a camera off, an inactive object and a disabled component; neither may
    // draw. The screen must then be cleared, not keep the last picture.
    lower->gameObject().SetActive(false);
    full->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(360, 100), kBlack) << "no camera: the screen is black";
}

TEST_F(WorldRender, CullingMaskSelectsObjectLayers) {
    Camera* cam = AddCamera(0, Color::Black());
    SpriteRenderer* s = AddSprite(Solid(kGreen, 50, 50), {0, 0, 0});
    struct Case {
        int layer;
        int mask;
        bool drawn;
    };
    // Bit n of the mask stands for layer n. -1 has every bit set, ~(1 << 3) leaves out layer 3
    // alone, and layer 31 uses the sign bit, so the mask must be tested as bits and not as a
    // positive number.
    const Case cases[] = {
        {0, -1, true}, {3, 1 << 3, true}, {3, ~(1 << 3), false}, {5, 0, false}, {31, 1 << 31, true}};
    for (const Case& c : cases) {
        s->gameObject().SetLayer(c.layer);
        cam->cullingMask = c.mask;
        Frame();
        EXPECT_EQ(At(360, 640) == kGreen, c.drawn) << "layer " << c.layer << " mask " << c.mask;
    }
}

TEST_F(WorldRender, SortingLayerThenOrderThenDistance) {
    AddCamera(0, Color::Black());
    // Layers sort in the order given here, counted from Default: Back is -1, Default 0 and Front
    // 1.
    module_->sortingLayers().Set({"Back", "Default", "Front"});
    struct Case {
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* greenLayer;
        int greenOrder;
        float greenZ;
        Color32 top;
    };
    // The two squares cover the same pixels, so the centre shows the one drawn last. Layer decides
    // first, then order, then distance: at z 1 red is 11 units from the camera and hides green at
    // 12.
    const Case cases[] = {
        {"Default", 1, 0, "Default", 0, 0, kRed},
        {"Default", 0, 0, "Default", 1, 0, kGreen},
        {"Back", 5, 0, "Default", 0, 0, kGreen},  // the layer beats the order
        {"Front", -5, 0, "Default", 0, 0, kRed},
        {"Default", 0, 1, "Default", 0, 2, kRed},  // same order: the nearer one on top
        {"Default", 0, 3, "Default", 0, 2, kGreen},
        {"Unknown", 0, 0, "Default", 1, 0, kGreen},  // an unknown layer sorts as Default
    };
    for (const Case& c : cases) {
        SpriteRenderer* red = AddSprite(Solid(kRed, 40, 40), {0, 0, c.redZ}, c.redOrder);
        red->sortingLayer = SortingLayer::Named(c.redLayer);
        SpriteRenderer* green = AddSprite(Solid(kGreen, 40, 40), {0, 0, c.greenZ}, c.greenOrder);
        green->sortingLayer = SortingLayer::Named(c.greenLayer);
        Frame();
        EXPECT_EQ(At(360, 640), c.top) << c.redLayer << "/" << c.redOrder << "/" << c.redZ << " vs "
                                       << c.greenLayer << "/" << c.greenOrder << "/" << c.greenZ;
        // Removed at once, so the next case has only its own two squares in the world.
        world().DestroyImmediate(&red->gameObject());
        world().DestroyImmediate(&green->gameObject());
    }
    EXPECT_EQ(module_->sortingLayers().ValueOf(SortingLayer::Named("Back")), -1);
    // A layer given by number keeps that number without being in the list of names.
    EXPECT_EQ(module_->sortingLayers().ValueOf(SortingLayer::Number(7)), 7);
}

TEST_F(WorldRender, SpritesSitOnTheirPivotAtOneHundredPixelsAUnit) {
    AddCamera(0, Color::Black());
    SpriteRenderer* s = AddSprite(Solid(kRed, 100, 50, {0, 0}), {1, 1, 0});
    Frame();
    // World (1, 1) is screen (460, 740); the picture covers 100 x 50 pixels up and right of it.
    EXPECT_EQ(At(460, 740), kRed);
    // The last pixel inside: 460 + 100 - 1 = 559 and 740 + 50 - 1 = 789. The checks below step one
    // pixel over the left, right and top edges.
    EXPECT_EQ(At(559, 789), kRed);
    EXPECT_EQ(At(459, 740), kBlack);
    EXPECT_EQ(At(560, 740), kBlack);
    EXPECT_EQ(At(460, 790), kBlack);
    // The pivot is the left edge here, so the mirrored picture lies to the left of it and covers x
    // 360 to 459.
    s->flipX = true;  // mirrored about the pivot
    Frame();
    EXPECT_EQ(At(365, 745), kRed);
    EXPECT_EQ(At(465, 745), kBlack);
    s->flipX = false;
    // Twice as wide from the pivot, so x runs from 460 to 659 and 655 is inside. Half alpha over
    // black gives 255 * 0.5 = 127.5, rounded to 128, and the screen itself stays opaque.
    s->transform().SetLocalScale({2, 1, 1});
    s->color = {1, 1, 1, 0.5f};
    Frame();
    EXPECT_EQ(At(655, 745), Color32(128, 0, 0, 255)) << "scaled and half transparent";
}

TEST_F(WorldRender, SlicedSpritesKeepTheirBorders) {
    AddCamera(0, Color::Black());
    auto tex = std::make_shared<Texture2D>(30, 30, kBlue);
    // A green middle of 10 x 10 pixels inside a blue frame 10 pixels wide, so the colour tells
    // which slice a screen pixel came from.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, kGreen);
    tex->Apply();
    tex->filterMode = FilterMode::Point;
    SpriteRenderer* s =
        AddSprite(Sprite::Create(tex, {0, 0, 30, 30}, {0, 0}, 100, {10, 10, 10, 10}), {0, 0, 0});
    s->drawMode = SpriteRenderer::DrawMode::Sliced;
    // Drawn from (360, 640) to (560, 740), with the middle in x 370 to 549 and y 650 to 729. Plain
    // stretching would make the left border 10 * 200 / 30, about 67 pixels, and x 370 would be
    // blue.
    s->size = {2, 1};  // 200 x 100 pixels
    Frame();
    EXPECT_EQ(At(365, 645), kBlue);
    EXPECT_EQ(At(369, 700), kBlue) << "the 10-pixel left border stays 10 pixels";
    EXPECT_EQ(At(370, 700), kGreen);
    EXPECT_EQ(At(549, 700), kGreen);
    EXPECT_EQ(At(550, 700), kBlue);
    EXPECT_EQ(At(450, 735), kBlue) << "top border";
    EXPECT_EQ(At(600, 700), kBlack);
}

TEST_F(WorldRender, SpriteMasksShowInsideOrOutside) {
    AddCamera(0, Color::Black());
    Object* maskObject = world().CreateObject("Mask");
    maskObject->transform().SetPosition({-0.5f, 0, 0});
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->sprite = Solid({255, 255, 255, 255}, 100, 100);             // covers screen x 260..359
    SpriteRenderer* s = AddSprite(Solid(kRed, 200, 100), {0, 0, 0});  // covers x 260..459
    struct Case {
        SpriteMaskInteraction interaction;
        bool left, right;
    };
    // x 300 lies under both the mask and the sprite, x 420 under the sprite alone. The mask's
    // white picture is never drawn itself; it only decides where the sprite may show.
    const Case cases[] = {{SpriteMaskInteraction::None, true, true},
                          {SpriteMaskInteraction::VisibleInsideMask, true, false},
                          {SpriteMaskInteraction::VisibleOutsideMask, false, true}};
    for (const Case& c : cases) {
        s->interaction = c.interaction;
        Frame();
        EXPECT_EQ(At(300, 640) == kRed, c.left) << static_cast<int>(c.interaction);
        EXPECT_EQ(At(420, 640) == kRed, c.right) << static_cast<int>(c.interaction);
    }
    // A custom range that leaves the sprite out: nothing to be inside of.
    mask->isCustomRangeActive = true;
    // The mask now acts on sorting orders between 5 and 10. The sprite has order 0, so no mask
    // applies to it and VisibleInsideMask leaves nothing to show; order 6 brings it back into
    // range.
    mask->backSortingOrder = 5;
    mask->frontSortingOrder = 10;
    s->interaction = SpriteMaskInteraction::VisibleInsideMask;
    Frame();
    EXPECT_NE(At(300, 640), kRed);
    s->sortingOrder = 6;
    Frame();
    EXPECT_EQ(At(300, 640), kRed);
    EXPECT_NE(At(420, 640), kRed);
    // The mask's picture can be replaced through its property block.
    MaterialPropertyBlock block;
    // The block's texture takes the place of the sprite's picture. With alpha 0 throughout it
    // covers no pixel, so the sprite has no inside left.
    block.SetTexture("_MainTex", std::make_shared<Texture2D>(4, 4, Color32{0, 0, 0, 0}));
    mask->SetPropertyBlock(block);
    Frame();
    EXPECT_NE(At(300, 640), kRed) << "a transparent mask picture hides everything inside it";
}

TEST_F(WorldRender, CamerasRenderIntoRenderTextures) {
    // An off-screen camera sees a green sprite far away; its texture is shown on screen by a sprite.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    Object* offObject = world().CreateObject("Off");
    offObject->transform().SetPosition({100, 0, -10});
    auto* off = offObject->AddComponent<Camera>();
    // The orthographic size is half the visible height: 2 * 0.32 = 0.64 units over 64 pixels,
    // again 100 pixels a unit.
    off->orthographicSize = 0.32f;  // 64 pixels for 0.64 units
    off->backgroundColor = Color::Blue();
    // A lower depth than the main camera's, so the texture is filled before the main camera draws
    // the sprite that shows it, in the same frame.
    off->depth = -1;
    offObject->AddComponent<CameraRenderSettings>()->targetTexture = rt;
    // Fills pixels 16 to 47 of the texture. At x 100 it is far outside the main camera, which sees
    // 3.6 units to each side.
    AddSprite(Solid(kGreen, 32, 32), {100, 0, 0});

    AddCamera(0, Color::Black());
    // Covers screen x 328 to 391 and y 608 to 671, so screen (330, 610) shows the texture's pixel
    // (2, 2), which is blue background.
    AddSprite(Sprite::Create(rt), {0, 0, 0});  // 64 x 64 pixels at the centre
    Frame();
    EXPECT_EQ(rt->GetPixel32(32, 32), kGreen);
    EXPECT_EQ(rt->GetPixel32(2, 2), kBlue);
    EXPECT_EQ(At(360, 640), kGreen);
    EXPECT_EQ(At(330, 610), kBlue);
    EXPECT_EQ(At(360, 700), kBlack) << "the green sprite itself is out of the main camera's view";
}

// A screen effect that turns the camera's picture into its negative. It uses drawing calls and
// direct pixel access together, so a test sees whether both reach the same destination.
class Invert : public Component, public IPostEffect {
    RV_COMPONENT(Invert, Component)
public:
    // The source must be copied over first, as the later steps work on the destination alone.
    void OnRenderImage(const RenderTexture& source, DrawContext& destination) override {
        const RectInt vp = destination.clipRect();
        destination.DrawTexture(&source, {static_cast<float>(vp.x), static_cast<float>(vp.y),
                                          static_cast<float>(vp.width), static_cast<float>(vp.height)});
        // Multiplying by white changes no colour. The rectangle is larger than the screen, so this
        // also draws past the edges, which must be cut off without harm.
        destination.FillRect({0, 0, 10000, 10000}, Color::White(), BlendMode::Multiply);
        // Goes over the whole target, not just the clip rectangle, so it fits a camera that fills
        // its target. Alpha is kept, or the picture would turn transparent.
        for (Color32& p : destination.target().pixels())
            p = {static_cast<std::uint8_t>(255 - p.r), static_cast<std::uint8_t>(255 - p.g),
                 static_cast<std::uint8_t>(255 - p.b), p.a};
    }
};
RV_REGISTER_TYPE(Invert)
void Invert::Describe(TypeBuilder<Invert>&) {}

TEST_F(WorldRender, ScreenEffectsReceiveTheCameraPicture) {
    Camera* cam = AddCamera(0, Color::Black());
    AddSprite(Solid(kRed, 50, 50), {0, 0, 0});
    auto* effect = cam->gameObject().AddComponent<Invert>();
    Frame();
    // Red (255, 0, 0) becomes (0, 255, 255), and the black background becomes white.
    EXPECT_EQ(At(360, 640), Color32(0, 255, 255, 255));
    EXPECT_EQ(At(10, 10), Color32(255, 255, 255, 255));
    effect->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(360, 640), kRed);
}

TEST_F(WorldRender, OverlaysDrawAfterTheWorldByOrder) {
    AddCamera(0, Color::Black());
    AddSprite(Solid(kRed, 100, 100), {0, 0, 0});
    // Green is added first but has the higher order, so it must still end up above blue. The
    // returned id is the handle for removing it later.
    const int green = module_->AddOverlay(10, [](DrawContext& c) {
        c.FillRect({340, 620, 40, 40}, Color::Green());
    });
    module_->AddOverlay(5, [](DrawContext& c) { c.FillRect({300, 600, 120, 80}, Color::Blue()); });
    Frame();
    // The red sprite covers y 590 to 689 and the blue overlay 600 to 679, so the three points show
    // green on blue, blue alone, and red above the overlay's top edge.
    EXPECT_EQ(At(360, 640), kGreen);
    EXPECT_EQ(At(305, 605), kBlue);
    EXPECT_EQ(At(360, 685), kRed);
    module_->RemoveOverlay(green);
    Frame();
    EXPECT_EQ(At(360, 640), kBlue);
}

TEST_F(WorldRender, MaterialsAndPropertyBlocksReplaceTextureAndTint) {
    AddCamera(0, Color::Black());
    SpriteRenderer* s = AddSprite(Solid(kRed, 50, 50), {0, 0, 0});
    auto material = std::make_shared<Material>("Sprites/Additive");
    // Half of red is 127.5, rounded to 128. Added to the black background it stays 128.
    material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    s->material = material;
    Frame();
    EXPECT_EQ(At(360, 640), Color32(128, 0, 0, 255));
    MaterialPropertyBlock block;
    // The block replaces the texture only. The tint still comes from the material, so blue is
    // halved to 128 as red was.
    block.SetTexture("_MainTex", std::make_shared<Texture2D>(2, 2, kBlue));
    s->SetPropertyBlock(block);
    Frame();
    EXPECT_EQ(At(360, 640), Color32(0, 0, 128, 255)) << "the block's texture with the material's tint";
    // Materials are shared through pointers, but copying the object itself must give separate
    // properties: the white set on the copy may not reach the original.
    Material copy = *material;
    copy.SetColor("_Color", Color::White());
    EXPECT_EQ(material->GetColorOr("_Color", {}), (Color{0.5f, 0.5f, 0.5f, 1})) << "a copy is independent";
}

TEST_F(WorldRender, MissingPictureIsLoggedOnceAndDrawsNothing) {
    int lines = 0;
    // The handler adds 1 for each message with this text. It holds a reference to the local
    // counter, so it is disconnected before the test ends.
    auto id =
        Logger::Instance().messageReceived.Connect([&](const std::string& m, const std::string&, LogType) {
            lines += m.find("missing asset 'Texture/Nope' (Texture)") != std::string::npos;
        });
    testing_support::TempDir dir;
    // Two sprites name the same missing picture and the scene is loaded twice, four uses in all,
    // each followed by three frames. One line in the log is the whole allowance.
    dir.Write("Scenes/Missing.scene.json", R"({"objects": [
        {"name": "Cam", "position": [0, 0, -10],
         "components": [{"type": "Camera", "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Nope"}]},
        {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "Texture/Nope"}]}]})");
    h_.engine().assets().SetRoot(dir.path());
    ASSERT_TRUE(h_.engine().scenes().LoadSceneNow("Missing"));
    h_.Step(3);
    ASSERT_TRUE(h_.engine().scenes().LoadSceneNow("Missing"));
    h_.Step(3);
    Logger::Instance().messageReceived.Disconnect(id);
    EXPECT_EQ(lines, 1);
    // The rest of the scene still draws: the camera's blue background shows where the sprites
    // would have been.
    EXPECT_EQ(At(360, 640), kBlue);
    EXPECT_EQ(world().Find("A")->GetComponent<SpriteRenderer>()->sprite, nullptr);
}

TEST_F(WorldRender, PerspectiveCamerasShrinkWithDistance) {
    Camera* cam = AddCamera(0, Color::Black());
    cam->orthographic = false;
    cam->fieldOfView = 60;
    AddSprite(Solid(kRed, 100, 100), {0, 0, 0});  // one unit, ten units in front
    Frame();
    // Visible height at distance 10: 2 * 10 * tan(30°) = 11.547 units over 1280 pixels.
    const float half = 0.5f * 1280.0f / 11.547f;
    // One unit is 1280 / 11.547, about 110.9 pixels, so half the sprite is 55.4. The edge lies
    // near y 695; 693 is inside and 697 outside. The same distance holds sideways, so pixels stay
    // square.
    EXPECT_EQ(At(360, 640 + static_cast<int>(half) - 2), kRed);
    EXPECT_EQ(At(360, 640 + static_cast<int>(half) + 2), kBlack);
    EXPECT_EQ(At(360 + static_cast<int>(half) + 2, 640), kBlack);
}

TEST_F(WorldRender, LinesMeshesAndText) {
    AddCamera(0, Color::Black());
    Object* lineObject = world().CreateObject("Line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    // From x 160 to 560 at y 840 on the screen. A width of 0.2 is 20 pixels, 10 on each side, so
    // 849 is inside and 851 is not.
    line->positions = {{-2, 2, 0}, {2, 2, 0}};
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::Green();
    Frame();
    EXPECT_EQ(At(360, 840), kGreen);
    EXPECT_EQ(At(360, 849), kGreen);
    EXPECT_EQ(At(360, 851), kBlack);
    EXPECT_EQ(At(155, 840), kBlack) << "flat ends stop at the points";
    // The caps have a radius of 10 pixels, so the line now reaches to x 150: 155 is covered and
    // 145 is not.
    line->numCapVertices = 6;
    Frame();
    EXPECT_EQ(At(155, 840), kGreen) << "round caps reach half the width beyond them";
    EXPECT_EQ(At(145, 840), kBlack);
    // The points are now taken from the object, which stands at y -1: 2 - 1 = 1 unit, or screen y
    // 740.
    line->useWorldSpace = false;
    lineObject->transform().SetPosition({0, -1, 0});
    Frame();
    EXPECT_EQ(At(360, 740), kGreen) << "in the object's space";

    Object* meshObject = world().CreateObject("Mesh");
    meshObject->transform().SetPosition({0, -3, 0});
    auto mesh = std::make_shared<Mesh>();
    // On the screen the corners are (310, 290), (410, 290) and (360, 390). At y 360 the triangle
    // spans x 345 to 375, so (320, 360) is outside.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}});
    mesh->SetColors({Color::Red(), Color::Red(), Color::Red()});
    mesh->SetTriangles({0, 1, 2});
    meshObject->AddComponent<MeshFilter>()->mesh = mesh;
    meshObject->AddComponent<MeshRenderer>();
    Frame();
    EXPECT_EQ(At(360, 340), kRed);
    EXPECT_EQ(At(320, 360), kBlack);
    // The filter shares this mesh, so the change must reach the screen without setting it again.
    // The third corner moves to (310, 390); at y 360 the triangle now spans x 310 to 340 and
    // covers 320.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}});  // changed at run time
    Frame();
    EXPECT_EQ(At(320, 360), kRed);

    Object* textObject = world().CreateObject("Text");
    textObject->transform().SetPosition({0, -5, 0});
    auto* text = textObject->AddComponent<TextRenderer>();
    text->text = "中文 Text";
    text->fontSize = 40;
    text->color = Color::Blue();
    Frame();
    // Counts blue pixels in a box around (360, 140), the text's place on the screen, instead of
    // checking fixed points, since the exact shape of the letters depends on the font.
    int blue = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 200; x < 520; ++x) blue += At(x, y).b > 200 && At(x, y).r < 50;
    EXPECT_GT(blue, 300) << "text drawn about its position";
    // The bounds are in world units and centred on the object, so the text is laid out around its
    // position and not to one side of it.
    const Bounds b = text->bounds();
    EXPECT_NEAR(b.center.x, 0, 0.05f);
    EXPECT_NEAR(b.center.y, -5, 0.05f);
}

TEST_F(WorldRender, ScreenshotsAreTakenAtTheirTime) {
    AddCamera(0, Color::Green());
    testing_support::TempDir dir;
    ScreenshotSchedule::Request early, late;
    std::string error;
    ASSERT_TRUE(ScreenshotSchedule::Parse("0.05:" + (dir.path() / "a.png").string(), early, error));
    late.time = 0.1;
    late.file = dir.path() / "b.png";
    // The later request is added first, so the test also shows that the order of adding does not
    // matter.
    module_->screenshots().Add(late);
    module_->screenshots().Add(early);
    h_.Step(2);  // t = 1/60, 2/60
    EXPECT_FALSE(std::filesystem::exists(early.file));
    h_.Step(1);  // t = 0.05
    EXPECT_TRUE(std::filesystem::exists(early.file));
    EXPECT_FALSE(std::filesystem::exists(late.file));
    h_.Step(3);  // t = 0.1
    EXPECT_TRUE(std::filesystem::exists(late.file));
    // The file is the full logical screen, 720 x 1280. The one camera paints it green, so any
    // pixel would do for the check.
    PixelImage shot;
    ASSERT_TRUE(ImageCodec::Load(late.file, shot, error)) << error;
    EXPECT_EQ(shot.width, 720);
    EXPECT_EQ(shot.height, 1280);
    EXPECT_EQ(shot.at(5, 5), kGreen);
    // Requests leave the list once taken, so none is written twice.
    EXPECT_TRUE(module_->screenshots().pending().empty());
}

// Animations reach fields by name, as "color.a" or "widthMultiplier". No camera or frame is
// needed: a value set by name must be in the field at once.
TEST_F(WorldRender, AnimatableColours) {
    SpriteRenderer* s = AddSprite(Solid(kRed, 4, 4), {});
    auto* line = world().CreateObject("L")->AddComponent<LineRenderer>();
    auto* text = world().CreateObject("T")->AddComponent<TextRenderer>();
    struct Case {
        IAnimatable* target;
        const char* property;
        // Points at the real field, so the test sees that the name leads to this field and not
        // just that set and get agree with each other.
        const float* field;
    };
    const Case cases[] = {
        {s, "color.a", &s->color.a},
        {s, "color.g", &s->color.g},
        {line, "startColor.r", &line->startColor.r},
        {line, "endColor.a", &line->endColor.a},
        {line, "widthMultiplier", &line->widthMultiplier},
        {text, "color.b", &text->color.b},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.target->SetAnimatedFloat(c.property, 0.25f)) << c.property;
        EXPECT_FLOAT_EQ(*c.field, 0.25f) << c.property;
        float v = 0;
        EXPECT_TRUE(c.target->GetAnimatedFloat(c.property, v));
        EXPECT_FLOAT_EQ(v, 0.25f);
    }
    float v = 0;
    // An unknown property name or colour channel is answered with false.
    EXPECT_FALSE(s->SetAnimatedFloat("colour.a", 1));
    EXPECT_FALSE(line->GetAnimatedFloat("startColor.q", v));
}

}  // namespace
