/*
 * Maps variable kinds to their graph-file names and back through one table, and decides which
 * field labels a kind may supply. Name lookups are linear scans, and names must match exactly,
 * including case.
 */
#include "dialogue/VariableType.h"

#include <array>
#include <utility>

namespace dialogue {

namespace {
// Serves both directions. A row fewer than the declared 8 would leave a null name for
// ParseVariableType to compare against.
constexpr std::array<std::pair<VariableType, const char*>, 8> kNames{{
    {VariableType::Bool, "bool"},
    {VariableType::Int, "int"},
    {VariableType::Float, "float"},
    {VariableType::String, "string"},
    {VariableType::Vector2, "Vector2"},
    {VariableType::Vector3, "Vector3"},
    {VariableType::Color, "Color"},
    {VariableType::Object, "object"},
}};
}  // namespace

const char* VariableTypeName(VariableType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type) return name;
    }
    return "?";
}

std::optional<VariableType> ParseVariableType(std::string_view name) {
    for (const auto& [t, n] : kNames) {
        if (name == n) return t;
    }
    return std::nullopt;
}

bool CanFeed(VariableType type, std::string_view label) {
    switch (type) {
        case VariableType::Bool:
            return label == "bool";
        case VariableType::Int:
            return label == "int" || label == "long" || label == "float" || label == "double" ||
                   label == "enum";
        case VariableType::Float:
            // Floats do not feed "int", so no fraction is dropped silently; Variable::Get refuses
            // the same pairing.
            return label == "float" || label == "double";
        case VariableType::String:
            return label == "string";
        case VariableType::Vector2:
        case VariableType::Vector3:
            return label == "Vector2" || label == "Vector3";
        case VariableType::Color:
            return label == "Color";
        case VariableType::Object:
            // Only the prefix is tested, so "ref<Camera>" passes whatever type it names.
            return label.starts_with("ref<");
    }
    return false;
}

}  // namespace dialogue
