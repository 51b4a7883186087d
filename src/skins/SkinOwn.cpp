/*
 * Turns the collection record into JSON text and back. Reading starts from a caller's fresh record
 * and overlays the members found, so a missing or null member keeps its fresh value. A member of
 * the wrong type rejects the whole text with a reason in error, and the caller never gets a
 * half-read record.
 */
#include "skins/SkinOwn.h"


#include "engine/util/JsonUtil.h"

namespace rv {

namespace {

using engine::Json;

bool ReadInt(const Json& record, const char* name, int& out, std::string& error) {
    return engine::JsonUtil::ReadIntMember(record, name, out, error, /*nullIsAbsent=*/true);
}

}  // namespace

std::string SkinOwn::ToJson() const {
    Json out;
    out["ShowIndex"] = ShowIndex;
    out["ProgressValue"] = ProgressValue;
    // Created before the loop so that an empty collection is still written as a list.
    out["Own"] = Json::array();
    for (const std::string& key : Own) out["Own"].push_back(key);
    out["UseSkin"] = UseSkin;
    return engine::JsonUtil::Dump(out);
}

std::optional<SkinOwn> SkinOwn::FromJson(std::string_view text, const SkinOwn& fresh, std::string& error) {
    Json root;
    if (!engine::JsonUtil::Parse(text, root, error)) return std::nullopt;
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // Works on a copy, which is simply dropped when a later member fails.
    SkinOwn data = fresh;
    if (!ReadInt(root, "ShowIndex", data.ShowIndex, error) ||
        !ReadInt(root, "ProgressValue", data.ProgressValue, error)) {
        return std::nullopt;
    }
    if (auto it = root.find("Own"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "\"Own\" is not a list";
            return std::nullopt;
        }
        // The stored list replaces the fresh one instead of adding to it.
        data.Own.clear();
        for (const Json& item : *it) {
            // One bad entry fails the whole record, as skipping it would silently lose an owned
            // skin.
            if (!item.is_string()) {
                error = "an \"Own\" entry is not a string";
                return std::nullopt;
            }
            data.Own.push_back(item.get<std::string>());
        }
    }
    if (auto it = root.find("UseSkin"); it != root.end() && !it->is_null()) {
        if (!it->is_string()) {
            error = "\"UseSkin\" is not a string";
            return std::nullopt;
        }
        data.UseSkin = it->get<std::string>();
    }
    return data;
}

}  // namespace rv
