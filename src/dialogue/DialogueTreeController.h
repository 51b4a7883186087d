#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Blackboard.h"
#include "dialogue/BlackboardValues.h"
#include "dialogue/DialogueActor.h"
#include "engine/core/Component.h"

namespace dialogue {

class DialogueGraph;
class DialogueNode;

// Runs one dialogue graph on its object. It makes the graph's nodes once (they keep their state from
// one run to the next) and a blackboard from the graph's variables and the scene's "blackboard"
// values. Fields: "graph" (asset name), "blackboard" (see BlackboardValues), "actors" (list of
// {"name", "object"}), "autoStart" (bool, false: start the dialogue in Start).
//
// A dialogue starts at the graph's start node. Entering a node traces "dialogue_node" {"graph", "node",
// "type"}; continuing it traces "dialogue_continue" {"graph", "node", "output"} and enters the node
// that output leads to. A node without outputs that continues through output 0 ends the dialogue with
// success; continuing through any output that does not exist or is unconnected ends it with failure,
// logged as a warning and traced as "dialogue_no_output" {"graph", "node", "output"}. The end traces
// "dialogue_end" {"graph", "success"} and calls the start's callback once. "dialogue_start" {"graph"}
// marks the start.
//
// Nodes run one after another within a frame until one waits; more than kMaxStepsWithoutWait entries
// without a wait end the dialogue with failure. The running node is updated from this component's
// Update, so a disabled or inactive controller pauses its tasks (callbacks still continue it).
class DialogueTreeController : public engine::Component {
    RV_COMPONENT(DialogueTreeController, engine::Component)
public:
    using FinishCallback = std::function<void(bool success)>;
    static constexpr int kMaxStepsWithoutWait = 10000;

    DialogueTreeController();
    ~DialogueTreeController() override;

    const std::shared_ptr<const DialogueGraph>& graph() const { return graph_; }
    // Replaces the graph: a running dialogue is stopped, the nodes and the blackboard are made anew.
    void SetGraph(std::shared_ptr<const DialogueGraph> graph);
    // The graph's name, as traced; empty without a graph.
    const std::string& graphName() const;

    // The running blackboard (made from the graph when first needed).
    Blackboard& blackboard();
    // Values to apply over the graph's defaults whenever the blackboard is made.
    BlackboardValues& blackboardValues() { return blackboardValues_; }

    // Actors by name; the empty name is this controller's own object.
    void SetActor(std::string name, engine::Object* object);
    engine::Object* FindActor(std::string_view name) const;

    // Starts the dialogue at the start node; a running one is stopped first (its callback gets false).
    // `onFinish` is called once, when the dialogue ends. Without a graph nothing starts: the failure is
    // reported, `onFinish(false)` called and false returned.
    bool StartDialogue(FinishCallback onFinish = nullptr);
    // Ends a running dialogue with `success`; the running node is stopped.
    void StopDialogue(bool success = false);
    // Continues the current node through output `output` (a running node is stopped and marked
    // Success first). False when no dialogue runs.
    bool Continue(int output = 0);
    bool IsRunning() const { return running_; }
    // The node the dialogue is at; null when none runs.
    DialogueNode* currentNode() const;
    // The controller's node of that id (made from the graph when first needed).
    DialogueNode* FindNode(std::string_view id);
    const std::vector<std::unique_ptr<DialogueNode>>& nodes();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureInstance();
    void Enter(int index);
    void Pump();
    void ExecuteNode(int index);
    void End(bool success, bool notify);
    std::string Who() const;
    std::string Dialogue() const;

    std::shared_ptr<const DialogueGraph> graph_;
    BlackboardValues blackboardValues_;
    std::vector<DialogueActor> actors_;
    bool autoStart_ = false;

    std::shared_ptr<const DialogueGraph> built_;  // the graph the nodes were made from
    Blackboard blackboard_;
    std::vector<std::unique_ptr<DialogueNode>> nodes_;
    FinishCallback onFinish_;
    bool running_ = false;
    int current_ = -1;
    int pending_ = -1;         // node to enter once the node code on the stack returns
    int depth_ = 0;            // > 0 while node code runs from Pump or Update
    std::uint64_t epoch_ = 0;  // grows whenever the dialogue starts, moves on or ends
};

}  // namespace dialogue
