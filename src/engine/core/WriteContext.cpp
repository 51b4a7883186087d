/*
 * Turns object references, assets and described fields into JSON, gathering errors on the way.
 * WriteFields walks a type's fields and hands each writer the same context, whose place it keeps
 * current so that a message can say where the bad value sat. With links set, outside objects and
 * assets are recorded there instead of being refused.
 */
#include "engine/core/WriteContext.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/util/JsonUtil.h"

namespace engine {

std::string WriteContext::Prefix() const {
    return place.empty() ? file_ + ": " : file_ + ": " + place + ": ";
}

void WriteContext::Error(const std::string& message) {
    ++errors_;
    messages_.push_back(Prefix() + message);
    Logger::Instance().Write(LogType::Error, messages_.back());
}

bool WriteContext::WriteRef(const Object& obj, const Component* component, Json& out) {
    std::int64_t id = 0;
    if (auto it = objectIds.find(&obj); it != objectIds.end()) {
        id = it->second;
    } else if (links) {
        id = nextId++;
        // Storing the id lets later references to this object reuse it, so the links list it once.
        objectIds.emplace(&obj, id);
        links->outside.emplace_back(id, const_cast<Object*>(&obj));
    } else {
        Error('\'' + obj.Path() + "' is not among the objects written");
        out = nullptr;
        return false;
    }
    if (!component) {
        out = id;
        return true;
    }
    // Named by its registered type; among several of that type on the object, by its place.
    const TypeInfo& type = component->GetType();
    // Counts the live components of this type, derived ones included, that stand before the wanted
    // one: the third gets 2, the first gets 0, which is left out.
    int index = 0;
    for (const auto& c : obj.components()) {
        if (c.get() == component) break;
        if (!c->IsDestroyed() && c->GetType().IsA(type)) ++index;
    }
    out = Json::object();
    out["ref"] = id;
    out["component"] = type.name;
    if (index > 0) out["index"] = index;
    return true;
}

bool WriteContext::WriteAsset(const std::shared_ptr<void>& asset, std::type_index type, const char* kind,
                              Json& out) {
    out = nullptr;
    if (!asset) return true;
    if (links) {
        out = Json::object();
        // The size before the push is the slot the asset lands in: with two held already, 2 is
        // written and the asset becomes assets[2].
        out["held"] = links->assets.size();
        links->assets.push_back({type, asset});
        return true;
    }
    if (const std::string* name = assets_ ? assets_->NameOf(asset) : nullptr) {
        out = *name;
        return true;
    }
    Error(std::string("an asset (") + kind + ") made in code has no name to write");
    return false;
}

bool WriteFields(Json& out, const void* self, const TypeInfo& type, WriteContext& ctx) {
    out = Json::object();
    bool ok = true;
    const std::string outer = ctx.place;
    type.ForEachField(self, [&](const FieldInfo& field, const void* fieldSelf) {
        ctx.place = outer.empty() ? "field '" + field.name + "'" : outer + " field '" + field.name + "'";
        Json& value = out[field.name];
        // A failed field does not stop the walk, so one pass can report several bad fields.
        if (!field.write(fieldSelf, value, ctx)) ok = false;
    });
    ctx.place = outer;
    return ok;
}

}  // namespace engine
