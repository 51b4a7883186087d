/*
 * Erases or brings out a picture pixel by pixel under a round brush and reports when enough of it
 * is done. Prepare makes a private copy of the sprite's texture, and CheckPoint maps a world point
 * to a pixel, changes the alpha around it and passes the count to UpdateEraseRate. DefaultShow
 * picks the direction: visible pixels are cleared, or hidden ones get their source alpha back. The
 * pixels live twice, in alphaArry and in showTexture, and each change has to reach both. The
 * renderer gets the copy through its property block, so the source texture stays as it was.
 */
#include "modes/GModeEraseBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/view/Camera.h"

namespace rv {

namespace {
// The sprite the object's picture is drawn from: its sprite renderer's, else its sprite mask's.
const engine::Sprite* PictureOf(const engine::Object& obj, std::string* renderer = nullptr) {
    if (const auto* image = obj.GetComponent<engine::SpriteRenderer>()) {
        // The name is filled in even when the sprite is null; SetupProblems uses that to tell a
        // missing renderer from a missing sprite.
        if (renderer) *renderer = "SpriteRenderer";
        return image->sprite.get();
    }
    if (const auto* mask = obj.GetComponent<engine::SpriteMask>()) {
        if (renderer) *renderer = "SpriteMask";
        return mask->sprite.get();
    }
    return nullptr;
}

std::size_t CountVisible(const engine::Texture& texture) {
    const std::size_t n =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height());
    const engine::Color32* pixels = texture.samplePixels();
    return static_cast<std::size_t>(
        std::count_if(pixels, pixels + n, [](engine::Color32 c) { return c.a != 0; }));
}

// Two decimals, halves to the even neighbour (the rounding mode in force).
float RoundRate(float rate) {
    // Two of three pixels give 66.6667, which becomes 6667 after scaling and rounding, then 66.67.
    return static_cast<float>(std::nearbyint(static_cast<double>(rate) * 100.0) / 100.0);
}
}  // namespace

RV_REGISTER_TYPE(GModeEraseBase)

void GModeEraseBase::Describe(engine::TypeBuilder<GModeEraseBase>& b) {
    b.Field("m_BrushSize", &GModeEraseBase::m_BrushSize)
        .Field("m_FinishRate", &GModeEraseBase::m_FinishRate)
        .Field("OnEraserEndEvent", &GModeEraseBase::OnEraserEndEvent)
        .Check(&GModeEraseBase::CheckSetup);
}

void GModeEraseBase::CheckSetup(engine::LoadContext& ctx) const {
    for (const std::string& problem : SetupProblems()) ctx.Error(problem);
}

std::vector<std::string> GModeEraseBase::SetupProblems() const {
    std::vector<std::string> problems;
    std::string renderer;
    const engine::Sprite* sprite = PictureOf(gameObject(), &renderer);
    if (renderer.empty()) {
        problems.emplace_back("no SpriteRenderer or SpriteMask on the object: there is no picture to erase");
    } else if (!sprite || !sprite->texture()) {
        problems.push_back("the " + renderer + " has no sprite: there is no picture to erase");
    } else {
        const engine::Texture& texture = *sprite->texture();
        const engine::Rect r = sprite->rect();
        if (r.x != 0.0f || r.y != 0.0f || r.width != static_cast<float>(texture.width()) ||
            r.height != static_cast<float>(texture.height()))
            problems.push_back("sprite '" + sprite->name() +
                               "' is only a part of its texture: the brush works on the whole texture");
        if (CountVisible(texture) == 0)
            problems.push_back("sprite '" + sprite->name() +
                               "' has no pixel that is not transparent: the erasing can never end");
    }
    if (m_BrushSize <= 0)
        problems.push_back("m_BrushSize is " + std::to_string(m_BrushSize) + ": the brush changes nothing");
    if (m_FinishRate > 100)
        problems.push_back("m_FinishRate is " + std::to_string(m_FinishRate) +
                           ", above 100: the erasing can never end");
    return problems;
}

void GModeEraseBase::Awake() {
    GModeBase::Awake();
    for (const std::string& problem : SetupProblems()) engine::Debug::LogError(Who() + ": " + problem);
    // Runs even though the mode is switched off next, so a picture that starts hidden is already
    // transparent before the mode begins.
    Prepare();
    SetEnabled(false);
}

void GModeEraseBase::Start() {
    GModeBase::Start();
    // Does nothing if Awake already made the copy; otherwise it is a second try, for a sprite that
    // was set in between.
    Prepare();
}

