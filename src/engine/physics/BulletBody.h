#pragma once

// A Rigidbody's Bullet objects; for the physics sources only.
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {

struct BulletBody {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;

    ~BulletBody() {
        body.reset();
        motion.reset();
        compound.reset();
    }
};

}  // namespace engine
