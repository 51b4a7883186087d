#pragma once

#include <map>
#include <utility>

#include "core/SystemLanguage.h"
#include "localization/LocalizationFieldAttribute.h"
#include "localization/SettingAsset.h"

namespace rv {

// Base of localized entries whose fields of type T each hold one language. `Derived` lists its marked
// fields in a static LocalizationFields(); the language-to-field map is built from it once per type.
template <class Derived, class T>
class LocalizationObject {
public:
    static constexpr SystemLanguage kDefaultLanguage = SystemLanguage::English;

    // The value for the current language: the Chinese field when the language counts as Chinese,
    // else the English one.
    T GetTranslation() const {
        return GetTranslation(SettingAsset::IsChineseLanguage() ? SystemLanguage::Chinese
                                                                : SystemLanguage::English);
    }
    // The field marked with `language`, else the default language's field.
    T GetTranslation(SystemLanguage language) const {
        const auto& fields = Fields();
        auto it = fields.find(language);
        if (it == fields.end()) it = fields.find(kDefaultLanguage);
        if (it == fields.end()) return T{};
        return static_cast<const Derived&>(*this).*(it->second);
    }
    // Writes the field marked with `language`; false when the type has none.
    bool SetTranslation(SystemLanguage language, T value) {
        const auto& fields = Fields();
        auto it = fields.find(language);
        if (it == fields.end()) return false;
        static_cast<Derived&>(*this).*(it->second) = std::move(value);
        return true;
    }

    operator T() const { return GetTranslation(); }  // NOLINT: an entry reads as its text

protected:
    LocalizationObject() = default;
    ~LocalizationObject() = default;
    LocalizationObject(const LocalizationObject&) = default;
    LocalizationObject& operator=(const LocalizationObject&) = default;

private:
    static const std::map<SystemLanguage, T Derived::*>& Fields() {
        static const std::map<SystemLanguage, T Derived::*> fields = [] {
            std::map<SystemLanguage, T Derived::*> map;
            for (const auto& attribute : Derived::LocalizationFields()) map[attribute.language] = attribute.field;
            return map;
        }();
        return fields;
    }
};

}  // namespace rv
