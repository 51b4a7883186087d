/*
 * Keeps a single path through a grid of cells, draws it with one line and a second line from its
 * last cell to the pointer, and ends the mode when the path holds as many cells as the object has
 * children. The path lives in two lists that must grow and shrink together: stackLink holds the
 * units, listPos their drawn positions. AddLinkPoint extends both and runs the completion check
 * itself. Grid builds the cells from a template and empties the path.
 */
#include "modes/GModeLinkPointController.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "core/SceneSingleton.h"
#include "core/TUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/view/Camera.h"

namespace rv {

RV_REGISTER_TYPE(GModeLinkPointController)

namespace {
// Turns the cell sprite's pixel size into local units for Grid's spacing: a sprite 128 pixels wide
// takes 1.28 units.
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kLineWidthMultiplier = 0.1f;
constexpr int kRoundVertices = 20;

// The lines are made on the first SetLinePosition, so an empty reference is normal before that and
// is passed over.
void ShowLine(const engine::Ref<engine::LineRenderer>& line, bool on) {
    if (engine::LineRenderer* l = line.get()) l->SetEnabled(on);
}
}  // namespace

void GModeLinkPointController::Describe(engine::TypeBuilder<GModeLinkPointController>& b) {
    b.Field("gridTemplate", &GModeLinkPointController::gridTemplate);
    b.Field("gridSize", &GModeLinkPointController::gridSize);
    b.Field("gridSnap", &GModeLinkPointController::gridSnap);
    b.Field("lineMaterial", &GModeLinkPointController::lineMaterial);
    b.Field("lineWidth", &GModeLinkPointController::lineWidth);
    b.Field("lineColor", &GModeLinkPointController::lineColor);
    b.Field("lineSortingOrder", &GModeLinkPointController::lineSortingOrder);
    b.Field("isEndHideLine", &GModeLinkPointController::isEndHideLine);
    b.Method("Grid", &GModeLinkPointController::Grid);
}

GModeLinkPointController* GModeLinkPointController::Instance() {
    return SceneSingleton<GModeLinkPointController>::Get();
}

void GModeLinkPointController::Awake() {
    GModeBase::Awake();
    SceneSingleton<GModeLinkPointController>::Set(*this);
    SetEnabled(false);
    // The cells' colliders stay off until Begin turns them on.
    EnableUnitsCollider(false);
}

void GModeLinkPointController::OnDestroy() {
    SceneSingleton<GModeLinkPointController>::Clear(*this);
}

void GModeLinkPointController::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    EnableUnitsCollider(true);
}

void GModeLinkPointController::End(const std::string& key) {
    // Taken before the base End runs, so that only the End that finds the mode enabled sets the
    // lines' final visibility.
    const bool running = enabled();
    GModeBase::End(key);
    if (!running) return;  // a later End changes nothing
    ShowLine(m_LineLink, !isEndHideLine);
    ShowLine(m_LineMouse, !isEndHideLine);
}

void GModeLinkPointController::SetIsBeginLink(bool on) {
    b_IsBeginLink = on;
    ShowLine(m_LineLink, on);
    ShowLine(m_LineMouse, on);
}

GModeLinkPointUnit* GModeLinkPointController::LastPoint() const {
    return stackLink.empty() ? nullptr : stackLink.back().get();
}

// Refuses null and a unit already on the path, so each cell counts once towards completion.
// Whether the unit is next to the last one is not tested here; CheckLinkLastPoint answers that
// separately.
bool GModeLinkPointController::AddLinkPoint(GModeLinkPointUnit* unit) {
    if (!unit) return false;
    for (const auto& u : stackLink) {
        if (u == unit) return false;
    }
    stackLink.emplace_back(unit);
    const engine::Vector3 p = unit->transform().position();
    // Depth is flattened to 0, as it is for the pointer's end, so both lines lie in one plane.
    listPos.push_back({p.x, p.y, 0.0f});
    unit->SetLink(true);
    // Must follow the two pushes, because the check counts the new unit and may call End. On a
    // grid of 9 cells the ninth unit asks for strength 2, the earlier ones for 1.
    TUtility::Vibrate(CheckAllLink() ? 2 : 1);
    // Brings the last cell into the drawn path. End may just have shown the pointer line; without
    // a screen point this call hides it again.
    if (IsFinish()) SetLinePosition();
    return true;
}

void GModeLinkPointController::DeletLinkPoint() {
    // The first unit stays on the path, so ClearLinkPoint goes back to the start cell and not to
    // an empty path.
    if (stackLink.size() <= 1) return;
    if (GModeLinkPointUnit* top = stackLink.back().get()) top->SetLink(false);
    stackLink.pop_back();
    if (!listPos.empty()) listPos.pop_back();
}

void GModeLinkPointController::ClearLinkPoint() {
    while (stackLink.size() > 1) DeletLinkPoint();
}

bool GModeLinkPointController::CheckLinkLastPoint(const GModeLinkPointUnit* unit) const {
    const GModeLinkPointUnit* last = LastPoint();
    if (!unit || !last) return false;
    // Neighbours include diagonals: from (1, 1) the cell (2, 2) passes, while (3, 1) fails with a
    // column difference of 2. The last cell itself passes too; AddLinkPoint is what refuses it.
    return std::abs(unit->coord.x - last->coord.x) < 2 && std::abs(unit->coord.y - last->coord.y) < 2;
}

bool GModeLinkPointController::CheckAllLink() {
    // Direct children are counted, not units, so any extra child under this object would keep the
    // path from completing at the last cell.
    b_IsAllLink = static_cast<int>(stackLink.size()) == transform().childCount();
    if (!b_IsAllLink) return false;
    End("");
    return true;
}

