#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

class AssetDatabase;

/// The asset database of the running engine; null when no engine runs.
AssetDatabase* CurrentAssetDatabase();

// A named data asset referred to without being kept loaded: for references back along assets that
// would otherwise hold each other and never be released. Stored like a shared_ptr field, by asset name.
template <class T>
class AssetLink {
public:
    AssetLink() = default;
    /// A link to `asset` (null: no link).
    explicit AssetLink(const std::shared_ptr<T>& asset)
        : name_(asset ? asset->assetName() : std::string()), last_(asset) {}

    /// The asset's name; empty for no link.
    const std::string& name() const { return name_; }
    /// The asset while something keeps it loaded, else loaded again through the running engine's
    /// assets; null for no link, without an engine, or when it no longer loads.
    std::shared_ptr<T> get() const {
        if (name_.empty()) return nullptr;
        if (std::shared_ptr<T> kept = last_.lock()) return kept;
        AssetDatabase* db = CurrentAssetDatabase();
        if (!db) return nullptr;
        std::shared_ptr<T> loaded = T::Load(*db, name_);
        last_ = loaded;
        return loaded;
    }
    /// True when it links to an asset.
    explicit operator bool() const { return !name_.empty(); }
    /// Equal to null when it links to nothing.
    friend bool operator==(const AssetLink& link, std::nullptr_t) { return link.name_.empty(); }

private:
    std::string name_;
    mutable std::weak_ptr<T> last_;
};

// Read as a shared_ptr field (the named asset must load), kept as a link.
template <class T>
struct FieldCodec<AssetLink<T>> {
    static std::string TypeName() { return FieldCodec<std::shared_ptr<T>>::TypeName(); }
    static bool Read(const Json& v, AssetLink<T>& out, LoadContext& c) {
        std::shared_ptr<T> asset;
        if (!FieldCodec<std::shared_ptr<T>>::Read(v, asset, c)) return false;
        out = AssetLink<T>(asset);
        return true;
    }
    static bool Write(const AssetLink<T>& value, Json& out, WriteContext& c) {
        return FieldCodec<std::shared_ptr<T>>::Write(value.get(), out, c);
    }
    static bool IsEmpty(const AssetLink<T>& value) { return !value; }
};

}  // namespace engine
