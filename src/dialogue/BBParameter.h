#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "dialogue/Blackboard.h"
#include "dialogue/ObjectReference.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}  // namespace engine

namespace dialogue {

namespace detail {
enum class BindingForm { Literal, Binding, Bad };
// {"blackboard": "name"} binds to a variable; any other value is a literal. Bad (reported) when the
// binding object is malformed.
BindingForm ReadBinding(const engine::Json& value, std::string& variable, engine::LoadContext& ctx);
// A scene object written in a graph: its name or path from the scene root, or null.
bool ReadObjectName(const engine::Json& value, ObjectReference& out, engine::LoadContext& ctx);
// {"blackboard": "variable"}.
void WriteBinding(const std::string& variable, engine::Json& out);
// A name or path (a held object by its path), or null for none.
void WriteObjectName(const ObjectReference& ref, engine::Json& out);
// The live object of a non-empty reference; null with `problem` when there is none.
engine::Object* ResolveObject(const ObjectReference& ref, engine::World* world, std::string& problem);
// The object of an object, transform or component; null for null.
template <class U>
engine::Object* ObjectOf(U* p) {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<U, engine::Object>) {
        return p;
    } else {
        return &p->gameObject();
    }
}
}  // namespace detail

// How a parameter of type T is written as a literal and converted from a blackboard variable.
template <class T>
struct ParamTraits {
    using Literal = T;
    static bool ReadLiteral(const engine::Json& v, Literal& out, engine::LoadContext& ctx) {
        return engine::FieldCodec<T>::Read(v, out, ctx);
    }
    static bool WriteLiteral(const Literal& literal, engine::Json& out, engine::WriteContext& ctx) {
        return engine::FieldCodec<T>::Write(literal, out, ctx);
    }
    static bool IsEmptyLiteral(const Literal& literal) {
        if constexpr (requires { engine::FieldCodec<T>::IsEmpty(literal); }) {
            return engine::FieldCodec<T>::IsEmpty(literal);
        } else {
            return false;
        }
    }
    static void VisitLiteral(const Literal& literal, engine::FieldVisitor& visitor) {
        if constexpr (requires { engine::FieldCodec<T>::Visit(literal, visitor); }) {
            engine::FieldCodec<T>::Visit(literal, visitor);
        }
    }
    static bool FromLiteral(const Literal& literal, engine::World*, T& out, std::string&) {
        out = literal;
        return true;
    }
    static bool FromVariable(const Variable& var, engine::World*, T& out, std::string&) {
        return var.Get(out);
    }
};

// References to scene objects (or their transform, or a component on them): written as the object's
// name or path; bound to object variables.
template <class U>
struct ParamTraits<engine::Ref<U>> {
    using Literal = ObjectReference;
    static bool ReadLiteral(const engine::Json& v, Literal& out, engine::LoadContext& ctx) {
        return detail::ReadObjectName(v, out, ctx);
    }
    static bool WriteLiteral(const Literal& literal, engine::Json& out, engine::WriteContext&) {
        detail::WriteObjectName(literal, out);
        return true;
    }
    static bool IsEmptyLiteral(const Literal& literal) { return literal.empty(); }
    // A name is looked up in the scene that runs the graph: tools check it there.
    static void VisitLiteral(const Literal& literal, engine::FieldVisitor& visitor) {
        if (literal.path().empty()) return;
        if constexpr (std::is_same_v<U, engine::Object> || std::is_same_v<U, engine::Transform>) {
            visitor.NamedObject(literal.path(), nullptr, engine::TypeLabel<U>());
        } else {
            visitor.NamedObject(literal.path(), &U::StaticType(), engine::TypeLabel<U>());
        }
    }
    static bool FromLiteral(const Literal& literal, engine::World* world, engine::Ref<U>& out,
                            std::string& problem) {
        return Convert(literal, world, out, problem);
    }
    static bool FromVariable(const Variable& var, engine::World* world, engine::Ref<U>& out,
                             std::string& problem) {
        const ObjectReference* ref = var.object();
        return ref && Convert(*ref, world, out, problem);
    }
    static bool Convert(const ObjectReference& ref, engine::World* world, engine::Ref<U>& out,
                        std::string& problem) {
        out = nullptr;
        if (ref.empty()) return true;
        engine::Object* obj = detail::ResolveObject(ref, world, problem);
        if (!obj) return false;
        if constexpr (std::is_same_v<U, engine::Object>) {
            out = obj;
        } else if constexpr (std::is_same_v<U, engine::Transform>) {
            out = &obj->transform();
        } else {
            U* c = obj->GetComponent<U>();
            if (!c) {
                problem =
                    "scene object '" + obj->Path() + "' has no " + engine::TypeLabel<U>() + " component";
                return false;
            }
            out = c;
        }
        return true;
    }
};

