/*
 * Runs a dialogue graph as a queue of at most one pending node. Enter records the target and Pump
 * executes targets in a loop until a node waits, so a chain of instant nodes doesn't deepen the
 * stack. Node code may call back into Continue, StartDialogue or StopDialogue while it runs:
 * depth_ makes such calls queue their target instead of pumping again, and a changed epoch_ tells
 * the interrupted caller that its node is no longer its concern. All endings go through End.
 */
#include "dialogue/DialogueTreeController.h"

#include "dialogue/DialogueGraph.h"
#include "dialogue/DialogueNode.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace dialogue {

RV_REGISTER_TYPE(DialogueTreeController)

void DialogueTreeController::Describe(engine::TypeBuilder<DialogueTreeController>& b) {
    b.Field("graph", &DialogueTreeController::graph_)
        .Required()
        .Field("blackboard", &DialogueTreeController::blackboardValues_)
        .Field("actors", &DialogueTreeController::actors_)
        .Field("autoStart", &DialogueTreeController::autoStart_);
}

// Constructor and destructor are defined here because nodes_ owns DialogueNode objects, a type the
// header only declares; destroying them needs the full definition.
DialogueTreeController::DialogueTreeController() = default;

DialogueTreeController::~DialogueTreeController() = default;

const std::string& DialogueTreeController::graphName() const {
    static const std::string kNone;
    // The built graph comes first so that the name matches the nodes in use.
    if (built_) return built_->name();
    return graph_ ? graph_->name() : kNone;
}

std::string DialogueTreeController::Who() const {
    return "DialogueTreeController on '" + gameObject().Path() + "'";
}

std::string DialogueTreeController::Dialogue() const {
    return "dialogue '" + graphName() + "'";
}

void DialogueTreeController::SetGraph(std::shared_ptr<const DialogueGraph> graph) {
    // Rebuilding destroys the nodes, including the one whose code is still on the stack, so the
    // change is refused.
    if (depth_ > 0) {
        engine::Logger::Instance().Write(engine::LogType::Error,
                                         Who() + ": the graph cannot change while its nodes run");
        return;
    }
    if (running_) End(false, true);
    graph_ = std::move(graph);
    // Clearing built_ forces a rebuild even when the same graph is set again.
    built_.reset();
    nodes_.clear();
    EnsureInstance();
}

Blackboard& DialogueTreeController::blackboard() {
    EnsureInstance();
    return blackboard_;
}

void DialogueTreeController::SetActor(std::string name, engine::Object* object) {
    for (auto& a : actors_) {
        if (a.name == name) {
            a.object = object;
            return;
        }
    }
    actors_.push_back({std::move(name), object});
}

// Null means either an unknown name or an object that is gone; ExecuteNode treats both as a
// missing actor.
engine::Object* DialogueTreeController::FindActor(std::string_view name) const {
    if (name.empty()) return &gameObject();
    for (const auto& a : actors_) {
        if (a.name == name) return a.object.get();
    }
    return nullptr;
}

void DialogueTreeController::EnsureInstance() {
    // Comparing pointers makes repeated calls cheap and lets node state and blackboard values
    // survive from one run to the next.
    if (built_ == graph_) return;
    nodes_.clear();
    built_.reset();
    blackboard_ = Blackboard{};
    if (!graph_) return;
    // Defaults are copied first so the scene's values win: a default speed of 0.5 with a scene
    // value of 2.5 gives 2.5.
    blackboard_ = graph_->variables();
    blackboardValues_.ApplyTo(blackboard_, Who());
    engine::AssetDatabase* assets = &gameObject().world().engine().assets();
    for (std::size_t i = 0; i < graph_->nodes().size(); ++i) {
        std::unique_ptr<DialogueNode> node = graph_->CreateNode(i, assets);
        node->Attach(*this, "node '" + node->id() + "'");
        nodes_.push_back(std::move(node));
    }
    built_ = graph_;
}

