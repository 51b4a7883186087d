#pragma once

namespace rv {

// The action numbers of advert tracking events.
enum class EActionType {
    Play = 1,
    Finish = 2,
    Fail = 3,
    Click = 4,
};

}  // namespace rv
