#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace rv {

// Base of every puzzle mode. A mode is switched off until a level node calls Begin with a finish
// callback; it then runs on its own and settles with End(key), which switches it off and reports the
// key once. The enabled flag is the running state: a mode finishes at most once per Begin.
// Serialized: "showTips".
//
// Derived modes override Awake / Start (the creation and start hooks) and Begin / End, calling the
// base first.
class GModeBase : public engine::Component {
    RV_COMPONENT(GModeBase, engine::Component)
public:
    using FinishCallback = std::function<void(const std::string& key)>;

    // Set by Begin, taken and called by End; may be empty.
    FinishCallback OnFinishEvent;
    // Whether Begin asks the in-level HUD for the level's tip.
    bool showTips = true;

    // The mode's own completion test.
    virtual bool IsFinish() const { return false; }

    void Awake() override {}
    void Start() override {}

    // Stores the callback and switches the mode on; traces "mode_begin" {"mode", "object"}.
    virtual void Begin(FinishCallback onFinish);
    // Only while switched on: switches the mode off, traces "mode_end" {"mode", "object", "key"} and
    // hands `key` to the stored callback, which is cleared before it runs.
    virtual void End(const std::string& key);

protected:
    // Asks the open in-level HUD, if any, to show the level's tip.
    virtual void ShowHudTips();

private:
    // Begin without a callback, for trying a mode by hand.
    void TestBegin();
};

}  // namespace rv
