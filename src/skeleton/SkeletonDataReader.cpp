/*
 * Turns the JSON form of a skeleton into a SkeletonData and checks it while reading. One Reader is
 * made per call; it reads the atlas, the bones, the slots and then the animations, because each
 * stage looks up names that an earlier one stored. Problems go to a shared LoadContext, and
 * reading mostly carries on after one, so a single load can report several. Only at the end does a
 * recorded failure turn the result into null. Lengths from the file are multiplied by the
 * skeleton's scale here, while angles and scale factors are kept as written.
 */
#include "skeleton/SkeletonDataReader.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/AtlasRegion.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

namespace {

using engine::Json;
using engine::LoadContext;

// Reports members of `entry` that are not in `known`; false when there was one.
bool KnownMembers(const Json& entry, std::initializer_list<std::string_view> known, LoadContext& ctx) {
    // Goes on after the first unknown member so that a file with several misspelt ones reports
    // them together. The callers here ignore the result, because the error recorded in `ctx` is
    // enough to fail the load.
    bool ok = true;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            ctx.Error("unknown member '" + it.key() + "'");
            ok = false;
        }
    }
    return ok;
}

// An optional number member; `out` keeps its value when the member is absent. False (reported) when
// it is not a finite number.
bool Number(const Json& entry, const char* key, float& out, LoadContext& ctx) {
    // An absent member counts as success, so a true result does not tell that `out` was written;
    // callers that need to know test for the member themselves.
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    if (!engine::JsonUtil::ToFloat(*it, out)) {
        ctx.Error(std::string("\"") + key + "\" must be a number");
        return false;
    }
    return true;
}

