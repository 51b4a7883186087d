/*
 * Spawns water drops at random places round the object at a set interval, each with a limited
 * life. A failed spawn or TapClose disables the component, which ends the spawning.
 */
#include "modes/WaterCreator.h"

#include "core/GameRandom.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"

namespace rv {

RV_REGISTER_TYPE(WaterCreator)

void WaterCreator::Describe(engine::TypeBuilder<WaterCreator>& b) {
    b.Field("Obj_Water", &WaterCreator::Obj_Water)
        .Field("lifeTime", &WaterCreator::lifeTime)
        .Field("creatInterval", &WaterCreator::creatInterval)
        .Field("creatRange", &WaterCreator::creatRange);
}

void WaterCreator::Start() {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
}

void WaterCreator::Update() {
    const float now = engine::Time::time();
    if (!(now > lastSpawnTime + creatInterval)) return;
    // Set before the checks and to the current time, so a long frame yields one drop, with no
    // catching up.
    lastSpawnTime = now;
    if (!Obj_Water) {
        engine::Debug::LogError("WaterCreator '" + gameObject().name() + "': no Obj_Water");
        // Disabling keeps the same error from being logged again at every interval.
        SetEnabled(false);
        return;
    }
    engine::Object* drop = engine::Prefab::Instantiate(*Obj_Water, &transform());
    if (!drop) {
        engine::Debug::LogError("WaterCreator '" + gameObject().name() + "': cannot copy Obj_Water '" +
                                Obj_Water->name() + "'");
        SetEnabled(false);
        return;
    }
    drop->world().Destroy(drop, lifeTime);
    const engine::Vector3 tap = transform().position();
    auto within = [](float centre, float range) {
        // For centre 5 and range 2, a Unit of 0 gives 4, 0.5 gives 5 and 1 gives 6.
        return centre - range / 2 + GameRandom::Unit() * range;
    };
    const float x = within(tap.x, creatRange.x);
    const float y = within(tap.y, creatRange.y);
    drop->transform().SetPosition({x, y, 0});
}

void WaterCreator::TapClose() {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Stop();
    // Drops already spawned keep their own scheduled destruction.
    SetEnabled(false);
}

}  // namespace rv
