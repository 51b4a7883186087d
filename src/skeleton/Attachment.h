#pragma once

#include <memory>
#include <string>

namespace skeleton {

struct AtlasRegion;

// What a slot shows: a named picture placed in its bone's space. Attachments are values shared
// between the skeleton data and the slots that show them; change a copy, never a shown one.
class Attachment {
public:
    virtual ~Attachment() = default;

    const std::string& name() const { return name_; }

    // An equal attachment of its own.
    virtual std::shared_ptr<Attachment> Copy() const = 0;
    // A copy showing `region` instead. With `keepOriginalSize` it keeps its size (the new picture is
    // fitted into it); otherwise its size becomes the region's pixels times `scale`.
    virtual std::shared_ptr<Attachment> CopyWithRegion(std::shared_ptr<const AtlasRegion> region, float scale,
                                                       bool keepOriginalSize) const = 0;

protected:
    explicit Attachment(std::string name) : name_(std::move(name)) {}
    Attachment(const Attachment&) = default;
    Attachment& operator=(const Attachment&) = default;

private:
    std::string name_;
};

}  // namespace skeleton
