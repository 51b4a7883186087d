/*
 * Decides whether one piece of villa furniture stands in the scene, and plays its appearance. Init
 * sets the first state from ownership, comparing Index within the group. Show later overrides that
 * state and hides the rest of the group whatever their Index. Both reach the alternatives through
 * Group.
 */
#include "villa/RoomItemUnit.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "platform/Common.h"
#include "villa/RoomDataManager.h"
#include "villa/RoomItemConfig.h"

namespace rv {

RV_REGISTER_TYPE(RoomItemUnit)

void RoomItemUnit::Describe(engine::TypeBuilder<RoomItemUnit>& b) {
    b.Field("m_Config", &RoomItemUnit::m_Config)
        .Required()
        .Field("GroupUnits", &RoomItemUnit::GroupUnits)
        .Field("EffectPoint", &RoomItemUnit::EffectPoint)
        .Check(&RoomItemUnit::CheckGroup);
}

// Reports at load an object that Group would otherwise leave out silently. An empty reference
// passes.
void RoomItemUnit::CheckGroup(engine::LoadContext& ctx) const {
    for (std::size_t i = 0; i < GroupUnits.size(); ++i) {
        const engine::Object* o = GroupUnits[i].get();
        if (o && !o->GetComponent<RoomItemUnit>())
            ctx.Error("GroupUnits[" + std::to_string(i) + "]: '" + o->name() + "' has no RoomItemUnit");
    }
}

std::vector<RoomItemUnit*> RoomItemUnit::Group() const {
    std::vector<RoomItemUnit*> units;
    for (const auto& ref : GroupUnits) {
        if (const engine::Object* o = ref.get()) {
            if (RoomItemUnit* u = o->GetComponent<RoomItemUnit>()) units.push_back(u);
        }
    }
    return units;
}

std::string RoomItemUnit::Key() const {
    return m_Config ? m_Config->Key() : std::string();
}

int RoomItemUnit::Index() const {
    return m_Config ? m_Config->Index : 0;
}

void RoomItemUnit::Init() {
    const RoomDataManager* data = RoomDataManager::Instance();
    if (!data) return;
    bool shown = m_Config && m_Config->Type != RoomItemConfig::ItemType::Visitor && data->CheckItemOwn(Key());
    if (shown) {
        for (const RoomItemUnit* other : Group()) {
            // With Index 1, 2 and 3 in a group and the first two owned, unit 1 gives way to unit
            // 2, which shows. The comparison is strict, so equal values don't hide each other and
            // alternatives need different ones.
            if (other != this && other->Index() > Index() && data->CheckItemOwn(other->Key())) {
                shown = false;
                break;
            }
        }
    }
    gameObject().SetActive(shown);
}

void RoomItemUnit::Show(bool showEffect) {
    // Activation comes before the clip search below, which does not ask for inactive objects.
    gameObject().SetActive(true);
    for (RoomItemUnit* other : Group()) {
        if (other != this) other->gameObject().SetActive(false);
    }
    for (engine::Animation* clip : gameObject().GetComponentsInChildren<engine::Animation>()) clip->Play();
    if (!showEffect) return;

    engine::World& world = gameObject().world();
    const auto effect = engine::Prefab::Load(world.engine().assets(), kShowEffect);
    // A missing effect costs only the particles; the sound at the end still plays.
    if (!effect) {
        engine::Debug::LogWarning(std::string("RoomItemUnit: no effect '") + kShowEffect + "'");
    } else {
        std::vector<engine::Transform*> points;
        for (const auto& p : EffectPoint) {
            if (engine::Transform* t = p.get()) points.push_back(t);
        }
        if (points.empty()) points.push_back(&transform());
        for (engine::Transform* point : points) {
            engine::Object* spawned = engine::Prefab::Instantiate(*effect, point);
            if (!spawned) continue;
            spawned->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            // Each spawned effect is removed after kEffectSeconds, so repeated shows don't pile up
            // objects.
            world.Destroy(spawned, kEffectSeconds);
        }
    }
    Common::PlaySoundEffect(kShowSound);
}

}  // namespace rv
