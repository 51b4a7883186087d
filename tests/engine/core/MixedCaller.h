#pragma once

#include "Caller.h"
#include "LeadingBase.h"

namespace core_tests {

// A caller laid out after another base, whose own type declares no methods or fields: calls by name
// go to its parent's table.
class MixedCaller : public LeadingBase, public Caller {
    RV_COMPONENT(MixedCaller, Caller)
public:
    using Caller::Caller;
};

}  // namespace core_tests
