/*
 * Replaces the active scene with one read from a file. LoadScene only records a name;
 * ProcessPendingLoad later acts on it through LoadSceneNow, which parses and checks the whole file
 * before touching the old scene. A file that fails those checks leaves the current scene as it
 * was.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // Until a scene is loaded, new objects go to an unnamed scene of their own.
    activeHandle_ = engine_.world().CreateSceneHandle();
    engine_.world().SetActiveScene(activeHandle_);
}

std::optional<std::filesystem::path> SceneManager::SceneFile(std::string_view name) const {
    return engine_.assets().Resolve("Scenes/" + std::string(name), {".scene.json"});
}

// A second request made before the first is processed replaces it.
void SceneManager::LoadScene(std::string_view name) { pending_ = std::string(name); }

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    std::string name = std::move(*pending_);
    // Cleared before loading, so that a LoadScene call made by code running during the load is
    // kept for the next round.
    pending_.reset();
    LoadSceneNow(name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    // The name is checked before it becomes part of a path.
    auto file = AssetDatabase::IsSafeName(name) ? SceneFile(name) : std::nullopt;
    if (!file) {
        Logger::Instance().Write(LogType::Error, "scene '" + std::string(name) + "' not found under " +
                                                     engine_.assets().root().string() + "/Scenes");
        return false;
    }
    Json doc;
    std::string error;
    if (!JsonUtil::ParseFile(*file, doc, error)) {
        Logger::Instance().Write(LogType::Error, "scene not loaded: " + error);
        return false;
    }
    LoadContext ctx(file->string(), &engine_.assets());
    bool wellFormed = doc.is_object() && doc.contains("objects") && doc["objects"].is_array();
    if (!wellFormed) ctx.Error("a scene is an object with an \"objects\" list");
    // The first bad entry ends the loop. When the list itself is missing, testing wellFormed first
    // keeps doc["objects"] from being touched.
    for (std::size_t i = 0; wellFormed && i < doc["objects"].size(); ++i) {
        const Json& entry = doc["objects"][i];
        if (!entry.is_object()) {
            ctx.Error("object " + std::to_string(i + 1) + " of \"objects\" must be an object");
            wellFormed = false;
            break;
        }
        wellFormed = ObjectTreeReader::Validate(entry, ctx);
    }
    if (!wellFormed) {
        Logger::Instance().Write(LogType::Error, "scene '" + std::string(name) + "' not loaded");
        return false;
    }

    World& world = engine_.world();
    const std::string oldName = activeName_;
    world.DestroySceneObjects(activeHandle_);
    // The name is empty until a first scene has loaded, so the unnamed starting scene is not
    // announced as unloaded.
    if (!oldName.empty()) {
        engine_.trace().Emit("scene_unloaded", {{"scene", oldName}});
        sceneUnloaded.Raise(oldName);
    }
    // Done between the two scenes, when the old objects no longer hold their assets.
    engine_.assets().ReleaseUnused();

    activeHandle_ = world.CreateSceneHandle();
    // Must come before building, because the entries are built without a parent and so go to the
    // active scene.
    world.SetActiveScene(activeHandle_);
    activeName_ = std::string(name);
    ObjectTreeReader reader(world, engine_.assets(), ctx);
    // An entry that cannot be built, such as one with a missing prefab, is left out and the others
    // still load. All are built before Finish, so references between them resolve.
    for (const auto& entry : doc["objects"]) reader.Build(entry, nullptr);
    reader.Finish();
    engine_.trace().Emit("scene_loaded", {{"scene", activeName_}});
    // Raised after Finish, so listeners find the new objects with their fields read.
    sceneLoaded.Raise(activeName_);
    return true;
}

}  // namespace engine
