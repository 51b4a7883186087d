#pragma once

#include <string>

#include "engine/core/Component.h"

namespace rv {

// The native cross-promotion view, placed over the game by the shell.
class CrossPromoView : public engine::Component {
    RV_COMPONENT(CrossPromoView, engine::Component)
public:
    // The view of the running scene; null when there is none.
    static CrossPromoView* instance();

    bool IsReady() const;
    // Position and size in normalised screen units, rotation in degrees.
    void Show(float x, float y, float width, float height, float rotation, bool feedList,
              const std::string& titleFontColor);
    void Hide(bool feedList);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rv
