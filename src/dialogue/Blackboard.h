#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Variable.h"

namespace dialogue {

// The named, typed variables of one running dialogue. Task and node parameters bound to a variable
// read and write it here.
class Blackboard {
public:
    // A new variable with its type's default; null when the name is empty or taken. The pointer is
    // valid until the next Add.
    Variable* Add(std::string name, VariableType type);
    Variable* Find(std::string_view name);
    const Variable* Find(std::string_view name) const;

    // False when there is no such variable or its type does not fit (see Variable::Get and Set).
    template <class T>
    bool Get(std::string_view name, T& out) const {
        const Variable* v = Find(name);
        return v && v->Get(out);
    }
    template <class T>
    bool Set(std::string_view name, const T& value) {
        Variable* v = Find(name);
        return v && v->Set(value);
    }

    const std::vector<Variable>& variables() const { return variables_; }

private:
    std::vector<Variable> variables_;
};

}  // namespace dialogue