// A required non-empty string member.
bool Name(const Json& entry, const char* key, std::string& out, LoadContext& ctx, const std::string& what) {
    auto it = entry.find(key);
    // The type is tested before get_ref, which throws on a JSON value that is not a string.
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        ctx.Error(what + " needs a non-empty \"" + key + "\"");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// Holds the state of one load, so that the stages need not pass the context, the database and the
// scale to one another. The stages report through ctx_ rather than by a return value, and Read
// decides the outcome from it.
class SkeletonDataReader::Reader {
public:
    Reader(const std::string& file, engine::AssetDatabase& db) : ctx_(file, &db), db_(db) {}

    std::shared_ptr<SkeletonData> Read(const Json& j, std::string name) {
        if (!j.is_object()) {
            ctx_.Error("a skeleton is a JSON object with \"atlas\", \"bones\" and \"slots\"");
            return nullptr;
        }
        auto data = std::make_shared<SkeletonData>();
        data->name_ = std::move(name);
        KnownMembers(j, {"scale", "atlas", "bones", "slots", "animations"}, ctx_);
        if (auto it = j.find("scale"); it != j.end()) {
            // Written as !(scale > 0) so that anything not truly above zero is refused: 0 and -2
            // fail, 0.5 passes. After an error the scale that SkeletonData started with stays, and
            // the remaining members are still checked.
            if (float scale = 0.0f; !engine::JsonUtil::ToFloat(*it, scale) || !(scale > 0.0f)) {
                ctx_.Error("\"scale\" must be a number above 0");
            } else {
                data->scale_ = scale;
            }
        }
        // Must be set before the stages below, which multiply by scale_ while they read.
        scale_ = data->scale_;
        // The order matters: attachments look up regions in the atlas, slots look up bones, and
        // timelines look up both bones and slots. Reading animations earlier would report good
        // names as unknown.
        ReadAtlas(j, *data);
        ReadBones(j, *data);
        ReadSlots(j, *data);
        ReadAnimations(j, *data);
        // Tested once, after all stages, so that an error in the bones does not hide one in the
        // animations. The partly filled data is dropped here and never reaches the caller.
        if (ctx_.failed()) return nullptr;
        return data;
    }

private:
    void ReadAtlas(const Json& j, SkeletonData& data) {
        auto it = j.find("atlas");
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            ctx_.Error("\"atlas\" must name the atlas asset");
            return;
        }
        data.atlas_ = Atlas::Load(db_, it->get<std::string>());
        // A null atlas does not stop the load at once; ReadAttachments checks for it and skips its
        // region lookups.
        if (!data.atlas_) ctx_.Error("the atlas '" + it->get<std::string>() + "' is missing or bad");
    }

    void ReadBones(const Json& j, SkeletonData& data) {
        auto it = j.find("bones");
        if (it == j.end() || !it->is_array() || it->empty()) {
            ctx_.Error("\"bones\" must be a non-empty list");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            // The place is the list position until the name is known, then the name, which is
            // easier to find in the file.
            ctx_.place = "bone " + std::to_string(i);
            BoneData bone;
            if (!entry.is_object() || !Name(entry, "name", bone.name, ctx_, "a bone")) continue;
            ctx_.place = "bone '" + bone.name + "'";
            KnownMembers(entry, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, ctx_);
            // Names are the keys by which parents, slots and timelines find a bone, so a second
            // one would make those references ambiguous.
            if (data.FindBone(bone.name)) {
                ctx_.Error("a second bone of this name");
                continue;
            }
            if (auto p = entry.find("parent"); p != entry.end() && !p->is_null()) {
                // Only bones already stored can be found, so a parent's index is lower than its
                // child's, and a bone cannot be its own parent or part of a cycle. With "root"
                // stored at 0, an "arm" naming it gets parent 0. A parent that is not a string
                // takes the same error path through -1.
                const int parent = p->is_string() ? data.FindBoneIndex(p->get_ref<const std::string&>()) : -1;
                if (parent < 0) {
                    ctx_.Error("unknown parent bone " + p->dump() +
                               " (a parent is listed before its children)");
                    continue;
                }
                bone.parent = parent;
            }
            // The results are ignored on purpose: a bad number is already recorded and fails the
            // load, while storing the bone anyway keeps its children and slots from being reported
            // as having an unknown bone.
            Number(entry, "x", bone.x, ctx_);
            Number(entry, "y", bone.y, ctx_);
            Number(entry, "rotation", bone.rotation, ctx_);
            Number(entry, "scaleX", bone.scaleX, ctx_);
            Number(entry, "scaleY", bone.scaleY, ctx_);
            // Positions are lengths and take the scale: with a scale of 0.5, an x of 100 becomes
            // 50. Rotation and scaleX/scaleY are left alone, as they do not depend on the unit of
            // length.
            bone.x *= scale_;
            bone.y *= scale_;
            // Taken from the stored count and not from `i`, since entries in error are skipped. It
            // must equal the bone's place in bones_, because parents and slots refer to bones by
            // this number.
            bone.index = static_cast<int>(data.bones_.size());
            data.bones_.push_back(std::move(bone));
        }
        ctx_.place.clear();
    }

    void ReadSlots(const Json& j, SkeletonData& data) {
        auto it = j.find("slots");
        // Unlike the bones, the slots may be left out, which gives a skeleton with nothing to
        // show.
        if (it == j.end()) return;
        if (!it->is_array()) {
            ctx_.Error("\"slots\" must be a list");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            ctx_.place = "slot " + std::to_string(i);
            SlotData slot;
            if (!entry.is_object() || !Name(entry, "name", slot.name, ctx_, "a slot")) continue;
            ctx_.place = "slot '" + slot.name + "'";
            KnownMembers(entry, {"name", "bone", "attachment", "color", "attachments"}, ctx_);
            if (data.FindSlot(slot.name)) {
                ctx_.Error("a second slot of this name");
                continue;
            }
            std::string boneName;
            if (!Name(entry, "bone", boneName, ctx_, "a slot")) continue;
            slot.bone = data.FindBoneIndex(boneName);
            if (slot.bone < 0) {
                ctx_.Error("unknown bone '" + boneName + "'");
                continue;
            }
            if (auto c = entry.find("color"); c != entry.end()) {
                engine::FieldCodec<engine::Color>::Read(*c, slot.color, ctx_);
            }
            // Read before the default attachment, which has to be one of these names.
            const std::vector<std::string> declared = ReadAttachments(entry, slot, data);
            // An absent or null default leaves attachmentName empty, so the slot shows nothing at
            // first. The check uses the declared names and not the built attachments, so a default
            // whose region is missing is not reported a second time.
            if (auto a = entry.find("attachment"); a != entry.end() && !a->is_null()) {
                if (!a->is_string() || std::find(declared.begin(), declared.end(),
                                                 a->get_ref<const std::string&>()) == declared.end()) {
                    ctx_.Error("the default attachment " + a->dump() +
                               " is not one of the slot's attachments");
                } else {
                    slot.attachmentName = a->get<std::string>();
                }
            }
            // As for bones, the index is the position in slots_, so it has to be taken before the
            // push; attachment timelines store it.
            slot.index = static_cast<int>(data.slots_.size());
            data.slots_.push_back(std::move(slot));
        }
        ctx_.place.clear();
    }

    // The names of the slot's attachments, also of those in error (reported once, where they are).
    std::vector<std::string> ReadAttachments(const Json& slotEntry, SlotData& slot,
                                             const SkeletonData& data) {
        std::vector<std::string> declared;
        auto it = slotEntry.find("attachments");
        if (it == slotEntry.end()) return declared;
        if (!it->is_array()) {
            ctx_.Error("\"attachments\" must be a list");
            return declared;
        }
        // Kept because the loop overwrites the place for each attachment; the restored value lets
        // ReadSlots go on reporting against the slot.
        const std::string slotPlace = ctx_.place;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            ctx_.place = slotPlace + " attachment " + std::to_string(i);
            std::string name;
            if (!entry.is_object() || !Name(entry, "name", name, ctx_, "an attachment")) continue;
            ctx_.place = slotPlace + " attachment '" + name + "'";
            KnownMembers(
                entry,
                {"name", "region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"},
                ctx_);
            if (std::find(declared.begin(), declared.end(), name) != declared.end()) {
                ctx_.Error("a second attachment of this name");
                continue;
            }
            // Recorded before the region is looked up, so the name counts as declared even when
            // the steps below fail.
            declared.push_back(name);
            // The region defaults to the attachment's own name: {"name": "hat"} looks for the
            // region "hat", while adding "region": "hat_red" shows that one under the name "hat".
            std::string regionName = name;
            if (entry.contains("region") && !Name(entry, "region", regionName, ctx_, "an attachment"))
                continue;
            if (!data.atlas_) continue;  // reported already
            auto region = data.atlas_->FindRegion(regionName);
            if (!region) {
                ctx_.Error("the atlas '" + data.atlas_->name() + "' has no region '" + regionName + "'");
                continue;
            }
            auto a = RegionAttachment::FromRegion(region, scale_, name);
            Number(entry, "x", a->x, ctx_);
            Number(entry, "y", a->y, ctx_);
            Number(entry, "rotation", a->rotation, ctx_);
            Number(entry, "scaleX", a->scaleX, ctx_);
            Number(entry, "scaleY", a->scaleY, ctx_);
            // The presence test is needed because Number also succeeds for an absent member;
            // without it, the width the attachment already had would be multiplied by the scale
            // here. A given width of 40 at scale 0.5 becomes 20. The height works the same way.
            if (entry.contains("width") && Number(entry, "width", a->width, ctx_)) a->width *= scale_;
            if (entry.contains("height") && Number(entry, "height", a->height, ctx_)) a->height *= scale_;
            if (auto c = entry.find("color"); c != entry.end()) {
                engine::FieldCodec<engine::Color>::Read(*c, a->color, ctx_);
            }
            // Offsets are scaled like bone positions, so attachment and bone stay in the same
            // unit.
            a->x *= scale_;
            a->y *= scale_;
            slot.attachments.push_back(std::move(a));
        }
        ctx_.place = slotPlace;
        return declared;
    }

    void ReadAnimations(const Json& j, SkeletonData& data) {
        auto it = j.find("animations");
        if (it == j.end()) return;
        if (!it->is_object()) {
            ctx_.Error("\"animations\" must be an object of animations by name");
            return;
        }
        // Names come from the object's keys, which cannot repeat, so there is no test for
        // duplicates as there is for bones and slots. The ordered JSON type keeps the animations
        // in file order.
        for (auto a = it->begin(); a != it->end(); ++a) {
            ctx_.place = "animation '" + a.key() + "'";
            if (a.key().empty()) {
                ctx_.Error("an animation needs a name");
                continue;
            }
            if (!a->is_object()) {
                ctx_.Error("an animation is {\"duration\", \"bones\", \"slots\"}");
                continue;
            }
            KnownMembers(*a, {"duration", "bones", "slots"}, ctx_);
            // Stays empty when the file gives no duration, which keeps that case distinct from a
            // given duration of 0.
            std::optional<float> duration;
            if (a->contains("duration")) {
                float d = 0.0f;
                if (!Number(*a, "duration", d, ctx_)) continue;
                if (d < 0.0f) {
                    ctx_.Error("\"duration\" must not be negative");
                    continue;
                }
                duration = d;
            }
            std::vector<BoneTimeline> bones = ReadBoneTimelines(*a, data);
            std::vector<AttachmentTimeline> slots = ReadAttachmentTimelines(*a, data);
            // Added even when some of its timelines were refused; the recorded error makes Read
            // discard the whole skeleton anyway.
            data.animations_.push_back(
                std::make_shared<const Animation>(a.key(), std::move(bones), std::move(slots), duration));
        }
        ctx_.place.clear();
    }

    std::vector<BoneTimeline> ReadBoneTimelines(const Json& animation, const SkeletonData& data) {
        std::vector<BoneTimeline> out;
        auto it = animation.find("bones");
        if (it == animation.end()) return out;
        // Nested places are built from this one and it is put back at the end, since
        // ReadAnimations reads the slot timelines next under the same place.
        const std::string animationPlace = ctx_.place;
        if (!it->is_object()) {
            ctx_.Error("\"bones\" must be an object of timelines by bone name");
            return out;
        }
        for (auto b = it->begin(); b != it->end(); ++b) {
            ctx_.place = animationPlace + " bone '" + b.key() + "'";
            const int bone = data.FindBoneIndex(b.key());
            if (bone < 0) {
                ctx_.Error("unknown bone");
                continue;
            }
            if (!b->is_object()) {
                ctx_.Error("a bone's timelines are {\"rotate\", \"translate\", \"scale\"}");
                continue;
            }
            KnownMembers(*b, {"rotate", "translate", "scale"}, ctx_);
            using P = BoneTimeline::Property;
            // Each property present becomes a timeline of its own, in this fixed order whatever
            // the order in the file: a bone with "scale" and "rotate" gives a Rotate timeline,
            // then a Scale one.
            for (auto [key, property] : {std::pair{"rotate", P::Rotate}, std::pair{"translate", P::Translate},
                                         std::pair{"scale", P::Scale}}) {
                auto keys = b->find(key);
                if (keys == b->end()) continue;
                std::vector<BoneTimeline::Key> read;
                // On failure `read` may hold the keys before the bad one, so the timeline is
                // dropped as a whole.
                if (ReadBoneKeys(*keys, property, key, read))
                    out.emplace_back(property, bone, std::move(read));
            }
        }
        ctx_.place = animationPlace;
        return out;
    }

    // [time, degrees] for a rotation, [time, x, y] otherwise, each optionally followed by "stepped" or
    // "linear".
    bool ReadBoneKeys(const Json& keys, BoneTimeline::Property property, const char* name,
                      std::vector<BoneTimeline::Key>& out) {
        // Counts the numbers after the time, so a key has values + 1 elements, or one more with an
        // interpolation word. A rotation takes 2 or 3 elements, as in [0.5, 90]; the others take 3
        // or 4, as in [0.5, 10, 20, "stepped"].
        const std::size_t values = property == BoneTimeline::Property::Rotate ? 1 : 2;
        const std::string form = property == BoneTimeline::Property::Rotate
                                     ? "[time, degrees] or [time, degrees, \"stepped\"]"
                                     : "[time, x, y] or [time, x, y, \"stepped\"]";
        if (!keys.is_array() || keys.empty()) {
            ctx_.Error(std::string("\"") + name + "\" must be a non-empty list of keys " + form);
            return false;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            const std::string where = std::string(name) + " key " + std::to_string(i) + ": ";
            const bool sized = k.is_array() && (k.size() == values + 1 || k.size() == values + 2);
            float read[3] = {0.0f, 0.0f, 0.0f};  // time, x, y
            bool numbers = sized;
            // Starts from `sized`, so a key that is not an array or has the wrong length is never
            // indexed. At most three numbers are read, which is the size of `read`; for a rotation
            // the third stays 0 and becomes key.y.
            for (std::size_t v = 0; numbers && v <= values; ++v) numbers = engine::JsonUtil::ToFloat(k[v], read[v]);
            if (!numbers) {
                ctx_.Error(where + "expected " + form);
                return false;
            }
            BoneTimeline::Key key;
            key.time = read[0];
            key.x = read[1];
            key.y = read[2];
            if (k.size() == values + 2) {
                const Json& curve = k[values + 1];
                // Compares the JSON value itself, so a number or null in this position equals
                // neither word and is reported instead of throwing.
                if (curve == "stepped") {
                    key.stepped = true;
                } else if (curve != "linear") {
                    ctx_.Error(where + "the interpolation is \"linear\" or \"stepped\"");
                    return false;
                }
            }
            // The first key is compared with -1, so a start at time 0 passes the strictly
            // increasing test.
            if (!CheckTime(key.time, out.empty() ? -1.0f : out.back().time, where)) return false;
            // Only a translation is a length. At scale 0.5 a key [1, 40, 10] moves by 20 and 5,
            // whereas degrees and scale factors stay as read.
            if (property == BoneTimeline::Property::Translate) {
                key.x *= scale_;
                key.y *= scale_;
            }
            out.push_back(key);
        }
        return true;
    }

    std::vector<AttachmentTimeline> ReadAttachmentTimelines(const Json& animation, const SkeletonData& data) {
        std::vector<AttachmentTimeline> out;
        auto it = animation.find("slots");
        if (it == animation.end()) return out;
        const std::string animationPlace = ctx_.place;
        if (!it->is_object()) {
            ctx_.Error("\"slots\" must be an object of timelines by slot name");
            return out;
        }
        for (auto s = it->begin(); s != it->end(); ++s) {
            ctx_.place = animationPlace + " slot '" + s.key() + "'";
            const SlotData* slot = data.FindSlot(s.key());
            if (!slot) {
                ctx_.Error("unknown slot");
                continue;
            }
            if (!s->is_object()) {
                ctx_.Error("a slot's timelines are {\"attachment\": keys}");
                continue;
            }
            KnownMembers(*s, {"attachment"}, ctx_);
            auto keys = s->find("attachment");
            // A slot entry without attachment keys is accepted and adds no timeline.
            if (keys == s->end()) continue;
            std::vector<AttachmentTimeline::Key> read;
            if (ReadAttachmentKeys(*keys, *slot, read)) out.emplace_back(slot->index, std::move(read));
        }
        ctx_.place = animationPlace;
        return out;
    }

    // [time, "attachment"] or [time, null].
    bool ReadAttachmentKeys(const Json& keys, const SlotData& slot,
                            std::vector<AttachmentTimeline::Key>& out) {
        if (!keys.is_array() || keys.empty()) {
            ctx_.Error("\"attachment\" must be a non-empty list of keys [time, name or null]");
            return false;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            const std::string where = "attachment key " + std::to_string(i) + ": ";
            AttachmentTimeline::Key key;
            // The tests run left to right, so the elements are looked at only once the key is
            // known to be an array of two.
            if (!k.is_array() || k.size() != 2 || !engine::JsonUtil::ToFloat(k[0], key.time) ||
                !(k[1].is_string() || k[1].is_null())) {
                ctx_.Error(where + "expected [time, name or null]");
                return false;
            }
            if (!CheckTime(key.time, out.empty() ? -1.0f : out.back().time, where)) return false;
            // A null leaves key.attachment without a name, which is how a key hides the slot's
            // picture.
            if (k[1].is_string()) {
                key.attachment = k[1].get<std::string>();
                // Looks among this slot's own attachments, so a name that belongs to another slot
                // is refused.
                if (!slot.FindAttachment(*key.attachment)) {
                    ctx_.Error(where + "the slot has no attachment '" + *key.attachment + "'");
                    return false;
                }
            }
            out.push_back(std::move(key));
        }
        return true;
    }

    // Shared by both kinds of key. Accepted times are zero or more and strictly increasing: after
    // 0 and 0.5, another 0.5 is refused, as is 0.2. Negative times are tested first to get their
    // own message, since they could also fail the second test.
    bool CheckTime(float time, float previous, const std::string& where) {
        if (time < 0.0f) {
            ctx_.Error(where + "key times must not be negative");
            return false;
        }
        if (time <= previous) {
            ctx_.Error(where + "key times must increase");
            return false;
        }
        return true;
    }

    // Carries the current place for messages and remembers whether anything failed.
    LoadContext ctx_;
    engine::AssetDatabase& db_;
    // A copy of the skeleton's scale, valid once Read has handled the "scale" member.
    float scale_ = 1.0f;
};

std::shared_ptr<SkeletonData> SkeletonDataReader::Read(const Json& j, const std::string& file,
                                                       std::string name, engine::AssetDatabase& db) {
    // A new Reader for each call keeps the errors and scale of one file from affecting the next.
    return Reader(file, db).Read(j, std::move(name));
}

}  // namespace skeleton
