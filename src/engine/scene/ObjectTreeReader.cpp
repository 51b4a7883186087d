/*
 * Turns a JSON object tree into live objects in two phases. Build walks the entries, makes held
 * objects with their components and queues each component with a pointer to its JSON;
 * ReadPendingFields then works off that queue, when every id is known. Finish does the second
 * phase and releases the roots, while a file check calls ReadPendingFields, CheckComponents and
 * Abandon instead. A nested prefab is built by the same recursion but with its own LoadContext, so
 * equal ids in two files do not clash. The JSON given to Build must stay alive and unchanged until
 * the fields are read.
 */
#include "engine/scene/ObjectTreeReader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
// Prefab levels, not child levels: the file itself is at 0, so sixteen prefabs may nest inside one
// another and a seventeenth is refused. This is what ends a prefab that contains itself.
constexpr int kMaxPrefabDepth = 16;

// Both bounds are inclusive. Passing with a minimum of 2 is what lets ToVector3 index the first
// two elements without a check.
bool IsNumberList(const Json& v, std::size_t minCount, std::size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (const auto& x : v) {
        if (float f = 0; !JsonUtil::ToFloat(x, f)) return false;
    }
    return true;
}

// The default differs by use: [2, 3] becomes (2, 3, 0) as a position but (2, 3, 1) as a scale, so
// that a flat scale does not squash z to nothing.
Vector3 ToVector3(const Json& v, float defaultZ) {
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : defaultZ};
}
}  // namespace

ObjectTreeReader::ObjectTreeReader(World& world, AssetDatabase& assets, LoadContext& ctx)
    : world_(world), assets_(assets), ctx_(ctx) {}

// BuildEntry and ApplyObjectMembers convert members without checking their types, so a tree has to
// pass here before it is built. The first malformed member ends the walk with false; unknown
// members are only reported. Whether prefabs and component types exist is not looked at here but
// found out while building.
bool ObjectTreeReader::Validate(const Json& entry, LoadContext& ctx, int depth) {
    // The root is depth 0, so an entry at depth 256 still passes and its children do not. The
    // limit bounds the recursion here and, for accepted trees, that over children in BuildEntry.
    if (depth > 256) {
        ctx.Error("object tree too deep");
        return false;
    }
    if (!entry.is_object()) {
        ctx.Error("an object entry must be a JSON object");
        return false;
    }
    std::string name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "";
    auto fail = [&](const std::string& what) {
        ctx.Error("object '" + name + "': " + what);
        return false;
    };
    static const char* const kMembers[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                           "rotation", "scale", "components", "children", "prefab"};
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(std::begin(kMembers), std::end(kMembers), it.key()) == std::end(kMembers)) {
            ctx.Error("object '" + name + "': unknown member \"" + it.key() + "\"");  // reported, not fatal
        }
    }
    for (const char* key : {"name", "tag", "prefab"}) {
        if (entry.contains(key) && !entry[key].is_string()) return fail(std::string("\"") + key + "\" must be a string");
    }
    if (entry.contains("id") && !entry["id"].is_number_integer()) return fail("\"id\" must be a whole number");
    if (int layer = 0; entry.contains("layer") && !JsonUtil::ToInt(entry["layer"], layer))
        return fail("\"layer\" must be a whole number");
    if (entry.contains("active") && !entry["active"].is_boolean()) return fail("\"active\" must be true or false");
    if (entry.contains("position") && !IsNumberList(entry["position"], 2, 3)) return fail("\"position\" must be [x, y, z]");
    if (entry.contains("scale") && !IsNumberList(entry["scale"], 2, 3)) return fail("\"scale\" must be [x, y, z]");
    if (float z = 0; entry.contains("rotation") && !JsonUtil::ToFloat(entry["rotation"], z) &&
                     !IsNumberList(entry["rotation"], 3, 3))
        return fail("\"rotation\" must be Euler degrees [x, y, z] or a number");
    if (entry.contains("components")) {
        const Json& comps = entry["components"];
        if (!comps.is_array()) return fail("\"components\" must be a list");
        // Just "type" and "enabled" are checked; the other members are the component's fields,
        // whose meaning is known only once its type is looked up.
        for (const auto& c : comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return fail("every component needs a \"type\" name");
            if (c.contains("enabled") && !c["enabled"].is_boolean()) return fail("\"enabled\" must be true or false");
        }
    }
    if (entry.contains("children")) {
        const Json& kids = entry["children"];
        if (!kids.is_array()) return fail("\"children\" must be a list");
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (!kids[i].is_object()) return fail("child " + std::to_string(i + 1) + " must be an object");
            if (!Validate(kids[i], ctx, depth + 1)) return false;
        }
    }
    return true;
}

// Only the top object is recorded as a root: its children are released as they are built and
// destroyed along with it. A null result has made no object, because BuildEntry gives up only
// before creating one.
Object* ObjectTreeReader::Build(const Json& entry, Transform* parent) {
    Object* obj = BuildEntry(entry, parent, ctx_, 0);
    if (obj) roots_.push_back(obj);
    return obj;
}

