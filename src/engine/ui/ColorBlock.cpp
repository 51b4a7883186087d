/*
 * Binds the state colours, multiplier and fade time to their field names; changing a string here
 * stops it matching data that uses the old name.
 */
#include "engine/ui/ColorBlock.h"

namespace engine {

RV_REGISTER_TYPE(ColorBlock)

void ColorBlock::Describe(TypeBuilder<ColorBlock>& b) {
    b.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

}  // namespace engine
