#include "dialogue/BBParameter.h"

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/util/JsonUtil.h"

namespace dialogue::detail {

BindingForm ReadBinding(const engine::Json& value, std::string& variable, engine::LoadContext& ctx) {
    if (!value.is_object()) return BindingForm::Literal;
    auto it = value.find("blackboard");
    if (it == value.end()) return BindingForm::Literal;
    // An object with this key is never passed on as a literal: {"blackboard": "speed", "x": 1} has
    // two members and is Bad.
    if (value.size() != 1 || !it->is_string() || it->get<std::string>().empty()) {
        ctx.Error("a blackboard binding is {\"blackboard\": \"variable name\"}");
        return BindingForm::Bad;
    }
    variable = it->get<std::string>();
    return BindingForm::Binding;
}

bool ReadObjectName(const engine::Json& value, ObjectReference& out, engine::LoadContext& ctx) {
    if (value.is_null()) {
        out = ObjectReference{};
        return true;
    }
    if (value.is_string() && !value.get<std::string>().empty()) {
        out = ObjectReference(value.get<std::string>());
        return true;
    }
    ctx.Error("expected a scene object's name or path, or null");
    return false;
}

void WriteBinding(const std::string& variable, engine::Json& out) {
    out = engine::Json::object();
    out["blackboard"] = variable;
}

void WriteObjectName(const ObjectReference& ref, engine::Json& out) {
    if (!ref.path().empty()) {
        out = ref.path();
    } else if (engine::Object* held = ref.heldObject()) {
        out = held->Path();
    } else {
        out = nullptr;
    }
}

engine::Object* ResolveObject(const ObjectReference& ref, engine::World* world, std::string& problem) {
    // Without a world the reference fails with the same message as a name that is not found.
    engine::Object* obj = world ? ref.Resolve(*world) : nullptr;
    if (!obj) problem = "no scene object '" + ref.Describe() + "'";
    return obj;
}

}  // namespace dialogue::detail
