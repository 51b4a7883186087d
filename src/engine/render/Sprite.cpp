/*
 * Turns an asset name into a sprite: a texture, a rectangle within it, and the pivot, border and
 * pixel scale to draw it with. Load splits the name at '#', gets the picture from Texture2D::Load,
 * then lays the optional .sprite.json over the defaults, first the file's settings and then the
 * region's. Finished sprites are stored in the asset database under the full name, so two regions
 * of a picture are separate sprites. Create builds sprites directly, without the database. uv and
 * uvBorder convert the stored pixel values to texture fractions on each call.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/render/Texture2D.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

// The array must hold exactly n numbers. A failure part way leaves the earlier entries of `out`
// overwritten, so callers read it only after a true result.
bool Numbers(const Json& v, std::size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!JsonUtil::ToFloat(v[i], out[i])) return false;
    }
    return true;
}

struct SpriteInfo {
    Vector2 pivot{0.5f, 0.5f};
    NineSlice::Border border;
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
};

// Reads pivot, border and pixelsPerUnit members of `j` over `info`; false (reported) on a bad value.
bool ReadInfo(const Json& j, SpriteInfo& info, LoadContext& ctx, const std::string& where) {
    // A bad member keeps the value `info` already had and the others are still read, so one
    // mistake does not discard the rest.
    bool ok = true;
    float f[4];
    if (auto it = j.find("pivot"); it != j.end()) {
        if (Numbers(*it, 2, f)) {
            info.pivot = {f[0], f[1]};
        } else {
            ctx.Error(where + "\"pivot\" must be [x, y]");
            ok = false;
        }
    }
    if (auto it = j.find("border"); it != j.end()) {
        if (Numbers(*it, 4, f) && f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[3] >= 0) {
            info.border = {f[0], f[1], f[2], f[3]};
        } else {
            ctx.Error(where + "\"border\" must be [left, bottom, right, top] pixels");
            ok = false;
        }
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (float ppu = 0.0f; JsonUtil::ToFloat(*it, ppu) && ppu > 0) {
            info.pixelsPerUnit = ppu;
        } else {
            ctx.Error(where + "\"pixelsPerUnit\" must be a number above 0");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// A scale of zero or below falls back to the default, which keeps size() from dividing by zero.
// The name starts as the texture's; Load replaces it with the asset name.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               NineSlice::Border border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      border_(border) {
    if (texture_) name_ = texture_->name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, NineSlice::Border border) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size is read before the pointer is moved on; a null texture gives an empty rectangle.
    Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
           texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(std::move(texture), r);
}

Rect Sprite::uv() const {
    if (!texture_) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

// Borders are fractions of the whole texture, not of the sprite's rectangle: 8 pixels on a
// 64-pixel-wide texture give 0.125 for any region.
NineSlice::Border Sprite::uvBorder() const {
    if (!texture_) return {};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {border_.left / w, border_.bottom / h, border_.right / w, border_.top / h};
}

std::shared_ptr<Sprite> Sprite::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Sprite>(kAssetKind, name)) return cached;
    const std::size_t hash = name.find('#');
    // Without a '#', substr gets npos and the base is the whole name.
    const std::string_view base = name.substr(0, hash);
    const std::string region =
        hash == std::string_view::npos ? std::string() : std::string(name.substr(hash + 1));
    std::shared_ptr<Texture2D> texture = Texture2D::Load(db, base);
    if (!texture) return nullptr;

    SpriteInfo info;
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // No region asked for, which includes a name ending in '#', means the whole picture, and that
    // needs no settings file.
    bool regionFound = region.empty();
    if (auto meta = db.Resolve(base, {".sprite.json"})) {
        Json j;
        std::string error;
        LoadContext ctx(meta->string(), &db);
        if (!JsonUtil::ParseFile(*meta, j, error)) {
            Logger::Instance().Write(LogType::Error, error);
        } else if (!j.is_object()) {
            ctx.Error("sprite settings must be an object");
        } else {
            // The result is ignored on purpose of loading anyway: bad settings are reported and
            // the defaults stand in.
            ReadInfo(j, info, ctx, "");
            auto regions = j.find("regions");
            if (regions != j.end() && !regions->is_object())
                ctx.Error("\"regions\" must be an object of rectangles");
            if (!region.empty() && regions != j.end() && regions->is_object()) {
                if (auto r = regions->find(region); r != regions->end()) {
                    float f[4];
                    // A region is a bare array or an object with "rect"; an object lacking it
                    // fails the array test in Numbers.
                    const Json* rectValue = r->is_object() && r->contains("rect") ? &r->at("rect") : &*r;
                    const std::string where = "region '" + region + "': ";
                    if (!Numbers(*rectValue, 4, f) || f[2] <= 0 || f[3] <= 0) {
                        ctx.Error(where + "a region is [x, y, width, height] pixels");
                    } else if (f[0] < 0 || f[1] < 0 || f[0] + f[2] > rect.width ||
                               f[1] + f[3] > rect.height) {
                        ctx.Error(where + "the rectangle leaves the picture");
                    } else {
                        // Until here `rect` is the whole picture, which the bounds test relies on:
                        // in a 64-pixel width, x 48 with width 16 passes and width 17 does not.
                        rect = {f[0], f[1], f[2], f[3]};
                        regionFound = true;
                        if (r->is_object()) ReadInfo(*r, info, ctx, where);
                    }
                }
            }
        }
    }
    // Reached for an unknown region, a refused rectangle, or a settings file that is absent or
    // unreadable.
    if (!regionFound) {
        db.ReportMissing(kAssetKind, name);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(texture, rect, info.pivot, info.pixelsPerUnit, info.border);
    sprite->name_ = std::string(name);
    db.Store(kAssetKind, name, sprite);
    return sprite;
}

}  // namespace engine
