#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/BlendMode.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

class AssetDatabase;
class PixelPass;

// A shader name with named properties. The software renderer draws these shaders itself:
//   "Sprites/Default" (alpha blending), "Sprites/Additive", "Sprites/Multiply",
//   "Sprites/Premultiplied" (colour already multiplied by alpha) and "Unlit/Opaque" (no blending);
// each draws "_MainTex" tinted by "_Color". Any other name is looked up among the pixel passes
// (PixelPassRegistry): the material's draws then take their colours from that pass, which reads the
// material's properties. A name that is neither draws as "Sprites/Default" and is logged once, when the
// material is made. A copy is a new, independent material.
// As an asset, "<name>.material.json" is
//   {"shader": "Sprites/Default", "floats": {"_Amount": 1}, "colors": {"_Color": [1, 1, 1, 1]},
//    "vectors": {"_ScaleOffset": [0, 0, 1, 1]}, "textures": {"_MainTex": "Texture/x"}}
// For a pass, a property it reads set in the section of another kind is an error, and one it does not
// read a warning; both name the file and the property, and the property is left out.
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
    /// The pixel pass the shader names; null for the built-in shaders.
    const std::shared_ptr<const PixelPass>& pass() const { return pass_; }
    // False for a shader name the renderer does not know.
    static bool KnownShader(std::string_view shader, BlendMode& blend);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string shader_;
    BlendMode blend_ = BlendMode::Alpha;
    std::shared_ptr<const PixelPass> pass_;
    std::string name_;
};

}  // namespace engine
