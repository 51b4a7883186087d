/*
 * Adds up, frame by frame, how long each remaining target has lain inside the collider window, and
 * takes a target off Dic_Point once its time passes the limit. Awake fills that list, Update
 * counts and removes, and IsFinish judges progress from the list's size. A find sets b_IsLock and
 * starts MoveToShow, which runs beside Update and clears the lock as its last step, so counting
 * goes on during the glide.
 */
#include "modes/GModeMaskShow.h"

#include <algorithm>
#include <string>

#include "core/TUtility.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"

namespace rv {

namespace {
// Share of the remaining distance covered per second, capped at all of it in one frame: at 60
// frames a second each frame covers 10/60, about a sixth of what is left.
constexpr float kShowLerpSpeed = 10.0f;
constexpr float kShowArrived = 0.1f;
constexpr float kSignSeconds = 1.5f;
}  // namespace

RV_REGISTER_TYPE(GModeMaskShow)

void GModeMaskShow::Describe(engine::TypeBuilder<GModeMaskShow>& b) {
    b.Field("m_TargetPoints", &GModeMaskShow::m_TargetPoints)
        .Field("m_MaskCollider", &GModeMaskShow::m_MaskCollider)
        .Field("m_CheckObj", &GModeMaskShow::m_CheckObj)
        .Field("m_CheckTime", &GModeMaskShow::m_CheckTime)
        .Field("m_CheckAnyFinish", &GModeMaskShow::m_CheckAnyFinish);
}

void GModeMaskShow::Awake() {
    GModeDragBase::Awake();
    // A missing point stays in the list and is never found, so the mode cannot finish without it.
    Dic_Point.clear();
    for (const auto& point : m_TargetPoints) Dic_Point.emplace_back(point, 0.0f);
}

std::vector<std::string> GModeMaskShow::SetupProblems() const {
    std::vector<std::string> problems = GModeDragBase::SetupProblems();
    if (!m_MaskCollider) problems.emplace_back("no m_MaskCollider: no point can be found");
    for (std::size_t i = 0; i < m_TargetPoints.size(); ++i) {
        if (!m_TargetPoints[i]) problems.push_back("target point " + std::to_string(i) + " is not set");
    }
    return problems;
}

bool GModeMaskShow::TakesDrags() const {
    return !IsFinish() && !b_IsLock;
}

bool GModeMaskShow::IsFinish() const {
    // Found points leave Dic_Point, so with three targets the first find gives 2 < 3.
    if (m_CheckAnyFinish) return Dic_Point.size() < m_TargetPoints.size();
    return Dic_Point.empty();
}

void GModeMaskShow::Update() {
    if (IsFinish()) return;
    const float dt = engine::Time::deltaTime();
    const engine::BoxCollider2D* window = m_MaskCollider.get();
    b_IsVibrate = false;
    for (auto& [point, seconds] : Dic_Point) {
        if (window && point && window->OverlapPoint(point->position().xy())) {
            seconds += dt;
            b_IsVibrate = true;
        }
    }
    if (b_IsVibrate) TUtility::Vibrate(1);

    // Gathered with the same strict test as the erase below, so the show gets exactly the points
    // that leave the list. With m_CheckTime at 1, visits of 0.6 s and 0.5 s make 1.1 and count as
    // a find.
    std::vector<engine::Ref<engine::Transform>> found;
    for (const auto& [point, seconds] : Dic_Point) {
        if (seconds > m_CheckTime) found.push_back(point);
    }
    if (!found.empty()) {
        // Drops the current grab; with the lock set as well, no drag works against the glide.
        b_IsDrag = false;
        b_IsLock = true;
        std::erase_if(Dic_Point, [&](const auto& entry) { return entry.second > m_CheckTime; });
        // A find during the show of an earlier one takes the window over: two shows would pull it
        // toward two places and neither would arrive.
        if (Co_MoveToShow.IsRunning()) {
            // The stopped routine never reaches its own hiding of the sign, so that is done here.
            StopCoroutine(Co_MoveToShow);
            if (m_CheckObj) m_CheckObj->SetActive(false);
        }
        Co_MoveToShow = StartCoroutine(MoveToShow(found));
    }
    if (IsFinish()) End("");
}

engine::Routine GModeMaskShow::MoveToShow(std::vector<engine::Ref<engine::Transform>> points) {
    showList = points;
    engine::Vector3 centre;
    int count = 0;
    // Two points found in the same frame are shown from midway between them; with no live point
    // the glide is skipped and the sign comes at once.
    for (const auto& p : points) {
        if (!p) continue;
        centre = centre + p->position();
        ++count;
    }
    if (count > 0) {
        centre = centre * (1.0f / static_cast<float>(count));
        // Arrival is judged in x and y alone, though the Lerp moves z too.
        while ((transform().position() - centre).xy().Magnitude() >= kShowArrived) {
            const float t = std::clamp(engine::Time::deltaTime() * kShowLerpSpeed, 0.0f, 1.0f);
            transform().SetPosition(engine::Vector3::Lerp(transform().position(), centre, t));
            co_await engine::NextFrame{};
        }
    }
    showList.clear();
    if (m_CheckObj) m_CheckObj->SetActive(true);
    co_await engine::WaitForSeconds(kSignSeconds);
    if (m_CheckObj) m_CheckObj->SetActive(false);
    b_IsLock = false;
}

}  // namespace rv