void GModeLinkPointController::SetLinePosition(std::optional<engine::Vector2> screenPoint) {
    if (!m_LineLink) m_LineLink = CreatLine("LinkLink");
    if (!m_LineMouse) m_LineMouse = CreatLine("LinkMouse");
    m_LineLink->SetPositions(listPos);
    if (!screenPoint || listPos.empty()) {
        ShowLine(m_LineMouse, false);
        return;
    }
    engine::Vector3 pointer;
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 w = cam->ScreenToWorldPoint({screenPoint->x, screenPoint->y, 0.0f});
        pointer = {w.x, w.y, 0.0f};
    } else {
        engine::Debug::LogError("GModeLinkPointController: no main camera to place the pointer");
    }
    m_LineMouse->SetPositions({listPos.back(), pointer});
}

engine::LineRenderer* GModeLinkPointController::CreatLine(const std::string& name) {
    engine::Object* obj = gameObject().world().CreateObject("Line - " + name);
    auto* line = obj->AddComponent<engine::LineRenderer>();
    line->material = lineMaterial;
    line->widthMultiplier = kLineWidthMultiplier;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->startColor = lineColor;
    line->endColor = lineColor;
    // The points handed to this line are world positions, taken from the units' transforms and the
    // camera.
    line->useWorldSpace = true;
    line->numCornerVertices = kRoundVertices;
    line->numCapVertices = kRoundVertices;
    line->sortingOrder = lineSortingOrder;
    return line;
}

void GModeLinkPointController::EnableUnitsCollider(bool on) {
    for (engine::Transform* child : transform().children()) {
        if (auto* collider = child->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
    }
}

void GModeLinkPointController::Grid() {
    const std::string who = "GModeLinkPointController '" + gameObject().name() + "' Grid: ";
    if (!gridTemplate) {
        engine::Debug::LogError(who + "no gridTemplate");
        return;
    }
    if (gridSize.x < 1 || gridSize.y < 1) {
        engine::Debug::LogError(who + "gridSize must be at least 1 x 1");
        return;
    }
    // A copy of the template: checked first, so that a bad template leaves the old grid as it was.
    const auto copy = [&]() -> engine::Object* {
        // The copy becomes a child of this object at once, so a rejected one has to be destroyed,
        // and the clearing of the old cells has to skip the first new one.
        engine::Object* cell = engine::Prefab::Instantiate(*gridTemplate, &transform());
        if (!cell) {
            engine::Debug::LogError(who + "cannot copy gridTemplate '" + gridTemplate->name() + "'");
            return nullptr;
        }
        auto* renderer = cell->GetComponent<engine::SpriteRenderer>();
        if (!renderer || !renderer->sprite || !cell->GetComponent<GModeLinkPointUnit>()) {
            engine::Debug::LogError(who + "gridTemplate '" + gridTemplate->name() +
                                    "' needs a SpriteRenderer with a sprite and a GModeLinkPointUnit");
            cell->world().DestroyImmediate(cell);
            return nullptr;
        }
        cell->SetActive(true);
        return cell;
    };
    engine::Object* first = copy();
    if (!first) return;
    engine::World& world = gameObject().world();
    // A copy of the child list, since destroying children changes the original during the loop.
    const std::vector<engine::Transform*> old = transform().children();
    for (engine::Transform* child : old) {
        if (&child->gameObject() != first) world.DestroyImmediate(&child->gameObject());
    }
    // The path refers to cells that have just been destroyed, so both lists are emptied together.
    stackLink.clear();
    listPos.clear();
    b_IsAllLink = false;

    // Measured before the loop swaps the first cell's sprite for spriteLink; this one size spaces
    // the whole grid.
    const engine::Rect rect = first->GetComponent<engine::SpriteRenderer>()->sprite->rect();
    const float w = rect.width / kPixelsPerUnit, h = rect.height / kPixelsPerUnit, s = gridSnap;
    const int nx = gridSize.x, ny = gridSize.y;
    // Half the span between the outer cell centres, which centres the grid on this object. With w
    // = 1, s = 0.2 and nx = 3 it is 1.2, and the columns lie at -1.2, 0 and 1.2.
    const float offsetX = w * static_cast<float>(nx - 1) * 0.5f + s * static_cast<float>(nx - 1) * 0.5f;
    const float offsetY = h * static_cast<float>(ny - 1) * 0.5f + s * static_cast<float>(ny - 1) * 0.5f;
    for (int i = 0; i < ny; ++i) {
        for (int j = 0; j < nx; ++j) {
            const bool isFirst = i == 0 && j == 0;
            engine::Object* cell = isFirst ? first : copy();
            if (!cell) return;
            const auto fj = static_cast<float>(j), fi = static_cast<float>(i);
            // Rows run downwards from the top: with h = 1, s = 0.2 and ny = 2 they lie at 0.6 and
            // -0.6.
            cell->transform().SetLocalPosition({w * fj - offsetX + s * fj, offsetY - h * fi - s * fi, 0.0f});
            cell->SetName(std::to_string(j) + "-" + std::to_string(i));
            auto* unit = cell->GetComponent<GModeLinkPointUnit>();
            auto* renderer = cell->GetComponent<engine::SpriteRenderer>();
            unit->coord = {j, i};
            // The top left cell is the start and already wears its linked sprite, though the path
            // itself is left empty here.
            unit->isStart = isFirst;
            if (isFirst) {
                renderer->sprite = unit->spriteLink;
            } else {
                renderer->sprite = unit->spriteDefault;
                renderer->color = engine::Color::White();
            }
        }
    }
}

}  // namespace rv
