/*
 * Numbers the units of both groups, listens for their links and turns a complete matching into the
 * answer key. Start gives each unit its index and callback, and Begin opens linking through
 * IsStart. Each report reaches OnUnitLink, which rereads group A's links instead of keeping a
 * count, so undone or changed links need no bookkeeping here.
 */
#include "modes/GModeLinkLineController.h"

#include "core/SceneSingleton.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "modes/GModeLinkLineUnit.h"

namespace rv {

RV_REGISTER_TYPE(GModeLinkLineController)

void GModeLinkLineController::Describe(engine::TypeBuilder<GModeLinkLineController>& b) {
    b.Field("LineMaterial", &GModeLinkLineController::LineMaterial);
    b.Field("LineWidth", &GModeLinkLineController::LineWidth);
    b.Field("LineColor", &GModeLinkLineController::LineColor);
    b.Field("GroupUnitsA", &GModeLinkLineController::GroupUnitsA);
    b.Field("GroupUnitsB", &GModeLinkLineController::GroupUnitsB);
}

GModeLinkLineController* GModeLinkLineController::Instance() {
    return SceneSingleton<GModeLinkLineController>::Get();
}

void GModeLinkLineController::Awake() {
    GModeBase::Awake();
    SceneSingleton<GModeLinkLineController>::Set(*this);
    IsStart = false;
}

void GModeLinkLineController::Start() {
    GModeBase::Start();
    const auto wire = [this](std::vector<engine::Ref<GModeLinkLineUnit>>& group, const char* field) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            GModeLinkLineUnit* unit = group[i].get();
            if (!unit) {
                engine::Debug::LogError("GModeLinkLineController '" + gameObject().name() + "': " + field +
                                        " entry " + std::to_string(i) + " has no unit");
                continue;
            }
            // The list position is what ends up in the key, so reordering GroupUnitsB changes the
            // key for the same drawn lines. A skipped empty entry still uses up its number.
            unit->index = static_cast<int>(i) + 1;
            unit->onLinkEnd = [this] { OnUnitLink(); };
        }
    };
    wire(GroupUnitsA, "GroupUnitsA");
    wire(GroupUnitsB, "GroupUnitsB");
}

void GModeLinkLineController::OnDestroy() {
    SceneSingleton<GModeLinkLineController>::Clear(*this);
}

void GModeLinkLineController::Begin(FinishCallback onFinish) {
    GModeBase::Begin(std::move(onFinish));
    IsStart = true;
}

void GModeLinkLineController::OnUnitLink() {
    std::string key;
    for (const auto& unit : GroupUnitsA) {
        const GModeLinkLineUnit* partner = unit ? unit->LinkTarget() : nullptr;
        // One unlinked unit, or an empty entry, stops the check and leaves linking open. With
        // partners numbered 3 and 1 the key grows from "3" to "3#" to "3#1".
        if (!partner) return;
        if (!key.empty()) key += "#";
        key += std::to_string(partner->KeyIndex());
    }
    // Cleared before End, so that whatever End calls already finds linking closed.
    IsStart = false;
    End(key);
}

engine::LineRenderer* GModeLinkLineController::CreatLine(const std::string& name) {
    engine::Object* obj = gameObject().world().CreateObject("Line - " + name);
    auto* line = obj->AddComponent<engine::LineRenderer>();
    line->material = LineMaterial;
    line->SetPositionCount(2);
    line->startWidth = LineWidth;
    line->endWidth = LineWidth;
    line->startColor = LineColor;
    line->endColor = LineColor;
    line->useWorldSpace = false;
    return line;
}

}  // namespace rv
