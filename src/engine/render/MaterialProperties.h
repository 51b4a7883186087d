#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Vector4.h"

namespace engine {

class Texture;

// Named shader properties: floats, colours, vectors and textures ("_MainTex", "_Color", ...).
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    // False (and `out` untouched) when the property is not set.
    bool GetFloat(std::string_view name, float& out) const;
    bool GetColor(std::string_view name, Color& out) const;
    bool GetVector(std::string_view name, Vector4& out) const;
    // The texture, or null.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // Convenience: the value, or `fallback` when unset.
    float GetFloatOr(std::string_view name, float fallback) const;
    Color GetColorOr(std::string_view name, Color fallback) const;

    bool HasProperty(std::string_view name) const;
    bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;
    template <class T>
    static void Put(Table<T>& table, std::string_view name, T value);
    template <class T>
    static const T* Find(const Table<T>& table, std::string_view name);

    Table<float> floats_;
    Table<Color> colors_;
    Table<Vector4> vectors_;
    Table<std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
