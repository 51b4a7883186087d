/*
 * Opens a typeface through SDL_ttf once per pixel size and turns code points into measurements and
 * atlas pictures. Loading resolves a name to a font file, opens it at size 16 as a test and
 * attaches the default font as fallback. Measuring and drawing then share the same open faces: a
 * lookup tries its own cache, chooses between this font and the fallback, and stores the outcome,
 * even when nothing could be drawn. Glyph rendering takes its advance from the measuring path, so
 * measured and drawn text agree.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/render/Texture2D.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
constexpr const char* kDefaultKey = "(default font)";
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// Packs the size into the high 32 bits and the code point into the low 32, so the two cannot
// collide: 'A' (0x41) at size 16 gives 0x1000000041.
std::uint64_t Key(char32_t cp, int size) {
    return (static_cast<std::uint64_t>(size) << 32) | cp;
}

// Blanks have an advance but no picture. They are not passed to the fallback, so a space keeps the
// width this font gives it.
bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == 0x3000 || cp == 0x00A0;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
}  // namespace

// The font library stays initialised while any font is alive (its init and quit are counted).
struct Font::Faces {
    struct Library {
        Library() : ok(TTF_Init() == 0) {}
        ~Library() {
            if (ok) TTF_Quit();
        }
        // A copy would call TTF_Quit a second time for a single TTF_Init.
        Library(const Library&) = delete;
        Library& operator=(const Library&) = delete;
        bool ok;
    };
    struct Close {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    // Declared before bySize because members are destroyed in reverse order: the faces must be
    // closed before TTF_Quit runs.
    Library library;
    std::unordered_map<int, std::unique_ptr<TTF_Font, Close>> bySize;
    // Set by the first failed open and never cleared. Sizes opened earlier stay usable, but no new
    // size is tried, which also keeps the error from being logged again for each glyph.
    bool failed = false;

    TTF_Font* At(const Font& font, int size) {
        // Clamping comes before the lookup, so a size of 0 shares the face of size 1 and 9000
        // shares that of 512.
        size = std::clamp(size, kMinSize, kMaxSize);
        if (auto it = bySize.find(size); it != bySize.end()) return it->second.get();
        if (failed) return nullptr;
        TTF_Font* f = library.ok ? TTF_OpenFontIndex(font.file_.c_str(), size, font.faceIndex_) : nullptr;
        if (!f) {
            failed = true;
            Logger::Instance().Write(LogType::Error, "font '" + font.name_ + "': cannot open " +
                                                         font.file_.string() + ": " + TTF_GetError());
            return nullptr;
        }
        bySize.emplace(size, std::unique_ptr<TTF_Font, Close>(f));
        return f;
    }
};

Font::Font(std::string name, std::filesystem::path file, long faceIndex)
    : name_(std::move(name)),
      file_(std::move(file)),
      faceIndex_(faceIndex),
      faces_(std::make_unique<Faces>()) {}

Font::~Font() {
    // Glyph pages and faces go before the library is released.
    glyphs_.clear();
    faces_.reset();
}

std::shared_ptr<Font> Font::Default(AssetDatabase& db) {
    if (auto cached = db.Cached<Font>(kAssetKind, kDefaultKey)) return cached;
    auto font = std::make_shared<Font>("default", kDefaultFile, 0);
    // Called for its side effect: a file that cannot be opened is logged here. The font is stored
    // either way, so later calls do not try again.
    font->valid();
    db.Store(kAssetKind, kDefaultKey, font);
    return font;
}

std::shared_ptr<Font> Font::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Font>(kAssetKind, name)) return cached;
    std::shared_ptr<Font> font;
    // A descriptor wins over a bare font file of the same name. If the descriptor is present but
    // malformed, the font files are not tried and the default font is used.
    if (auto desc = db.Resolve(name, {".font.json"})) {
        Json j;
        std::string error;
        LoadContext ctx(desc->string(), &db);
        if (!JsonUtil::ParseFile(*desc, j, error)) {
            Logger::Instance().Write(LogType::Error, error);
        } else if (!j.is_object() || !j.contains("file") || !j["file"].is_string()) {
            ctx.Error("a font is an object with a \"file\" path");
        } else if (j.contains("index") && !j["index"].is_number_integer()) {
            ctx.Error("\"index\" must be a whole number");
        } else {
            std::filesystem::path file = j["file"].get<std::string>();
            // A relative path is taken from the descriptor's own directory, not from the working
            // directory.
            if (file.is_relative()) file = desc->parent_path() / file;
            font = std::make_shared<Font>(std::string(name), file, j.value("index", 0L));
        }
    } else if (auto file = db.Resolve(name, {".ttf", ".otf", ".ttc"})) {
        font = std::make_shared<Font>(std::string(name), *file, 0);
    } else {
        db.ReportMissing(kAssetKind, name);
    }
    std::shared_ptr<Font> fallback = Default(db);
    if (!font || !font->valid()) {
        // The default font itself is returned and then cached under the requested name, so a
        // missing or broken font is resolved and reported once.
        font = fallback;
    } else if (font->file_ != fallback->file_ || font->faceIndex_ != fallback->faceIndex_) {
        // Skipped when both are the same face of the same file, since the fallback would lack the
        // same glyphs. The default font gets no fallback here, so a lookup passes on at most once.
        font->SetFallback(fallback);
    }
    db.Store(kAssetKind, name, font);
    return font;
}

bool Font::valid() {
    return faces_->At(*this, 16) != nullptr;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    Metrics m;
    if (TTF_Font* f = faces_->At(*this, pixelSize)) {
        m.ascent = TTF_FontAscent(f);
        m.descent = TTF_FontDescent(f);
        m.lineSkip = TTF_FontLineSkip(f);
    }
    return m;
}

bool Font::Provides(char32_t codepoint, int pixelSize) {
    // False also when the face cannot be opened, which callers treat like a missing glyph.
    TTF_Font* f = faces_->At(*this, pixelSize);
    return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

int Font::Advance(char32_t codepoint, int pixelSize) {
    const std::uint64_t key = Key(codepoint, pixelSize);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    int advance = 0;
    // Without a fallback, a missing glyph is measured with this font's own face, as are blanks.
    if (!Provides(codepoint, pixelSize) && fallback_ && !IsBlank(codepoint)) {
        advance = fallback_->Advance(codepoint, pixelSize);
    } else if (TTF_Font* f = faces_->At(*this, pixelSize)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0;
        if (TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    }
    advances_.emplace(key, advance);
    return advance;
}

int Font::Kerning(char32_t previous, char32_t next, int pixelSize) {
    TTF_Font* f = faces_->At(*this, pixelSize);
    // Kerning pairs exist only within one face. If either character would come from the fallback,
    // as in a Latin letter followed by a Chinese one, there is no pair to look up.
    if (!f || !Provides(previous, pixelSize) || !Provides(next, pixelSize)) return 0;
    return TTF_GetFontKerningSizeGlyphs32(f, previous, next);
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows. It lasts as long as this font.
const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    // Clamped before the key is built, so sizes 512 and 600 share one picture.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const std::uint64_t key = Key(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    g.owner = this;
    TTF_Font* face = faces_->At(*this, pixelSize);
    if (face && !IsBlank(codepoint) && !Provides(codepoint, pixelSize) && fallback_) {
        // The copy keeps the fallback as its owner, and its page number counts in the owner's
        // pages, not in this font's. The shared pointer to the fallback keeps that owner alive.
        return glyphs_.emplace(key, fallback_->GetGlyph(codepoint, pixelSize)).first->second;
    }
    g.advance = Advance(codepoint, pixelSize);
    if (face && !IsBlank(codepoint) && Provides(codepoint, pixelSize)) {
        std::unique_ptr<SDL_Surface, SurfaceFree> rendered(
            TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255}));
        // In ARGB8888 alpha is the top byte of the 32-bit value on any byte order, which the shift
        // by 24 below relies on.
        std::unique_ptr<SDL_Surface, SurfaceFree> argb(
            rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
        if (argb) {
            // The picture is the glyph's cell: its top row at the ascent above the baseline.
            const int w = argb->w, h = argb->h;
            auto alpha = [&](int x, int y) {
                const auto* row = static_cast<const std::uint8_t*>(argb->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * argb->pitch;
                return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
            };
            // Finds the smallest box around pixels with any alpha. The start values are inverted,
            // so a fully transparent picture leaves x1 below x0 and is not packed.
            int x0 = w, x1 = -1, y0 = h, y1 = -1;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (alpha(x, y) == 0) continue;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
            if (x1 >= x0 && y1 >= y0) {
                const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
                std::vector<std::uint8_t> coverage(static_cast<std::size_t>(gw) *
                                                   static_cast<std::size_t>(gh));
                for (int y = 0; y < gh; ++y) {
                    for (int x = 0; x < gw; ++x) {
                        coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) +
                                 static_cast<std::size_t>(x)] = alpha(x0 + x, y1 - y);  // bottom row first
                    }
                }
                GlyphAtlas::Slot slot = atlas_.Add(gw, gh, coverage);
                // If the atlas has no room for a picture of this size, the glyph keeps page -1 but
                // still advances the pen.
                if (slot.page >= 0) {
                    g.page = slot.page;
                    g.rect = slot.rect;
                    g.offsetX = x0;
                    // Rows count down from the ascent line, so y1 + 1 is the picture's bottom
                    // edge. With ascent 20, a lowest row of 19 gives 0, on the baseline, and 23
                    // gives -4, a descender.
                    g.offsetY = TTF_FontAscent(face) - (y1 + 1);
                }
            }
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
