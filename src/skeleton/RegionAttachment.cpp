/*
 * Sizes and places a rectangle that shows an atlas region. Copies take over the placement, size
 * and colour and share the region, and CopyWithRegion changes only its copy, so slots showing the
 * original are not affected. Corners gives the rectangle in bone space, from where
 * SkeletonAnimation carries it on to the object.
 */
#include "skeleton/RegionAttachment.h"

#include <cmath>
#include <numbers>

#include "skeleton/AtlasRegion.h"

namespace skeleton {

RegionAttachment::RegionAttachment(std::string name, std::shared_ptr<const AtlasRegion> region)
    : Attachment(std::move(name)), region_(std::move(region)) {
    // Without a region the size stays 0 by 0.
    if (region_) {
        width = static_cast<float>(region_->width);
        height = static_cast<float>(region_->height);
    }
}

std::shared_ptr<RegionAttachment> RegionAttachment::FromRegion(std::shared_ptr<const AtlasRegion> region,
                                                               float scale, std::string name) {
    // The name has to be taken before the region is moved away on the next line.
    if (name.empty() && region) name = region->name;
    auto a = std::make_shared<RegionAttachment>(std::move(name), std::move(region));
    a->width *= scale;
    a->height *= scale;
    return a;
}

std::shared_ptr<Attachment> RegionAttachment::Copy() const {
    return std::make_shared<RegionAttachment>(*this);
}

std::shared_ptr<Attachment> RegionAttachment::CopyWithRegion(std::shared_ptr<const AtlasRegion> region,
                                                             float scale, bool keepOriginalSize) const {
    auto copy = std::make_shared<RegionAttachment>(*this);
    copy->region_ = std::move(region);
    // The size is set afresh, not multiplied into the old one: 32 pixels at scale 0.5 give 16
    // units. With a null region the old size stays.
    if (!keepOriginalSize && copy->region_) {
        copy->width = static_cast<float>(copy->region_->width) * scale;
        copy->height = static_cast<float>(copy->region_->height) * scale;
    }
    return copy;
}

std::array<engine::Vector2, 4> RegionAttachment::Corners() const {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // Scale comes before rotation. A 4 x 2 rectangle at (10, 0) turned by 90 degrees has its
    // bottom-left corner (-2, -1) moved to (11, -2). A negative scale swaps sides, but the corners
    // keep their order in the picture, which the texture coordinates in SkeletonAnimation::Render
    // rely on.
    const float hw = width * 0.5f * scaleX, hh = height * 0.5f * scaleY;
    const engine::Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::array<engine::Vector2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = {x + local[i].x * cs - local[i].y * sn, y + local[i].x * sn + local[i].y * cs};
    }
    return out;
}

}  // namespace skeleton
