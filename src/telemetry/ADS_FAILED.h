#pragma once

namespace rv {

// Why an advert did not play; reported with advert events.
enum class ADS_FAILED {
    None = 0,
    NetworkNotReachable = 1,
    NotReady = 2,
    UserCancel = 3,
    Timeout = 4,
    Cooldown = 5
};

}  // namespace rv
