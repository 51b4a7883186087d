#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Blackboard.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class AssetDatabase;
}  // namespace engine

namespace dialogue {

class DialogueNode;
class GraphElementType;

// A dialogue tree stored as the named asset "<name>.graph.json":
//
//   {
//     "name": "Stage 1",                       optional; the asset name when absent
//     "blackboard": [                          optional; the variables with their defaults
//       {"name": "speed", "type": "float", "value": 0.5},
//       {"name": "cat", "type": "object", "value": "Stage/Cat"}
//     ],
//     "start": "intro",                        the id of the node the dialogue starts at
//     "nodes": [
//       {"id": "intro", "type": "ActionNode", "actor": "Cat", "outputs": ["ask", null],
//        "parameters": {"tasks": [{"type": "WaitTask", "parameters": {"seconds": {"blackboard": "speed"}}}]}}
//     ]
//   }
//
// Variable types: "bool", "int", "float", "string", "Vector2", "Vector3", "Color", "object" (a scene
// object's name or path from the scene root, or null). A node's "type" is a registered node type;
// "parameters" sets the fields its Describe declares; "outputs" lists, by output number, the id of the
// node each output leads to, or null for an unconnected one; "actor" names the controller's actor of a
// node that needs one. A parameter is either a literal of its type or {"blackboard": "variable"}.
// Loading checks all of it (JSON, members, types, fields, outputs, the start node, bindings); a
// malformed graph is reported with its file and place and nothing is loaded.
class DialogueGraph {
public:
    static constexpr const char* kAssetKind = "Graph";

    // One node as the file gives it. `outputs` holds the target ids by output number (nothing for an
    // unconnected output); `targets` the same as node positions (-1 for unconnected).
    struct NodeEntry {
        std::string id;
        std::string type;
        std::string actor;
        std::vector<std::optional<std::string>> outputs;
        std::vector<int> targets;
        const GraphElementType* nodeType = nullptr;
        std::shared_ptr<const engine::Json> parameters;
    };

    struct Token {
        explicit Token() = default;
    };
    explicit DialogueGraph(Token) {}

    // Loads (or takes from the cache) the graph asset of that name; null, reported, when it is missing
    // or malformed.
    static std::shared_ptr<DialogueGraph> Load(engine::AssetDatabase& db, std::string_view name);
    // Reads a graph from JSON text; `file` names it in messages. Not cached.
    static std::shared_ptr<DialogueGraph> Parse(std::string_view text, std::string file,
                                                std::string assetName, engine::AssetDatabase* assets);

    // The graph's "name", else its asset name; traces and messages use it.
    const std::string& name() const { return name_; }
    const std::string& assetName() const { return assetName_; }
    const std::string& file() const { return file_; }
    const std::vector<NodeEntry>& nodes() const { return nodes_; }
    int startIndex() const { return start_; }
    // Position of the node with this id, or -1.
    int IndexOf(std::string_view id) const;
    // The declared variables with their defaults.
    const Blackboard& variables() const { return variables_; }

    // A new instance of node `index` with its parameters read, not attached to any controller (tools
    // inspect nodes this way; the controller attaches the ones it runs). Null for a bad index.
    std::unique_ptr<DialogueNode> CreateNode(std::size_t index, engine::AssetDatabase* assets) const;

private:
    std::unique_ptr<DialogueNode> MakeNode(std::size_t index, engine::LoadContext& ctx) const;

    std::string name_;
    std::string assetName_;
    std::string file_;
    Blackboard variables_;
    std::vector<NodeEntry> nodes_;
    int start_ = 0;
};

}  // namespace dialogue
