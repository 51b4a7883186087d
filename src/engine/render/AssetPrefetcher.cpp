#include "engine/render/AssetPrefetcher.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

constexpr int kMaxFileDepth = 8;  // prefab in prefab in graph ...

// The pictures a JSON asset file names, through the prefab, data, graph, skeleton and atlas files it
// names.
class PictureSearch {
public:
    explicit PictureSearch(AssetDatabase& db) : db_(db) {}

    void File(const std::filesystem::path& file, int depth) {
        if (depth > kMaxFileDepth || !visited_.insert(file).second) return;
        Json doc;
        std::string error;
        if (!JsonUtil::ParseFile(file, doc, error)) return;  // the loader reports it when it reads it
        Walk(doc, depth);
    }
    // Asset names of pictures, each once, in the order first named.
    std::vector<std::pair<std::string, std::filesystem::path>> pictures;

private:
    void Walk(const Json& j, int depth) {
        if (j.is_string()) {
            Name(j.get_ref<const std::string&>(), depth);
        } else if (j.is_array() || j.is_object()) {
            for (const auto& v : j) Walk(v, depth);
        }
    }
    void Name(const std::string& s, int depth) {
        if (s.empty() || s.size() > 200 || s.find('/') == std::string::npos) return;  // asset names have folders
        const std::string base = s.substr(0, s.find('#'));
        if (!seen_.insert(base).second || !AssetDatabase::IsSafeName(base)) return;
        if (auto picture = db_.Resolve(base, {".png", ".svg"})) {
            pictures.emplace_back(base, *picture);
            return;
        }
        if (auto file = db_.Resolve(base, {".prefab.json", ".asset.json", ".graph.json", ".skeleton.json", ".atlas.json"}))
            File(*file, depth + 1);
    }
    AssetDatabase& db_;
    std::set<std::filesystem::path> visited_;
    std::set<std::string> seen_;
};

}  // namespace

AssetPrefetcher::AssetPrefetcher(Engine& engine) : db_(engine.assets()) {
    ImageCodec::PrepareForThreads();
    roots_.push_back(db_.root());
    for (const auto& root : db_.fallbackRoots()) roots_.push_back(root);
    engine.scenes().sceneLoaded.Connect([this](const std::string&) { OnSceneLoaded(); });
}

AssetPrefetcher::~AssetPrefetcher() {
    // The engine's scene manager is gone before its modules: nothing to disconnect from.
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

AssetPrefetcher& AssetPrefetcher::Of(Engine& engine) {
    if (auto* p = engine.FindModule<AssetPrefetcher>()) return *p;
    auto module = std::make_unique<AssetPrefetcher>(engine);
    AssetPrefetcher& p = *module;
    engine.AddModule(std::move(module));
    return p;
}

AssetPrefetcher* AssetPrefetcher::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindModule<AssetPrefetcher>() : nullptr;
}

void AssetPrefetcher::PrefetchScene(std::string_view scene) {
    Prefetch("Scenes/" + std::string(scene), ".scene.json");
}

void AssetPrefetcher::PrefetchPrefab(std::string_view prefab) {
    Prefetch(prefab, ".prefab.json");
}

void AssetPrefetcher::Prefetch(std::string_view name, std::string_view extension) {
    auto file = AssetDatabase::IsSafeName(name) ? db_.Resolve(name, {extension}) : std::nullopt;
    if (!file) return;  // the load itself reports what is missing
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(*file);
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

bool AssetPrefetcher::Done() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && busy_ == 0 && decoded_.empty();
}

void AssetPrefetcher::Work() {
    // Look-ups of its own: the main thread's database caches and reports.
    AssetDatabase lookup(roots_.front());
    for (std::size_t i = 1; i < roots_.size(); ++i) lookup.AddFallbackRoot(roots_[i]);
    for (;;) {
        std::filesystem::path job;
        std::uint64_t asked = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            asked = loads_;
            ++busy_;
        }
        PictureSearch search(lookup);
        search.File(job, 0);
        for (auto& [name, file] : search.pictures) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                if (loads_ != asked) break;  // a scene has loaded since: it read what it needed
                if (known_.contains(file) || claimed_.contains(file)) continue;
                known_.insert(file);
                decoding_ = file;
            }
            Decoded d{name, false, {}, {}};
            d.decoded = ImageCodec::Load(file, d.image, d.error);
            {
                std::lock_guard lock(mutex_);
                decoding_.clear();
                if (claimed_.erase(file) > 0 || loads_ != asked) {
                    known_.erase(file);  // the main thread loaded it itself meanwhile
                } else {
                    decoded_[file] = std::move(d);
                }
            }
            finished_.notify_all();
        }
        std::lock_guard lock(mutex_);
        if (--busy_ == 0 && jobs_.empty()) claimed_.clear();  // nothing left that could name them
    }
}

bool AssetPrefetcher::Take(const std::filesystem::path& file, PixelImage& out, std::string& error, bool& decoded) {
    std::unique_lock lock(mutex_);
    if (decoding_ == file) finished_.wait(lock, [&] { return decoding_ != file; });
    auto it = decoded_.find(file);
    if (it == decoded_.end()) {
        // Not decoded yet: the caller decodes it now, and the worker leaves it.
        known_.erase(file);
        if (!jobs_.empty() || busy_ > 0) claimed_.insert(file);
        return false;
    }
    decoded = it->second.decoded;
    out = std::move(it->second.image);
    error = std::move(it->second.error);
    decoded_.erase(it);
    known_.erase(file);
    return true;
}

void AssetPrefetcher::OnEndFrame() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;) {
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= frameBudgetMs) return;
        std::filesystem::path file;
        Decoded d;
        {
            std::lock_guard lock(mutex_);
            if (decoded_.empty()) return;
            auto it = decoded_.begin();
            file = it->first;
            d = std::move(it->second);
            decoded_.erase(it);
            known_.erase(file);
        }
        std::shared_ptr<Texture2D> texture = db_.Cached<Texture2D>(Texture2D::kAssetKind, d.name);
        if (!texture && d.decoded) texture = Texture2D::Make(db_, d.name, std::move(d.image));
        if (texture) held_.push_back(std::move(texture));
    }
}

void AssetPrefetcher::OnSceneLoaded() {
    // The scene's objects hold what they use now; what was not read yet the load read itself.
    held_.clear();
    std::lock_guard lock(mutex_);
    ++loads_;
    jobs_.clear();
    for (const auto& entry : decoded_) known_.erase(entry.first);
    decoded_.clear();
}

}  // namespace engine
