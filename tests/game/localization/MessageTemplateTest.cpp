// The built-in reminder texts: exact in both languages, chosen once a run, and only language 6 getting
// the Chinese ones.
#include "localization/MessageTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"

namespace rv {
namespace {

using MessageTemplateTest = localization_testing::LocalizationFixture;

// Both lists follow the order of kKeys, so the text at index 1 belongs to "notify:thirdday". Keep
// the three in step, since Texts is compared with a whole list.
const std::vector<std::string> kChinese{"🔥新的一天！新的冒险！", "💰发现新的藏宝图！快来手机宝藏啦！",
                                        "🛩一段新的故事等待你来探索！👽"};
const std::vector<std::string> kEnglish{"🔥A new day! A new adventure!",
                                        "💰New treasure maps were found! Come and collect exhibits!",
                                        "🛩New stories are waiting for you!👽"};
const std::vector<std::string> kKeys{"notify:nextday", "notify:thirdday", "notify:fourthday"};

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const std::string& key : kKeys) {
        auto tem = MessageTemplate::Tem(key);
        if (!tem) {
            // A missing template leaves a marker in its place, so the later texts keep their
            // positions and the failure names the key.
            texts.push_back("(none for " + key + ")");
            continue;
        }
        EXPECT_EQ(tem->key, key);
        texts.push_back(tem->Text);
    }
    return texts;
}

TEST_F(MessageTemplateTest, OnlyLanguageSixGetsTheChineseTexts) {
    struct Case {
        int language;
        const std::vector<std::string>* texts;
    };
    // 40 and 41 get English here, although the text table treats them as Chinese.
    const std::vector<Case> cases{{6, &kChinese}, {40, &kEnglish}, {41, &kEnglish}, {10, &kEnglish}, {0, &kEnglish}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        // The language goes into the asset before Start, because a change made after the texts are
        // chosen would have no effect until the next run.
        WriteLanguage(c.language);
        Start();
        EXPECT_EQ(Texts(), *c.texts);
    }
}

TEST_F(MessageTemplateTest, TheTextsAreChosenOnceARun) {
    WriteLanguage(6);
    Start();
    EXPECT_EQ(Texts(), kChinese);
    SetLanguage(10);
    EXPECT_EQ(Texts(), kChinese);
    Start();
    // Set before the new run's first request for a text, so this is the language the texts are
    // chosen by.
    SetLanguage(10);
    EXPECT_EQ(Texts(), kEnglish) << "a new run fills them again";
}

TEST_F(MessageTemplateTest, KeysAreJoinedWithColons) {
    // Must come before the first Tem call, which settles the language of the texts compared below.
    SetLanguage(10);
    auto joined = MessageTemplate::Tem({"notify", "thirdday"});
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->key, "notify:thirdday");
    EXPECT_EQ(joined->Text, kEnglish[1]);
    EXPECT_FALSE(MessageTemplate::Tem({"notify:nextday", ""}).has_value()) << "\"notify:nextday:\"";
    EXPECT_FALSE(MessageTemplate::Tem({"", "notify:nextday"}).has_value()) << "\":notify:nextday\"";
    EXPECT_FALSE(MessageTemplate::Tem("notify:NextDay").has_value());
    // There is no partial match: the prefix "notify:" is part of the key, and the case of the
    // letters counts.
    EXPECT_FALSE(MessageTemplate::Tem("nextday").has_value());
}

}  // namespace
}  // namespace rv
