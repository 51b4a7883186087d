#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "villa/VisitorData.h"

namespace rv {

// The player's villa progress: the items owned in the order acquired, and the visitor table by key
// in the order the visitors came. Stored as {"OwnItem": [keys], "List_Visitor": [{"Key", "RoomKey"}]}.
class RoomData {
public:
    const std::vector<std::string>& OwnItem() const { return ownItem_; }
    bool HasItem(std::string_view key) const;
    // False when the key is already owned.
    bool AddItem(std::string_view key);

    // The visitor table in acquisition order: the stored form of Dic_Visitor.
    const std::vector<VisitorData>& List_Visitor() const { return visitors_; }
    const VisitorData* FindVisitor(std::string_view key) const;
    // A new key goes last; a known key keeps its place and takes the new room.
    void PutVisitor(const VisitorData& visitor);
    // How many visitors live in `roomKey`.
    std::size_t CountInRoom(std::string_view roomKey) const;

    std::string ToJson() const;
    // Nothing, with the reason in `error`, when the text is not such a record.
    static std::optional<RoomData> FromJson(std::string_view text, std::string& error);

private:
    std::vector<std::string> ownItem_;
    std::vector<VisitorData> visitors_;
    std::unordered_map<std::string, std::size_t> visitorIndex_;  // Dic_Visitor: key to position
};

}  // namespace rv
