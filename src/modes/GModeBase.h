#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace rv {

// Base of every puzzle mode. A mode is switched off until a level node calls Begin with a finish
// callback; it then runs on its own and settles with End(key), which switches it off and reports the
// key once. The enabled flag is the running state: a mode finishes at most once per Begin. A node that
// no longer waits for a mode (another one decided, or the stage is over) stops it: it ends without
// reporting and its routines (time-outs) stop.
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
    // Only while begun and not ended: drops the callback, stops the mode's routines and ends it through
    // End (so that each mode undoes its own state), tracing "mode_stop" {"mode", "object"} instead of
    // "mode_end". Nothing is reported to anyone.
    void Stop();
    // Begun and neither ended nor stopped since.
    bool IsRunning() const { return begun_ && enabled(); }

protected:
    // Asks the open in-level HUD, if any, to show the level's tip.
    virtual void ShowHudTips();
    // True while Stop ends the mode (an End that no one hears).
    bool stopping() const { return stopping_; }

private:
    // Begin without a callback, for trying a mode by hand.
    void TestBegin();

    bool begun_ = false;
    bool stopping_ = false;
};

}  // namespace rv
