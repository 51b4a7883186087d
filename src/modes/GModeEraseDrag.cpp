#include "modes/GModeEraseDrag.h"

#include <algorithm>

#include "core/TUtility.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/view/Camera.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GModeEraseDrag)

void GModeEraseDrag::Describe(engine::TypeBuilder<GModeEraseDrag>& b) {
    b.Field("radius", &GModeEraseDrag::radius).Field("handleObj", &GModeEraseDrag::handleObj);
}

std::vector<std::string> GModeEraseDrag::SetupProblems() const {
    std::vector<std::string> problems = GModeEraseBase::SetupProblems();
    if (!gameObject().GetComponentInChildren<engine::Collider2D>(true))
        problems.emplace_back("no 2D collider on the object or below it: the finger never finds the picture");
    return problems;
}

std::vector<engine::Vector2> GModeEraseDrag::Beizier(engine::Vector2 start, engine::Vector2 mid,
                                                     engine::Vector2 end, int segments) {
    const int n = std::max(segments, 1);
    std::vector<engine::Vector2> out(static_cast<std::size_t>(n) + 1);
    out.front() = mid;
    for (int k = 1; k < n; ++k) {
        const float t = static_cast<float>(k + 1) / static_cast<float>(n);
        const float u = 1.0f - t;
        out[static_cast<std::size_t>(k)] = mid * (u * u) + start * (2.0f * t * u) + end * (t * t);
    }
    out.back() = end;
    return out;
}

void GModeEraseDrag::Update() {
    if (!engine::Input::GetMouseButton(0)) {
        twoPoints = false;
        ShowHandle(false);
        return;
    }
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    worldPos = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
    if (engine::Transform* handle = handleObj.get()) {
        ShowHandle(true);
        handle->SetPosition({worldPos.x, worldPos.y, 0.0f});
    }
    // Over empty space the stroke waits where it was.
    if (!engine::Physics2D::OverlapPoint(worldPos.xy())) return;

    const float moved = (pointer - lastPos).Magnitude();
    if (twoPoints && moved > threshold) {
        // Whole segments of `radius`, 1 to 10 (a radius of no length gives the most).
        const float segments = moved / radius;
        const int n = segments >= static_cast<float>(kMaxSegments) ? kMaxSegments
                      : segments >= 1.0f                           ? static_cast<int>(segments)
                                                                   : 1;
        points = Beizier(penultPos, lastPos, pointer, n);
        for (const engine::Vector2& p : points) {
            CheckScreenPoint(p);
            // The application that reached the finish rate was the stroke's last.
            if (erasingEnded()) return;
        }
        lastPos = pointer;
        if (points.size() > 2) penultPos = points[points.size() - 2];
        TUtility::Vibrate(1);
        Common::PlaySoundEffect("Common:erase");
        return;
    }
    // A stroke's first point is also the first curve's pull, so that no curve bends toward where an
    // earlier stroke ended (or toward the screen's corner) and rubs spots the finger never touched.
    if (!twoPoints) penultPos = pointer;
    twoPoints = true;
    lastPos = pointer;
}

void GModeEraseDrag::EraserEnded() {
    const bool running = enabled();
    End("");
    if (running) TUtility::Vibrate(2);
}

void GModeEraseDrag::End(const std::string& key) {
    GModeEraseBase::End(key);
    twoPoints = false;
    ShowHandle(false);
}

void GModeEraseDrag::ShowHandle(bool on) {
    if (engine::Transform* handle = handleObj.get()) handle->gameObject().SetActive(on);
}

}  // namespace rv