bool DialogueTreeController::StartDialogue(FinishCallback onFinish) {
    if (running_) End(false, true);
    EnsureInstance();
    if (!built_) {
        engine::Logger::Instance().Write(engine::LogType::Error, Who() + ": no graph to start");
        if (onFinish) onFinish(false);
        return false;
    }
    for (auto& node : nodes_) {
        node->status_ = Status::Resting;
        node->actor_ = nullptr;
    }
    running_ = true;
    onFinish_ = std::move(onFinish);
    ++epoch_;
    current_ = -1;
    pending_ = -1;
    engine::Trace::Event("dialogue_start", {{"graph", graphName()}});
    // Outside node code this runs nodes at once, so the dialogue may already have ended when true
    // is returned. The callback must therefore be stored before this call.
    Enter(built_->startIndex());
    return true;
}

void DialogueTreeController::StopDialogue(bool success) {
    End(success, true);
}

bool DialogueTreeController::Continue(int output) {
    if (!running_ || current_ < 0) return false;
    DialogueNode& node = *nodes_[current_];
    if (node.status_ == Status::Running) {
        // Success is set before OnStop so that a nested Continue from there doesn't stop the node
        // a second time.
        node.status_ = Status::Success;
        const std::uint64_t epoch = epoch_;
        node.OnStop();
        // OnStop may itself have continued, ended or restarted the dialogue; that move stands and
        // this one is dropped.
        if (epoch != epoch_ || !running_) return true;
    }
    ++epoch_;
    engine::Trace::Event("dialogue_continue",
                         {{"graph", graphName()}, {"node", node.id()}, {"output", output}});
    const DialogueGraph::NodeEntry& entry = built_->nodes()[current_];
    // With targets {1, -1}, output 0 enters node 1, while outputs 1 (unconnected) and 2 (absent)
    // end the dialogue with failure. Only an empty list with output 0 is a normal finish.
    const bool exists = output >= 0 && output < static_cast<int>(entry.targets.size());
    if (exists && entry.targets[output] >= 0) {
        Enter(entry.targets[output]);
    } else if (entry.targets.empty() && output == 0) {
        End(true, true);
    } else {
        engine::Logger::Instance().Write(engine::LogType::Warning,
                                         Dialogue() + ": node '" + node.id() + "' has no output " +
                                             std::to_string(output) + "; the dialogue ends");
        engine::Trace::Event("dialogue_no_output",
                             {{"graph", graphName()}, {"node", node.id()}, {"output", output}});
        End(false, true);
    }
    return true;
}

DialogueNode* DialogueTreeController::currentNode() const {
    return running_ && current_ >= 0 ? nodes_[current_].get() : nullptr;
}

DialogueNode* DialogueTreeController::FindNode(std::string_view id) {
    EnsureInstance();
    for (auto& node : nodes_) {
        if (node->id() == id) return node.get();
    }
    return nullptr;
}

const std::vector<std::unique_ptr<DialogueNode>>& DialogueTreeController::nodes() {
    EnsureInstance();
    return nodes_;
}

void DialogueTreeController::Enter(int index) {
    current_ = index;
    pending_ = index;
    // Called from node code, the target just waits in pending_ for the Pump loop further up the
    // stack.
    if (depth_ == 0) Pump();
}

void DialogueTreeController::Pump() {
    ++depth_;
    int steps = 0;
    while (running_ && pending_ >= 0) {
        // The count is per Pump call: 10000 nodes may run, and the next entry ends the dialogue.
        // This stops a cycle of instant nodes from hanging the frame.
        if (++steps > kMaxStepsWithoutWait) {
            engine::Logger::Instance().Write(
                engine::LogType::Error, Dialogue() + ": more than " + std::to_string(kMaxStepsWithoutWait) +
                                            " nodes ran without waiting; the dialogue ends");
            End(false, true);
            break;
        }
        // pending_ is cleared before the node runs, so a value found there afterwards is a new
        // request.
        ExecuteNode(std::exchange(pending_, -1));
    }
    --depth_;
}

