#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/PixelImage.h"

namespace engine {

class AssetDatabase;
class Engine;

// Reads the pictures a scene or prefab will need before it is loaded, so that its load does not decode
// them. A worker thread searches the file for the pictures it names (through the prefab, data and graph
// files it names) and decodes them; each frame then makes the decoded ones into textures (within a time
// budget) and holds them. Pictures of a scene are held until that scene has
// loaded (its objects hold them then); pictures of a prefab until the next scene load. Texture2D::Load
// takes a picture the worker has decoded (or waits for the one it is decoding) instead of decoding it.
class AssetPrefetcher : public EngineModule {
public:
    explicit AssetPrefetcher(Engine& engine);
    ~AssetPrefetcher() override;
    AssetPrefetcher(const AssetPrefetcher&) = delete;
    AssetPrefetcher& operator=(const AssetPrefetcher&) = delete;

    /// The engine's prefetcher, added on first use.
    static AssetPrefetcher& Of(Engine& engine);
    /// The running engine's prefetcher when it has one.
    static AssetPrefetcher* Find();

    /// Starts reading the pictures of "Scenes/<scene>".
    void PrefetchScene(std::string_view scene);
    /// Starts reading the pictures of a prefab ("UI/GameOver").
    void PrefetchPrefab(std::string_view prefab);
    /// True when everything asked for is decoded and made into textures.
    bool Done() const;
    /// How many pictures are held now.
    std::size_t heldCount() const { return held_.size(); }

    /// For Texture2D::Load: the decoded picture of `file` when the worker has it (waiting while it decodes
    /// it); false when it was not asked for or not begun, and the caller decodes it itself (the worker
    /// then leaves it).
    bool Take(const std::filesystem::path& file, PixelImage& out, std::string& error, bool& decoded);

    /// Milliseconds a frame may spend making decoded pictures into textures.
    double frameBudgetMs = 3.0;

    void OnEndFrame() override;

private:
    // A picture decoded by the worker, waiting to be made into a texture on the main thread.
    struct Decoded {
        std::string name;
        bool decoded = false;
        PixelImage image;
        std::string error;
    };
    void Prefetch(std::string_view name, std::string_view extension);
    void Work();
    void OnSceneLoaded();

    AssetDatabase& db_;
    std::vector<std::shared_ptr<void>> held_;  // main thread

    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::filesystem::path> jobs_;  // files to search
    std::map<std::filesystem::path, Decoded> decoded_;  // finished, not made into textures yet
    std::set<std::filesystem::path> known_;             // searched for, decoded or being decoded
    std::set<std::filesystem::path> claimed_;           // loaded by the main thread meanwhile: skipped
    std::uint64_t loads_ = 0;                           // scene loads so far: a job of an earlier one stops
    std::filesystem::path decoding_;                    // the picture the worker decodes now
    int busy_ = 0;                                      // jobs taken by the worker and not finished
    bool stopping_ = false;
    std::thread worker_;
    std::vector<std::filesystem::path> roots_;  // the database's roots, for the worker's own look-ups
};

}  // namespace engine
