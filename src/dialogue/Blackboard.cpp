/*
 * Keeps the variables in a vector and finds them by linear search on the exact name. Add goes
 * through Find first, so it never creates a second variable of one name.
 */
#include "dialogue/Blackboard.h"

namespace dialogue {

Variable* Blackboard::Add(std::string name, VariableType type) {
    if (name.empty() || Find(name)) return nullptr;
    variables_.emplace_back(std::move(name), type);
    return &variables_.back();
}

Variable* Blackboard::Find(std::string_view name) {
    for (auto& v : variables_) {
        if (v.name() == name) return &v;
    }
    return nullptr;
}

const Variable* Blackboard::Find(std::string_view name) const {
    for (const auto& v : variables_) {
        if (v.name() == name) return &v;
    }
    return nullptr;
}

}  // namespace dialogue
