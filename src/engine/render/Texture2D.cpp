/*
 * Loads pictures and keeps their pixels in up to two copies, so that writes stay hidden from draws
 * until applied. Reads and writes use cpu_; draws sample uploaded_, or cpu_ while uploaded_ is
 * empty. BeginWrite must come before a pending write: it takes the snapshot and grows dirty_, the
 * bounds of what Apply has to copy. Load goes from the cache to a prefetched or freshly decoded
 * image, and Make names, configures and stores the texture.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/render/AssetPrefetcher.h"
#include "engine/render/ImageCodec.h"
#include "engine/util/JsonUtil.h"

namespace engine {

// The pixel count uses the base's width_ and height_, already raised to at least 1, not the
// parameters: 0 by 5 gives 1 by 5 and five pixels.
Texture2D::Texture2D(int width, int height, Color32 fill)
    : Texture(std::max(width, 1), std::max(height, 1)),
      cpu_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// The resize makes the pixel count match the size, which indexing depends on; an image of 0 by 0
// ends up with one pixel.
Texture2D::Texture2D(PixelImage image) : Texture(std::max(image.width, 1), std::max(image.height, 1)) {
    cpu_ = std::move(image.pixels);
    cpu_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
}

namespace {
// "filterMode" ("Point" or "Bilinear") and "wrapMode" ("Clamp" or "Repeat") of the picture's
// optional <name>.sprite.json.
void ReadSamplingSettings(AssetDatabase& db, std::string_view name, Texture2D& texture) {
    auto meta = db.Resolve(name, {".sprite.json"});
    if (!meta) return;
    Json j;
    std::string error;
    if (!JsonUtil::ParseFile(*meta, j, error) || !j.is_object()) return;  // reported by the sprite loader
    LoadContext ctx(meta->string(), &db);
    // An unknown value is reported and leaves the texture's current mode in place.
    if (auto f = j.find("filterMode"); f != j.end()) {
        if (*f == "Point")
            texture.filterMode = FilterMode::Point;
        else if (*f == "Bilinear")
            texture.filterMode = FilterMode::Bilinear;
        else
            ctx.Error("\"filterMode\" is \"Point\" or \"Bilinear\"");
    }
    if (auto w = j.find("wrapMode"); w != j.end()) {
        if (*w == "Clamp")
            texture.wrapMode = TextureWrapMode::Clamp;
        else if (*w == "Repeat")
            texture.wrapMode = TextureWrapMode::Repeat;
        else
            ctx.Error("\"wrapMode\" is \"Clamp\" or \"Repeat\"");
    }
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Texture2D>(kAssetKind, name)) return cached;
    auto file = db.Resolve(name, {".png", ".svg"});
    if (!file) {
        db.ReportMissing(kAssetKind, name);
        return nullptr;
    }
    PixelImage image;
    std::string error;
    bool decoded = false;
    AssetPrefetcher* prefetcher = AssetPrefetcher::Find();
    // When Take returns true, `decoded` and `error` already hold the outcome, so a prefetched
    // failure is not decoded again. Otherwise the file is decoded here.
    if (!prefetcher || !prefetcher->Take(*file, image, error, decoded)) decoded = ImageCodec::Load(*file, image, error);
    if (!decoded) {
        Logger::Instance().Write(LogType::Error, error);
        return nullptr;
    }
    return Make(db, name, std::move(image));
}

std::shared_ptr<Texture2D> Texture2D::Make(AssetDatabase& db, std::string_view name, PixelImage image) {
    auto texture = std::make_shared<Texture2D>(std::move(image));
    texture->SetName(std::string(name));
    // The sampling modes are set before the texture is stored, so the cache receives it fully
    // configured.
    ReadSamplingSettings(db, name, *texture);
    db.Store(kAssetKind, name, texture);
    return texture;
}

// Reads outside the texture give the nearest edge pixel, so (-3, 2) reads (0, 2); SetPixel32
// instead ignores such positions.
Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return cpu_[Index(x, y)];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(cpu_.size());
    for (Color32 c : cpu_) out.push_back(c.ToColor());
    return out;
}

// Returns a copy that includes writes not yet applied.
std::vector<Color32> Texture2D::GetPixels32() const {
    return cpu_;
}

std::vector<Color32> Texture2D::GetPixels32(RectInt block) const {
    // The block must lie wholly inside. On an 8 by 8 texture, {6, 0, 4, 2} is cut to {6, 0, 2, 2},
    // so it is refused rather than shortened.
    RectInt r = RectInt::Intersect(block, {0, 0, width_, height_});
    if (r != block) {
        Logger::Instance().Write(LogType::Error, "GetPixels32: block outside texture '" + name_ + "'");
        return {};
    }
    std::vector<Color32> out;
    out.reserve(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    for (int y = r.y; y < r.yMax(); ++y) {
        out.insert(
            out.end(), cpu_.begin() + static_cast<std::ptrdiff_t>(Index(r.x, y)),
            cpu_.begin() + static_cast<std::ptrdiff_t>(Index(r.x, y) + static_cast<std::size_t>(r.width)));
    }
    return out;
}

void Texture2D::BeginWrite(RectInt area) {
    // The uploaded copy splits off at the first write after an upload of everything.
    if (uploaded_.empty()) uploaded_ = cpu_;
    dirty_ = RectInt::Union(dirty_, area);
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Tested before BeginWrite, so a write outside neither makes the second copy nor marks
    // anything pending.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    BeginWrite({x, y, 1, 1});
    cpu_[Index(x, y)] = color;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    SetPixel32(x, y, Color32::From(color));
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != cpu_.size()) {
        Logger::Instance().Write(LogType::Error, "SetPixels: " + std::to_string(colors.size()) +
                                                     " colours for texture '" + name_ + "' of " +
                                                     std::to_string(cpu_.size()) + " pixels");
        return false;
    }
    // Comes after the size check, so a refused call leaves the texture as it was, and before the
    // loop, so the snapshot still has the old pixels.
    BeginWrite({0, 0, width_, height_});
    for (std::size_t i = 0; i < colors.size(); ++i) cpu_[i] = Color32::From(colors[i]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    return SetPixels32({0, 0, width_, height_}, colors);
}

bool Texture2D::SetPixels32(RectInt block, const std::vector<Color32>& colors) {
    RectInt r = RectInt::Intersect(block, {0, 0, width_, height_});
    if (r != block || block.empty() ||
        colors.size() != static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
        Logger::Instance().Write(LogType::Error, "SetPixels32: " + std::to_string(colors.size()) +
                                                     " colours do not fit the block of texture '" + name_ +
                                                     "'");
        return false;
    }
    BeginWrite(r);
    // The colours are packed at the block's width while the texture's rows are wider, hence a copy
    // per row. For block {2, 1, 3, 2}, the second row starts at colors[3] and goes to (2, 2).
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(&cpu_[Index(r.x, r.y + y)],
                    &colors[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)],
                    static_cast<std::size_t>(r.width) * sizeof(Color32));
    }
    return true;
}

// Writes a block and shows it to draws at once. With no second copy and nothing pending it writes
// cpu_ directly and skips BeginWrite, which avoids duplicating the whole texture.
bool Texture2D::UploadPixels32(RectInt block, const std::vector<Color32>& colors) {
    if (!uploaded_.empty() || !dirty_.empty()) {
        if (!SetPixels32(block, colors)) return false;
        // Publishes only this block; earlier writes elsewhere remain pending.
        Apply(block);
        return true;
    }
    // Nothing pending: the CPU copy is what draws sample.
    RectInt r = RectInt::Intersect(block, {0, 0, width_, height_});
    if (r != block || block.empty() ||
        colors.size() != static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
        return SetPixels32(block, colors);  // refuses and logs
    }
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(&cpu_[Index(r.x, r.y + y)],
                    &colors[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)],
                    static_cast<std::size_t>(r.width) * sizeof(Color32));
    }
    return true;
}

// The whole texture is marked pending at the time of this call, not when the span is written.
// After Apply(), call it again before writing more, or the next Apply() finds nothing to copy.
std::span<Color32> Texture2D::pixelData() {
    BeginWrite({0, 0, width_, height_});
    return cpu_;
}

void Texture2D::Apply() {
    if (dirty_.empty()) return;
    Apply(dirty_);
    dirty_ = {};
}

// Pending bounds are cleared only when `rect` covers them all. With {0, 0, 4, 4} pending, applying
// {0, 0, 4, 2} keeps the full bounds, and a later Apply() copies the lower rows again with the
// same pixels unless they changed.
void Texture2D::Apply(RectInt rect) {
    if (uploaded_.empty()) return;  // nothing was written since everything was uploaded
    RectInt r = RectInt::Intersect(rect, {0, 0, width_, height_});
    for (int y = r.y; y < r.yMax() && !r.empty(); ++y) {
        std::memcpy(&uploaded_[Index(r.x, y)], &cpu_[Index(r.x, y)],
                    static_cast<std::size_t>(r.width) * sizeof(Color32));
    }
    // Whatever is still pending lies outside the uploaded rectangle; keep its bounds.
    if (r.x <= dirty_.x && r.y <= dirty_.y && r.xMax() >= dirty_.xMax() && r.yMax() >= dirty_.yMax())
        dirty_ = {};
}

// The first pending write switches the result from cpu_ to uploaded_, so fetch the pointer anew
// for drawing instead of keeping it.
const Color32* Texture2D::samplePixels() const {
    return uploaded_.empty() ? cpu_.data() : uploaded_.data();
}

}  // namespace engine
