// The localized widgets as a window prefab loads them: texts and fonts when created, pictures when
// started, each by the language of the moment, and nothing done for what is not set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationSetting.h"
#include "localization/LocalizationSprite.h"
#include "localization/LocalizationSpriteRenderer.h"
#include "localization/LocalizationStore.h"
#include "localization/LocalizationText.h"

namespace rv {
namespace {

// Opens one prefab whose children each cover one localization component or one way of leaving it
// unset, and checks what they do at creation, at the first frame and after a language change.
// SetUp writes the table, the pictures and the prefab, Open creates the window, and Child finds
// the part under test. Labels take their text and font inside Open, while pictures wait for the
// next Step. A test must therefore set the language before Open and step once before it looks at a
// sprite.
class LocalizationComponentsTest : public localization_testing::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // One row: the key, the English text and the Chinese text. Labels refer to it by the full
        // key.
        WriteTable({{"Localization/1016", "OK", "确定"}});
        // The two pictures differ in size, 40 by 20 and 60 by 30, and neither matches the 10 by 10
        // of the image objects. The size after loading therefore tells which picture was applied,
        // and whether its native size was.
        assets.Write("Texture/en.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
            <rect width="40" height="20" fill="#ff0000"/></svg>)");
        assets.Write("Texture/zh.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="30">
            <rect width="60" height="30" fill="#00ff00"/></svg>)");
        // References such as "m_Text": 2 give the id of the object that carries the wanted
        // component, here the label itself. Im_Fixed differs from Im_Title by leaving out
        // m_IsSetNativeSize, Label_FontOnly has no entry, and the components on Loose have no
        // target to write to. Renumbering an object means changing the references to it as well.
        assets.Write("UI/Localized.prefab.json", R"({"id": 1, "name": "Window",
          "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
          "children": [
            {"id": 2, "name": "Label_Ok", "components": [
              {"type": "RectTransform", "sizeDelta": [200, 50]},
              {"type": "Text", "text": "authored"},
              {"type": "LocalizationText", "m_Text": 2, "m_Localization": "Localization/1016"}]},
            {"id": 3, "name": "Im_Title", "components": [
              {"type": "RectTransform", "sizeDelta": [10, 10]},
              {"type": "Image"},
              {"type": "LocalizationSprite", "m_Image": 3, "m_IsSetNativeSize": true,
               "m_EnglishSprite": "Texture/en", "m_ChineseSprite": "Texture/zh"}]},
            {"id": 4, "name": "Im_Fixed", "components": [
              {"type": "RectTransform", "sizeDelta": [10, 10]},
              {"type": "Image"},
              {"type": "LocalizationSprite", "m_Image": 4,
               "m_EnglishSprite": "Texture/en", "m_ChineseSprite": "Texture/zh"}]},
            {"id": 5, "name": "Sign", "components": [
              {"type": "SpriteRenderer"},
              {"type": "LocalizationSpriteRenderer", "m_Renderer": 5,
               "m_EnglishSprite": "Texture/en", "m_ChineseSprite": "Texture/zh"}]},
            {"id": 6, "name": "Label_Store", "components": [
              {"type": "RectTransform"},
              {"type": "Text", "text": "kept"},
              {"type": "LocalizationStore", "m_Text": 6, "m_key": "1016"}]},
            {"id": 7, "name": "Label_FontOnly", "components": [
              {"type": "RectTransform"},
              {"type": "Text", "text": "own text"},
              {"type": "LocalizationText", "m_Text": 7}]},
            {"id": 8, "name": "Loose", "components": [
              {"type": "RectTransform"},
              {"type": "LocalizationText", "m_Localization": "Localization/1016"},
              {"type": "LocalizationSprite", "m_EnglishSprite": "Texture/en"},
              {"type": "LocalizationSpriteRenderer", "m_ChineseSprite": "Texture/zh"}]}
          ]})");
    }

    // Returns null when the prefab cannot be loaded, so each test asserts on the window before
    // using it. Texts and fonts are already localized when this returns.
    engine::Object* Open() {
        auto prefab = engine::Prefab::Load(harness->engine().assets(), "UI/Localized");
        return prefab ? engine::Prefab::Instantiate(*prefab) : nullptr;
    }
    // Looks at direct children only and returns null when none has the name, so the names used in
    // the tests must match those in the prefab.
    static engine::Object* Child(engine::Object* root, const std::string& name) {
        for (engine::Transform* t : root->transform().children()) {
            if (t->gameObject().name() == name) return &t->gameObject();
        }
        return nullptr;
    }
};

