// World renderers inside a canvas: drawn by the canvas in hierarchy order among its graphics, inside
// its clips and masks, faded by its groups, in world units of referencePixelsPerUnit canvas units, and
// never by the cameras.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/view/Camera.h"

namespace {

using namespace engine;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};

class UiWorldRenderer : public ui_test::UiFixture {
protected:
    // A world object (no RectTransform) with a sprite of `pixels` square at 100 pixels per unit.
    SpriteRenderer* MakeSprite(const std::string& name, Object* parent, Vector3 position, Color32 c,
                               int pixels = 100) {
        Object* o = world().CreateObject(name, &parent->transform());
        o->transform().SetLocalPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Solid(c, pixels, pixels);
        return r;
    }
    // A camera that would see the canvas's objects where the transforms put them (an overlay canvas
    // sits at screen pixels in the world), were it allowed to draw them.
    Camera* MakeWorldCamera() {
        Object* o = world().CreateObject("Camera");
        o->transform().SetPosition({360, 640, -10});
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = 640;
        cam->backgroundColor = Color::Black();
        return cam;
    }
    // Pixels of a colour in a box of the screen.
    int CountIn(RectInt box, Color32 c) {
        int n = 0;
        for (int y = box.y; y < box.yMax(); ++y)
            for (int x = box.x; x < box.xMax(); ++x) n += At(x, y) == c;
        return n;
    }
};

// Red image, green sprite, blue image, one after the other under the canvas: the sprite is drawn over
// the red one and under the blue one whatever its sorting order, and the world camera leaves it.
TEST_F(UiWorldRenderer, RenderersDrawInHierarchyOrderAmongGraphicsAndNotThroughCameras) {
    MakeWorldCamera();
    Canvas* canvas = MakeCanvas();
    MakeImage("Below", &canvas->gameObject(), {0, 0}, {300, 300}, Color::Red());
    SpriteRenderer* sprite = MakeSprite("Sprite", &canvas->gameObject(), {0, 0, 0}, kGreen);
    sprite->sortingOrder = 500;
    MakeImage("Above", &canvas->gameObject(), {0, 0}, {40, 40}, Color::Blue());
    Frame();
    EXPECT_EQ(At(360, 640), kBlue);
    EXPECT_EQ(At(400, 640), kGreen) << "the sprite over the image before it";
    EXPECT_EQ(At(420, 640), kRed) << "a 100-pixel sprite at 100 pixels per unit is 100 canvas units wide";
    EXPECT_EQ(module->stats().renderersClaimed, 1);
    EXPECT_EQ(module->stats().renderersDrawn, 0);

    // Taken out of the canvas it is the camera's again (one world unit a pixel under this camera).
    sprite->transform().SetParent(nullptr);
    sprite->transform().SetPosition({100, 100, 0});
    sprite->transform().SetLocalScale({20, 20, 1});
    Frame();
    EXPECT_EQ(module->stats().renderersClaimed, 0);
    EXPECT_EQ(module->stats().renderersDrawn, 1);
    EXPECT_EQ(At(100, 100), kGreen);
    EXPECT_EQ(At(400, 640), kRed);
}

// A sprite bigger than a scroll view's viewport shows only inside it, with a clip (RectMask2D) and with
// a stencil mask alike; so do sprites inside a masked object's own content.
TEST_F(UiWorldRenderer, ClipsMasksAndScrollViewportsHoldRenderers) {
    enum class Holder { RectMask2D, Mask };
    for (Holder holder : {Holder::RectMask2D, Holder::Mask}) {
        SCOPED_TRACE(holder == Holder::Mask ? "mask" : "rect mask");
        Canvas* canvas = MakeCanvas();
        RectTransform* view = MakeRect("Viewport", &canvas->gameObject(), {0, 0}, {200, 100});
        if (holder == Holder::Mask) {
            view->gameObject().AddComponent<Mask>();
        } else {
            view->gameObject().AddComponent<RectMask2D>();
        }
        RectTransform* content = MakeRect("Content", &view->gameObject(), {0, 0}, {200, 400});
        auto* scroll = canvas->gameObject().AddComponent<ScrollRect>();
        scroll->viewport = view;
        scroll->content = content;
        scroll->horizontal = false;
        MakeSprite("Big", &content->gameObject(), {0, 0, 0}, kGreen, 400);  // 400 x 400 canvas units
        Frame(2);
        EXPECT_EQ(CountIn({0, 0, 720, 1280}, kGreen), 200 * 100);
        EXPECT_EQ(At(360 - 99, 640 - 49), kGreen);
        EXPECT_EQ(At(360 + 99, 640 + 49), kGreen);
        EXPECT_EQ(At(360 - 101, 640), kBlack);
        EXPECT_EQ(At(360, 640 + 51), kBlack);
        world().Destroy(&canvas->gameObject());
        Frame();
    }
}

