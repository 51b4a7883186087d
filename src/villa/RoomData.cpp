/*
 * Holds owned items and visitors and converts them to and from JSON. The visitor list keeps the
 * order of first adding, while an index maps each key to its position; PutVisitor changes the two
 * together. Reading fills a new object and returns it only when the whole text is acceptable,
 * otherwise `error` tells why.
 */
#include "villa/RoomData.h"

#include <algorithm>

#include "engine/util/JsonUtil.h"

namespace rv {

namespace {

using engine::Json;

// A missing or null member reads as empty; any other non-string is an error.
bool ReadString(const Json& record, const char* name, std::string& out, std::string& error) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + name + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The list member `name`, or null when it is missing or null.
const Json* ReadList(const Json& root, const char* name, std::string& error, bool& ok) {
    // `ok` separates a missing list from one of the wrong type, since both return null. A returned
    // pointer refers into `root` and lasts no longer than it.
    ok = true;
    auto it = root.find(name);
    if (it == root.end() || it->is_null()) return nullptr;
    if (!it->is_array()) {
        error = std::string("\"") + name + "\" is not a list";
        ok = false;
        return nullptr;
    }
    return &*it;
}

}  // namespace

bool RoomData::HasItem(std::string_view key) const {
    return std::find(ownItem_.begin(), ownItem_.end(), key) != ownItem_.end();
}

bool RoomData::AddItem(std::string_view key) {
    if (HasItem(key)) return false;
    ownItem_.emplace_back(key);
    return true;
}

const VisitorData* RoomData::FindVisitor(std::string_view key) const {
    auto it = visitorIndex_.find(std::string(key));
    // Points into the list, so a later PutVisitor that adds a visitor can invalidate it.
    return it == visitorIndex_.end() ? nullptr : &visitors_[it->second];
}

void RoomData::PutVisitor(const VisitorData& visitor) {
    // A known key is overwritten in place, which keeps the positions in the index right. With "a"
    // at 0 and "b" at 1, putting "a" again changes slot 0 and the count stays 2.
    if (auto it = visitorIndex_.find(visitor.Key); it != visitorIndex_.end()) {
        visitors_[it->second] = visitor;
        return;
    }
    // The size before the append is the new record's position.
    visitorIndex_[visitor.Key] = visitors_.size();
    visitors_.push_back(visitor);
}

std::size_t RoomData::CountInRoom(std::string_view roomKey) const {
    return static_cast<std::size_t>(std::count_if(
        visitors_.begin(), visitors_.end(), [&](const VisitorData& v) { return v.RoomKey == roomKey; }));
}

std::string RoomData::ToJson() const {
    // Starts as an array so that no visitors are written as [] and not as null.
    Json list = Json::array();
    for (const VisitorData& v : visitors_) {
        Json j;
        j["Key"] = v.Key;
        j["RoomKey"] = v.RoomKey;
        list.push_back(std::move(j));
    }
    Json out;
    out["OwnItem"] = ownItem_;
    out["List_Visitor"] = std::move(list);
    return engine::JsonUtil::Dump(out);
}

std::optional<RoomData> RoomData::FromJson(std::string_view text, std::string& error) {
    Json root;
    if (!engine::JsonUtil::Parse(text, root, error)) return std::nullopt;
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RoomData data;
    bool ok = true;
    if (const Json* items = ReadList(root, "OwnItem", error, ok)) {
        for (const Json& item : *items) {
            if (!item.is_string()) {
                error = "an \"OwnItem\" entry is not a string";
                return std::nullopt;
            }
            data.ownItem_.push_back(item.get<std::string>());
        }
    }
    if (!ok) return std::nullopt;
    if (const Json* visitors = ReadList(root, "List_Visitor", error, ok)) {
        for (const Json& item : *visitors) {
            if (!item.is_object()) {
                error = "a \"List_Visitor\" entry is not an object";
                return std::nullopt;
            }
            VisitorData v;
            if (!ReadString(item, "Key", v.Key, error) || !ReadString(item, "RoomKey", v.RoomKey, error)) {
                return std::nullopt;
            }
            // Going through PutVisitor builds the index, and for a repeated key the last entry
            // wins.
            data.PutVisitor(v);
        }
    }
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace rv
