#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetDatabase;

// A picture with a CPU copy that code can read and write. Draws sample the uploaded copy: writes
// show once Apply uploads them, the whole texture or only a rectangle of it. Pixels are addressed
// from the bottom-left corner and listed row by row from the bottom row.
// As an asset, "Texture/x" is the picture assets/Texture/x.png or assets/Texture/x.svg.
class Texture2D : public Texture {
public:
    static constexpr const char* kAssetKind = "Texture";

    Texture2D(int width, int height, Color32 fill = {});
    explicit Texture2D(PixelImage image);

    static std::shared_ptr<Texture2D> Load(AssetDatabase& db, std::string_view name);
    /// The texture of the picture `name` from its decoded pixels, with the picture's sampling settings,
    /// stored in the database's cache as Load would.
    static std::shared_ptr<Texture2D> Make(AssetDatabase& db, std::string_view name, PixelImage image);

    // Reads of the CPU copy; coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    std::vector<Color32> GetPixels32(RectInt block) const;

    // Writes of the CPU copy. A pixel outside the texture is ignored; a list whose length does not
    // match is refused (logged) and nothing changes.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);
    bool SetPixels32(RectInt block, const std::vector<Color32>& colors);
    // Direct access to the CPU copy for bulk writes; Apply afterwards.
    std::span<Color32> pixelData();
    std::span<const Color32> pixelData() const { return cpu_; }

    // Writes a block and uploads it at once (what SetPixels32 then Apply(block) do, without keeping a
    // second copy of the texture when nothing else is pending).
    bool UploadPixels32(RectInt block, const std::vector<Color32>& colors);

    // Uploads every change since the last upload, or only those inside `rect`.
    void Apply();
    void Apply(RectInt rect);
    bool hasPendingChanges() const { return !dirty_.empty(); }

    const Color32* samplePixels() const override;

private:
    void BeginWrite(RectInt area);
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::vector<Color32> cpu_;
    std::vector<Color32> uploaded_;  // what draws sample; empty until the first write
    RectInt dirty_;
};

}  // namespace engine
