/*
 * Fixes the number, the name and the asset name of the windows in one table, so a changed value or
 * a renamed window shows up as a failed row. Each row is cast to its number, turned into text by
 * ToString, and turned into "UI/" plus that text by WindowAssetName. For numbers that belong to no
 * window, both functions give an empty text.
 */
#include "ui/EUIName.h"

#include <gtest/gtest.h>

#include <string>

namespace rv {
namespace {

// Identifier values and names are what assets and other code name windows by.
TEST(EUINameTest, ValuesNamesAndAssets) {
    struct Case {
        EUIName name;
        int value;
        std::string text;
    };
    const Case cases[] = {
        {EUIName::UIRoot, 0, "UIRoot"},
        {EUIName::Preloading, 1, "Preloading"},
        {EUIName::MessageBox, 2, "MessageBox"},
        {EUIName::FloatingTips, 3, "FloatingTips"},
        {EUIName::LaunchLoading, 4, "LaunchLoading"},
        {EUIName::Certification, 5, "Certification"},
        {EUIName::ContactUs, 6, "ContactUs"},
        {EUIName::MainMenu, 1001, "MainMenu"},
        {EUIName::Level, 1002, "Level"},
        {EUIName::GamePlay, 1003, "GamePlay"},
        {EUIName::GameOver, 1004, "GameOver"},
        {EUIName::Setting, 1005, "Setting"},
        {EUIName::Skin, 1006, "Skin"},
        {EUIName::SkinUnlock, 1007, "SkinUnlock"},
        {EUIName::Room, 1008, "Room"},
        {EUIName::RoomUpgrade, 1009, "RoomUpgrade"},
        {EUIName::RoomRandom, 1010, "RoomRandom"},
        {EUIName::RoomVisitor, 1011, "RoomVisitor"},
        {EUIName::RoomMoney, 1012, "RoomMoney"},
        {EUIName::NewAward, 1013, "NewAward"},
        {EUIName::GDPR, 2000, "GDPR"},
        {EUIName::GDPRTips, 2001, "GDPRTips"},
        {EUIName::NetWarning, 3000, "NetWarning"},
        {EUIName::Test, 30001, "Test"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.name), c.value) << c.text;
        EXPECT_EQ(ToString(c.name), c.text) << c.value;
        EXPECT_EQ(WindowAssetName(c.name), "UI/" + c.text) << c.value;
    }
    // 1014 comes right after NewAward, the last of its range, and -1 lies below the first value.
    // An unknown value must not yield a bare "UI/".
    EXPECT_EQ(ToString(static_cast<EUIName>(1014)), "");
    EXPECT_EQ(WindowAssetName(static_cast<EUIName>(-1)), "");
}

}  // namespace
}  // namespace rv
