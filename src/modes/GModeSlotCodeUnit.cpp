/*
 * Scrolls a column of symbols with the pointer, wraps symbols from one end to the other and
 * settles on the nearest one at release. Awake derives the cell height and wrap limit that the
 * later steps depend on. List_Slots follows the symbols' present order from top to bottom, while
 * m_Slots keeps the authored order that m_FinishIndex refers to. OnEndDrag chooses the symbol,
 * starts the glide and asks the controller to judge the lock without waiting for the glide to end.
 */
#include "modes/GModeSlotCodeUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "modes/GModeSlotCodeController.h"
#include "platform/Common.h"

namespace rv {

RV_REGISTER_TYPE(GModeSlotCodeUnit)

namespace {
// Converts a sprite's pixel height to local units: a symbol 200 pixels high is 2.0 units high.
constexpr float kPixelsPerUnit = 100.0f;
// A glide ends once the target is this close to the centre line.
constexpr float kSnapDistance = 0.05f;

// A missing renderer reads as 0, and SetLocalY leaves it alone.
float LocalY(const engine::Ref<engine::SpriteRenderer>& slot) {
    const engine::SpriteRenderer* r = slot.get();
    return r ? r->transform().localPosition().y : 0.0f;
}

void SetLocalY(const engine::Ref<engine::SpriteRenderer>& slot, float y) {
    if (engine::SpriteRenderer* r = slot.get()) {
        engine::Vector3 p = r->transform().localPosition();
        p.y = y;
        r->transform().SetLocalPosition(p);
    }
}

void Show(const engine::Ref<engine::SpriteRenderer>& indicator, bool on) {
    if (engine::SpriteRenderer* r = indicator.get()) r->SetEnabled(on);
}
}  // namespace

void GModeSlotCodeUnit::Describe(engine::TypeBuilder<GModeSlotCodeUnit>& b) {
    b.Field("m_Slots", &GModeSlotCodeUnit::m_Slots);
    b.Field("m_SpriteRight", &GModeSlotCodeUnit::m_SpriteRight);
    b.Field("m_SpriteFault", &GModeSlotCodeUnit::m_SpriteFault);
    b.Field("m_StartIndex", &GModeSlotCodeUnit::m_StartIndex);
    b.Field("m_FinishIndex", &GModeSlotCodeUnit::m_FinishIndex);
    b.Field("m_Spacing", &GModeSlotCodeUnit::m_Spacing);
    b.Field("m_LerpSpeed", &GModeSlotCodeUnit::m_LerpSpeed);
    b.Method("ApplyLayout", &GModeSlotCodeUnit::ApplyLayout);
}

void GModeSlotCodeUnit::Awake() {
    const std::string who = "GModeSlotCodeUnit '" + gameObject().name() + "': ";
    const int count = static_cast<int>(m_Slots.size());
    // Returning here leaves List_Slots empty, which OnDrag and OnEndDrag test for before they
    // touch a symbol.
    if (count == 0 || std::any_of(m_Slots.begin(), m_Slots.end(), [](const auto& s) { return !s; })) {
        engine::Debug::LogError(who + "m_Slots is empty or has an entry without a sprite renderer");
        return;  // a wheel without symbols stays empty and never finishes
    }
    // A bad finish index is only logged, and IsFinish then stays false; the start index below is
    // clamped, because it is used to pick a symbol.
    if (m_FinishIndex < 0 || m_FinishIndex >= count)
        engine::Debug::LogError(who + "m_FinishIndex " + std::to_string(m_FinishIndex) +
                                " is outside m_Slots");
    if (m_StartIndex < 0 || m_StartIndex >= count) {
        engine::Debug::LogError(who + "m_StartIndex " + std::to_string(m_StartIndex) + " is outside m_Slots");
        m_StartIndex = std::clamp(m_StartIndex, 0, count - 1);
    }
    List_Slots = m_Slots;
    if (const engine::Sprite* first = m_Slots.front()->sprite.get()) {
        cellHeigh = first->rect().height / kPixelsPerUnit;
    } else {
        engine::Debug::LogError(who + "the first symbol has no sprite");
    }
    // The height at which an end symbol wraps. Five symbols at a pitch of 4 give (5 - 2) * 4 = 12.
    // It needs cellHeigh, so it comes after the sprite has been measured.
    maxY = static_cast<float>(count - 2) * Pitch();
    UpdateSlots();
    nowCenter = m_Slots[static_cast<std::size_t>(m_StartIndex)];
    ShowJudgement();
}

bool GModeSlotCodeUnit::IsFinish() const {
    if (b_IsDrag || !nowCenter) return false;
    if (m_FinishIndex < 0 || m_FinishIndex >= static_cast<int>(m_Slots.size())) return false;
    // Compares the symbol itself rather than its position, so the wheel counts as finished from
    // the release on, while it is still gliding.
    return nowCenter == m_Slots[static_cast<std::size_t>(m_FinishIndex)];
}

void GModeSlotCodeUnit::OnBeginDrag(engine::PointerEventData&) {
    if (IsFinish()) return;
    b_IsDrag = true;
    // A glide left running would move the symbols against the drag.
    if (glide_.IsRunning()) StopCoroutine(glide_);
    HideJudgement();
}

void GModeSlotCodeUnit::OnDrag(engine::PointerEventData& e) {
    if (IsFinish() || List_Slots.empty()) return;
    // The clamped pixels are scaled by the fixed time step: with a step of 0.02 s, a delta of 50
    // pixels is cut to 10 and moves the wheel 0.2 units.
    MoveAll(std::clamp(e.delta.y, -kMaxDragPixels, kMaxDragPixels) * engine::Time::fixedDeltaTime());
    UpdateSlots();
    TUtility::Vibrate(1);
    Common::PlaySoundEffect("Common:roller");
}

void GModeSlotCodeUnit::OnEndDrag(engine::PointerEventData&) {
    if (IsFinish() || List_Slots.empty()) return;
    const float y = LocalY(List_Slots.front());
    const float pitch = Pitch();
    int k = 0;
    // Symbol k lies k pitches below the front one, so the front symbol's height tells which is
    // nearest the centre line. At pitch 4 and y = 7, k starts as 1; 7 - 4 = 3 is more than 8 - 7 =
    // 1, so k becomes 2. At y = 6 both sides are 2 and k stays 1. A pitch of 0 would divide by
    // zero.
    if (pitch > 0.0f) {
        k = static_cast<int>(y / pitch);
        const float kf = static_cast<float>(k);
        if (y - kf * pitch > (kf + 1.0f) * pitch - y) ++k;  // the nearer cell; a tie keeps the lower one
    }
    const int last = static_cast<int>(List_Slots.size()) - 1;
    if (k < 0 || k > last) {
        engine::Debug::LogError("GModeSlotCodeUnit '" + gameObject().name() + "': cell " + std::to_string(k) +
                                " is outside the wheel");
        k = std::clamp(k, 0, last);
    }
    nowCenter = List_Slots[static_cast<std::size_t>(k)];
    glide_ = StartCoroutine(LerpTo(k));
    // Must precede the judgement and the controller's check, since both ask IsFinish, which is
    // false during a drag.
    b_IsDrag = false;
    ShowJudgement();
    if (GModeSlotCodeController* controller = GModeSlotCodeController::Instance()) controller->CheckFinish();
}

// Keeps the column endless. With five symbols at pitch 4 lying from 0 down to -16, the last is
// beyond -12, so it moves to 4 and becomes the front. The new position is read from the opposite
// end before the list is rotated, while front and back still name the old ends.
void GModeSlotCodeUnit::UpdateSlots() {
    if (List_Slots.size() < 2) return;
    const float pitch = Pitch();
    if (LocalY(List_Slots.front()) >= maxY) {
        tempSlot = List_Slots.front();
        SetLocalY(tempSlot, LocalY(List_Slots.back()) - pitch);
        std::rotate(List_Slots.begin(), List_Slots.begin() + 1, List_Slots.end());
    } else if (LocalY(List_Slots.back()) <= -maxY) {
        tempSlot = List_Slots.back();
        SetLocalY(tempSlot, LocalY(List_Slots.front()) + pitch);
        // Reverse iterators rotate the other way: A B C D E becomes E A B C D.
        std::rotate(List_Slots.rbegin(), List_Slots.rbegin() + 1, List_Slots.rend());
    }
}

engine::Routine GModeSlotCodeUnit::LerpTo(int index) {
    if (index < 0 || index >= static_cast<int>(List_Slots.size())) co_return;
    const engine::Ref<engine::SpriteRenderer> target = List_Slots[static_cast<std::size_t>(index)];
    // A symbol above the line has to move down, one below it up.
    const float direction = LocalY(target) > 0.0f ? -1.0f : 1.0f;
    for (;;) {
        const float y = LocalY(target);
        // Also stops when a large step has carried the target past the line.
        if (std::fabs(y) < kSnapDistance || y * direction > 0.0f) break;
        MoveAll(direction * m_LerpSpeed * engine::Time::fixedDeltaTime());
        co_await engine::NextFrame{};
    }
    // Takes out the remaining error by shifting the whole column, so the target lands on 0 and the
    // spacing is kept. Wrapping waits until here because the loop only moves.
    MoveAll(-LocalY(target));
    UpdateSlots();
}

void GModeSlotCodeUnit::ApplyLayout() {
    if (m_Slots.empty()) return;
    m_StartIndex = std::clamp(m_StartIndex, 0, static_cast<int>(m_Slots.size()) - 1);
    const engine::SpriteRenderer* first = m_Slots.front().get();
    const float height = first && first->sprite ? first->sprite->rect().height / kPixelsPerUnit : 0.0f;
    // Worked out from the sprite, since cellHeigh is not set until Awake. With a pitch of 4 and
    // start index 2, symbol 0 goes to 8, symbol 2 to 0 and symbol 4 to -8.
    const float pitch = height + m_Spacing;
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        if (engine::SpriteRenderer* r = m_Slots[i].get())
            r->transform().SetLocalPosition(
                {0.0f, -static_cast<float>(static_cast<int>(i) - m_StartIndex) * pitch, 0.0f});
    }
}

void GModeSlotCodeUnit::MoveAll(float dy) {
    // One shift for all symbols keeps their order and spacing, on which the choice of cell in
    // OnEndDrag relies.
    for (const auto& slot : List_Slots) SetLocalY(slot, LocalY(slot) + dy);
}

void GModeSlotCodeUnit::ShowJudgement() {
    const bool right = IsFinish();
    Show(m_SpriteRight, right);
    Show(m_SpriteFault, !right);
}

void GModeSlotCodeUnit::HideJudgement() {
    Show(m_SpriteRight, false);
    Show(m_SpriteFault, false);
}

}  // namespace rv
