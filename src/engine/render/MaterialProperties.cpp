/*
 * Stores named values in four separate lists, one per value type, searched linearly. The typed
 * setters go through Put and the typed getters through Find, so replacing and lookup work alike
 * for each type. The same name may exist in several lists at once, since the lists know nothing of
 * each other.
 */
#include "engine/render/MaterialProperties.h"

namespace engine {

template <class T>
void MaterialProperties::Put(Table<T>& table, std::string_view name, T value) {
    // Overwriting in place keeps names unique within a table, which Find relies on when it stops
    // at the first match.
    for (auto& [key, v] : table) {
        if (key == name) {
            v = std::move(value);
            return;
        }
    }
    table.emplace_back(std::string(name), std::move(value));
}

// The pointer refers into the table's storage, so it must not be kept across a Put or Clear.
template <class T>
const T* MaterialProperties::Find(const Table<T>& table, std::string_view name) {
    for (const auto& [key, v] : table) {
        if (key == name) return &v;
    }
    return nullptr;
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
}
void MaterialProperties::SetColor(std::string_view name, Color value) {
    Put(colors_, name, value);
}
void MaterialProperties::SetVector(std::string_view name, Vector4 value) {
    Put(vectors_, name, value);
}
void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Put(textures_, name, std::move(value));
}

bool MaterialProperties::GetFloat(std::string_view name, float& out) const {
    const float* v = Find(floats_, name);
    if (v) out = *v;
    return v != nullptr;
}
bool MaterialProperties::GetColor(std::string_view name, Color& out) const {
    const Color* v = Find(colors_, name);
    if (v) out = *v;
    return v != nullptr;
}
bool MaterialProperties::GetVector(std::string_view name, Vector4& out) const {
    const Vector4* v = Find(vectors_, name);
    if (v) out = *v;
    return v != nullptr;
}
std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const {
    const auto* v = Find(textures_, name);
    return v ? *v : nullptr;
}
float MaterialProperties::GetFloatOr(std::string_view name, float fallback) const {
    // `fallback` is a by-value copy that GetFloat overwrites only when the property is set, so it
    // holds the right answer either way.
    GetFloat(name, fallback);
    return fallback;
}
Color MaterialProperties::GetColorOr(std::string_view name, Color fallback) const {
    GetColor(name, fallback);
    return fallback;
}

bool MaterialProperties::HasProperty(std::string_view name) const {
    // A texture explicitly set to null still counts, because Find tests for the entry and not for
    // its value.
    return Find(floats_, name) || Find(colors_, name) || Find(vectors_, name) || Find(textures_, name);
}

void MaterialProperties::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
    textures_.clear();
}

}  // namespace engine
