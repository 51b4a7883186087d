#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/EventHandlers.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace rv {

// One wheel of a slot code: a column of symbol sprites (children of the wheel, one pitch apart) that
// the player scrolls vertically; it is endless, and on release it glides until the nearest symbol sits
// on the centre line (local y = 0). A tick or a cross shows whether the centred symbol is the correct
// one; a wheel showing its correct symbol is finished and takes no more drags.
// Serialized: "m_Slots" (top to bottom), "m_SpriteRight", "m_SpriteFault", "m_StartIndex",
// "m_FinishIndex", "m_Spacing", "m_LerpSpeed".
class GModeSlotCodeUnit : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
    RV_COMPONENT(GModeSlotCodeUnit, engine::Component)
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> m_Slots;
    engine::Ref<engine::SpriteRenderer> m_SpriteRight;
    engine::Ref<engine::SpriteRenderer> m_SpriteFault;
    int m_StartIndex = 0;
    int m_FinishIndex = 0;
    float m_Spacing = 2.0f;
    float m_LerpSpeed = 2.0f;

    // Drag moves are at most this many screen pixels a drag event.
    static constexpr float kMaxDragPixels = 10.0f;

    void Awake() override;

    // Not while dragged; else whether the centred symbol is m_Slots[m_FinishIndex].
    bool IsFinish() const;
    // The symbol chosen as centred.
    engine::SpriteRenderer* NowCenter() const { return nowCenter.get(); }
    // The symbols in their present order, top to bottom.
    const std::vector<engine::Ref<engine::SpriteRenderer>>& Slots() const { return List_Slots; }
    // Distance between neighbouring symbols' centres: symbol height plus m_Spacing.
    float Pitch() const { return cellHeigh + m_Spacing; }

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // Moves at most one symbol from an end that passed the wrap-around limit to the other end.
    void UpdateSlots();
    // Glides every symbol until List_Slots[index] is on the centre line.
    engine::Routine LerpTo(int index);

    // Authoring tool: clamps m_StartIndex to the symbols and lays them out one pitch apart with the
    // start symbol on the centre line. Not for play. Callable by name ("ApplyLayout").
    void ApplyLayout();

private:
    void MoveAll(float dy);
    void ShowJudgement();
    void HideJudgement();

    std::vector<engine::Ref<engine::SpriteRenderer>> List_Slots;
    engine::Ref<engine::SpriteRenderer> tempSlot;
    float cellHeigh = 0.0f;
    float maxY = 0.0f;
    engine::Ref<engine::SpriteRenderer> nowCenter;
    bool b_IsDrag = false;
    engine::RoutineHandle glide_;
};

}  // namespace rv
