#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RectInt.h"

namespace engine {

class Texture2D;

// Texture pages that glyph pictures are packed into, shelf by shelf. Each page is a Texture2D whose
// colour is white and whose alpha is the glyph coverage; a page is uploaded rectangle by rectangle
// as glyphs arrive.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    struct Slot {
        int page = -1;
        RectInt rect;  // in page pixels, origin bottom-left
    };

    // Copies a coverage bitmap (row by row from the bottom row) into a page; a slot with page -1 when
    // the bitmap is larger than a page.
    Slot Add(int width, int height, const std::vector<std::uint8_t>& coverage);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;  // first free row above the shelves
    };
    bool Place(Page& page, int w, int h, RectInt& out);

    std::vector<std::shared_ptr<Texture2D>> pages_;
    std::vector<Page> layout_;
};

}  // namespace engine
