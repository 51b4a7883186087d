/*
 * Makes the test component known to the type registry and ties each of its members to the name
 * used for it in JSON. The loader fills the members through that table first, and Awake then
 * writes what two of the references point at into the trace. Tests read that line back to check
 * the order of the two steps.
 */
#include "FieldHolder.h"

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "support/EngineHarness.h"

namespace scene_tests {

RV_REGISTER_TYPE(FieldHolder)

void FieldHolder::Describe(engine::TypeBuilder<FieldHolder>& b) {
    // Files and error reports use these names, not the C++ ones: flag is read from "m_Flag" and
    // title from "m_Title".
    b.Field("m_Flag", &FieldHolder::flag)
        .Field("count", &FieldHolder::count)
        .Field("big", &FieldHolder::big)
        .Field("ratio", &FieldHolder::ratio)
        .Field("precise", &FieldHolder::precise)
        .Field("m_Title", &FieldHolder::title)
        .Field("offset", &FieldHolder::offset)
        .Field("spot", &FieldHolder::spot)
        .Field("turn", &FieldHolder::turn)
        .Field("tint", &FieldHolder::tint)
        .Field("area", &FieldHolder::area)
        .Field("mood", &FieldHolder::mood)
        .Field("numbers", &FieldHolder::numbers)
        .Field("words", &FieldHolder::words)
        .Field("main", &FieldHolder::main)
        .Field("rewards", &FieldHolder::rewards)
        .Field("target", &FieldHolder::target)
        .Field("anchor", &FieldHolder::anchor)
        .Field("probe", &FieldHolder::probe)
        .Field("anyComponent", &FieldHolder::anyComponent)
        .Field("crate", &FieldHolder::crate)
        .Field("settings", &FieldHolder::settings);
}

// Yields a hook line such as "Holder.Awake target=Target probe=TargetProbe", with "null" for an
// unset reference.
void FieldHolder::Awake() {
    std::string seen = "Awake target=" + (target ? target->name() : std::string("null"));
    seen += " probe=" + (probe ? probe->who() : std::string("null"));
    testing_support::EngineHarness::Mark(gameObject().name(), seen);
}

}  // namespace scene_tests
