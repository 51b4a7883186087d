#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Named assets under one root folder: "A/B" lives at <root>/A/B.<kind>. Further roots may stand behind
// it (a test's own assets over the shipped ones): a name missing under the root is looked for in them,
// in the order they were added. Loaded assets are cached by kind and name until released.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // Replaces the root; fallback roots stay.
    void SetRoot(std::filesystem::path root);
    void AddFallbackRoot(std::filesystem::path root);
    const std::vector<std::filesystem::path>& fallbackRoots() const { return fallbacks_; }

    // The file of a name with one of the extensions (".prefab.json"); nothing when it does not exist
    // or the name leaves the root ("..", absolute paths).
    std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                 std::initializer_list<std::string_view> extensions) const;

    template <class T>
    std::shared_ptr<T> Cached(std::string_view kind, std::string_view name) const {
        auto it = cache_.find(Key(kind, name));
        return it == cache_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    void Store(std::string_view kind, std::string_view name, std::shared_ptr<T> asset) {
        std::shared_ptr<void> held = std::static_pointer_cast<void>(std::move(asset));
        names_.try_emplace(held, std::string(name));
        cache_[Key(kind, name)] = std::move(held);
    }
    /// The name a cached asset was first stored under (any pointer into the same asset will do); null
    /// for an asset this database did not load.
    const std::string* NameOf(const std::shared_ptr<const void>& asset) const;

    // The parsed JSON file of a name with `extension`: a missing file is reported once, a malformed one
    // logged with its place; both give nothing.
    std::optional<std::filesystem::path> ReadJson(std::string_view kind, std::string_view name,
                                                  std::string_view extension, nlohmann::ordered_json& out);

    // Logs a missing asset once per kind and name.
    void ReportMissing(std::string_view kind, std::string_view name);
    // Drops cached assets that nothing else holds; returns how many.
    std::size_t ReleaseUnused();
    std::size_t cachedCount() const { return cache_.size(); }

    static bool IsSafeName(std::string_view name);

private:
    static std::string Key(std::string_view kind, std::string_view name);
    std::filesystem::path root_;
    std::vector<std::filesystem::path> fallbacks_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    std::map<std::weak_ptr<void>, std::string, std::owner_less<>> names_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
