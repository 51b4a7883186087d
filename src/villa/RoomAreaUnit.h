#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace engine {
class Object;
class Text;
class Transform;
}  // namespace engine

namespace rv {

class RoomAreaConfig;
class RoomItemUnit;

// One area of the villa scene: its lock and unlock label while its level is not cleared, its
// furniture units and, in a visitor room, the seats of its visitors.
// Serialized: "Config", "LockRoot", "ItemUnit" (in a visitor room the n-th appears with the n-th
// visitor), "VisitorRoot" (one seat a visitor).
class RoomAreaUnit : public engine::Component {
    RV_COMPONENT(RoomAreaUnit, engine::Component)
public:
    static constexpr const char* kLabelTemplate = "Text_AreaUnlock";
    static constexpr const char* kLabelKey = "2027";
    static constexpr const char* kVisitorFolder = "Room/Visitor/";
    static constexpr float kLabelBelow = 140.0f;  // canvas units below the lock
    static constexpr float kOpenSeconds = 1.2f;

    std::shared_ptr<RoomAreaConfig> Config;
    engine::Ref<engine::Object> LockRoot;
    std::vector<engine::Ref<RoomItemUnit>> ItemUnit;
    std::vector<engine::Ref<engine::Transform>> VisitorRoot;

    // The area's key; empty without a config.
    std::string Key() const;
    // Opens the lock (its animator plays, then the lock goes) and calls `onOver` once.
    void Open(std::function<void()> onOver);
    // Seats a visitor at the next free seat, with its furniture.
    void AddVisitor(const std::string& key);

    const std::vector<engine::Ref<engine::Object>>& Visitors() const { return visitors_; }
    // The unlock label; null while the area is not locked.
    engine::Text* UnlockLabel() const;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine OpenRoutine();
    void MakeUnlockLabel();
    void WriteLabelText();

    std::vector<engine::Ref<engine::Object>> visitors_;
    std::function<void()> onOpen_;
    engine::Ref<engine::Object> label_;
    engine::Vector2 labelScreen_{-1.0f, -1.0f};
    engine::Vector2 labelLocal_{};
    bool labelChinese_ = false;
};

}  // namespace rv
