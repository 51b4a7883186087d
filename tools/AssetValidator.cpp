// Loads every scene, prefab, graph, data asset, clip, controller, skeleton and atlas of an asset folder
// and reports what would go wrong at run time: malformed files, unknown fields, bad values, unresolved
// or wrongly typed references and missing assets, required fields left unset, the checks components
// and graph elements declare for themselves (run on loaded instances that never wake), objects a graph
// names that the scene running it lacks, mode nodes that can stall, and catalogue levels without a
// stage. Prints one line a problem and exits 1 when there is any; prints nothing and exits 0 otherwise.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/DialogueGraph.h"
#include "dialogue/DialogueNode.h"
#include "dialogue/DialogueTreeController.h"
#include "dialogue/ObjectReference.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/scene/Prefab.h"
#include "engine/util/JsonUtil.h"
#include "level/GameManager.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace {

namespace fs = std::filesystem;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Everything the engine logs as a warning or worse while one file is checked, named after that file.
class Report {
public:
    explicit Report(std::string root) : root_(std::move(root)) {
        if (!root_.empty() && root_.back() != '/') root_ += '/';
        connection_ = engine::Logger::Instance().messageReceived.Connect(
            [this](const std::string& message, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Log) return;
                Add(message);
            });
    }
    ~Report() { engine::Logger::Instance().messageReceived.Disconnect(connection_); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void Begin(std::string what) { current_ = std::move(what); }
    void Add(std::string message) {
        // Names inside the folder read better without the folder.
        const std::string under = " under " + root_.substr(0, root_.size() - 1);
        if (EndsWith(message, under)) message.erase(message.size() - under.size());
        for (std::size_t at; (at = message.find(root_)) != std::string::npos;) message.erase(at, root_.size());
        // A missing asset is logged once, by whichever file asks first; keep one line for it.
        const bool named = message.rfind(current_ + ":", 0) == 0;
        const std::string line = named ? message : current_ + ": " + message;
        if (seen_.insert(message).second || message.find("missing") == std::string::npos) lines_.push_back(line);
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::string root_;
    std::uint64_t connection_ = 0;
    std::string current_;
    std::set<std::string> seen_;
    std::vector<std::string> lines_;
};

// Asset names ("A/B") of the files with `suffix` under the root, sorted.
std::vector<std::string> NamesWith(const fs::path& root, std::string_view suffix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (EndsWith(relative, suffix)) names.push_back(relative.substr(0, relative.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A mode node continues only through a branch named by the mode's key, or through an empty branch;
// without an empty one any other key leaves the tree waiting for ever.
void CheckModeBranches(const dialogue::DialogueGraph& graph, Report& report) {
    for (const auto& node : graph.nodes()) {
        if (node.type != "ModePlayNode" || !node.parameters) continue;
        const engine::Json& params = *node.parameters;
        const auto it = params.find("branchChoices");
        bool hasEmpty = it == params.end() || !it->is_array() || it->empty();
        if (!hasEmpty) {
            for (const auto& choice : *it) hasEmpty = hasEmpty || (choice.is_string() && choice.get<std::string>().empty());
        }
        if (!hasEmpty)
            report.Add("mode node '" + node.id + "' has no empty branch: a key it does not list stalls the stage");
    }
}

// Required fields and the checks node and task types declare, on every node of a graph.
void CheckGraphNodes(const dialogue::DialogueGraph& graph, engine::AssetDatabase& assets) {
    engine::LoadContext ctx(graph.file(), &assets);
    for (std::size_t i = 0; i < graph.nodes().size(); ++i) {
        std::unique_ptr<dialogue::DialogueNode> node = graph.CreateNode(i, &assets);
        if (!node) continue;
        ctx.place = "node '" + graph.nodes()[i].id + "'";
        engine::CheckFields(node->TypeSelf(), node->GetType(), ctx);
    }
}

// Scene objects a graph names (parameters, task agents, node actors, object variables) must be in
// the scene that runs it, carrying the component each reference needs.
class GraphNames : public engine::FieldVisitor {
public:
    GraphNames(engine::World& world, engine::LoadContext& ctx) : world_(world), ctx_(ctx), base_(ctx.place) {}

    void NamedObject(const std::string& path, const engine::TypeInfo* wanted,
                     const std::string& label) override {
        ctx_.place = place.empty() ? base_ : base_ + " " + place;
        if (engine::Object* obj = dialogue::ObjectReference::Find(world_, path); !obj) {
            ctx_.Error("no object '" + path + "' in the scene");
        } else if (wanted && !obj->GetComponent(wanted->name)) {
            ctx_.Error("object '" + path + "' has no " + label + " component");
        }
        ctx_.place = base_;
    }

private:
    engine::World& world_;
    engine::LoadContext& ctx_;
    std::string base_;
};

void CheckGraphNames(const dialogue::DialogueTreeController& controller, engine::World& world,
                     engine::LoadContext& ctx) {
    const dialogue::DialogueGraph& graph = *controller.graph();
    const std::string where = "graph '" + graph.assetName() + "'";
    for (const auto& var : graph.variables().variables()) {
        const dialogue::ObjectReference* ref = var.object();
        if (!ref || ref->path().empty() || dialogue::ObjectReference::Find(world, ref->path())) continue;
        ctx.place = where + " blackboard variable '" + var.name() + "'";
        ctx.Error("no object '" + ref->path() + "' in the scene");
    }
    for (std::size_t i = 0; i < graph.nodes().size(); ++i) {
        const auto& entry = graph.nodes()[i];
        ctx.place = where + " node '" + entry.id + "'";
        if (!entry.actor.empty() && !controller.FindActor(entry.actor))
            ctx.Error("no actor '" + entry.actor + "' on the controller of '" +
                      controller.gameObject().Path() + "'");
        std::unique_ptr<dialogue::DialogueNode> node = graph.CreateNode(i, ctx.assets());
        if (!node) continue;
        GraphNames names(world, ctx);
        engine::VisitFields(node->TypeSelf(), node->GetType(), names);
    }
    ctx.place.clear();
}

// Builds a scene or prefab tree asleep, reads every field, checks what its stages refer to, then
// removes it again without waking anything.
void CheckTree(engine::Engine& e, const std::vector<const engine::Json*>& entries, const std::string& file) {
    engine::LoadContext ctx(file, &e.assets());
    for (const engine::Json* entry : entries) {
        if (!engine::ObjectTreeReader::Validate(*entry, ctx)) return;
    }
    engine::World& world = e.world();
    engine::ObjectTreeReader reader(world, e.assets(), ctx);
    for (const engine::Json* entry : entries) reader.Build(*entry, nullptr);
    reader.ReadPendingFields();
    reader.CheckComponents();
    for (engine::Object* o : world.AllObjects(true)) {
        for (auto* controller : o->GetComponents<dialogue::DialogueTreeController>()) {
            if (controller->graph()) CheckGraphNames(*controller, world, ctx);
        }
    }
    reader.Abandon();
}

void CheckScene(engine::Engine& e, const std::string& name, Report& report) {
    const fs::path file = e.assets().root() / ("Scenes/" + name + ".scene.json");
    engine::Json doc;
    std::string error;
    if (!engine::JsonUtil::ParseFile(file, doc, error)) {
        report.Add(error);
        return;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        report.Add("a scene is an object with an \"objects\" list");
        return;
    }
    std::vector<const engine::Json*> entries;
    for (const auto& entry : doc["objects"]) entries.push_back(&entry);
    CheckTree(e, entries, file.string());
}

// True when some object of the tree carries a GameManager with at least one stage.
bool HasStage(const engine::Json& entry) {
    if (!entry.is_object()) return false;
    if (const auto it = entry.find("components"); it != entry.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (c.is_object() && c.contains("type") && c["type"] == "GameManager" && c.contains("Trees") &&
                c["Trees"].is_array() && !c["Trees"].empty())
                return true;
        }
    }
    if (const auto it = entry.find("children"); it != entry.end() && it->is_array()) {
        for (const auto& child : *it) {
            if (HasStage(child)) return true;
        }
    }
    return false;
}

void CheckCatalogue(engine::Engine& e, const char* assetName, Report& report) {
    report.Begin(assetName);
    auto setting = engine::DataAsset::LoadAs<rv::LevelSetting>(e.assets(), assetName);
    if (!setting) {
        report.Add("the level catalogue cannot be loaded");
        return;
    }
    for (const auto& level : setting->Levels()) {
        if (!level) continue;
        const std::string scene = level->SceneName();
        const fs::path file = e.assets().root() / ("Scenes/" + scene + ".scene.json");
        engine::Json doc;
        std::string error;
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            report.Add("level '" + scene + "' has no scene");
            continue;
        }
        if (!fs::is_regular_file(file, ec)) {
            report.Add("level '" + scene + "': Scenes/" + scene + ".scene.json is not a file");
            continue;
        }
        if (!engine::JsonUtil::ParseFile(file, doc, error) || !doc.contains("objects")) continue;  // reported
        bool staged = false;
        for (const auto& entry : doc["objects"]) staged = staged || HasStage(entry);
        if (!staged) report.Add("level '" + scene + "' has no stage (no GameManager with Trees)");
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks every asset of the game's asset folder"};
    std::string assets = "assets";
    app.add_option("--assets", assets, "Asset folder")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    engine::Logger::Instance().SetOutputEnabled(false);
    engine::EngineConfig config;
    config.assetsRoot = assets;
    config.headless = true;
    engine::Engine e(config);
    const fs::path root = e.assets().root();
    Report report(fs::absolute(root).lexically_normal().string());

    for (const auto& name : NamesWith(root, ".asset.json")) {
        report.Begin(name + ".asset.json");
        engine::DataAsset::Load(e.assets(), name);
    }
    for (const auto& name : NamesWith(root, ".graph.json")) {
        report.Begin(name + ".graph.json");
        if (auto graph = dialogue::DialogueGraph::Load(e.assets(), name)) {
            CheckModeBranches(*graph, report);
            CheckGraphNodes(*graph, e.assets());
        }
    }
    for (const auto& name : NamesWith(root, ".anim.json")) {
        report.Begin(name + ".anim.json");
        engine::AnimationClip::Load(e.assets(), name);
    }
    for (const auto& name : NamesWith(root, ".controller.json")) {
        report.Begin(name + ".controller.json");
        engine::AnimatorController::Load(e.assets(), name);
    }
    for (const auto& name : NamesWith(root, ".skeleton.json")) {
        report.Begin(name + ".skeleton.json");
        skeleton::SkeletonData::Load(e.assets(), name);
    }
    for (const auto& name : NamesWith(root, ".atlas.json")) {
        report.Begin(name + ".atlas.json");
        skeleton::Atlas::Load(e.assets(), name);
    }
    for (const auto& name : NamesWith(root, ".prefab.json")) {
        report.Begin(name + ".prefab.json");
        if (auto prefab = engine::Prefab::Load(e.assets(), name))
            CheckTree(e, {&prefab->tree()}, prefab->file());
    }
    for (const auto& name : NamesWith(root / "Scenes", ".scene.json")) {
        report.Begin("Scenes/" + name + ".scene.json");
        CheckScene(e, name, report);
    }
    CheckCatalogue(e, rv::LevelSetting::kAssetName, report);
    CheckCatalogue(e, rv::LevelSetting::kDomesticAssetName, report);

    for (const auto& line : report.lines()) std::cout << line << "\n";
    return report.lines().empty() ? 0 : 1;
}
