// Line strips and the camera projection used by the world renderers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawContext.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/RenderTexture.h"
#include "engine/view/Camera.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Draws a line translucent in pixel units; returns {pixels drawn once, pixels drawn more than once}.
std::pair<int, int> Coverage(const std::vector<Vector3>& points, LineGeometry::Options o) {
    // Vertices are copied in order, so the indices from Build stay valid for the DrawContext.
    std::vector<LineGeometry::Vertex> v;
    std::vector<std::uint32_t> idx;
    LineGeometry::Build(points, o, v, idx);
    std::vector<DrawVertex> dv;
    for (const auto& p : v) dv.push_back({{p.position.x, p.position.y}, {0, 0}, {255, 255, 255, 128}});
    RenderTexture t(200, 200);
    t.Clear({0, 0, 0, 255});
    DrawContext(t).DrawTriangles(nullptr, dv, idx, BlendMode::Alpha);
    int once = 0, more = 0;
    for (Color32 p : t.pixels()) {
        // White at alpha 128 over black gives 128 after one blend and about 192 after two, so the
        // red channel tells how often a pixel was covered. The comparisons add 0 or 1.
        once += p.r == 128;
        more += p.r > 128;
    }
    return {once, more};
}

TEST(LineGeometry, TranslucentLinesCoverEachPixelOnce) {
    struct Case {
        const char* name;
        // The shapes aim at places where pieces of a strip meet: joins, reversals, caps, the seam
        // of a loop and segments of zero length.
        std::vector<Vector3> points;
        int caps, corners;
        bool loop;
    };
    const Case cases[] = {
        {"straight", {{20, 100}, {180, 100}}, 0, 0, false},
        {"zigzag mitred", {{20, 40}, {60, 150}, {100, 40}, {140, 150}, {180, 40}}, 0, 0, false},
        {"zigzag rounded", {{20, 40}, {60, 150}, {100, 40}, {140, 150}, {180, 40}}, 6, 5, false},
        {"sharp turn bevelled", {{20, 100}, {180, 110}, {20, 120}}, 0, 0, false},
        {"right turns", {{40, 40}, {160, 40}, {160, 160}, {40, 160}}, 4, 3, false},
        {"closed loop", {{40, 40}, {160, 40}, {160, 160}, {40, 160}}, 0, 4, true},
        {"repeated points", {{20, 100}, {20, 100}, {100, 100}, {100, 100}, {180, 60}}, 3, 3, false},
    };
    for (const Case& c : cases) {
        LineGeometry::Options o;
        // With a width of 16 even the plain straight line covers about 160 x 16 = 2560 pixels, far
        // above the lower limit below.
        o.startWidth = o.endWidth = 16;
        o.capVertices = c.caps;
        o.cornerVertices = c.corners;
        o.loop = c.loop;
        auto [once, more] = Coverage(c.points, o);
        // Without this check a line that draws nothing would pass, since it has no doubly covered
        // pixels either.
        EXPECT_GT(once, 1000) << c.name;
        EXPECT_EQ(more, 0) << c.name;
    }
}

TEST(LineGeometry, WidthFollowsTheLengthAndCapsExtend) {
    std::vector<LineGeometry::Vertex> v;
    std::vector<std::uint32_t> idx;
    LineGeometry::Options o;
    o.startWidth = 10;
    o.endWidth = 30;
    LineGeometry::Build({{0, 0}, {100, 0}}, o, v, idx);
    // Two vertices per point and nothing extra for caps: the first pair belongs to the start and
    // the second to the end.
    ASSERT_EQ(v.size(), 4u);
    // Half the width lies on each side of the line: 10 / 2 = 5 above the start and 30 / 2 = 15
    // below the end.
    EXPECT_FLOAT_EQ(v[0].position.y, 5);
    EXPECT_FLOAT_EQ(v[3].position.y, -15);
    EXPECT_FLOAT_EQ(v[2].along, 1);
    // Emptied so that the extremes measured below come from the capped line alone.
    v.clear();
    idx.clear();
    o.capVertices = 9;  // the middle point of each cap lies straight out
    LineGeometry::Build({{0, 0}, {100, 0}}, o, v, idx);
    float minX = 0, maxX = 0;
    for (const auto& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // A cap reaches out by half the local width: 5 before the start, giving -5, and 15 past the
    // end at 100, giving 115.
    EXPECT_NEAR(minX, -5, 0.01f);
    EXPECT_NEAR(maxX, 115, 0.01f);
    v.clear();
    idx.clear();
    // Caps are still switched on here, and even they must not produce triangles without a
    // direction to follow.
    LineGeometry::Build({{5, 5}, {5, 5}}, o, v, idx);
    EXPECT_TRUE(idx.empty()) << "one distinct point draws nothing";
}

TEST(CameraView, ProjectsLikeTheCamera) {
    testing_support::EngineHarness h;
    Object* o = h.engine().world().CreateObject("Camera");
    o->transform().SetPosition({1, 2, -10});
    auto* cam = o->AddComponent<Camera>();
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        // Built anew for each projection, after the camera has been changed, so each pass compares
        // a view and a camera in the same state.
        CameraView view(*cam, 720, 1280);
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2.5f, -3, 1}, Vector3{-1, 4, 5}}) {
            Vector2 got;
            // Project reports whether the point could be projected. The three points are in front
            // of the camera at z = -10, so a refusal is a failure and the values would not be
            // worth comparing.
            ASSERT_TRUE(view.Project(p, got));
            const Vector3 want = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(got.x, want.x, 0.01f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(got.y, want.y, 0.01f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(view.Depth(p), want.z, 0.001f);
        }
        // Straight ahead of the camera at (1, 2). The next box is 99 units to the side, and the
        // last lies on the axis but behind the camera, so each is rejected for a different reason.
        EXPECT_TRUE(view.Visible({{1, 2, 0}, {0.1f, 0.1f, 0}}));
        EXPECT_FALSE(view.Visible({{100, 2, 0}, {0.1f, 0.1f, 0}}));
        EXPECT_FALSE(view.Visible({{1, 2, -20}, {0.1f, 0.1f, 0.1f}})) << "behind the camera";
    }
    cam->orthographic = true;
    // The right half and lower half of 720 x 1280 is a viewport of 360 x 640 at (360, 0). A point
    // straight ahead lands in its middle: 360 + 180 = 540 and 320.
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    CameraView corner(*cam, 720, 1280);
    EXPECT_EQ(corner.viewport(), (RectInt{360, 0, 360, 640}));
    Vector2 centre;
    corner.Project({1, 2, 0}, centre);
    EXPECT_NEAR(centre.x, 540, 0.01f);
    EXPECT_NEAR(centre.y, 320, 0.01f);
    // On a render texture the aspect is the texture's.
    cam->rect = {0, 0, 1, 1};
    CameraView square(*cam, 100, 100);
    Vector2 edge;
    // The orthographic size of 6.4 is half the height. With a square texture half the width is 6.4
    // too, so a point that far right of the camera lands on the edge at 100.
    square.Project({1 + 6.4f, 2, 0}, edge);
    EXPECT_NEAR(edge.x, 100, 0.01f);
}

}  // namespace
