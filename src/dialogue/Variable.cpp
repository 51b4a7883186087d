/*
 * Keeps a variable's stored value matched to its declared type when it is built, pointed at an
 * object or loaded from JSON. Both switches choose the variant alternative from the type tag, so
 * the two agree from construction on. JSON that cannot be decoded leaves the previous value in
 * place.
 */
#include "dialogue/Variable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"

namespace dialogue {

namespace {
// Each case must return the exact alternative of its kind: a plain 0 for Float would store an int,
// and readers that ask the variant for a float would miss it.
Variable::Value DefaultOf(VariableType type) {
    switch (type) {
        case VariableType::Bool:
            return false;
        case VariableType::Int:
            return 0;
        case VariableType::Float:
            return 0.0f;
        case VariableType::String:
            return std::string();
        case VariableType::Vector2:
            return engine::Vector2{};
        case VariableType::Vector3:
            return engine::Vector3{};
        case VariableType::Color:
            return engine::Color{};
        case VariableType::Object:
            return ObjectReference{};
    }
    return false;
}

template <class T>
bool ReadAs(const engine::Json& json, Variable::Value& value, engine::LoadContext& ctx) {
    // Decoding goes into a local first, so a failed read cannot leave a half-written value in the
    // variable.
    T v{};
    if (!engine::FieldCodec<T>::Read(json, v, ctx)) return false;
    value = std::move(v);
    return true;
}
}  // namespace

Variable::Variable(std::string name, VariableType type)
    : name_(std::move(name)), type_(type), value_(DefaultOf(type)) {}

// Set forwards raw object pointers here; a null pointer is not refused, only a variable of another
// type is.
bool Variable::SetObject(engine::Object* object) {
    if (type_ != VariableType::Object) return false;
    value_ = ObjectReference(object);
    return true;
}

bool Variable::Read(const engine::Json& json, engine::LoadContext& ctx) {
    switch (type_) {
        case VariableType::Bool:
            return ReadAs<bool>(json, value_, ctx);
        case VariableType::Int:
            return ReadAs<int>(json, value_, ctx);
        case VariableType::Float:
            return ReadAs<float>(json, value_, ctx);
        case VariableType::String:
            return ReadAs<std::string>(json, value_, ctx);
        case VariableType::Vector2:
            return ReadAs<engine::Vector2>(json, value_, ctx);
        case VariableType::Vector3:
            return ReadAs<engine::Vector3>(json, value_, ctx);
        case VariableType::Color:
            return ReadAs<engine::Color>(json, value_, ctx);
        case VariableType::Object:
            if (json.is_null()) {
                value_ = ObjectReference{};
                return true;
            }
            // An empty string does not mean "no object": it falls through to the error, and only
            // null clears the reference.
            if (json.is_string() && !json.get<std::string>().empty()) {
                value_ = ObjectReference(json.get<std::string>());
                return true;
            }
            ctx.Error("expected a scene object's name or path, or null");
            return false;
    }
    return false;
}

}  // namespace dialogue
