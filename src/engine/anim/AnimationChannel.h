#pragma once

#include <string>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class TypeInfo;

// A clip curve resolved against an object tree: the object it drives and which of its properties.
struct AnimationChannel {
    Ref<Object> target;
    AnimatedProperty property = AnimatedProperty::PositionX;
    const TypeInfo* componentType = nullptr;  // for AnimatedProperty::Component
    std::string componentProperty;

    bool SameProperty(const AnimationChannel& o) const {
        return target == o.target && property == o.property && componentType == o.componentType &&
               componentProperty == o.componentProperty;
    }
};

}  // namespace engine
