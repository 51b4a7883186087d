/*
 * Builds the sound table once, on first use, and answers lookups by key from a hash index of row
 * positions. The table is constant after that, so row pointers handed out stay valid until the
 * program's static objects are destroyed. The same splitter serves clip names and key lists, with
 * different treatment of empty pieces.
 */
#include "platform/SoundTemplate.h"

#include <unordered_map>

namespace rv {

namespace {

// A row with the defaults: no delay, no loop, full volume, no mutex lists.
SoundTemplate Row(std::string_view clip, float volume = 1.0f, bool loop = false, bool exclusive = false) {
    // The key is derived from the clip: "pen" becomes the row "Common:pen" with clip name "pen".
    SoundTemplate t;
    t.key = std::string(SoundTemplate::kKeyPrefix) + std::string(clip);
    t.Name = std::string(clip);
    t.Volume = volume;
    t.IsLoop = loop;
    // An exclusive sound is not restarted while it still plays.
    if (exclusive) t.MutexSoundID = t.key;
    return t;
}

SoundTemplate Loop(std::string_view clip) {
    return Row(clip, 1.0f, true);
}

SoundTemplate Exclusive(std::string_view clip) {
    return Row(clip, 1.0f, false, true);
}

// Rows set here leave the delay and the stop list at their defaults, and each names a single clip.
std::vector<SoundTemplate> BuildTable() {
    return {
        Row("button"),        Row("BG", 0.5f, true),
        Row("win"),           Row("fail"),
        Row("close", 0.5f),   Row("girlcry"),
        Row("vomit"),         Row("scream"),
        Loop("MC_run"),       Row("MC_surprise"),
        Row("exclamation"),   Row("gun"),
        Row("MC_think"),      Row("pen"),
        Row("glasses"),       Loop("scan"),
        Row("scan2"),         Row("correct"),
        Row("motor_on"),      Loop("motor_run"),
        Row("jeep"),          Exclusive("erase"),
        Row("friction"),      Row("MC_yeah"),
        Row("crash"),         Row("pan"),
        Row("cat", 0.5f),     Row("drop"),
        Row("grounddoor"),    Row("MC_scream"),
        Row("dropin"),        Row("swim"),
        Loop("water"),        Row("door"),
        Row("electric"),      Row("dogbite"),
        Row("gold"),          Row("lock", 0.5f),
        Row("projection"),    Loop("MC_walk"),
        Row("button2", 0.6f), Loop("sweep"),
        Row("clock"),         Row("wooddoor"),
        Loop("shower"),       Row("smile"),
        Row("Fatcrash"),      Row("soul"),
        Row("falldown"),      Loop("helicopter"),
        Exclusive("sand"),    Row("torch"),
        Row("fire"),          Exclusive("stonedoor"),
        Row("knife"),         Row("boom"),
        Row("pad"),           Exclusive("roller"),
        Loop("hook_roll"),    Row("hook_knock"),
        Row("love"),          Row("goldfly", 0.3f),
        Exclusive("get"),
    };
}

// The members are initialized in declaration order, and the index is built from the rows, so rows
// must stay declared before byKey.
struct Table {
    std::vector<SoundTemplate> rows = BuildTable();
    std::unordered_map<std::string, std::size_t> byKey = Index(rows);

    static std::unordered_map<std::string, std::size_t> Index(const std::vector<SoundTemplate>& rows) {
        std::unordered_map<std::string, std::size_t> index;
        // emplace keeps the first entry, so of two rows with the same key a lookup finds the
        // earlier one.
        for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].key, i);
        return index;
    }
};

const Table& TheTable() {
    // A function-local static: built by the first caller, with initialization guarded by the
    // language.
    static const Table table;
    return table;
}

// Splits at each separator. With ':' and empties kept, "a::b" gives "a", "" and "b"; with ',' and
// empties dropped, "a,,b" gives "a" and "b". Empty text gives one empty piece or none, by the same
// flag.
std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // With no separator left, npos as the length takes the rest of the text.
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (keepEmpty || !piece.empty()) parts.emplace_back(piece);
        if (end == std::string_view::npos) break;
        // May equal the text's length after a trailing separator; substr then yields an empty
        // piece and the loop ends.
        start = end + 1;
    }
    return parts;
}

}  // namespace

const std::vector<SoundTemplate>& SoundTemplate::All() {
    return TheTable().rows;
}

const SoundTemplate* SoundTemplate::Tem(std::string_view key) {
    const Table& table = TheTable();
    // The map is keyed by std::string without transparent lookup, so the view is copied into a
    // string.
    const auto it = table.byKey.find(std::string(key));
    return it == table.byKey.end() ? nullptr : &table.rows[it->second];
}

// Joins the parts before the lookup: {"Common", "button"} finds "Common:button".
const SoundTemplate* SoundTemplate::Tem(std::initializer_list<std::string_view> keys) {
    std::string joined;
    bool first = true;
    for (std::string_view k : keys) {
        if (!first) joined += ':';
        joined += k;
        first = false;
    }
    return Tem(joined);
}

std::vector<std::string> SoundTemplate::ClipNames() const {
    return Split(Name, ':', true);
}

std::vector<std::string> SoundTemplate::SplitKeys(std::string_view list) {
    return Split(list, ',', false);
}

}  // namespace rv
