#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rv {

// A player record kept as one JSON text under one preference key. A stored text that does not parse
// is kept aside under the backup key (later ones under "<backup>_2", "_3", ...), logged, and the record
// starts from its defaults, which are written at once: the game goes on.
class StoredRecord {
public:
    // `afresh` ends the log line of a text kept aside ("villa progress starts afresh").
    constexpr StoredRecord(const char* key, const char* backupKey, const char* afresh)
        : key_(key), backupKey_(backupKey), afresh_(afresh) {}

    // The stored record as `parse` reads it (std::optional<Data>(std::string_view text, std::string&
    // error)); an absent or empty text gives `fresh`, and so does one that `parse` refuses.
    template <class Data, class Parse>
    Data Load(Data fresh, Parse&& parse) const {
        const std::string text = Read();
        if (text.empty()) return fresh;
        std::string error;
        if (std::optional<Data> loaded = std::forward<Parse>(parse)(std::string_view(text), error))
            return std::move(*loaded);
        KeepAside(text, error);
        Save(fresh);
        return fresh;
    }

    // Writes the record's JSON text (its ToJson()) and saves the store.
    template <class Data>
    void Save(const Data& data) const {
        Write(data.ToJson());
    }

private:
    std::string Read() const;
    void Write(const std::string& text) const;
    void KeepAside(const std::string& text, const std::string& reason) const;

    const char* key_;
    const char* backupKey_;
    const char* afresh_;
};

}  // namespace rv
