#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "support/EngineHarness.h"
#include "support/Probe.h"

namespace testing_support {

// Tests on objects made in code: a headless engine at 50 frames a second, so that every frame holds
// exactly one fixed step (0.02 s).
class WorldFixture : public ::testing::Test {
protected:
    using Log = std::vector<std::string>;

    EngineHarness h{RV_TEST_FIXTURES, 50};
    engine::World& world = h.engine().world();

    engine::Object* Make(const std::string& name, engine::Object* parent = nullptr, bool active = true) {
        engine::Object* o = world.CreateObject(name, parent ? &parent->transform() : nullptr);
        if (!active) o->SetActive(false);
        return o;
    }
};

}  // namespace testing_support
