/*
 * Resolves a shader name to a blend mode and, for some names, a pixel pass, and builds materials
 * from JSON files. A name is sought in a fixed table first and in the pass registry second. Load
 * settles the shader before it reads any property, because the pass found decides which keys and
 * kinds are accepted. A bad property is reported and skipped while the rest of the material still
 * loads, and the result is stored in the asset database.
 */
#include "engine/render/Material.h"

#include <array>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/render/PixelPass.h"
#include "engine/render/PixelPassRegistry.h"
#include "engine/render/Texture.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
// Shaders that need no pixel pass: each differs from the others only in its blend mode. These
// names win over a registered pass of the same name.
constexpr std::array<std::pair<std::string_view, BlendMode>, 5> kShaders{{
    {"Sprites/Default", BlendMode::Alpha},
    {"Sprites/Additive", BlendMode::Additive},
    {"Sprites/Multiply", BlendMode::Multiply},
    {"Sprites/Premultiplied", BlendMode::Premultiplied},
    {"Unlit/Opaque", BlendMode::Opaque},
}};
}  // namespace

Material::Material(std::string shader) {
    SetShader(std::move(shader));
}

// `blend` is written only on a match, so the caller has to set it when this returns false.
bool Material::KnownShader(std::string_view shader, BlendMode& blend) {
    for (const auto& [name, mode] : kShaders) {
        if (name == shader) {
            blend = mode;
            return true;
        }
    }
    return false;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    // Dropped before the lookup so that a change from a pass to a built-in name leaves no old pass
    // behind: going to "Sprites/Additive" ends with a null pass and Additive blending.
    pass_ = nullptr;
    if (KnownShader(shader_, blend_)) return;
    pass_ = PixelPassRegistry::Instance().Find(shader_);
    if (pass_) {
        blend_ = pass_->blend();
    } else {
        // Only the drawing falls back; shader_ keeps the name that was asked for.
        blend_ = BlendMode::Alpha;
        Logger::Instance().Write(LogType::Warning, "material '" + name_ + "': unknown shader '" + shader_ +
                                                       "', drawn as " + kDefaultShader);
    }
}

std::shared_ptr<Material> Material::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Material>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".material.json", j);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    if (!j.is_object()) {
        ctx.Error("a material is an object");
        return nullptr;
    }
    auto material = std::make_shared<Material>(Material(kDefaultShader));
    // Named before SetShader runs again, since its warning quotes the name.
    material->name_ = std::string(name);
    if (auto s = j.find("shader"); s != j.end()) {
        if (s->is_string()) {
            material->SetShader(s->get<std::string>());
        } else {
            ctx.Error("\"shader\" must be a name");
        }
    }
    // Against the pass's declared properties: the right kind, and one that it reads.
    auto fits = [&](const std::string& key, PassPropertyKind kind) {
        // Without a pass there are no declared properties to check against, so every key is
        // accepted.
        if (!material->pass_) return true;
        PassPropertyKind declared = kind;
        // A key the pass does not declare is only a warning, a key of the wrong kind an error;
        // either way the caller drops the property.
        if (!material->pass_->KindOf(key, declared)) {
            ctx.Warning("pass '" + material->shader_ + "' reads no property '" + key + "'");
            return false;
        }
        if (declared != kind) {
            ctx.Error("pass '" + material->shader_ + "' reads '" + key + "' as a " +
                      std::string(PassPropertyKindName(declared)) + ", not a " +
                      std::string(PassPropertyKindName(kind)));
            return false;
        }
        return true;
    };
    // Runs `read` on each property of one section; an absent section is fine. The place, such as
    // "floats 'x'", tells messages which property they concern, and is cleared afterwards so that
    // later ones do not carry it.
    auto section = [&](const char* key, auto read) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_object()) {
            ctx.Error(std::string("\"") + key + "\" must be an object of properties");
            return;
        }
        for (auto p = it->begin(); p != it->end(); ++p) {
            ctx.place = std::string(key) + " '" + p.key() + "'";
            read(p.key(), p.value());
        }
        ctx.place.clear();
    };
    section("floats", [&](const std::string& key, const Json& v) {
        float f = 0;
        // Checked before the value is parsed, so a rejected key is not also reported for its
        // value.
        if (!fits(key, PassPropertyKind::Float)) return;
        if (FieldCodec<float>::Read(v, f, ctx)) material->SetFloat(key, f);
    });
    section("colors", [&](const std::string& key, const Json& v) {
        Color c;
        if (!fits(key, PassPropertyKind::Color)) return;
        if (FieldCodec<Color>::Read(v, c, ctx)) material->SetColor(key, c);
    });
    section("vectors", [&](const std::string& key, const Json& v) {
        float f[4] = {0, 0, 0, 0};
        if (!fits(key, PassPropertyKind::Vector)) return;
        bool numbers = v.is_array() && v.size() == 4;
        // Stops at the first element that is not a number: if v[2] fails, v[3] is not tried and
        // one error covers the whole vector.
        for (std::size_t i = 0; numbers && i < 4; ++i) numbers = JsonUtil::ToFloat(v[i], f[i]);
        if (!numbers) {
            ctx.Error("expected [x, y, z, w]");
            return;
        }
        material->SetVector(key, {f[0], f[1], f[2], f[3]});
    });
    section("textures", [&](const std::string& key, const Json& v) {
        if (!fits(key, PassPropertyKind::Texture)) return;
        if (!v.is_string()) {
            ctx.Error("expected a texture name");
            return;
        }
        const std::string texName = v.get<std::string>();
        std::shared_ptr<Texture> tex = Texture::Load(db, texName);
        // A texture that does not load leaves the property unset, and the material is still kept.
        if (tex) material->SetTexture(key, tex);
    });
    // Catches misspelt sections, which the lookups above would pass over silently.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "shader" && k != "floats" && k != "colors" && k != "vectors" && k != "textures") {
            ctx.Error("unknown member '" + k + "' of a material");
        }
    }
    // Stored even when properties were skipped, so a later Load that finds it cached returns at
    // the top without parsing or reporting again.
    db.Store(kAssetKind, name, material);
    return material;
}

}  // namespace engine
