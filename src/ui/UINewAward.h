#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Image;
class Object;
class Sprite;
}  // namespace engine

namespace rv {

// A short popup of a new award: its icon over the normal or the pet backdrop, closed after 2 s.
// Serialized: "MaskNormal", "MaskPet", "Root_Award", "Im_Mask", "Im_Icon" and the window fields.
class UINewAward : public UIWindowBase {
    RV_COMPONENT(UINewAward, UIWindowBase)
public:
    static constexpr float kShowSeconds = 2.0f;

    engine::Ref<engine::Object> MaskNormal;
    engine::Ref<engine::Object> MaskPet;
    engine::Ref<engine::Object> Root_Award;
    engine::Ref<engine::Image> Im_Mask;
    engine::Ref<engine::Image> Im_Icon;

    // Shows `icon` over the pet backdrop when `petMask`, else the normal one, and closes in 2 s.
    void Open(std::shared_ptr<engine::Sprite> icon, bool petMask);

private:
    engine::Routine CloseLater();
    engine::RoutineHandle closeRoutine_;
};

}  // namespace rv