// One world unit is referencePixelsPerUnit canvas units, then the canvas scale: a sprite is the size of
// an Image of it at native size, and world objects below a RectTransform keep their shape.
TEST_F(UiWorldRenderer, WorldUnitsAreReferencePixelsPerUnitCanvasUnits) {
    Canvas* canvas = MakeCanvas();
    RectTransform* holder = MakeRect("Holder", &canvas->gameObject(), {-100, 0}, {10, 10});
    SpriteRenderer* body = MakeSprite("Body", &holder->gameObject(), {0, 0, 0}, kGreen, 60);
    // A child half a world unit right of the body and one up, at half scale.
    SpriteRenderer* hat = MakeSprite("Hat", &body->gameObject(), {0.5f, 1.0f, 0}, kYellow, 60);
    hat->transform().SetLocalScale({0.5f, 0.5f, 1});
    // A RectTransform below a world object measures in canvas units again (at the hat's half scale):
    // 40 right of the hat.
    Image* badge = MakeImage("Badge", &hat->gameObject(), {40, 0}, {4, 4}, Color::Blue());
    // The same sprite as an Image at its native size, right of the centre.
    Image* image = MakeImage("Image", &canvas->gameObject(), {100, 0}, {1, 1}, Color::White());
    image->sprite = body->sprite;
    struct Case {
        const char* what;
        Canvas::ScaleMode mode;
        float scaleFactor;
        float unitsPerWorldUnit;
        int pixelsPerCanvasUnit;
    };
    const Case cases[] = {
        {"reference", Canvas::ScaleMode::ScaleWithScreenSize, 1, 100, 1},
        {"canvas scale 2", Canvas::ScaleMode::ConstantPixelSize, 2, 100, 2},
        {"50 canvas units to the world unit", Canvas::ScaleMode::ConstantPixelSize, 1, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->uiScaleMode = c.mode;
        canvas->scaleFactor = c.scaleFactor;
        canvas->referencePixelsPerUnit = c.unitsPerWorldUnit;
        image->SetNativeSize();
        Frame();
        const float u = static_cast<float>(c.pixelsPerCanvasUnit);
        const float s = c.unitsPerWorldUnit * u;  // screen pixels per world unit
        const int side = static_cast<int>(0.6f * s);
        const Vector2 bodyAt{360 - 100 * u, 640};
        EXPECT_EQ(CountIn({0, 0, 360, 1280}, kGreen), side * side)
            << "the 60-pixel sprite is 0.6 world units";
        EXPECT_EQ(CountIn({360, 0, 360, 1280}, kGreen), side * side) << "as big as its Image at native size";
        EXPECT_EQ(CountIn({0, 0, 360, 1280}, kYellow), side * side / 4);
        const Vector2 hatAt = canvas->RendererToScreen(hat->transform()).Apply({0, 0});
        EXPECT_NEAR(hatAt.x, bodyAt.x + 0.5f * s, 0.01f) << "where the hat is drawn";
        EXPECT_NEAR(hatAt.y, bodyAt.y + 1.0f * s, 0.01f);
        EXPECT_EQ(At(static_cast<int>(hatAt.x), static_cast<int>(hatAt.y)), kYellow);
        const Vector2 badgeAt = canvas->LocalToScreen(badge->transform()).Apply({0, 0});
        EXPECT_NEAR(badgeAt.x, hatAt.x + 40 * 0.5f * u, 0.01f);
        EXPECT_NEAR(badgeAt.y, hatAt.y, 0.01f);
        EXPECT_EQ(At(static_cast<int>(badgeAt.x), static_cast<int>(badgeAt.y)), kBlue);
        EXPECT_EQ(CountIn({0, 0, 360, 1280}, kBlue), static_cast<int>(2 * u * 2 * u)) << "in canvas units";
    }
}

// Canvas groups fade renderers as they fade graphics; a switched-off canvas hides its renderers and
// the cameras still leave them alone.
TEST_F(UiWorldRenderer, GroupsFadeRenderersAndASwitchedOffCanvasHidesThem) {
    MakeWorldCamera();
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", &canvas->gameObject(), {0, 0}, {100, 100});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    MakeSprite("Sprite", &panel->gameObject(), {0, 0, 0}, Color32{255, 255, 255, 255});
    group->alpha = 0.5f;
    Frame();
    EXPECT_EQ(At(360, 640), (Color32{128, 128, 128, 255}));
    group->alpha = 0.0f;
    Frame();
    EXPECT_EQ(At(360, 640), kBlack);
    group->alpha = 1.0f;
    canvas->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(360, 640), kBlack);
    EXPECT_EQ(module->stats().renderersDrawn, 0);
    EXPECT_EQ(module->stats().renderersClaimed, 1);
}

