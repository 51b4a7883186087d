#pragma once

#include <string_view>

#include "engine/core/TypeInfo.h"

namespace engine {
class LoadContext;
}  // namespace engine

namespace dialogue {

class Blackboard;

// Checks, for fields already read without error, that every blackboard binding names a declared
// variable whose type can feed the parameter: it follows the field labels into parameters, lists,
// nested structs and task lists. Problems are reported in the load context.
class BindingCheck {
public:
    BindingCheck(const Blackboard& declared, engine::LoadContext& ctx) : declared_(declared), ctx_(ctx) {}

    // The members of a fields object of `type`.
    void Members(const engine::Json& members, const engine::TypeInfo& type);
    // A value whose field label is `label`.
    void Value(const engine::Json& value, std::string_view label);

private:
    void Tasks(const engine::Json& entries);

    const Blackboard& declared_;
    engine::LoadContext& ctx_;
};

}  // namespace dialogue
