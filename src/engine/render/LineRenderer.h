#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/IAnimatable.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// A wide line through points, in world space or in the object's space, drawn in the x-y plane.
// Width goes from startWidth to endWidth (times widthMultiplier) along the length; colour from
// startColor to endColor, or along colorGradient when it has keys; numCornerVertices rounds the
// corners and numCapVertices the ends. A material's "_MainTex" is stretched along the line.
// Serialized: "positions", "startWidth", "endWidth", "widthMultiplier", "startColor", "endColor",
// "colorGradient", "useWorldSpace", "loop", "numCapVertices", "numCornerVertices", and the Renderer
// fields. Animatable: "startColor.r/g/b/a", "endColor.r/g/b/a", "widthMultiplier".
class LineRenderer : public Renderer, public IAnimatable {
    RV_COMPONENT(LineRenderer, Renderer)
public:
    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorGradient;
    bool useWorldSpace = true;
    bool loop = false;
    int numCapVertices = 0;
    int numCornerVertices = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    Color ColorAt(float along) const;

    Bounds bounds() const override;
    void Render(DrawContext& context, const CameraView& view) override;

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    std::vector<LineGeometry::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
