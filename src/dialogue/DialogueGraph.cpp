/*
 * Turns graph JSON into a list of nodes with outputs resolved to positions, and builds node
 * instances from it. Load answers from the asset cache or hands the file's text to Parse. Once the
 * text proves to be a JSON object, Parse works in stages: variables, nodes, output targets, start
 * node, then a trial build of each node of known type. The stages report into one LoadContext and
 * carry on, so a single load can list many errors before the graph is given up. MakeNode serves
 * both the trial build and CreateNode.
 */
#include "dialogue/DialogueGraph.h"

#include <initializer_list>

#include "dialogue/BindingCheck.h"
#include "dialogue/DialogueNode.h"
#include "dialogue/GraphElementType.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace dialogue {

namespace {
using engine::Json;
using engine::LoadContext;

// Reports each key outside `known` and lets reading continue, so a misspelt optional member is an
// error instead of being silently ignored.
void ReportUnknownMembers(const Json& object, std::initializer_list<std::string_view> known,
                          LoadContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || it.key() == k;
        if (!isKnown) ctx.Error("unknown member '" + it.key() + "'");
    }
}

bool IsName(const Json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}

std::string NodePlace(const std::string& id) {
    return "node '" + id + "'";
}
}  // namespace

std::shared_ptr<DialogueGraph> DialogueGraph::Load(engine::AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<DialogueGraph>(kAssetKind, name)) return cached;
    auto file = db.Resolve(name, {".graph.json"});
    if (!file) {
        db.ReportMissing(kAssetKind, name);
        return nullptr;
    }
    std::string text;
    if (!engine::JsonUtil::ReadFile(*file, text)) {
        engine::Logger::Instance().Write(engine::LogType::Error, file->string() + ": cannot be read");
        return nullptr;
    }
    auto graph = Parse(text, file->string(), std::string(name), &db);
    // Only a graph that parsed is stored, so a failed load reads the file again on the next call.
    if (graph) db.Store(kAssetKind, name, graph);
    return graph;
}

