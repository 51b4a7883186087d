/*
 * Folds the canvas groups along a chain of ancestors into one alpha, interactable and raycast
 * state. Combine applies one object's groups to the state from above, and At repeats it from the
 * top of the hierarchy down to the given object.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Combine(const Transform& t, State above) {
    State s = above;
    for (const auto& c : t.gameObject().components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // Discards the inherited state before this group's own values are applied.
        if (g->ignoreParentGroups) s = State{};
        // Alphas multiply, so 0.5 under 0.5 gives 0.25, while the two flags can be turned off on
        // the way down but not on again.
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::At(const Transform& t) {
    std::vector<const Transform*> chain;
    for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
    State s;
    // Runs from the root down, because a reset must drop what lies above it and keep what lies
    // below.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Combine(**it, s);
    return s;
}

bool CanvasGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "alpha" && property != "m_Alpha") return false;
    alpha = value;
    return true;
}

bool CanvasGroup::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property != "alpha" && property != "m_Alpha") return false;
    value = alpha;
    return true;
}

}  // namespace engine