engine::Renderer* GModeEraseBase::TargetRenderer() const {
    if (engine::SpriteRenderer* image = targetImage.get()) return image;
    return targetMask.get();
}

const engine::Sprite* GModeEraseBase::TargetSprite() const {
    if (const engine::SpriteRenderer* image = targetImage.get()) return image->sprite.get();
    if (const engine::SpriteMask* mask = targetMask.get()) return mask->sprite.get();
    return nullptr;
}

bool GModeEraseBase::Prepare() {
    // The existing copy marks the work as done. A second pass would reset the counts and lose what
    // has been erased.
    if (showTexture) return true;
    targetImage = gameObject().GetComponent<engine::SpriteRenderer>();
    // The mask is looked up only without a sprite renderer, so at most one of the two is set.
    targetMask = targetImage ? nullptr : gameObject().GetComponent<engine::SpriteMask>();
    const engine::Sprite* sprite = TargetSprite();
    if (!sprite || !sprite->texture()) return false;

    // The copy is taken from what the source shows; the source itself is only read.
    const engine::Texture& source = *sprite->texture();
    engine::PixelImage image;
    image.width = source.width();
    image.height = source.height();
    const std::size_t n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    image.pixels.assign(source.samplePixels(), source.samplePixels() + n);

    texWidth = image.width;
    texHeight = image.height;
    // The whole that the rate is measured against: pixels transparent from the start are left out,
    // as they can be neither erased nor brought out.
    maxCount = static_cast<float>(
        std::count_if(image.pixels.begin(), image.pixels.end(), [](engine::Color32 c) { return c.a != 0; }));
    nowCount = 0.0f;
    nowRate = 0.0f;
    pixelsPerUnit = sprite->pixelsPerUnit();
    // Local units count from the pivot; the brush's pixels count from the picture's centre.
    pivotOffset = {(sprite->pivot().x - 0.5f) * sprite->rect().width,
                   (sprite->pivot().y - 0.5f) * sprite->rect().height};

    // Copied before the image is moved into the texture below, which leaves its pixels unusable.
    alphaArry = image.pixels;
    if (!DefaultShow) {
        // Filled only for a picture that starts hidden; RevealAll recognises that case by the size
        // of this array.
        sourceAlpha.resize(n);
        for (std::size_t i = 0; i < n; ++i) sourceAlpha[i] = image.pixels[i].a;
    }
    showTexture = std::make_shared<engine::Texture2D>(std::move(image));
    showTexture->SetName(source.name());
    showTexture->filterMode = source.filterMode;
    showTexture->wrapMode = source.wrapMode;
    InitTextureAlpha(!DefaultShow);
    // A shown picture keeps drawing from its own texture until the first pixel goes.
    if (!DefaultShow) UpdateSpriteRenderer();
    isStartEraser = false;
    isEndEraser = false;
    return true;
}

void GModeEraseBase::InitTextureAlpha(bool clearAlpha) {
    if (!clearAlpha) return;  // alphaArry is the copy of the pixels as they are
    // The colours stay in place, so bringing a pixel out later only needs its alpha back.
    for (engine::Color32& c : alphaArry) c.a = 0;
    showTexture->SetPixels32(alphaArry);
    showTexture->Apply();
}

void GModeEraseBase::CheckScreenPoint(engine::Vector2 screenPoint) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    CheckPoint(cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f}));
}

