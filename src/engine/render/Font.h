#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/RectInt.h"

namespace engine {

class AssetDatabase;
class Texture2D;

// A typeface at any pixel size, with its rendered glyphs cached in a glyph atlas.
// As an asset, "Font/<name>" is assets/Font/<name>.font.json {"file": PATH, "index": N} (PATH absolute,
// or relative to that file; "index" picks a face of a collection, default 0) or a font file
// assets/Font/<name>.ttf / .otf / .ttc. A font that cannot be found falls back to the default font, the
// installed CJK font, so that Chinese and English text both render; that is logged once. Glyphs a
// font lacks are taken from the default font.
class Font {
public:
    static constexpr const char* kAssetKind = "Font";
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    Font(std::string name, std::filesystem::path file, long faceIndex);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> Load(AssetDatabase& db, std::string_view name);
    // The default font of this asset database (the CJK font).
    static std::shared_ptr<Font> Default(AssetDatabase& db);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // False when the font file cannot be opened (logged once); such a font draws nothing.
    bool valid();

    struct Metrics {
        int ascent = 0;    // above the baseline
        int descent = 0;   // below the baseline, negative
        int lineSkip = 0;  // baseline to baseline
    };
    Metrics GetMetrics(int pixelSize);

    struct Glyph {
        Font* owner = nullptr;  // the font whose atlas holds the picture (this or the fallback)
        int advance = 0;
        int page = -1;    // -1: nothing to draw (a space, or a glyph no font has)
        RectInt rect;     // in the page
        int offsetX = 0;  // picture's left edge from the pen position
        int offsetY = 0;  // picture's bottom edge from the baseline, y up
    };
    // The glyph of a code point at a size, rendered into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // The advance alone, without rendering (measuring).
    int Advance(char32_t codepoint, int pixelSize);
    int Kerning(char32_t previous, char32_t next, int pixelSize);

    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return atlas_.pages(); }

    void SetFallback(std::shared_ptr<Font> fallback) { fallback_ = std::move(fallback); }

private:
    struct Faces;
    bool Provides(char32_t codepoint, int pixelSize);

    std::string name_;
    std::filesystem::path file_;
    long faceIndex_;
    std::unique_ptr<Faces> faces_;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> advances_;
    std::shared_ptr<Font> fallback_;
};

}  // namespace engine