void DialogueTreeController::ExecuteNode(int index) {
    current_ = index;
    DialogueNode& node = *nodes_[index];
    // Remembered to detect, after OnExecute, whether the node moved the dialogue itself.
    const std::uint64_t epoch = ++epoch_;
    node.status_ = Status::Running;
    node.enteredFrame_ = engine::Time::frameCount();
    engine::Trace::Event("dialogue_node",
                         {{"graph", graphName()}, {"node", node.id()}, {"type", node.GetType().name}});
    // The actor is looked up on each entry, so a SetActor call takes effect the next time the node
    // is entered.
    node.actor_ = nullptr;
    if (node.NeedsActor()) {
        node.actor_ = FindActor(node.actorName());
        if (!node.actor_) {
            // Leaving Running before End keeps OnStop from being called on a node whose OnExecute
            // never ran.
            node.status_ = Status::Failure;
            engine::Logger::Instance().Write(engine::LogType::Error,
                                             Dialogue() + ": node '" + node.id() + "' needs the actor '" +
                                                 node.actorName() + "', which the controller does not have");
            End(false, true);
            return;
        }
    }
    const Status result = node.OnExecute();
    if (epoch != epoch_ || !running_) return;  // the node moved the dialogue on, or it ended
    if (result == Status::Running) return;
    if (result == Status::Success) {
        // Marked first so that Continue sees a finished node and skips OnStop.
        node.status_ = Status::Success;
        Continue(0);
        return;
    }
    node.status_ = Status::Failure;
    engine::Logger::Instance().Write(engine::LogType::Warning,
                                     Dialogue() + ": node '" + node.id() + "' failed; the dialogue ends");
    End(false, true);
}

void DialogueTreeController::End(bool success, bool notify) {
    // A second call does nothing, which keeps the callback to one call per run.
    if (!running_) return;
    ++epoch_;
    const int at = current_;
    // State is cleared and the callback taken out before OnStop runs, so a Continue from there
    // returns false, and the finish callback can start a new dialogue without its own callback
    // being overwritten.
    running_ = false;
    current_ = -1;
    pending_ = -1;
    FinishCallback done = std::exchange(onFinish_, nullptr);
    if (at >= 0) {
        DialogueNode& node = *nodes_[at];
        // The current node may be queued but not yet executed, or already finished; neither gets
        // OnStop.
        if (node.status_ == Status::Running) {
            node.status_ = Status::Resting;
            node.OnStop();
        }
    }
    engine::Trace::Event("dialogue_end", {{"graph", graphName()}, {"success", success}});
    if (notify && done) done(success);
}

void DialogueTreeController::Awake() {
    EnsureInstance();
}

void DialogueTreeController::Start() {
    // A dialogue that other code started before Start is left running.
    if (autoStart_ && !running_) StartDialogue();
}

void DialogueTreeController::Update() {
    if (depth_ > 0) return;
    // Work can be left over when Pump hit its step limit and the finish callback started a new
    // dialogue.
    if (running_ && pending_ >= 0) Pump();
    if (!running_ || current_ < 0) return;
    DialogueNode& node = *nodes_[current_];
    // A node entered in this frame, perhaps by the Pump just above, gets its first OnUpdate in a
    // later one.
    if (node.status_ != Status::Running || node.enteredFrame_ == engine::Time::frameCount()) return;
    // Raised so that a Continue inside OnUpdate only queues its target; the Pump below then enters
    // it in the same frame, or does nothing if the node still waits.
    ++depth_;
    node.OnUpdate();
    --depth_;
    Pump();
}

void DialogueTreeController::OnDestroy() {
    // The running node still gets OnStop, but the finish callback is dropped without being called.
    End(false, false);
}

}  // namespace dialogue
