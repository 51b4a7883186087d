// Every registered type writes what it reads. For each type of the registry (engine, frameworks and
// game), a sample value of every field whose kind can be made up is read into a fresh instance; the
// instance is written, read again and written again. Each field must come back as given, and the two
// writes must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/core/WriteContext.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::TypeInfo;

bool Inner(std::string_view label, std::string_view prefix, std::string& inner) {
    if (!label.starts_with(prefix) || !label.ends_with('>')) return false;
    inner = std::string(label.substr(prefix.size(), label.size() - prefix.size() - 1));
    return true;
}

// `written` holds `sample`: the same numbers (within rounding), texts and lists, and every member of
// a sample object (a written object may have more: the fields a sample left out).
bool Holds(const Json& written, const Json& sample) {
    if (sample.is_number() && written.is_number()) {
        const double a = sample.get<double>(), b = written.get<double>();
        return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(a));
    }
    if (sample.is_object()) {
        if (!written.is_object()) return false;
        for (auto it = sample.begin(); it != sample.end(); ++it) {
            if (!written.contains(it.key()) || !Holds(written[it.key()], it.value())) return false;
        }
        return true;
    }
    if (sample.is_array()) {
        if (!written.is_array() || written.size() != sample.size()) return false;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            if (!Holds(written[i], sample[i])) return false;
        }
        return true;
    }
    return written == sample;
}

bool Same(const Json& a, const Json& b) {
    return Holds(a, b) && Holds(b, a);
}

class FieldRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { assets.AddFallbackRoot(RV_TEST_FIXTURES); }

    // A fresh instance of `type`: a component on a held object (never woken), else a default instance.
    struct Instance {
        std::shared_ptr<void> owned;
        void* self = nullptr;
    };
    std::optional<Instance> Make(const TypeInfo& type) {
        if (type.createComponent) {
            engine::Object* holder = Held("Holder " + type.name);
            engine::Component* c = holder->AddComponent(type);
            if (!c) return std::nullopt;
            return Instance{nullptr, c->TypeSelf()};
        }
        if (!type.createInstance) return std::nullopt;
        std::shared_ptr<void> owned = type.createInstance();
        void* self = owned.get();
        return Instance{std::move(owned), self};
    }

    engine::Object* Held(const std::string& name) {
        engine::Object* o = world.CreateObject(name);
        world.Hold(*o);
        objectIds.emplace(o, nextId);
        objectsById.emplace(nextId, o);
        ++nextId;
        return o;
    }

    bool Read(const Json& members, void* self, const TypeInfo& type,
              std::vector<std::string>* problems = nullptr) {
        engine::LoadContext ctx("sample of " + type.name, &assets);
        ctx.objectsById = objectsById;
        testing_support::LogCapture quiet;
        const bool ok = engine::ReadFields(members, self, type, ctx) && !ctx.failed();
        if (problems) *problems = ctx.messages();
        return ok;
    }
    bool Write(const void* self, const TypeInfo& type, Json& out, std::vector<std::string>& problems) {
        engine::WriteContext ctx("written " + type.name, &assets);
        ctx.objectIds = objectIds;
        testing_support::LogCapture quiet;
        const bool ok = engine::WriteFields(out, self, type, ctx) && !ctx.failed();
        problems = ctx.messages();
        return ok;
    }

    // The id of a held object that carries a component of the type named (a concrete one for an
    // abstract type); nothing when no registered component type fits.
    std::optional<std::int64_t> TargetWith(const std::string& typeName) {
        if (auto it = targets.find(typeName); it != targets.end()) return it->second;
        const TypeInfo* wanted = engine::TypeRegistry::Instance().Find(typeName);
        const TypeInfo* concrete = nullptr;
        if (wanted && wanted->createComponent) concrete = wanted;
        for (const TypeInfo* t : engine::TypeRegistry::Instance().All()) {
            if (!concrete && wanted && t->createComponent && t->IsA(*wanted)) concrete = t;
        }
        if (!concrete) return std::nullopt;
        engine::Object* target = Held("Target " + typeName);
        if (!target->AddComponent(*concrete)) return std::nullopt;
        return targets[typeName] = objectIds.at(target);
    }

    // Names of the assets of a kind under the asset roots, a few of them.
    std::vector<std::string> AssetNames(const std::string& kind) {
        static const std::map<std::string, std::vector<std::string>> kExtensions = {
            {"Texture", {".png", ".svg"}},
            {"Sprite", {".png", ".svg"}},
            {"Font", {".font.json"}},
            {"AudioClip", {".wav", ".ogg"}},
            {"Material", {".material.json"}},
            {"Mesh", {".mesh.json"}},
            {"RenderTexture", {".rendertexture.json"}},
            {"Prefab", {".prefab.json"}},
            {"Graph", {".graph.json"}},
            {"AnimationClip", {".anim.json"}},
            {"AnimatorController", {".controller.json"}},
            {"SkeletonData", {".skeleton.json"}},
            {"SkeletonAtlas", {".atlas.json"}},
            {"DataAsset", {".asset.json"}}};
        std::vector<std::string> names;
        auto it = kExtensions.find(kind);
        if (it == kExtensions.end()) return names;
        for (const fs::path& root : {fs::path(RV_DEFAULT_ASSETS), fs::path(RV_TEST_FIXTURES)}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                if (!entry.is_regular_file()) continue;
                const std::string rel = fs::relative(entry.path(), root).generic_string();
                for (const std::string& ext : it->second) {
                    if (rel.size() > ext.size() && rel.ends_with(ext))
                        names.push_back(rel.substr(0, rel.size() - ext.size()));
                }
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A value of the kind `label` names, in the form its codec writes; nothing for kinds no sample is
    // made up for (the field then keeps its default).
    std::vector<Json> Samples(const std::string& label, int depth = 0) {
        if (depth > 4) return {};
        static const std::map<std::string, Json> kPlain = {
            {"bool", true},
            {"int", 3},
            {"long", 7},
            {"float", 1.25},
            {"double", 2.5},
            {"string", "sample"},
            {"enum", 1},
            {"Vector2", Json::array({1.5, -2.5})},
            {"Vector3", Json::array({1.5, -2.5, 3.5})},
            {"Rotation", Json::array({10.0, 20.0, 30.0})},
            {"Color", Json::array({0.25, 0.5, 0.75, 1.0})},
            {"Rect", Json::array({1.0, 2.0, 3.0, 4.0})},
            {"WrapMode", "Loop"},
            {"ParticleShapeType", "Circle"},
            {"ParticleStopAction", "Destroy"},
            {"ParticleSimulationSpace", "World"},
            {"SortingLayer", 3},
            {"MinMaxFloat", Json::array({0.5, 2.0})},
            {"MinMaxColor",
             Json::array({Json::array({1.0, 0.0, 0.0, 1.0}), Json::array({0.0, 0.0, 1.0, 1.0})})},
            {"AnimationCurve", Json::parse(R"({"keys": [[0, 0, 0, 1], [1, 1, 1, "inf"]]})")},
        };
        if (auto it = kPlain.find(label); it != kPlain.end()) return {it->second};
        std::string inner;
        if (Inner(label, "list<", inner)) {
            std::vector<Json> out;
            for (const Json& item : Samples(inner, depth + 1)) out.push_back(Json::array({item}));
            return out;
        }
        if (Inner(label, "param<", inner)) {
            std::string target;
            if (Inner(inner, "ref<", target)) return {"Stage/Target"};
            std::vector<Json> out = Samples(inner, depth + 1);
            out.push_back(Json{{"blackboard", "shared"}});
            return out;
        }
        if (Inner(label, "ref<", inner)) {
            if (inner == "Object" || inner == "Transform") return {Json(plainId)};
            if (auto id = TargetWith(inner)) return {Json(*id)};
            return {};
        }
        if (Inner(label, "asset<", inner)) {
            std::vector<Json> out;
            for (const std::string& name : AssetNames(inner)) out.push_back(name);
            return out;
        }
        if (label == "tasks")
            return {Json::parse(R"([{"type": "WaitTask", "parameters": {"seconds": 0.75}}])")};
        if (label == "blackboard") {
            Json values = Json::object();
            values["speed"] = 2.5;
            values["who"] = Json{{"ref", plainId}};
            return {values};
        }
        // A nested struct: a sample of each field that has one.
        const TypeInfo* nested = engine::TypeRegistry::Instance().Find(label);
        if (!nested || nested->createComponent || nested->createDataAsset) return {};
        Json members = Json::object();
        nested->ForEachField([&](const engine::FieldInfo& f) {
            const std::vector<Json> options = Samples(f.typeName, depth + 1);
            if (!options.empty()) members[f.name] = options.front();
        });
        return {members};
    }

    testing_support::EngineHarness h{RV_DEFAULT_ASSETS};
    engine::World& world = h.engine().world();
    engine::AssetDatabase& assets = h.engine().assets();
    std::unordered_map<const engine::Object*, std::int64_t> objectIds;
    std::unordered_map<std::int64_t, engine::Object*> objectsById;
    std::map<std::string, std::int64_t> targets;
    std::int64_t nextId = 1;
    std::int64_t plainId = 0;
};

TEST_F(FieldRoundTrip, EveryRegisteredTypeWritesWhatItReads) {
    plainId = objectIds.at(Held("Plain"));  // what object and transform references point at
    // Kinds a sample is always made up for: each must be read as given.
    const std::vector<std::string> plainKinds = {"bool",     "int",    "long",    "float",
                                                 "double",   "string", "Vector2", "Vector3",
                                                 "Rotation", "Color",  "Rect"};
    for (const TypeInfo* type : engine::TypeRegistry::Instance().All()) {
        SCOPED_TRACE("type " + type->name);
        std::optional<Instance> first = Make(*type);
        if (!first) continue;  // abstract: its fields are checked through the types made from it
        std::vector<std::string> problems;
        Json defaults;
        ASSERT_TRUE(Write(first->self, *type, defaults, problems))
            << "a default instance writes: " << problems.front();

        // Each field's sample alone, so that one refused sample keeps only that field at its default.
        Json sample = defaults;
        std::vector<std::string> taken;
        type->ForEachField([&](const engine::FieldInfo& field) {
            std::optional<Instance> probe = Make(*type);
            for (const Json& value : Samples(field.typeName)) {
                std::vector<std::string> why;
                if (Read(Json{{field.name, value}}, probe->self, *type, &why)) {
                    sample[field.name] = value;
                    taken.push_back(field.name);
                    return;
                }
                if (std::find(plainKinds.begin(), plainKinds.end(), field.typeName) != plainKinds.end()) {
                    ADD_FAILURE() << "field '" << field.name << "' (" << field.typeName << ") refuses "
                                  << value.dump() << ": " << (why.empty() ? "" : why.front());
                }
            }
        });

        std::optional<Instance> second = Make(*type);
        std::vector<std::string> why;
        ASSERT_TRUE(Read(sample, second->self, *type, &why)) << sample.dump() << ": " << why.front();
        Json written;
        ASSERT_TRUE(Write(second->self, *type, written, problems)) << problems.front();
        for (const std::string& name : taken) {
            EXPECT_TRUE(Holds(written[name], sample[name]))
                << "field '" << name << "' read " << sample[name].dump() << ", wrote "
                << written[name].dump();
        }

        std::optional<Instance> third = Make(*type);
        ASSERT_TRUE(Read(written, third->self, *type, &why)) << written.dump() << ": " << why.front();
        Json again;
        ASSERT_TRUE(Write(third->self, *type, again, problems)) << problems.front();
        EXPECT_TRUE(Same(again, written)) << "first write " << written.dump() << "\nsecond " << again.dump();
    }
    // The registry holds the engine's, the frameworks' and the game's types.
    for (const char* name :
         {"Camera", "Button", "PersistentCall", "ModePlayNode", "WaitTask", "LevelConfig"}) {
        const TypeInfo* t = engine::TypeRegistry::Instance().Find(name);
        EXPECT_TRUE(t && (t->createComponent || t->createInstance)) << name;
    }
}

}  // namespace
