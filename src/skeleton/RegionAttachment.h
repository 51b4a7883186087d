#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "skeleton/Attachment.h"

namespace skeleton {

// A rectangle of an atlas region drawn in its bone's space: centred at (x, y), turned by `rotation`
// degrees, scaled by scaleX / scaleY, `width` x `height` skeleton units, tinted by `color`.
class RegionAttachment : public Attachment {
public:
    RegionAttachment(std::string name, std::shared_ptr<const AtlasRegion> region);

    // A new attachment of the region's size times `scale`, at the bone's origin, unturned. Named after
    // the region when `name` is empty.
    static std::shared_ptr<RegionAttachment> FromRegion(std::shared_ptr<const AtlasRegion> region,
                                                        float scale, std::string name = {});

    const std::shared_ptr<const AtlasRegion>& region() const { return region_; }

    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    engine::Color color = engine::Color::White();

    std::shared_ptr<Attachment> Copy() const override;
    std::shared_ptr<Attachment> CopyWithRegion(std::shared_ptr<const AtlasRegion> region, float scale,
                                               bool keepOriginalSize) const override;

    // Corners in bone space: bottom-left, bottom-right, top-right, top-left.
    std::array<engine::Vector2, 4> Corners() const;

private:
    std::shared_ptr<const AtlasRegion> region_;
};

}  // namespace skeleton
