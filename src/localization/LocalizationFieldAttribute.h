#pragma once

#include "core/SystemLanguage.h"

namespace rv {

// Marks a field of a localized entry type as holding the text (or value) of one language.
template <class Owner, class T>
struct LocalizationFieldAttribute {
    SystemLanguage language;
    T Owner::*field;
};

}  // namespace rv
