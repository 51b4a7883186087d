#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class Object;

// A call a scene wires to a UI event: the method of that name on the components of `target`
// (Object::SendMessage), with `argument` for methods that take a string.
// Serialized: "target" (an object of the same file), "method", "argument".
struct PersistentCall {
    RV_STRUCT(PersistentCall)
    Ref<Object> target;
    std::string method;
    std::string argument;

    // Makes every call; a missing target or method is logged naming `owner` and `event`.
    static void InvokeAll(const std::vector<PersistentCall>& calls, std::string_view owner,
                          std::string_view event);
};

}  // namespace engine
