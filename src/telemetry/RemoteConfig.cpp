/*
 * Looks up configuration values by name, first in the preference store and then in a map parsed
 * from the packaged property list. The map is built on the first lookup that needs it and kept
 * with the engine's assets, so later lookups share it. Values are held as text throughout, and the
 * numeric getters parse that text anew on each call. Bad data is logged and replaced by an empty
 * map, a shorter map or 0, so callers get no error to handle.
 */
#include "telemetry/RemoteConfig.h"

#include <plist/plist.h>

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ZephUtils.h"

namespace rv {

namespace {

constexpr const char* kCacheKind = "RemoteConfigDefaults";

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// Copies a scalar node into text, so the result stays valid after the tree is freed. Other node
// types, booleans among them, give nothing, and ParseDefaults then skips the entry.
std::optional<std::string> NodeText(plist_t node) {
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::optional<std::string>(std::string(text, length)) : std::nullopt;
        }
        case PLIST_UINT: {
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // The signed cast brings negative integers back: a value held as 2^64 - 1 becomes
            // "-1".
            return std::to_string(static_cast<std::int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            char buf[32];
            // 17 significant digits are enough to read the same double back. A whole value such as
            // 3.0 prints as "3", so the integer getter accepts it too.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            return std::string(buf);
        }
        default:
            return std::nullopt;
    }
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    // std::from_chars takes no leading '+', so one is dropped: "+5" becomes "5". "+-5" keeps its
    // sign and is then rejected instead of being read as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

template <class T>
T ParseNumber(std::string_view key, const char* what) {
    // The text parsed below is a view into this string, so it has to live until the function
    // returns.
    const std::optional<std::string> value = RemoteConfig::GetRemoteConfigValue(key);
    if (!value) return T{};
    const std::string_view text = Trimmed(*value);
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12abc", or "3.5" read as an int, stops early and counts as
    // an error, as does a number out of range for T.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        engine::Debug::LogWarning("remote value " + std::string(key) + " = '" + *value + "' is not " + what +
                                  "; read as 0");
        return T{};
    }
    return out;
}

}  // namespace

bool RemoteConfig::IsInited() {
    return engine::PlayerPrefs::GetInt(remoteConfigInitKey, 0) == 1;
}

std::optional<std::string> RemoteConfig::GetRemoteConfigValue(std::string_view key) {
    std::string stored = engine::PlayerPrefs::GetString(std::string(prefPrefix) + std::string(key), "");
    // An empty stored string counts as absent, so a stored value cannot blank out a packaged
    // default.
    if (!stored.empty()) return stored;
    // Holding the shared pointer keeps the map alive while the iterator is in use.
    const auto defaults = defaultValueDict();
    auto it = defaults->find(key);
    if (it != defaults->end()) return it->second;
    return std::nullopt;
}

int RemoteConfig::GetRemoteConfigIntValue(std::string_view key) {
    return ParseNumber<int>(key, "a whole number");
}

float RemoteConfig::GetRemoteConfigFloatValue(std::string_view key) {
    return ParseNumber<float>(key, "a number");
}

std::shared_ptr<const RemoteConfig::Values> RemoteConfig::defaultValueDict() {
    engine::Engine* e = engine::Engine::Current();
    // With no engine there is nowhere to cache, so the caller gets a fresh empty map.
    if (!e) return std::make_shared<const Values>();
    // Kept with the engine's assets, so that every run reads its own packaged file.
    if (auto cached = e->assets().Cached<Values>(kCacheKind, localConfigFile)) return cached;
    std::string problem;
    auto values = std::make_shared<Values>(
        ParseDefaults(ZephUtils::ReadStreamingAssetsFileAllText(localConfigFile), problem));
    if (!problem.empty()) {
        engine::Debug::LogError(std::string("packaged remote defaults ") + localConfigFile + ": " + problem);
    }
    // The map is stored even after a problem, so a bad file is not parsed and logged again at each
    // lookup.
    e->assets().Store(kCacheKind, localConfigFile, values);
    return values;
}

RemoteConfig::Values RemoteConfig::ParseDefaults(std::string_view bytes, std::string& problem) {
    Values out;
    if (bytes.empty()) {
        problem = "empty or missing";
        return out;
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    // Owns the tree from here on, so each return below frees it. The item nodes are borrowed from
    // it and must not be freed separately.
    Plist root(raw);
    if (!root) {
        problem = "not a property list";
        return out;
    }
    if (plist_get_node_type(root.get()) != PLIST_ARRAY) {
        problem = "the root is not an array";
        return out;
    }
    int skipped = 0;
    const std::uint32_t n = plist_array_get_size(root.get());
    for (std::uint32_t i = 0; i < n; ++i) {
        plist_t item = plist_array_get_item(root.get(), i);
        std::optional<std::string> id, value;
        if (item && plist_get_node_type(item) == PLIST_DICT) {
            id = NodeText(plist_dict_get_item(item, "ConfigId"));
            value = NodeText(plist_dict_get_item(item, "DefaultValue"));
        }
        // An empty DefaultValue is accepted, but an empty ConfigId is not.
        if (!id || id->empty() || !value) {
            ++skipped;
            continue;
        }
        // When an id occurs twice, the later entry wins.
        out[*id] = *value;
    }
    if (skipped > 0) {
        problem = std::to_string(skipped) + " of " + std::to_string(n) +
                  " entries left out (each needs a \"ConfigId\" and a \"DefaultValue\")";
    }
    return out;
}

}  // namespace rv
