#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// The player's skin collection as it is stored under "PlayerSkinData":
//   {"ShowIndex":0,"ProgressValue":0,"Own":[],"UseSkin":"cloth01"}
// (compact, these members in this order). The default skin is never listed in Own.
struct SkinOwn {
    int ShowIndex = 0;             // where the search for the next skin to progress towards starts
    int ProgressValue = 0;         // the progress bar in percent, 0..99 when stored
    std::vector<std::string> Own;  // keys in the order obtained, no duplicates
    std::string UseSkin;           // the key of the skin worn

    bool operator==(const SkinOwn&) const = default;

    std::string ToJson() const;
    // `fresh` with the members the text has; nothing, with the reason in `error`, when the text is
    // not such a record.
    static std::optional<SkinOwn> FromJson(std::string_view text, const SkinOwn& fresh, std::string& error);
};

}  // namespace rv
