#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace rv {

// One built-in message text (the reminder notifications), by key such as "notify:nextday".
struct MessageTemplate {
    std::string key;
    std::string Text;

    // The template of a key; several keys are joined with ":" first. The texts are chosen once a run,
    // on first use: Chinese only when the language's name in lower case is "chinese" (language 6),
    // English for every other language, the Chinese variants included.
    static std::optional<MessageTemplate> Tem(std::string_view key);
    static std::optional<MessageTemplate> Tem(std::initializer_list<std::string_view> keys);
};

}  // namespace rv
