#pragma once

#include <optional>
#include <string_view>

namespace dialogue {

// The kinds of value a blackboard variable holds.
enum class VariableType { Bool, Int, Float, String, Vector2, Vector3, Color, Object };

// The name of a kind in graph files: "bool", "int", "float", "string", "Vector2", "Vector3", "Color",
// "object".
const char* VariableTypeName(VariableType type);
std::optional<VariableType> ParseVariableType(std::string_view name);

// Whether a variable of `type` can feed a value with the field label `valueLabel` (the label the field
// codecs give a type: "float", "enum", "ref<Camera>", ...). Ints feed floats and enumerations, the two
// vector kinds feed each other, objects feed every reference.
bool CanFeed(VariableType type, std::string_view valueLabel);

}  // namespace dialogue
