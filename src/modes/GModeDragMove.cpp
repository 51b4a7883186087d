/*
 * Decides each frame between leaving the object to the finger, gliding it to a target and gliding
 * it home. Update stores the index of the first target in range in selectTaget, and IsFinish reads
 * that index to tell when End is due. The gesture's b_IsDrag is shared with the base, and Update
 * clears it on capture.
 */
#include "modes/GModeDragMove.h"

#include <string>
#include <utility>

#include "core/TUtility.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace rv {

RV_REGISTER_TYPE(GModeDragMove)

void GModeDragMove::Describe(engine::TypeBuilder<GModeDragMove>& b) {
    b.Field("m_TargetPosition", &GModeDragMove::m_TargetPosition)
        .Field("m_DistanceClose", &GModeDragMove::m_DistanceClose);
}

std::vector<std::string> GModeDragMove::SetupProblems() const {
    std::vector<std::string> problems = GModeDragGlide::SetupProblems();
    for (std::size_t i = 0; i < m_TargetPosition.size(); ++i) {
        if (!m_TargetPosition[i].target)
            problems.push_back("target " + std::to_string(i) + " is not set and can never be reached");
    }
    return problems;
}

void GModeDragMove::Begin(FinishCallback onFinish) {
    GModeDragGlide::Begin(std::move(onFinish));
    b_IsLerpTo = false;
}

bool GModeDragMove::IsFinish() const {
    if (b_IsDrag || !selectTaget) return false;
    const std::optional<float> d = DistanceTo(*selectTaget);
    return d && *d < 0.1f;
}

std::optional<float> GModeDragMove::DistanceTo(std::size_t index) const {
    const engine::Transform* target = m_TargetPosition[index].target.get();
    if (!target) return std::nullopt;
    // Depth is left out, so a target at another z can still capture the object.
    return (transform().position() - target->position()).xy().Magnitude();
}

void GModeDragMove::Update() {
    if (m_TargetPosition.empty()) return;
    if (b_IsDrag || b_IsLerpTo) {
        selectTaget.reset();
        for (std::size_t i = 0; i < m_TargetPosition.size(); ++i) {
            const std::optional<float> d = DistanceTo(i);
            if (d && *d <= m_DistanceClose) {
                selectTaget = i;
                break;
            }
        }
        if (selectTaget) {
            // Cleared before the IsFinish test below, which is false during a drag. The target is
            // known to be set, since DistanceTo returned a distance for it.
            b_IsDrag = false;
            b_IsLerpTo = true;
            GlideTo(m_TargetPosition[*selectTaget].target->position());
            if (IsFinish()) {
                TUtility::Vibrate(2);
                End(m_TargetPosition[*selectTaget].key);
                return;
            }
        }
    }
    if (!b_IsDrag) {
        if (selectTaget) {
            // Measured again after the step above: a captured object still in range must not be
            // pulled home in the same frame.
            const std::optional<float> d = DistanceTo(*selectTaget);
            if (d && *d <= m_DistanceClose) return;
        }
        GlideTo(defaultPos);
    }
}

}  // namespace rv
