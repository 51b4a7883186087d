#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/BlendMode.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

class AssetDatabase;

// A shader name with named properties. The software renderer knows these shaders:
//   "Sprites/Default" (alpha blending), "Sprites/Additive", "Sprites/Multiply",
//   "Sprites/Premultiplied" (colour already multiplied by alpha) and "Unlit/Opaque" (no blending);
// each draws "_MainTex" tinted by "_Color". Any other name draws as "Sprites/Default" and is logged
// when the material is made. A copy is a new, independent material.
// As an asset, "<name>.material.json" is
//   {"shader": "Sprites/Default", "floats": {"_Amount": 1}, "colors": {"_Color": [1, 1, 1, 1]},
//    "vectors": {"_ScaleOffset": [0, 0, 1, 1]}, "textures": {"_MainTex": "Texture/x"}}
class Material : public MaterialProperties {
public:
    static constexpr const char* kAssetKind = "Material";
    static constexpr const char* kDefaultShader = "Sprites/Default";

    explicit Material(std::string shader = kDefaultShader);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Load(AssetDatabase& db, std::string_view name);

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);
    BlendMode blendMode() const { return blend_; }
    // False for a shader name the renderer does not know.
    static bool KnownShader(std::string_view shader, BlendMode& blend);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string shader_;
    BlendMode blend_ = BlendMode::Alpha;
    std::string name_;
};

}  // namespace engine
