/*
 * Takes the first item's width and height as the measure for the whole row and spaces the centres
 * evenly around x = 0.
 */
#include "ui/UIRowLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace rv {

float UIRowLayout::Center(const std::vector<engine::Ref<engine::Object>>& items, float spacing) {
    if (items.empty()) return 0.0f;
    float width = 0.0f;
    float y = 0.0f;
    if (engine::Object* first = items.front().get()) {
        if (auto* rect = first->GetComponent<engine::RectTransform>()) {
            width = rect->rect().width;
            y = rect->anchoredPosition().y;
        }
    }
    const auto count = static_cast<float>(items.size());
    const float total = count * width + (count - 1.0f) * spacing;
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::Object* obj = items[i].get();
        auto* rect = obj ? obj->GetComponent<engine::RectTransform>() : nullptr;
        // An item that is gone or has no rectangle is skipped but still uses up its slot.
        if (!rect) continue;
        // Three items of width 100 with spacing 20 give a total of 340 and centres at -120, 0 and
        // 120.
        const float x = -0.5f * total + 0.5f * width + static_cast<float>(i) * (width + spacing);
        rect->SetAnchoredPosition({x, y});
    }
    return total;
}

}  // namespace rv
