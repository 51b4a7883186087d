/*
 * Picks the texture kind for an asset name: a cached render texture first, then one with a
 * settings file, and otherwise a picture through Texture2D.
 */
#include "engine/render/Texture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Texture> Texture::Load(AssetDatabase& db, std::string_view name) {
    if (auto target = db.Cached<RenderTexture>(RenderTexture::kAssetKind, name)) return target;
    if (db.Resolve(name, {".rendertexture.json"})) return RenderTexture::Load(db, name);
    return Texture2D::Load(db, name);
}

}  // namespace engine
