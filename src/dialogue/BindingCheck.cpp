/*
 * Walks parameter JSON alongside the field labels of its type and checks each blackboard binding
 * it meets against the declared variables. Members looks up each key's label, and Value peels that
 * label layer by layer, going back into itself, Members or Tasks for nested content. They share
 * the context's place, which Members and Tasks extend and then restore.
 */
#include "dialogue/BindingCheck.h"

#include <string>

#include "dialogue/Blackboard.h"
#include "dialogue/GraphElementType.h"
#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"

namespace dialogue {

namespace {
// The inner label of "prefix<inner>", or nothing.
bool Inner(std::string_view label, std::string_view prefix, std::string_view& inner) {
    // At least one character must lie between the brackets: with the prefix "param<" (6) a label
    // needs 8, so "param<>" is refused.
    if (!label.starts_with(prefix) || !label.ends_with('>') || label.size() < prefix.size() + 2) return false;
    // Only the outermost bracket goes: "param<list<int>>" has 16 characters, and 16 - 6 - 1 = 9
    // leaves "list<int>".
    inner = label.substr(prefix.size(), label.size() - prefix.size() - 1);
    return true;
}
}  // namespace

void BindingCheck::Members(const engine::Json& members, const engine::TypeInfo& type) {
    if (!members.is_object()) return;
    // Kept because nested calls overwrite the place; each key is appended to this same starting
    // text.
    const std::string outer = ctx_.place;
    for (auto it = members.begin(); it != members.end(); ++it) {
        void* self = nullptr;
        const engine::FieldInfo* field = type.FindField(it.key(), self);
        if (!field) continue;
        ctx_.place = outer.empty() ? "field '" + it.key() + "'" : outer + " field '" + it.key() + "'";
        Value(it.value(), field->typeName);
    }
    ctx_.place = outer;
}

void BindingCheck::Value(const engine::Json& value, std::string_view label) {
    std::string_view inner;
    if (Inner(label, "param<", inner)) {
        auto binding = value.is_object() ? value.find("blackboard") : value.end();
        // Not a binding itself, but a literal list or struct can hold bindings deeper down, so it
        // is checked again under the inner label.
        if (!value.is_object() || binding == value.end() || !binding->is_string()) {
            Value(value, inner);
            return;
        }
        const std::string name = binding->get<std::string>();
        const Variable* var = declared_.Find(name);
        if (!var) {
            ctx_.Error("blackboard variable '" + name + "' is not declared");
        } else if (!CanFeed(var->type(), inner)) {
            ctx_.Error("blackboard variable '" + name + "' of type " + VariableTypeName(var->type()) +
                       " cannot feed a parameter of type " + std::string(inner));
        }
        return;
    }
    if (Inner(label, "list<", inner)) {
        if (value.is_array()) {
            for (const auto& item : value) Value(item, inner);
        }
        return;
    }
    if (label == "tasks") {
        Tasks(value);
        return;
    }
    if (!value.is_object()) return;
    if (const engine::TypeInfo* nested = engine::TypeRegistry::Instance().Find(label))
        Members(value, *nested);
}

void BindingCheck::Tasks(const engine::Json& entries) {
    if (!entries.is_array()) return;
    const std::string outer = ctx_.place;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::Json& entry = entries[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
        const GraphElementType* type = GraphElementType::FindTaskType(entry["type"].get<std::string>());
        if (!type) continue;
        // The position counts skipped entries too, so "task 2" is the third element of the list as
        // written.
        const std::string place = (outer.empty() ? "" : outer + " ") + "task " + std::to_string(i);
        if (auto agent = entry.find("agent"); agent != entry.end()) {
            ctx_.place = place + " agent";
            // The agent stands beside "parameters", where no field gives it a label, so the label
            // is supplied here.
            Value(*agent, "param<ref<Object>>");
        }
        if (auto params = entry.find("parameters"); params != entry.end()) {
            ctx_.place = place;
            Members(*params, *type);
        }
    }
    ctx_.place = outer;
}

}  // namespace dialogue
