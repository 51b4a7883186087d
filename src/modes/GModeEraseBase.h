#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color32.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/ui/PersistentCall.h"
#include "modes/GModeBase.h"

namespace engine {
class LoadContext;
class Renderer;
class Sprite;
class SpriteMask;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace rv {

// Shared machinery of the modes that rub a picture away (or bring a hidden one out) pixel by pixel. When
// created the mode makes a private, writable copy of its object's picture (the texture of the sprite
// renderer's sprite, else of the sprite mask's): the source texture is never written, so every other user
// of the picture keeps seeing it whole. The brush (CheckPoint) is the disc of m_BrushSize texture pixels
// about the point, on the picture's own pixel grid, so it turns and scales with the object. On a picture
// that starts shown (DefaultShow) it clears the alpha of the pixels it covers; on one that starts hidden it
// gives them back their source alpha. Either way the erased count grows by the pixels it changed, never
// twice for one pixel, and pixels transparent in the source never count. Each brush application that
// changed something uploads the working texture once and shows it on the renderer (the property block's
// "_MainTex").
//
// When the erased share, rounded to two decimals, reaches m_FinishRate per cent, erasing stops: a shown
// picture's object is switched off (the rest disappears at once), the scene's OnEraserEndEvent calls
// are made, then the mode's own end rule runs (EraserEnded).
//
// Erase modes switch themselves off when created, so that nothing erases before Begin.
// Serialized: "m_BrushSize", "m_FinishRate", "OnEraserEndEvent" (and "showTips").
class GModeEraseBase : public GModeBase {
    RV_COMPONENT(GModeEraseBase, GModeBase)
public:
    // Brush radius in texture pixels.
    int m_BrushSize = 50;
    // Per cent of the erasable pixels at which the erasing ends.
    int m_FinishRate = 90;
    // Calls wired in the scene, made once when the finish rate is reached.
    std::vector<engine::PersistentCall> OnEraserEndEvent;

    void Awake() override;
    void Start() override;

    /// Applies the brush at a world point.
    void CheckPoint(engine::Vector3 worldPoint);
    /// Applies the brush where a screen point shows through the main camera.
    void CheckScreenPoint(engine::Vector2 screenPoint);

    // What the authored setup lacks for the mode to work, one sentence each: no picture (renderer,
    // sprite, texture), a sprite that is only a part of its texture, a picture with nothing to erase,
    // a brush that clears nothing, a finish rate that can never be reached.
    virtual std::vector<std::string> SetupProblems() const;
    /// Reports each setup problem as an error of a loaded mode (the validator's check).
    void CheckSetup(engine::LoadContext& ctx) const;

    // The running count and the rate.
    float erasablePixels() const { return maxCount; }
    float erasedPixels() const { return nowCount; }
    float erasedRate() const { return nowRate; }
    bool erasingEnded() const { return isEndEraser; }
    // The working texture, null before it is made.
    const std::shared_ptr<engine::Texture2D>& workingTexture() const { return showTexture; }

protected:
    // Whether the picture starts shown and is erased (true), or starts hidden and is brought out.
    // Each subclass sets it in its constructor.
    bool DefaultShow = true;

    // The mode's own rule once the finish rate is reached, after the object has been switched off and
    // the scene's calls made.
    virtual void EraserEnded() = 0;
    // The whole picture shown at once, as the source has it (the end of a hidden picture).
    void RevealAll();
    // The mode and its object, "GModeEraseDrag 'Picture'", for log lines.
    std::string Who() const;

private:
    // Makes the working texture and the counts once the object has its picture; false without one.
    bool Prepare();
    // The renderer whose picture is erased: the sprite renderer, else the sprite mask.
    engine::Renderer* TargetRenderer() const;
    const engine::Sprite* TargetSprite() const;
    void UpdateEraseRate();
    void UpdateSpriteRenderer();
    // alphaArry is the working texture's pixels; with `clearAlpha` every alpha of both goes to 0.
    void InitTextureAlpha(bool clearAlpha);

    engine::Ref<engine::SpriteRenderer> targetImage;
    engine::Ref<engine::SpriteMask> targetMask;
    std::shared_ptr<engine::Texture2D> showTexture;
    int texWidth = 0;
    int texHeight = 0;
    float maxCount = 0.0f;
    float nowCount = 0.0f;
    float nowRate = 0.0f;
    bool isStartEraser = false;
    bool isEndEraser = false;
    // The working pixels, bottom row first: what showTexture holds.
    std::vector<engine::Color32> alphaArry;
    // The source alpha of each pixel, kept for a picture that starts hidden.
    std::vector<std::uint8_t> sourceAlpha;
    engine::MaterialPropertyBlock block;

    // From the object's local units to pixels from the picture's centre.
    float pixelsPerUnit = 100.0f;
    engine::Vector2 pivotOffset;
    bool mirrorX = false;
    bool mirrorY = false;
};

}  // namespace rv