std::shared_ptr<DialogueGraph> DialogueGraph::Parse(std::string_view text, std::string file,
                                                    std::string assetName, engine::AssetDatabase* assets) {
    Json j;
    std::string error;
    if (!engine::JsonUtil::Parse(text, j, error)) {
        engine::Logger::Instance().Write(engine::LogType::Error, file + ": " + error);
        return nullptr;
    }
    LoadContext ctx(file, assets);
    if (!j.is_object()) {
        ctx.Error("a graph is a JSON object with \"start\" and \"nodes\"");
        return nullptr;
    }
    auto graph = std::make_shared<DialogueGraph>(Token{});
    graph->file_ = std::move(file);
    graph->assetName_ = std::move(assetName);
    // The asset name is the default; a valid "name" below replaces it.
    graph->name_ = graph->assetName_;
    ReportUnknownMembers(j, {"name", "blackboard", "start", "nodes"}, ctx);

    if (auto n = j.find("name"); n != j.end()) {
        if (IsName(*n)) {
            graph->name_ = n->get<std::string>();
        } else {
            ctx.Error("\"name\" must be a non-empty string");
        }
    }

    if (auto bb = j.find("blackboard"); bb != j.end()) {
        if (!bb->is_array()) {
            ctx.Error("\"blackboard\" must be a list of variables");
        } else {
            for (std::size_t i = 0; i < bb->size(); ++i) {
                const Json& e = (*bb)[i];
                ctx.place = "blackboard variable " + std::to_string(i);
                // The order of the tests matters: e["name"] is read only once e is known to be an
                // object that has the key.
                if (!e.is_object() || !e.contains("name") || !IsName(e["name"])) {
                    ctx.Error("a variable is {\"name\": ..., \"type\": ..., \"value\": ...}");
                    continue;
                }
                const std::string varName = e["name"].get<std::string>();
                // From here on messages give the variable's name instead of its position in the
                // list.
                ctx.place = "blackboard variable '" + varName + "'";
                ReportUnknownMembers(e, {"name", "type", "value"}, ctx);
                if (!e.contains("type") || !e["type"].is_string()) {
                    ctx.Error("a variable needs a \"type\"");
                    continue;
                }
                auto type = ParseVariableType(e["type"].get<std::string>());
                if (!type) {
                    ctx.Error("unknown variable type '" + e["type"].get<std::string>() + "'");
                    continue;
                }
                Variable* var = graph->variables_.Add(varName, *type);
                // The name is known to be non-empty here, so null can only mean that it is taken.
                if (!var) {
                    ctx.Error("declared twice");
                    continue;
                }
                // Without a "value" the variable keeps its type's default. The pointer is used at
                // once because the next Add may invalidate it.
                if (auto value = e.find("value"); value != e.end()) var->Read(*value, ctx);
            }
        }
        ctx.place.clear();
    }

    auto nodes = j.find("nodes");
    if (nodes == j.end() || !nodes->is_array() || nodes->empty()) {
        ctx.Error("\"nodes\" must be a list of at least one node");
    } else {
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            const Json& e = (*nodes)[i];
            ctx.place = "node " + std::to_string(i);
            if (!e.is_object() || !e.contains("id") || !IsName(e["id"])) {
                ctx.Error("a node is a JSON object with a non-empty \"id\"");
                continue;
            }
            NodeEntry entry;
            entry.id = e["id"].get<std::string>();
            ctx.place = NodePlace(entry.id);
            // The entry is still added after this error so that its other members are checked too;
            // IndexOf keeps finding the first one.
            if (graph->IndexOf(entry.id) >= 0) ctx.Error("id used twice");
            ReportUnknownMembers(e, {"id", "type", "actor", "outputs", "parameters"}, ctx);
            if (!e.contains("type") || !IsName(e["type"])) {
                ctx.Error("a node needs a \"type\"");
            } else {
                entry.type = e["type"].get<std::string>();
                entry.nodeType = GraphElementType::FindNodeType(entry.type);
                // The entry stays in the list with a null nodeType, so outputs that lead to it
                // still resolve; the trial build below skips it.
                if (!entry.nodeType) ctx.Error("unknown node type '" + entry.type + "'");
            }
            if (auto actor = e.find("actor"); actor != e.end()) {
                if (actor->is_string()) {
                    entry.actor = actor->get<std::string>();
                } else {
                    ctx.Error("\"actor\" must be an actor's name");
                }
            }
            if (auto outputs = e.find("outputs"); outputs != e.end()) {
                bool ok = outputs->is_array();
                for (std::size_t k = 0; ok && k < outputs->size(); ++k) {
                    const Json& o = (*outputs)[k];
                    if (o.is_null()) {
                        // An empty slot keeps the numbering: in ["ask", null] output 1 exists but
                        // is unconnected.
                        entry.outputs.emplace_back();
                    } else if (IsName(o)) {
                        entry.outputs.emplace_back(o.get<std::string>());
                    } else {
                        ok = false;
                    }
                }
                if (!ok) {
                    ctx.Error("\"outputs\" must be a list of node ids or null");
                    // One bad item discards the whole list, so no targets are worked out from a
                    // partly read one.
                    entry.outputs.clear();
                }
            }
            if (auto params = e.find("parameters"); params != e.end()) {
                if (params->is_object()) {
                    entry.parameters = std::make_shared<Json>(*params);
                } else {
                    ctx.Error("\"parameters\" must be an object of fields");
                }
            }
            // MakeNode and the binding check dereference `parameters`, so it must never be null.
            if (!entry.parameters) entry.parameters = std::make_shared<Json>(Json::object());
            graph->nodes_.push_back(std::move(entry));
        }
        ctx.place.clear();
    }

    // A separate pass, since an output may name a node that comes later in the file. With "ask" at
    // position 1, the outputs ["ask", null] give the targets [1, -1].
    for (NodeEntry& entry : graph->nodes_) {
        for (std::size_t k = 0; k < entry.outputs.size(); ++k) {
            int target = -1;
            if (const auto& id = entry.outputs[k]) {
                target = graph->IndexOf(*id);
                if (target < 0) {
                    ctx.place = NodePlace(entry.id);
                    ctx.Error("output " + std::to_string(k) + " names a missing node '" + *id + "'");
                }
            }
            // Pushed for missing and unconnected outputs as well, so targets[k] always belongs to
            // outputs[k].
            entry.targets.push_back(target);
        }
    }
    ctx.place.clear();

    auto start = j.find("start");
    if (start == j.end() || !IsName(*start)) {
        ctx.Error("\"start\" must name a node");
    } else if (!graph->nodes_.empty()) {
        graph->start_ = graph->IndexOf(start->get<std::string>());
        if (graph->start_ < 0)
            ctx.Error("\"start\" names a missing node '" + start->get<std::string>() + "'");
    }

    // Read every node's parameters once, so that bad fields are found now.
    for (std::size_t i = 0; i < graph->nodes_.size(); ++i) {
        const NodeEntry& entry = graph->nodes_[i];
        if (!entry.nodeType) continue;
        // Comparing message counts isolates this node: errors left by earlier stages or nodes do
        // not stop its bindings from being checked.
        const std::size_t before = ctx.messages().size();
        std::unique_ptr<DialogueNode> node = graph->MakeNode(i, ctx);
        const bool readOk = ctx.messages().size() == before;
        // MakeNode cleared the place, so it is set again for the checks that follow.
        ctx.place = NodePlace(entry.id);
        if (!entry.actor.empty() && !node->NeedsActor())
            ctx.Error("node type '" + entry.type + "' takes no actor");
        // BindingCheck expects fields that were read without error, and it needs the complete
        // variable list, which is why this stage comes last. The trial node itself is discarded at
        // the end of each pass.
        if (readOk) BindingCheck(graph->variables_, ctx).Members(*entry.parameters, *entry.nodeType);
        ctx.place.clear();
    }

    if (ctx.failed()) return nullptr;
    return graph;
}

// Linear search that returns the first match; Parse also calls it while the list is still growing,
// to detect repeated ids.
int DialogueGraph::IndexOf(std::string_view id) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<DialogueNode> DialogueGraph::CreateNode(std::size_t index,
                                                        engine::AssetDatabase* assets) const {
    // MakeNode indexes without a check, so the bound has to be tested here.
    if (index >= nodes_.size()) return nullptr;
    LoadContext ctx(file_, assets);
    return MakeNode(index, ctx);
}

// Needs a valid index and non-null parameters. It copies the entry's id, position, output count
// and actor name into the new instance, then fills the fields its type describes from the stored
// JSON. Read errors go to `ctx` and the node is returned regardless, so a caller that cares must
// look there. The context's place is empty afterwards.
std::unique_ptr<DialogueNode> DialogueGraph::MakeNode(std::size_t index, LoadContext& ctx) const {
    const NodeEntry& entry = nodes_[index];
    if (!entry.nodeType) return nullptr;
    std::unique_ptr<DialogueNode> node = entry.nodeType->createNode();
    node->id_ = entry.id;
    node->index_ = static_cast<int>(index);
    node->outputCount_ = static_cast<int>(entry.outputs.size());
    node->actorName_ = entry.actor;
    ctx.place = NodePlace(entry.id);
    ReadFields(*entry.parameters, node->TypeSelf(), *entry.nodeType, ctx);
    ctx.place.clear();
    return node;
}

}  // namespace dialogue
