// The player's stored JSON records (level statistics, villa, skins) as a damaged or edited store may
// hold them: never a crash, and a record that is read writes back a text that reads to the same record.
#include <string>

#include "FuzzSupport.h"
#include "level/PlayerLevelData.h"
#include "skins/SkinOwn.h"
#include "villa/RoomData.h"

namespace {

template <class Data, class Read>
void RoundTrip(std::string_view text, Read&& read) {
    std::string error;
    const auto first = read(text, error);
    if (!first) return;
    const std::string written = first->ToJson();
    const auto second = read(written, error);
    fuzz_support::Require(second.has_value());
    fuzz_support::Require(second->ToJson() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_support::Text(data, size);
    RoundTrip<rv::PlayerLevelData>(text, rv::PlayerLevelData::FromJson);
    RoundTrip<rv::RoomData>(text, rv::RoomData::FromJson);
    const rv::SkinOwn fresh;
    RoundTrip<rv::SkinOwn>(text, [&fresh](std::string_view t, std::string& error) {
        return rv::SkinOwn::FromJson(t, fresh, error);
    });
    return 0;
}
