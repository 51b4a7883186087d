/*
 * Finds asset files by name under the root and then the fallback roots, and keeps track of loaded
 * assets. The cache holds assets strongly under a key of kind and name, while names_ refers to
 * them weakly, so remembering a name does not keep an asset alive. Changing the roots empties
 * both, along with the record of reported misses, since a name may now lead to another file.
 */
#include "engine/assets/AssetDatabase.h"

#include <system_error>

#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

void AssetDatabase::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    cache_.clear();
    names_.clear();
    reportedMissing_.clear();
}

void AssetDatabase::AddFallbackRoot(std::filesystem::path root) {
    fallbacks_.push_back(std::move(root));
    cache_.clear();
    names_.clear();
    reportedMissing_.clear();
}

std::string AssetDatabase::Key(std::string_view kind, std::string_view name) {
    std::string k(kind);
    // The line break keeps kind and name apart, so "A" with "BC" and "AB" with "C" get different
    // keys.
    k += '\n';
    k += name;
    return k;
}

bool AssetDatabase::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Runs up to and including size() so that a trailing slash is seen as an empty last part: "A/"
    // is refused just like "A//B".
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetDatabase::Resolve(std::string_view name,
                                                            std::initializer_list<std::string_view> extensions) const {
    if (!IsSafeName(name)) return std::nullopt;
    auto find = [&](const std::filesystem::path& root) -> std::optional<std::filesystem::path> {
        // All extensions are tried in one root before the next root, so an earlier root wins even
        // with a later extension.
        for (std::string_view ext : extensions) {
            std::filesystem::path p = root / (std::string(name) + std::string(ext));
            // With an error code, a path that cannot be examined counts as not found instead of
            // throwing.
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
        return std::nullopt;
    };
    if (auto p = find(root_)) return p;
    for (const auto& root : fallbacks_) {
        if (auto p = find(root)) return p;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetDatabase::ReadJson(std::string_view kind, std::string_view name,
                                                             std::string_view extension, Json& out) {
    auto file = Resolve(name, {extension});
    if (!file) {
        ReportMissing(kind, name);
        return std::nullopt;
    }
    std::string error;
    if (!JsonUtil::ParseFile(*file, out, error)) {
        Logger::Instance().Write(LogType::Error, error);
        return std::nullopt;
    }
    return file;
}

void AssetDatabase::ReportMissing(std::string_view kind, std::string_view name) {
    if (!reportedMissing_.insert(Key(kind, name)).second) return;
    Logger::Instance().Write(LogType::Error, "missing asset '" + std::string(name) + "' (" + std::string(kind) +
                                                 ") under " + root_.string());
}

std::size_t AssetDatabase::ReleaseUnused() {
    std::size_t n = 0;
    // Releasing an asset can leave the assets it held with no other holder: go round until none goes.
    for (std::size_t released = 1; released > 0; n += released) {
        released = 0;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means the cache is the sole owner; the weak references in names_ do not
            // count.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++released;
            } else {
                ++it;
            }
        }
    }
    std::erase_if(names_, [](const auto& entry) { return entry.first.expired(); });
    return n;
}

const std::string* AssetDatabase::NameOf(const std::shared_ptr<const void>& asset) const {
    if (!asset) return nullptr;
    // owner_less compares ownership rather than addresses, so a pointer to a part of the asset
    // finds the same entry.
    auto it = names_.find(asset);
    return it == names_.end() ? nullptr : &it->second;
}

}  // namespace engine
