#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "modes/GModeBase.h"

namespace rv {

class GModeSlotCodeUnit;

// A combination lock of wheels: ends with "" once every wheel shows its correct symbol, judged at Begin
// and after every release. Off before its first frame; the wheels take drags only while it runs. The
// only one of its kind in a level.
// Serialized: "m_Units", and "showTips".
class GModeSlotCodeController : public GModeBase {
    RV_COMPONENT(GModeSlotCodeController, GModeBase)
public:
    std::vector<engine::Ref<GModeSlotCodeUnit>> m_Units;

    // The controller of the loaded level, set when it is created; null when there is none.
    static GModeSlotCodeController* Instance();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Base Begin, then every wheel on, then CheckFinish.
    void Begin(FinishCallback onFinish) override;

    // While running: when every wheel is finished, a strong vibration and End("").
    void CheckFinish();

private:
    bool begun_ = false;  // Begin came before the first frame
};

}  // namespace rv