// Lines, meshes and particles draw inside a canvas too, in world units of the renderer's space.
TEST_F(UiWorldRenderer, LinesMeshesAndParticlesDrawInsideACanvas) {
    Canvas* canvas = MakeCanvas();
    RectTransform* holder = MakeRect("Holder", &canvas->gameObject(), {0, 0}, {10, 10});

    Object* lineObj = world().CreateObject("Line", &holder->gameObject().transform());
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{-2, 3, 0}, {2, 3, 0}};  // 400 units long, 300 above the centre
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::Red();

    Object* meshObj = world().CreateObject("Mesh", &holder->gameObject().transform());
    meshObj->transform().SetLocalPosition({0, -3, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    mesh->SetColors({Color::Blue(), Color::Blue(), Color::Blue()});
    mesh->SetTriangles({0, 1, 2});
    meshObj->AddComponent<MeshFilter>()->mesh = mesh;
    meshObj->AddComponent<MeshRenderer>();

    Object* dots = world().CreateObject("Dots", &holder->gameObject().transform());
    dots->transform().SetLocalPosition({2, 0, 0});
    auto* system = dots->AddComponent<ParticleSystem>();
    system->rateOverTime = 0;
    system->startSpeed = MinMaxFloat::Constant(0);
    system->startSize = MinMaxFloat::Constant(0.5f);
    system->startColor = MinMaxColor::Constant(Color::Green());
    system->shape.shapeType = ParticleShape::Type::Box;
    system->shape.boxSize = {0, 0, 0};
    dots->AddComponent<ParticleSystemRenderer>();
    system->Emit(1);

    Frame();
    EXPECT_EQ(At(360, 940), kRed);
    EXPECT_EQ(At(550, 940), kRed);
    EXPECT_EQ(At(360, 925), kBlack) << "the line is 20 units wide";
    EXPECT_EQ(At(360, 340), kBlue) << "the mesh triangle, 200 units wide";
    EXPECT_EQ(At(455, 245), kBlue);
    EXPECT_EQ(At(360, 450), kBlack);
    const Color32 dot = At(560, 640);
    EXPECT_GT(dot.g, 200) << "the particle, 50 units across, at 200 units right";
    EXPECT_EQ(At(560, 700), kBlack);
}

}  // namespace

namespace {

// A renderer inside a canvas drawn through a material's pixel pass: the clip rectangle pass hides
// what lies outside the rectangle's world corners, as it does for a camera.
TEST_F(UiWorldRenderer, RenderersInACanvasDrawThroughTheirMaterialsPass) {
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("Viewport", &canvas->gameObject(), {-25, 5}, {50, 90});
    SpriteRenderer* sprite = MakeSprite("Sprite", &canvas->gameObject(), {0, 0, 0}, kGreen);  // 100 x 100
    Frame();
    EXPECT_EQ(CountIn({0, 0, 720, 1280}, kGreen), 100 * 100);
    // The overlay canvas puts its objects at screen pixels in the world: the viewport's corners.
    const Vector3 middle = view->transform().position();
    auto clip = std::make_shared<Material>("Sprites/ClipRect");
    clip->SetVector("_ClipRect", {middle.x - 25, middle.y - 45, middle.x + 25, middle.y + 45});
    clip->SetFloat("_UseClipRect", 1);
    sprite->material = clip;
    Frame();
    EXPECT_EQ(CountIn({0, 0, 720, 1280}, kGreen), 50 * 90);
    EXPECT_EQ(At(360 - 49, 640 + 10), kGreen);
    EXPECT_EQ(At(360 + 1, 640 + 10), kBlack);
    EXPECT_EQ(At(360 - 20, 640 - 45), kBlack);
}

}  // namespace
