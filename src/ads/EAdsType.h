/*
 * Numbers the kinds of advert and turns each into text through a constexpr switch without a
 * default; a value outside the list leaves the switch and yields an empty view.
 */
#pragma once

#include <string_view>

namespace rv {

// Advert kinds; the member name is the tracking event name.
enum class EAdsType {
    interstitial = 0,
    rewardedVideo = 1,
    banner = 2,
    native = 3,
    showCross = 4,
};

constexpr std::string_view ToString(EAdsType type) {
    switch (type) {
        case EAdsType::interstitial:
            return "interstitial";
        case EAdsType::rewardedVideo:
            return "rewardedVideo";
        case EAdsType::banner:
            return "banner";
        case EAdsType::native:
            return "native";
        case EAdsType::showCross:
            return "showCross";
    }
    return {};
}

}  // namespace rv