void GModeEraseBase::CheckPoint(engine::Vector3 worldPoint) {
    // Prepare is called here too, so a point that arrives before a copy exists can still make one.
    if (isEndEraser || !Prepare() || m_BrushSize <= 0) return;
    const engine::Vector3 local = transform().InverseTransformPoint(worldPoint);
    const engine::SpriteRenderer* image = targetImage.get();
    // Flipping mirrors the drawing about the pivot, so the point is mirrored back first. In a 200
    // x 100 picture with 100 pixels per unit and its pivot at the middle of the bottom edge,
    // pivotOffset is (0, -50); local (0, 0.25) gives a = 0 and b = -25, hence pixel position (100,
    // 25) below.
    const float a = (image && image->flipX ? -local.x : local.x) * pixelsPerUnit + pivotOffset.x;
    const float b = (image && image->flipY ? -local.y : local.y) * pixelsPerUnit + pivotOffset.y;
    // Pixels from the picture's lower-left corner; a point on the picture's edge or outside it erases
    // nothing.
    const float w = static_cast<float>(texWidth);
    const float h = static_cast<float>(texHeight);
    const float px = a + w * 0.5f;
    const float py = b + h * 0.5f;
    // Written as a negated test so that a NaN coordinate is turned away too, before it reaches the
    // integer casts.
    if (!(px > 0.0f && px < w && py > 0.0f && py < h)) return;

    // The pixels of the disc about the exact point (each measured at its lower-left corner), inside the
    // picture.
    // A brush wider than the picture's width and height together already covers all of it.
    const float r = static_cast<float>(std::min(m_BrushSize, texWidth + texHeight));
    const float r2 = r * r;
    // The square around the disc, cut to the picture. For px = 10.5 and r = 3 the columns run from
    // ceil(7.5) = 8 to floor(13.5) = 13. The limits to 0 and the last column or row keep the index
    // inside alphaArry.
    const int xFrom = std::max(static_cast<int>(std::ceil(px - r)), 0);
    const int xTo = std::min(static_cast<int>(std::floor(px + r)), texWidth - 1);
    const int yFrom = std::max(static_cast<int>(std::ceil(py - r)), 0);
    const int yTo = std::min(static_cast<int>(std::floor(py + r)), texHeight - 1);
    int changed = 0;
    for (int y = yFrom; y <= yTo; ++y) {
        const float dy = static_cast<float>(y) - py;
        const float dy2 = dy * dy;
        if (dy2 > r2) continue;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(texWidth);
        for (int x = xFrom; x <= xTo; ++x) {
            const float dx = static_cast<float>(x) - px;
            // Drops the corners of the square: with r = 3, offsets of -2.5 on both axes give 12.5,
            // more than 9.
            if (dx * dx + dy2 > r2) continue;
            const std::size_t index = row + static_cast<std::size_t>(x);
            engine::Color32& pixel = alphaArry[index];
            if (DefaultShow) {
                // A pixel already cleared is not counted again, however often the brush passes, so
                // nowCount cannot go beyond maxCount.
                if (pixel.a == 0) continue;
                pixel.a = 0;
            } else {
                // Brought out once: a pixel already shown, or transparent in the source, stays.
                if (pixel.a != 0 || sourceAlpha[index] == 0) continue;
                pixel.a = sourceAlpha[index];
            }
            ++changed;
            showTexture->SetPixel32(x, y, pixel);
        }
    }
    // A stroke over finished ground ends here, without a new rate or a texture update.
    if (changed == 0) return;
    nowCount += static_cast<float>(changed);
    isStartEraser = true;
    // May run the end event and EraserEnded, so their handlers act before the Apply of this
    // stroke.
    UpdateEraseRate();
    showTexture->Apply();
    UpdateSpriteRenderer();
}

void GModeEraseBase::UpdateEraseRate() {
    // With no visible pixel in the source there is nothing to divide by, and the rate stays 0.
    if (isEndEraser || maxCount <= 0.0f) return;
    // Rounding can complete the count slightly early: 99996 of 100000 pixels is 99.996, which
    // rounds to 100 and satisfies a finish rate of 100.
    nowRate = RoundRate(nowCount / maxCount * 100.0f);
    if (nowRate < static_cast<float>(m_FinishRate)) return;
    // Set before the handlers run: if one of them calls CheckPoint, it returns at once and the end
    // is not reported twice.
    isEndEraser = true;
    // Pixels still left at the finish rate disappear together with the object; a picture being
    // brought out stays active.
    if (DefaultShow) gameObject().SetActive(false);
    engine::PersistentCall::InvokeAll(OnEraserEndEvent, Who(), "OnEraserEndEvent");
    EraserEnded();
}

void GModeEraseBase::UpdateSpriteRenderer() {
    engine::Renderer* renderer = TargetRenderer();
    if (!renderer || !showTexture) return;
    // Whatever else the renderer's block holds is kept.
    renderer->GetPropertyBlock(block);
    // The block belongs to this renderer, so other objects drawn with the same sprite or material
    // keep their picture.
    block.SetTexture("_MainTex", showTexture);
    renderer->SetPropertyBlock(block);
}

void GModeEraseBase::RevealAll() {
    // Does nothing for a picture that starts shown: its sourceAlpha is empty while alphaArry has
    // one entry per pixel.
    if (!showTexture || sourceAlpha.size() != alphaArry.size()) return;
    // Only the pixels change; nowCount, nowRate and the end flag stay as they are, and no end
    // event is raised.
    for (std::size_t i = 0; i < alphaArry.size(); ++i) alphaArry[i].a = sourceAlpha[i];
    showTexture->SetPixels32(alphaArry);
    showTexture->Apply();
    UpdateSpriteRenderer();
}

std::string GModeEraseBase::Who() const {
    return GetType().name + " '" + gameObject().name() + "'";
}

}  // namespace rv
