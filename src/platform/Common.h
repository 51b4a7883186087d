#pragma once

#include <string>

namespace rv {

// Advert and packaging wrappers of the native platform service.
class Common {
public:
    static constexpr int kBannerBottom = 1;

    static void ShowBanner(int adPos);
    static void HideAds();
    // `placement` names the game's ad placement for the trace; the service itself takes none.
    static void ShowInterstitial(const std::string& placement = {});
    // A store-review build.
    static bool IsAuditPackage();
    // A build for the domestic market's advert networks.
    static bool IsDomesticAdPackage();
};

}  // namespace rv
