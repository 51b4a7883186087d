/*
 * Gives the animation tests components to drive and observe. Animated values reach AnimProbe by
 * property name through a single lookup that both the setter and the getter use, and EventProbe
 * exposes its methods by name for clip events.
 */
#include "AnimProbe.h"

#include "engine/core/TypeBuilder.h"

namespace anim_test {

RV_REGISTER_TYPE(AnimProbe)
RV_REGISTER_TYPE(AnimProbeDerived)
RV_REGISTER_TYPE(EventProbe)

void AnimProbe::Describe(engine::TypeBuilder<AnimProbe>& b) {
    b.Field("fill", &AnimProbe::fill);
}

void AnimProbeDerived::Describe(engine::TypeBuilder<AnimProbeDerived>&) {}

void EventProbe::Describe(engine::TypeBuilder<EventProbe>& b) {
    b.Method("OnHalfway", &EventProbe::OnHalfway).Method("Ring", &EventProbe::Ring);
}

namespace {
// The member a property names, const or not as the probe is.
template <class Probe>
auto Slot(Probe& p, std::string_view property) -> decltype(&p.fill) {
    // The return type follows the constness of the probe, float* or const float*, so one table
    // serves both accessors; an unknown name gives null.
    if (property == "tint.r") return &p.tint.r;
    if (property == "tint.g") return &p.tint.g;
    if (property == "tint.b") return &p.tint.b;
    if (property == "tint.a") return &p.tint.a;
    if (property == "fill") return &p.fill;
    return nullptr;
}
}  // namespace

bool AnimProbe::SetAnimatedFloat(std::string_view property, float value) {
    float* slot = Slot(*this, property);
    if (!slot) return false;
    *slot = value;
    // Counts accepted writes only, even when the value is unchanged; a refused property returns
    // earlier and leaves the count alone.
    ++sets;
    return true;
}

bool AnimProbe::GetAnimatedFloat(std::string_view property, float& value) const {
    const float* slot = Slot(*this, property);
    if (!slot) return false;
    value = *slot;
    return true;
}

}  // namespace anim_test
