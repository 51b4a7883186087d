#pragma once

#include "engine/core/Component.h"

namespace rv {

// Base of the scene controllers. Derived controllers override the Super hooks and call the base first.
class PBase : public engine::Component {
    RV_COMPONENT(PBase, engine::Component)
public:
    void Awake() final;
    void Start() final;
    void OnDestroy() final;

protected:
    // When the component is created / first started / destroyed.
    virtual void SuperAwake() {}
    virtual void SuperStart() {}
    // Stops every playing sound effect.
    virtual void SuperDestroy();
};

}  // namespace rv