// A member that is absent leaves the object as it is. On a prefab instance this keeps the value
// from the prefab's own root, so an entry overrides just what it names.
void ObjectTreeReader::ApplyObjectMembers(const Json& entry, Object& obj) {
    if (auto it = entry.find("name"); it != entry.end()) obj.SetName(it->get<std::string>());
    if (auto it = entry.find("tag"); it != entry.end()) obj.SetTag(it->get<std::string>());
    if (auto it = entry.find("layer"); it != entry.end()) obj.SetLayer(it->get<int>());
    Transform& t = obj.transform();
    if (auto it = entry.find("position"); it != entry.end()) t.SetLocalPosition(ToVector3(*it, 0.0f));
    if (auto it = entry.find("rotation"); it != entry.end()) {
        // A lone number turns about z: 90 gives Euler(0, 0, 90), the same as [0, 0, 90].
        t.SetLocalRotation(it->is_number() ? Quaternion::Euler(0, 0, it->get<float>())
                                           : Quaternion::Euler(ToVector3(*it, 0.0f)));
    }
    if (auto it = entry.find("scale"); it != entry.end()) t.SetLocalScale(ToVector3(*it, 1.0f));
    if (auto it = entry.find("active"); it != entry.end()) obj.SetActive(it->get<bool>());
}

// `ctx` is the context of the file the entry belongs to: ids are local to each file.
Object* ObjectTreeReader::BuildEntry(const Json& entry, Transform* parent, LoadContext& ctx, int prefabDepth) {
    Object* obj = nullptr;
    if (auto p = entry.find("prefab"); p != entry.end()) {
        const std::string prefabName = p->get<std::string>();
        if (prefabDepth >= kMaxPrefabDepth) {
            ctx.Error("prefab '" + prefabName + "' nests too deep (a prefab that contains itself?)");
            return nullptr;
        }
        std::shared_ptr<Prefab> prefab = Prefab::Load(assets_, prefabName);
        if (!prefab) {
            ctx.Error("missing prefab '" + prefabName + "'");
            return nullptr;
        }
        // The queue filled below points into the prefab's JSON, so the prefab is held here even if
        // the asset cache lets go of it.
        keepAlive_.push_back(prefab);
        // Each context is allocated on its own because queued components keep its address, which
        // must not move when the vector grows.
        nestedContexts_.push_back(std::make_unique<LoadContext>(prefab->file(), &assets_));
        LoadContext& inner = *nestedContexts_.back();
        if (!Validate(prefab->tree(), inner)) return nullptr;
        obj = BuildEntry(prefab->tree(), parent, inner, prefabDepth + 1);
        if (!obj) return nullptr;
    } else {
        std::string name = entry.contains("name") ? entry["name"].get<std::string>() : "Object";
        obj = world_.CreateObject(std::move(name), parent);
    }
    // Asleep until the whole tree exists and its fields are read.
    world_.Hold(*obj);
    // For a prefab, this and the steps below run after its root is complete: the entry's members
    // override the root's, and its components and children are added to those the prefab gave.
    ApplyObjectMembers(entry, *obj);
    if (auto id = entry.find("id"); id != entry.end()) {
        // The first object keeps a repeated id; the later one is still built but cannot be reached
        // by that id. A prefab instance is entered under the outer file's id, so that file can
        // refer to its root.
        auto [it, fresh] = ctx.objectsById.emplace(id->get<std::int64_t>(), obj);
        if (!fresh) ctx.Error("object '" + obj->name() + "': id " + std::to_string(id->get<std::int64_t>()) + " used twice");
    }
    if (auto comps = entry.find("components"); comps != entry.end()) {
        for (const auto& c : *comps) {
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
            if (!type || !type->createComponent) {
                ctx.Error("object '" + obj->Path() + "': unknown component type '" + typeName + "'");
                continue;
            }
            Component* comp = obj->AddComponent(*type);
            if (!comp) continue;
            if (auto en = c.find("enabled"); en != c.end()) comp->SetEnabled(en->get<bool>());
            pending_.push_back({comp, &c, "object '" + obj->Path() + "' component '" + typeName + "'", &ctx});
        }
    }
    if (auto kids = entry.find("children"); kids != entry.end()) {
        for (const auto& k : *kids) {
            // A child that could not be built is left out, and its siblings and parent go on.
            // Releasing a child here does not depend on the root, which Finish releases last.
            if (Object* child = BuildEntry(k, &obj->transform(), ctx, prefabDepth)) world_.Release(*child);
        }
    }
    return obj;
}

void ObjectTreeReader::Finish() {
    ReadPendingFields();
    read_.clear();
    // Releasing a root can run game code that destroys another one. The Refs are taken beforehand,
    // so a root that is gone by its turn is skipped.
    std::vector<Ref<Object>> roots(roots_.begin(), roots_.end());
    roots_.clear();
    for (auto& r : roots) {
        if (Object* o = r.get()) world_.Release(*o);
    }
}

void ObjectTreeReader::ReadPendingFields() {
    for (auto& p : pending_) {
        Ref<Component> alive(p.component);
        if (!alive) continue;
        p.ctx->place = p.place;
        // The two names listed are the entry's own members, already used by BuildEntry, and not
        // fields of the component.
        ReadFields(*p.fields, p.component->TypeSelf(), p.component->GetType(), *p.ctx, {"type", "enabled"});
        p.ctx->place.clear();
        // The context tells whose component it is. One that this file adds to a prefab's root
        // carries this file's context and is kept for checking; those listed in the prefab are
        // not.
        if (p.ctx == &ctx_) read_.push_back(std::move(p));
    }
    pending_.clear();
}

// Works once for each read: the list is emptied at the end, and Finish empties it too.
void ObjectTreeReader::CheckComponents() {
    for (auto& p : read_) {
        Ref<Component> alive(p.component);
        if (!alive) continue;
        ctx_.place = p.place;
        CheckFields(p.component->TypeSelf(), p.component->GetType(), ctx_);
    }
    ctx_.place.clear();
    read_.clear();
}

// The queues go first, as their entries point at components that are destroyed with the roots.
void ObjectTreeReader::Abandon() {
    pending_.clear();
    read_.clear();
    for (Object* o : roots_) world_.DestroyImmediate(o);
    roots_.clear();
}

}  // namespace engine