// A node or task parameter: a literal value, or bound by name to a blackboard variable. Declare it as
// a field in Describe like any other; read its value through GraphElement::Value.
template <class T>
class BBParameter {
public:
    using Literal = typename ParamTraits<T>::Literal;

    BBParameter() = default;
    BBParameter(Literal value) : literal_(std::move(value)) {}  // NOLINT: defaults read `= 0.5f`

    bool isBound() const { return !variable_.empty(); }
    // The bound variable's name; empty for a literal.
    const std::string& variable() const { return variable_; }
    const Literal& literal() const { return literal_; }
    void Bind(std::string variable) { variable_ = std::move(variable); }
    void SetLiteral(Literal value) {
        variable_.clear();
        literal_ = std::move(value);
    }

    // The value now: the bound variable's, else the literal. False with `problem` when the variable is
    // missing or of a type that cannot feed T, or a named scene object is not there; `out` then holds
    // the literal's value (an empty reference for objects).
    bool Resolve(const Blackboard* blackboard, engine::World* world, T& out, std::string& problem) const {
        if (!isBound()) return ParamTraits<T>::FromLiteral(literal_, world, out, problem);
        const Variable* var = blackboard ? blackboard->Find(variable_) : nullptr;
        if (!var) {
            problem = "blackboard variable '" + variable_ + "' does not exist";
        } else if (ParamTraits<T>::FromVariable(*var, world, out, problem)) {
            return true;
        } else if (problem.empty()) {
            problem = "blackboard variable '" + variable_ + "' of type " + VariableTypeName(var->type()) +
                      " cannot feed a parameter of type " + engine::FieldCodec<T>::TypeName();
        }
        std::string ignored;
        if (!ParamTraits<T>::FromLiteral(literal_, world, out, ignored)) out = T{};
        return false;
    }

private:
    std::string variable_;
    Literal literal_{};
};

}  // namespace dialogue

namespace engine {

// Parameters read either {"blackboard": "variable"} or a literal of their type.
template <class T>
struct FieldCodec<dialogue::BBParameter<T>> {
    static std::string TypeName() { return "param<" + FieldCodec<T>::TypeName() + ">"; }
    static bool Read(const Json& v, dialogue::BBParameter<T>& out, LoadContext& ctx) {
        std::string variable;
        switch (dialogue::detail::ReadBinding(v, variable, ctx)) {
            case dialogue::detail::BindingForm::Binding:
                out.Bind(std::move(variable));
                return true;
            case dialogue::detail::BindingForm::Bad:
                return false;
            case dialogue::detail::BindingForm::Literal:
                break;
        }
        typename dialogue::BBParameter<T>::Literal literal{};
        if (!dialogue::ParamTraits<T>::ReadLiteral(v, literal, ctx)) return false;
        out.SetLiteral(std::move(literal));
        return true;
    }
    static bool Write(const dialogue::BBParameter<T>& value, Json& out, WriteContext& ctx) {
        if (value.isBound()) {
            dialogue::detail::WriteBinding(value.variable(), out);
            return true;
        }
        return dialogue::ParamTraits<T>::WriteLiteral(value.literal(), out, ctx);
    }
    // Unset: not bound, and a literal that is itself unset (no object, an empty text).
    static bool IsEmpty(const dialogue::BBParameter<T>& value) {
        return !value.isBound() && dialogue::ParamTraits<T>::IsEmptyLiteral(value.literal());
    }
    static void Visit(const dialogue::BBParameter<T>& value, FieldVisitor& visitor) {
        if (!value.isBound()) dialogue::ParamTraits<T>::VisitLiteral(value.literal(), visitor);
    }
};

}  // namespace engine
