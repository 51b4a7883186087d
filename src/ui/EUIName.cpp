/*
 * Turns window identifiers into their text names and builds asset names from them. The asset name
 * is derived from the same table, so a new window needs its enumerator and one case here.
 */
#include "ui/EUIName.h"

namespace rv {

std::string_view ToString(EUIName name) {
    // There is no default case, so a compiler that checks enum switches can report an identifier
    // without a case. The views point at string literals and stay valid for the whole run.
    switch (name) {
        case EUIName::UIRoot:
            return "UIRoot";
        case EUIName::Preloading:
            return "Preloading";
        case EUIName::MessageBox:
            return "MessageBox";
        case EUIName::FloatingTips:
            return "FloatingTips";
        case EUIName::LaunchLoading:
            return "LaunchLoading";
        case EUIName::Certification:
            return "Certification";
        case EUIName::ContactUs:
            return "ContactUs";
        case EUIName::MainMenu:
            return "MainMenu";
        case EUIName::Level:
            return "Level";
        case EUIName::GamePlay:
            return "GamePlay";
        case EUIName::GameOver:
            return "GameOver";
        case EUIName::Setting:
            return "Setting";
        case EUIName::Skin:
            return "Skin";
        case EUIName::SkinUnlock:
            return "SkinUnlock";
        case EUIName::Room:
            return "Room";
        case EUIName::RoomUpgrade:
            return "RoomUpgrade";
        case EUIName::RoomRandom:
            return "RoomRandom";
        case EUIName::RoomVisitor:
            return "RoomVisitor";
        case EUIName::RoomMoney:
            return "RoomMoney";
        case EUIName::NewAward:
            return "NewAward";
        case EUIName::GDPR:
            return "GDPR";
        case EUIName::GDPRTips:
            return "GDPRTips";
        case EUIName::NetWarning:
            return "NetWarning";
        case EUIName::Test:
            return "Test";
    }
    // Reached by a number cast to the enum that matches no case, such as 7.
    return {};
}

std::string WindowAssetName(EUIName name) {
    const std::string_view text = ToString(name);
    // The empty check keeps an unknown value from becoming the bare prefix "UI/".
    return text.empty() ? std::string() : "UI/" + std::string(text);
}

}  // namespace rv