TEST_F(LocalizationComponentsTest, EachWindowShowsTheLanguageOfItsCreation) {
    struct Case {
        int language;
        std::string text;
        std::string font;
        bool chinesePicture;
    };
    // 40 and 41 must look exactly like 6, and 3, which is neither Chinese nor English, exactly
    // like 10.
    const std::vector<Case> cases{{10, "OK", "Font/TestLatin", false},
                                  {6, "确定", "Font/TestCjk", true},
                                  {40, "确定", "Font/TestCjk", true},
                                  {41, "确定", "Font/TestCjk", true},
                                  {3, "OK", "Font/TestLatin", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        // Must come before Open, since the label picks its text and font while the window is being
        // created.
        SetLanguage(c.language);
        engine::Object* window = Open();
        ASSERT_NE(window, nullptr);

        auto* label = Child(window, "Label_Ok")->GetComponent<engine::Text>();
        EXPECT_EQ(label->text, c.text) << "set when created";
        ASSERT_NE(label->font, nullptr);
        EXPECT_EQ(label->font->name(), c.font);

        auto* title = Child(window, "Im_Title")->GetComponent<engine::Image>();
        auto* titleLocal = Child(window, "Im_Title")->GetComponent<LocalizationSprite>();
        auto* sign = Child(window, "Sign")->GetComponent<engine::SpriteRenderer>();
        auto* signLocal = Child(window, "Sign")->GetComponent<LocalizationSpriteRenderer>();
        // Checked before any frame has run; after the Step below the sprite would already be
        // there.
        EXPECT_EQ(title->sprite, nullptr) << "pictures are set when started";
        harness->Step();

        // Compared with the sprites the component itself holds, so the test needs no second load
        // of the pictures.
        EXPECT_EQ(title->sprite, c.chinesePicture ? titleLocal->m_ChineseSprite : titleLocal->m_EnglishSprite);
        EXPECT_EQ(sign->sprite, c.chinesePicture ? signLocal->m_ChineseSprite : signLocal->m_EnglishSprite);
        // The comparisons above would also pass if both sides were null, for instance when a
        // picture failed to load, so the sprites are checked on their own.
        ASSERT_NE(title->sprite, nullptr);
        ASSERT_NE(sign->sprite, nullptr);
        // In Chinese the 10 by 10 rectangle must have grown to 60 by 30, in the other cases to 40
        // by 20.
        const engine::Vector2 size = title->gameObject().GetComponent<engine::RectTransform>()->sizeDelta();
        EXPECT_EQ(size.x, c.chinesePicture ? 60.0f : 40.0f) << "native size";
        EXPECT_EQ(size.y, c.chinesePicture ? 30.0f : 20.0f);
        const engine::Vector2 fixed = Child(window, "Im_Fixed")->GetComponent<engine::RectTransform>()->sizeDelta();
        EXPECT_EQ(fixed.x, 10.0f) << "left at its size without m_IsSetNativeSize";
        EXPECT_EQ(fixed.y, 10.0f);
        // Shows that the unchanged size comes from the missing flag and not from a picture that
        // was never applied.
        EXPECT_NE(Child(window, "Im_Fixed")->GetComponent<engine::Image>()->sprite, nullptr);
        // Removes the window at once, so the next language starts without the previous one's
        // objects.
        harness->engine().world().DestroyImmediate(window);
    }
    // Covers all five windows, including the Loose child, whose components ran without a target.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(LocalizationComponentsTest, AShownWindowKeepsItsLanguageUntilAskedAgain) {
    SetLanguage(10);
    engine::Object* window = Open();
    ASSERT_NE(window, nullptr);
    harness->Step();
    SetLanguage(6);
    // Gives the open window frames in which it could react to the change; neither its text nor its
    // picture may follow.
    harness->Step(2);
    auto* label = Child(window, "Label_Ok")->GetComponent<engine::Text>();
    auto* title = Child(window, "Im_Title")->GetComponent<engine::Image>();
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(title->sprite, Child(window, "Im_Title")->GetComponent<LocalizationSprite>()->m_EnglishSprite);

    // Asking again reads the entry in the current language, now Chinese. The font was chosen at
    // creation and stays the Latin one.
    Child(window, "Label_Ok")->GetComponent<LocalizationText>()->SetConfigToText();
    EXPECT_EQ(label->text, "确定");
    EXPECT_EQ(label->font->name(), "Font/TestLatin") << "SetConfigToText sets the text only";
}

TEST_F(LocalizationComponentsTest, WhatIsNotSetIsLeftAlone) {
    // Chinese is used so that a localized font can be told from the Latin one.
    SetLanguage(6);
    engine::Object* window = Open();
    ASSERT_NE(window, nullptr);
    harness->Step();

    auto* fontOnly = Child(window, "Label_FontOnly")->GetComponent<engine::Text>();
    EXPECT_EQ(fontOnly->text, "own text") << "no entry: the text stays";
    ASSERT_NE(fontOnly->font, nullptr);
    EXPECT_EQ(fontOnly->font->name(), "Font/TestCjk") << "but the font is the language's";

    auto* stored = Child(window, "Label_Store")->GetComponent<engine::Text>();
    auto* store = Child(window, "Label_Store")->GetComponent<LocalizationStore>();
    EXPECT_EQ(store->m_key, "1016");
    // The id in the prefab resolves to the Text on the same object, so the store is fully wired
    // and still must not touch the label.
    EXPECT_EQ(store->m_Text.get(), stored);
    EXPECT_EQ(stored->text, "kept") << "the key store does nothing at run time";
    // The prefab gives this label no font, so one appearing here would mean the store had
    // localized it.
    EXPECT_EQ(stored->font, nullptr);

    engine::Object* loose = Child(window, "Loose");
    // Makes sure the target really is unset, so that the next call tests the case without a label.
    EXPECT_FALSE(loose->GetComponent<LocalizationText>()->m_Text);
    // With an entry but no label the call must return quietly; the check below also covers the
    // sprite components on the same object, started by the earlier Step.
    Child(window, "Loose")->GetComponent<LocalizationText>()->SetConfigToText();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace rv
