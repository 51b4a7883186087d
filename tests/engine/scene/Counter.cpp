/*
 * Registers Counter and the names by which its fields and its Count method are reached, leaving
 * presses out.
 */
#include "Counter.h"

#include "engine/core/TypeBuilder.h"

namespace scene_tests {

RV_REGISTER_TYPE(Counter)

void Counter::Describe(engine::TypeBuilder<Counter>& b) {
    b.Field("handle", &Counter::handle)
        .Field("shelf", &Counter::shelf)
        .Field("box", &Counter::box)
        .Field("note", &Counter::note)
        .Method("Count", &Counter::Count);
}

}  // namespace scene_tests
