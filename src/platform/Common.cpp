#include "platform/Common.h"

#include "platform/NativeBridge.h"

namespace rv {

void Common::ShowBanner(int adPos) {
    if (auto* s = NativeBridge::Call("ShowBanner", {{"adPos", adPos}})) s->ShowBanner(adPos);
}

void Common::HideAds() {
    if (auto* s = NativeBridge::Call("HideAds")) s->HideAds();
}

void Common::ShowInterstitial(const std::string& placement) {
    if (auto* s = NativeBridge::Call("ShowInterstitial", {{"placement", placement}}))
        s->ShowInterstitial(placement);
}

bool Common::IsAuditPackage() {
    auto* s = NativeBridge::Call("IsAuditPackage");
    return s && s->IsAuditPackage();
}

bool Common::IsDomesticAdPackage() {
    auto* s = NativeBridge::Call("IsDomesticAdPackage");
    return s && s->IsDomesticAdPackage();
}

}  // namespace rv
