#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mood.h"
#include "RewardEntry.h"
#include "TestSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "support/Probe.h"

namespace scene_tests {

// One field of every kind the loader reads. Its Awake logs what its references point at, which shows
// that fields are read before any Awake.
class FieldHolder : public engine::Component {
    RV_COMPONENT(FieldHolder, engine::Component)
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string title;
    engine::Vector2 offset;
    engine::Vector3 spot;
    engine::Quaternion turn;
    engine::Color tint;
    engine::Rect area;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> words;
    RewardEntry main;
    std::vector<RewardEntry> rewards;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<testing_support::Probe> probe;
    engine::Ref<engine::Component> anyComponent;
    std::shared_ptr<engine::Prefab> crate;
    std::shared_ptr<TestSettings> settings;

    void Awake() override;
};

}  // namespace scene_tests
