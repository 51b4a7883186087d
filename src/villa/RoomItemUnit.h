#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LoadContext;
class Object;
class Transform;
}  // namespace engine

namespace rv {

class RoomItemConfig;

// One piece of furniture (or a pet) standing in the villa. Units in `GroupUnits` stand in the same
// place as alternatives: of their owned items only the highest Index shows.
// Serialized: "m_Config", "GroupUnits" (the objects of the group's units, its own included),
// "EffectPoint" (where the appearance effect plays; the unit itself when empty).
class RoomItemUnit : public engine::Component {
    RV_COMPONENT(RoomItemUnit, engine::Component)
public:
    static constexpr const char* kShowEffect = "Particles/RoomShow";
    static constexpr const char* kShowSound = "Common:get";
    static constexpr float kEffectSeconds = 2.0f;

    std::shared_ptr<RoomItemConfig> m_Config;
    std::vector<engine::Ref<engine::Object>> GroupUnits;
    std::vector<engine::Ref<engine::Transform>> EffectPoint;

    // Shown when its item is owned and is no visitor's furniture, unless an owned alternative of
    // higher Index stands in its place. Nothing without the villa progress of the run.
    void Init();
    // Shows this unit in place of its alternatives and plays its clips; with `showEffect` the
    // appearance effect and its sound too.
    void Show(bool showEffect);

    // The item's key and Index; empty and 0 without a config.
    std::string Key() const;
    int Index() const;
    // The units of the group, its own included when listed; objects without a unit are left out.
    std::vector<RoomItemUnit*> Group() const;

private:
    void CheckGroup(engine::LoadContext& ctx) const;
};

}  // namespace rv
