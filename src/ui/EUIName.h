#pragma once

#include <string>
#include <string_view>

namespace rv {

// Window identifiers. A window's asset is "UI/" + the identifier's name, and its object is named like
// the identifier.
enum class EUIName {
    UIRoot = 0,
    Preloading = 1,
    MessageBox = 2,
    FloatingTips = 3,
    LaunchLoading = 4,
    Certification = 5,
    ContactUs = 6,
    MainMenu = 1001,
    Level = 1002,
    GamePlay = 1003,
    GameOver = 1004,
    Setting = 1005,
    Skin = 1006,
    SkinUnlock = 1007,
    Room = 1008,
    RoomUpgrade = 1009,
    RoomRandom = 1010,
    RoomVisitor = 1011,
    RoomMoney = 1012,
    NewAward = 1013,
    GDPR = 2000,
    GDPRTips = 2001,
    NetWarning = 3000,
    Test = 30001,
};

// The identifier's name ("GamePlay"); empty for a value outside the table.
std::string_view ToString(EUIName name);
// The window's asset name ("UI/GamePlay"); empty for a value outside the table.
std::string WindowAssetName(EUIName name);

}  // namespace rv
