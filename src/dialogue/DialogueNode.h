#pragma once

#include <cstdint>
#include <string>

#include "dialogue/GraphElement.h"
#include "dialogue/GraphElementType.h"
#include "dialogue/Status.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}  // namespace engine

namespace dialogue {

// A node of a dialogue tree. Its controller enters it (OnExecute); the node answers Success when it is
// done at once, which continues the tree through output 0, or Running while it waits. A waiting node
// continues later with Continue(n); its controller calls OnUpdate every frame after the one it was
// entered in while it is Running, and OnStop when the dialogue stops or moves on while it is Running.
// Failure ends the dialogue with failure.
//
// Derive game nodes with RV_DIALOGUE_TYPE(T, dialogue::DialogueNode) and declare their fields in
// Describe; graph files give them as "parameters".
class DialogueNode : public GraphElement {
public:
    static const GraphElementType& StaticType();
    static void Describe(engine::TypeBuilder<DialogueNode>& b);

    // The node's id in its graph and its position in the graph's node list.
    const std::string& id() const { return id_; }
    int index() const { return index_; }
    // How many outputs the graph gives this node.
    int outputCount() const { return outputCount_; }

    Status status() const { return status_; }
    void SetStatus(Status status) { status_ = status; }

    // Whether the node acts through an actor. Such a node gets the controller's actor named by its
    // graph entry's "actor" (the controller's own object when it names none) each time it is entered;
    // a node of another type may name none.
    virtual bool NeedsActor() const { return false; }
    const std::string& actorName() const { return actorName_; }
    engine::Object* actor() const { return actor_.get(); }

    // Marks this node Success (when it is Running) and asks its tree to continue its current node
    // through `output`; see DialogueTreeController::Continue. False when no dialogue runs.
    bool Continue(int output = 0);

    // Hooks, public so that the controller and tests can drive them.
    virtual Status OnExecute() = 0;
    virtual void OnUpdate() {}
    virtual void OnStop() {}

protected:
    DialogueNode() = default;

private:
    friend class DialogueGraph;
    friend class DialogueTreeController;

    std::string id_;
    int index_ = -1;
    int outputCount_ = 0;
    std::string actorName_;
    engine::Ref<engine::Object> actor_;
    Status status_ = Status::Resting;
    std::uint64_t enteredFrame_ = 0;
};

}  // namespace dialogue
