/*
 * Registers the test asset type and ties three field names to the members that hold their values.
 */
#include "TestSettings.h"

#include "engine/core/TypeBuilder.h"

namespace scene_tests {

RV_REGISTER_TYPE(TestSettings)

void TestSettings::Describe(engine::TypeBuilder<TestSettings>& b) {
    b.Field("speed", &TestSettings::speed)
        .Field("names", &TestSettings::names)
        .Field("welcome", &TestSettings::welcome);
}

}  // namespace scene_tests
