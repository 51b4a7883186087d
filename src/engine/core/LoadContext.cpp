/*
 * Fills live instances from parsed JSON and gathers the problems met on the way. ReadFields finds
 * each JSON member's field in the type info and calls its read function, which can come back here
 * for references, held assets or nested structs. All of them share the context's `place`, which is
 * extended around a value and restored afterwards so that messages say where they arose.
 * CheckFields is a separate pass over the filled instance, since a field left out of the JSON is
 * never seen while reading.
 */
#include "engine/core/LoadContext.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Logger.h"
#include "engine/core/WriteContext.h"
#include "engine/util/JsonUtil.h"

namespace engine {

// With file "a.json" and place "field 'speed'" this gives "a.json: field 'speed': ".
std::string LoadContext::Prefix() const { return place.empty() ? file_ + ": " : file_ + ": " + place + ": "; }

// Raises the count behind failed(); a Warning is kept and logged the same way but doesn't make the
// load fail.
void LoadContext::Error(const std::string& message) {
    ++errors_;
    messages_.push_back(Prefix() + message);
    Logger::Instance().Write(LogType::Error, messages_.back());
}

void LoadContext::Warning(const std::string& message) {
    messages_.push_back(Prefix() + message);
    Logger::Instance().Write(LogType::Warning, messages_.back());
}

// An index in the value is still validated, then dropped. The outputs are overwritten on failure
// too, so check the result before using them.
bool LoadContext::ResolveRef(const Json& value, Object*& obj, std::string& componentType) {
    RefTarget target;
    const bool ok = ResolveRef(value, target);
    obj = target.object;
    componentType = std::move(target.componentType);
    return ok;
}

bool LoadContext::ResolveRef(const Json& value, RefTarget& out) {
    out = RefTarget{};
    Object*& obj = out.object;
    std::string& componentType = out.componentType;
    // Null is a valid reference to nothing: the result is true with no object, so callers must
    // test both.
    if (value.is_null()) return true;
    const Json* id = &value;
    if (value.is_object()) {
        auto it = value.find("ref");
        if (it == value.end()) {
            Error("a reference needs \"ref\"");
            return false;
        }
        id = &*it;
        if (auto c = value.find("component"); c != value.end()) {
            if (!c->is_string()) {
                Error("\"component\" must be a type name");
                return false;
            }
            componentType = c->get<std::string>();
        }
        if (auto n = value.find("index"); n != value.end()) {
            int index = 0;
            // An index means nothing without a component type, so {"ref": 5, "index": 1} is
            // refused while {"ref": 5, "component": "Foo", "index": 1} passes.
            if (componentType.empty() || !JsonUtil::ToInt(*n, index) || index < 0 || index > 1000000) {
                Error("\"index\" is the place of a \"component\" among those of its type: 0, 1, ...");
                return false;
            }
            out.index = index;
        }
    }
    // Tests the JSON number's kind, so 5 is accepted and 5.0 is not.
    if (!id->is_number_integer()) {
        Error("a reference is an object id number");
        return false;
    }
    auto found = objectsById.find(id->get<std::int64_t>());
    if (found == objectsById.end()) {
        Error("no object with id " + std::to_string(id->get<std::int64_t>()));
        return false;
    }
    obj = found->second;
    return true;
}

LoadContext::Held LoadContext::HeldAsset(const Json& value, std::type_index type,
                                         std::shared_ptr<void>& out) {
    // Anything but an object with "held" as its sole member is left for the caller to read as a
    // name. Without links, even {"held": 0} ends up there.
    if (!links || !value.is_object() || value.size() != 1 || !value.contains("held")) return Held::No;
    const Json& n = value["held"];
    // The order matters: the kind, then the range, then the entry's type, so the index is in
    // bounds before it is used. The number must be stored as unsigned; a signed JSON integer is
    // refused even when positive. The type must match exactly because the caller casts the void
    // pointer straight back.
    if (!n.is_number_unsigned() || n.get<std::size_t>() >= links->assets.size() ||
        links->assets[n.get<std::size_t>()].type != type) {
        Error("no held asset of this type");
        return Held::Bad;
    }
    out = links->assets[n.get<std::size_t>()].asset;
    return Held::Yes;
}

// Goes through the JSON members, not the type's fields, so absent fields keep their values. Bad or
// unknown members make the result false, but the rest are still read.
bool ReadFields(const Json& members, void* self, const TypeInfo& type, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    if (!members.is_object()) {
        ctx.Error("expected an object of fields for " + type.name);
        return false;
    }
    bool ok = true;
    const std::string outer = ctx.place;
    for (auto it = members.begin(); it != members.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        // Starts again from `self` for each member, so an address FindField settled on for one
        // field isn't carried to the next.
        void* target = self;
        const FieldInfo* f = type.FindField(key, target);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            ok = false;
            continue;
        }
        ctx.place = outer.empty() ? "field '" + key + "'" : outer + " field '" + key + "'";
        if (!f->read(target, it.value(), ctx)) ok = false;
        ctx.place = outer;
    }
    return ok;
}

namespace {

// Reports required fields left unset and runs the checks types declare, on every instance reached.
class CheckVisitor : public FieldVisitor {
public:
    // Remembers the context's place at the start; the visitor's own `place` begins empty and grows
    // with the walk, and At() joins the two.
    explicit CheckVisitor(LoadContext& ctx) : ctx_(ctx), base_(ctx.place) {}

    void Instance(const void* self, const TypeInfo& type) override {
        const std::string at = At();
        type.ForEachLevel(const_cast<void*>(self), [&](const TypeInfo& level, void* levelSelf) {
            for (const auto& check : level.checks) {
                // Set again before each check, because a check may change the context's place.
                ctx_.place = at;
                check(levelSelf, ctx_);
            }
        });
        ctx_.place = base_;
    }
    void Field(const FieldInfo& field, const void* self) override {
        // A field without an isEmpty function has no notion of being unset, so marking it required
        // has no effect here.
        if (!field.required || !field.isEmpty || !field.isEmpty(self)) return;
        ctx_.place = At();
        ctx_.Error("required, but not set");
        ctx_.place = base_;
    }

private:
    std::string At() const {
        if (place.empty()) return base_;
        return base_.empty() ? place : base_ + " " + place;
    }
    LoadContext& ctx_;
    std::string base_;
};

}  // namespace

// Returns nothing; callers learn the outcome from ctx.failed() or its messages.
void CheckFields(const void* self, const TypeInfo& type, LoadContext& ctx) {
    CheckVisitor visitor(ctx);
    VisitFields(self, type, visitor);
}

}  // namespace engine
