/*
 * Turns a JSON text into deployment values and keeps one current set for the whole process. A
 * single table of members drives both reading and display, so Parse and Describe agree on the
 * names and on what is secret. A text that is not a JSON object fails as a whole, while a bad
 * member only adds a problem line. Parse and FromFile just return their result; SetCurrent makes
 * it the one that Current hands out.
 */
#include "core/DeploySettings.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <system_error>

#include "engine/util/JsonUtil.h"

namespace rv {

namespace {

using engine::Json;

// A new setting needs a row in the table below, or Parse reports it as unknown and Describe leaves
// it out. One that receives device or player ids also belongs in kServices.
struct Member {
    const char* name;
    std::string DeploySettings::*field;
    bool secret;  // a key or an id: never shown
};

constexpr Member kMembers[] = {
    {"applicationId", &DeploySettings::applicationId, false},
    {"trackingService", &DeploySettings::trackingService, false},
    {"trackingAppId", &DeploySettings::trackingAppId, true},
    {"signingKey", &DeploySettings::signingKey, true},
    {"socialAppId", &DeploySettings::socialAppId, true},
    {"attributionToken", &DeploySettings::attributionToken, true},
    {"crashLogService", &DeploySettings::crashLogService, false},
    {"caBundle", &DeploySettings::caBundle, false},
    {"publisherWebHost", &DeploySettings::publisherWebHost, false},
};

constexpr const char* kNote = "note";
constexpr std::string_view kSecureScheme = "https://";
// Addresses that device and player ids go to: only over HTTPS.
constexpr std::string DeploySettings::*kServices[] = {&DeploySettings::trackingService,
                                                     &DeploySettings::crashLogService};

// Built on first use, so it does not depend on the order of static initialisation. Assigning to it
// keeps the object's address, so references from Current stay valid and see the new values.
DeploySettings& Slot() {
    static DeploySettings current;
    return current;
}

}  // namespace

std::optional<DeploySettings> DeploySettings::Parse(std::string_view text, const std::string& source,
                                                    std::string& error, std::vector<std::string>& problems) {
    Json root;
    std::string reason;
    if (!engine::JsonUtil::Parse(text, root, reason)) {
        // The parser quotes the last thing it read, which may be part of a key.
        if (const auto quoted = reason.find("; last read"); quoted != std::string::npos) reason.erase(quoted);
        error = source + ": not JSON (" + reason + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = source + ": expected a JSON object";
        return std::nullopt;
    }
    DeploySettings out;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const Member* member = nullptr;
        for (const Member& m : kMembers) {
            if (it.key() == m.name) member = &m;
        }
        // Past this test a null member means the note, which must still be a string but is not
        // stored.
        if (!member && it.key() != kNote) {
            problems.push_back(source + ": unknown member \"" + it.key() + "\" ignored");
            continue;
        }
        if (!it->is_string()) {
            problems.push_back(source + ": member \"" + it.key() + "\" must be a string; " +
                               (member ? "left empty" : "ignored"));
            continue;
        }
        if (member) out.*(member->field) = it->get<std::string>();
    }
    for (const Member& m : kMembers) {
        std::string& value = out.*(m.field);
        const bool service = std::find(std::begin(kServices), std::end(kServices), m.field) != std::end(kServices);
        // The comparison is case-sensitive, so a service address with plain http or with the
        // scheme in capitals is emptied and reported, while an empty one passes silently.
        if (!service || value.empty() || value.starts_with(kSecureScheme)) continue;
        problems.push_back(source + ": member \"" + m.name + "\" is not an https address; left empty");
        value.clear();
    }
    std::error_code ec;
    // A missing bundle is reported but its path is kept, unlike a refused address. With the
    // error_code overload a failed lookup counts as no file instead of throwing.
    if (!out.caBundle.empty() && !std::filesystem::is_regular_file(out.caBundle, ec)) {
        problems.push_back(source + ": member \"caBundle\": no file " + out.caBundle +
                           "; secure requests will fail");
    }
    return out;
}

std::optional<DeploySettings> DeploySettings::FromFile(const std::filesystem::path& file, std::string& error,
                                                       std::vector<std::string>& problems) {
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(file, ec) || !engine::JsonUtil::ReadFile(file, text)) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text, file.string(), error, problems);
}

std::string DeploySettings::Describe() const {
    Json j = Json::object();
    for (const Member& m : kMembers) {
        const std::string& value = this->*(m.field);
        j[m.name] = m.secret && !value.empty() ? std::string("(set)") : value;
    }
    return engine::JsonUtil::Dump(j);
}

const DeploySettings& DeploySettings::Current() {
    return Slot();
}

// Replaces the whole set and merges nothing: a member that is empty in `settings` becomes empty
// here.
void DeploySettings::SetCurrent(DeploySettings settings) {
    Slot() = std::move(settings);
}

}  // namespace rv
