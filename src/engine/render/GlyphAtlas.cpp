/*
 * Packs coverage bitmaps into white texture pages, trying existing pages in order and adding one
 * when none has room. The shelf layout and the textures are parallel lists, so one index must name
 * the same page in both.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr int kPadding = 1;
}

// Takes the first shelf that is tall and wide enough, else opens a new one. On an empty page a
// 10x12 picture opens a shelf 13 high, and an 8x9 one then lands at x 11 on it.
bool GlyphAtlas::Place(Page& page, int w, int h, RectInt& out) {
    const int pw = w + kPadding, ph = h + kPadding;
    for (Shelf& s : page.shelves) {
        if (ph <= s.height && s.x + pw <= kPageSize) {
            out = {s.x, s.y, w, h};
            s.x += pw;
            return true;
        }
    }
    if (page.top + ph > kPageSize || pw > kPageSize) return false;
    page.shelves.push_back({page.top, ph, pw});
    out = {0, page.top, w, h};
    page.top += ph;
    return true;
}

GlyphAtlas::Slot GlyphAtlas::Add(int width, int height, const std::vector<std::uint8_t>& coverage) {
    Slot slot;
    // The padding counts too, so the largest picture is 1023 pixels each way.
    if (width <= 0 || height <= 0 || width + kPadding > kPageSize || height + kPadding > kPageSize ||
        coverage.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return slot;
    }
    RectInt rect;
    int index = -1;
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        if (Place(layout_[i], width, height, rect)) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        auto page = std::make_shared<Texture2D>(kPageSize, kPageSize, Color32{255, 255, 255, 0});
        page->SetName("glyphs");
        pages_.push_back(std::move(page));
        layout_.emplace_back();
        index = static_cast<int>(layout_.size()) - 1;
        if (!Place(layout_.back(), width, height, rect)) return slot;
    }
    Texture2D& page = *pages_[static_cast<std::size_t>(index)];
    std::vector<Color32> block(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = Color32{255, 255, 255, coverage[i]};
    page.UploadPixels32(rect, block);
    slot.page = index;
    slot.rect = rect;
    return slot;
}

}  // namespace engine
