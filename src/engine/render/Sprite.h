#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/NineSlice.h"

namespace engine {

class AssetDatabase;
class Texture;

// A part of a texture drawn as a picture in the world or the UI: its rectangle in texture pixels
// (origin bottom-left), a pivot (0..1 of the rectangle; the point at the object's position), pixels
// per world unit and nine-slice borders in pixels.
//
// As an asset, "Texture/x" is the whole picture Texture/x.png (or .svg) and "Texture/x#name" its atlas
// region "name". An optional Texture/x.sprite.json beside the picture gives
//   {"pivot": [0.5, 0.5], "border": [left, bottom, right, top], "pixelsPerUnit": 100,
//    "regions": {"name": [x, y, w, h], "other": {"rect": [x, y, w, h], "pivot": [...], "border": [...]}}}
// Region rectangles are pixels from the picture's left and bottom edges; a region takes the file's
// pivot, border and pixels per unit unless it names its own. "filterMode" ("Point" or "Bilinear")
// and "wrapMode" ("Clamp" or "Repeat") set how the picture is sampled.
class Sprite {
public:
    static constexpr const char* kAssetKind = "Sprite";
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
           float pixelsPerUnit = kDefaultPixelsPerUnit, NineSlice::Border border = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit,
                                          NineSlice::Border border = {});
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Load(AssetDatabase& db, std::string_view name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    NineSlice::Border border() const { return border_; }
    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The rectangle in texture coordinates (0..1).
    Rect uv() const;
    // Borders in texture coordinates.
    NineSlice::Border uvBorder() const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    NineSlice::Border border_;
};

}  // namespace engine
