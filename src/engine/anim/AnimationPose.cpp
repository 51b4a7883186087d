/*
 * Blends sampled values per property and writes the results to their objects. Add keeps a weighted
 * sum and a total weight for each property, and Apply divides one by the other. Curves drive
 * single axes while a transform takes whole vectors, so Apply gathers the axes in one edit per
 * object before setting them. The entries stay after Apply, so a new pose starts with Clear.
 */
#include "engine/anim/AnimationPose.h"

#include "engine/anim/AnimationChannel.h"
#include "engine/core/IAnimatable.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// Relies on the enum listing the axes of a group in the order X, Y, Z, which Axis expects as 0, 1,
// 2.
int Offset(AnimatedProperty p, AnimatedProperty first) {
    return static_cast<int>(p) - static_cast<int>(first);
}
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
}  // namespace

void AnimationPose::Add(const AnimationChannel& channel, float value, float weight) {
    for (Entry& e : entries_) {
        // Matches by property rather than by channel address, so channels from the bindings of
        // different clips meet in one entry.
        if (e.channel->SameProperty(channel)) {
            // Value 2 at weight 0.25 and 6 at 0.75 make a sum of 5 and a weight of 1, so Apply
            // writes 5.
            e.sum += value * weight;
            e.weight += weight;
            return;
        }
    }
    entries_.push_back({&channel, value * weight, weight});
}

// A new edit starts from the object's current values, so axes without a curve keep theirs. The
// reference points into edits_ and is good only until the next call, which may grow the vector.
AnimationPose::TransformEdit& AnimationPose::EditOf(Object& object) {
    for (TransformEdit& e : edits_) {
        if (e.object == &object) return e;
    }
    const Transform& t = object.transform();
    edits_.push_back({&object, t.localPosition(), t.localEulerAngles(), t.localScale(), false, false, false});
    return edits_.back();
}

void AnimationPose::Apply() {
    edits_.clear();
    for (const Entry& e : entries_) {
        Object* obj = e.channel->target.get();
        // Without a positive weight there is nothing to divide by, and the property is left alone.
        if (!obj || !(e.weight > 0.0f)) continue;
        const float v = e.sum / e.weight;
        switch (e.channel->property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
            case AnimatedProperty::PositionZ: {
                TransformEdit& edit = EditOf(*obj);
                Axis(edit.position, Offset(e.channel->property, AnimatedProperty::PositionX)) = v;
                edit.hasPosition = true;
                break;
            }
            case AnimatedProperty::EulerX:
            case AnimatedProperty::EulerY:
            case AnimatedProperty::EulerZ: {
                TransformEdit& edit = EditOf(*obj);
                Axis(edit.euler, Offset(e.channel->property, AnimatedProperty::EulerX)) = v;
                edit.hasEuler = true;
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::ScaleZ: {
                TransformEdit& edit = EditOf(*obj);
                Axis(edit.scale, Offset(e.channel->property, AnimatedProperty::ScaleX)) = v;
                edit.hasScale = true;
                break;
            }
            case AnimatedProperty::Active:
                break;
            case AnimatedProperty::Component: {
                const auto& comps = obj->components();
                for (std::size_t i = 0; i < comps.size(); ++i) {
                    Component* c = comps[i].get();
                    if (c->IsDestroyed() || !c->GetType().IsA(*e.channel->componentType)) continue;
                    // A matching component that does not implement IAnimatable is passed over
                    // without a message.
                    if (auto* target = dynamic_cast<IAnimatable*>(c)) {
                        target->SetAnimatedFloat(e.channel->componentProperty, v);
                    }
                }
                break;
            }
        }
    }
    for (const TransformEdit& edit : edits_) {
        Transform& t = edit.object->transform();
        // Only groups with an animated axis are set; the others are not written back.
        if (edit.hasPosition) t.SetLocalPosition(edit.position);
        if (edit.hasEuler) t.SetLocalEulerAngles(edit.euler);
        if (edit.hasScale) t.SetLocalScale(edit.scale);
    }
    for (const Entry& e : entries_) {
        if (e.channel->property != AnimatedProperty::Active || !(e.weight > 0.0f)) continue;
        // The mean has to be above one half: an even blend of 1 and 0 gives 0.5 and deactivates
        // the object.
        if (Object* obj = e.channel->target.get()) obj->SetActive(e.sum / e.weight > 0.5f);
    }
}

}  // namespace engine
