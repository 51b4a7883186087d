/*
 * Gives data assets their base class, their type information and a typed way to load them. The
 * macro adds the overrides a derived class needs and a Load that goes through LoadAs, which loads
 * by name through the untyped Load and then checks the type of the result. The object returned is
 * shared with the cache, so a change made through one pointer is seen by every holder.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace engine {

class AssetDatabase;
template <class T>
class TypeBuilder;

// Declares a registered data-asset class (settings, catalogues); define it with RV_REGISTER_TYPE.
#define RV_DATA_ASSET(T, Parent)                                                 \
public:                                                                          \
    using Super = Parent;                                                        \
    static const ::engine::TypeInfo& StaticType();                               \
    static void Describe(::engine::TypeBuilder<T>& b);                           \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }  \
    void* TypeSelf() override { return this; }                                   \
    static std::shared_ptr<T> Load(::engine::AssetDatabase& db, std::string_view name) { \
        return ::engine::DataAsset::LoadAs<T>(db, name);                         \
    }                                                                            \
                                                                                 \
private:

// A named asset of fields read from "<name>.asset.json": {"type": "RegisteredType", ...fields}.
class DataAsset {
public:
    // One cache kind serves all data asset types, so a name stands for one asset whatever type is
    // asked for. Entries are stored and fetched as DataAsset, which keeps the cast back from void
    // valid.
    static constexpr const char* kAssetKind = "DataAsset";
    virtual ~DataAsset() = default;
    static const TypeInfo& StaticType();
    static void Describe(TypeBuilder<DataAsset>& b);
    virtual const TypeInfo& GetType() const { return StaticType(); }
    // The macro overrides this so that the pointer is taken in the derived class. Once converted
    // to void it can no longer be adjusted, so it has to match the type returned by GetType.
    virtual void* TypeSelf() { return this; }

    const std::string& assetName() const { return assetName_; }

    // Loads (or takes from the cache) a data asset of any registered type.
    static std::shared_ptr<DataAsset> Load(AssetDatabase& db, std::string_view name);
    template <class T>
    static std::shared_ptr<T> LoadAs(AssetDatabase& db, std::string_view name) {
        // A failed load passes through the cast as null and gets no wrong-type message; that is
        // kept for an asset that loaded as something else.
        auto a = Load(db, name);
        auto t = std::dynamic_pointer_cast<T>(a);
        if (a && !t) ReportWrongType(name, T::StaticType().name, a->GetType().name);
        return t;
    }

private:
    friend class AssetDatabase;
    static void ReportWrongType(std::string_view name, const std::string& wanted, const std::string& got);
    std::string assetName_;
};

}  // namespace engine
