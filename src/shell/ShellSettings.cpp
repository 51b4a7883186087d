#include "shell/ShellSettings.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/util/JsonUtil.h"

namespace shell {

namespace {

using engine::Json;

// Reads the members of one JSON object by name; anything it cannot use becomes one problem line.
class MemberReader {
public:
    // Keeps references to the object and the problem list, so both must outlive the reader.
    // `prefix` is the dotted path put before member names in messages, such as "adverts.".
    MemberReader(const Json& object, std::string prefix, std::vector<std::string>& problems)
        : object_(object), prefix_(std::move(prefix)), problems_(problems) {}

    void Bool(const char* name, bool& out) {
        Read(
            name,
            [&](const Json& v) {
                if (!v.is_boolean()) return false;
                out = v.get<bool>();
                return true;
            },
            "true or false");
    }
    void Text(const char* name, std::string& out) {
        Read(
            name,
            [&](const Json& v) {
                if (!v.is_string()) return false;
                out = v.get<std::string>();
                return true;
            },
            "a string");
    }
    void Seconds(const char* name, double& out, bool allowNegative) {
        Read(
            name,
            [&](const Json& v) {
                if (!v.is_number()) return false;
                double d = v.get<double>();
                if (!std::isfinite(d) || (!allowNegative && d < 0)) return false;
                out = d;
                return true;
            },
            allowNegative ? "a number of seconds" : "a number of seconds, 0 or more");
    }
    template <class T>
    void Choice(const char* name, T& out, const std::map<std::string, T>& choices, const char* expected) {
        Read(
            name,
            [&](const Json& v) {
                if (!v.is_string()) return false;
                auto it = choices.find(v.get<std::string>());
                if (it == choices.end()) return false;
                out = it->second;
                return true;
            },
            expected);
    }
    void Int(const char* name, int& out, int lo, int hi, const char* expected) {
        Read(
            name,
            [&](const Json& v) {
                int n = 0;
                if (!engine::JsonUtil::ToInt(v, n) || n < lo || n > hi) return false;
                out = n;
                return true;
            },
            expected);
    }
    // A nested object; absent members are fine.
    const Json* Object(const char* name) {
        auto it = object_.find(name);
        seen_.push_back(name);
        if (it == object_.end()) return nullptr;
        if (!it->is_object()) {
            Problem(name, "an object");
            return nullptr;
        }
        return &*it;
    }
    void Ignore(const char* name) { seen_.push_back(name); }
    void Problem(const std::string& name, const std::string& expected) {
        problems_.push_back("\"" + prefix_ + name + "\" must be " + expected + "; using its default");
    }
    void ReportUnknown() {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool known = false;
            for (const std::string& s : seen_) known = known || s == it.key();
            if (!known) problems_.push_back("unknown member \"" + prefix_ + it.key() + "\" ignored");
        }
    }
    const std::string& prefix() const { return prefix_; }

private:
    // The common path of the typed readers: `take` checks the value and stores it, and returns
    // false to refuse it. It must leave the target untouched when it refuses, since the message
    // promises the default. An absent member is no problem.
    void Read(const char* name, const std::function<bool(const Json&)>& take, const char* expected) {
        seen_.push_back(name);
        auto it = object_.find(name);
        if (it == object_.end()) return;
        if (!take(*it)) Problem(name, expected);
    }
    const Json& object_;
    std::string prefix_;
    std::vector<std::string>& problems_;
    std::vector<std::string> seen_;
};

// Takes names freely, so nothing here counts as unknown. Each value is checked alone: a boolean,
// null, array or object is left out with one line and the others are still added.
void ReadRemoteValues(const Json& values, ShellSettings::RemoteConfig& out,
                      std::vector<std::string>& problems) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Json& v = *it;
        if (v.is_string()) {
            out.values.emplace_back(it.key(), v.get<std::string>());
        } else if (v.is_number()) {
            // Numbers are kept as their JSON text, because the list holds strings: 5 becomes "5".
            out.values.emplace_back(it.key(), engine::JsonUtil::Dump(v));
        } else {
            problems.push_back("\"remoteConfig.values." + it.key() +
                               "\" must be a string or a number; left out");
        }
    }
}

}  // namespace

ShellSettings ShellSettings::Parse(std::string_view text, std::vector<std::string>& problems) {
    // Holds the defaults from the start, so the early returns below can hand it back as it is.
    ShellSettings s;
    Json root;
    std::string error;
    if (!engine::JsonUtil::Parse(text, root, error)) {
        problems.push_back("not JSON (" + error + "); using the defaults");
        return s;
    }
    if (!root.is_object()) {
        problems.push_back("expected a JSON object; using the defaults");
        return s;
    }
    // The readers refer into `root`, which therefore has to stay alive and unchanged until the
    // last of them is done.
    MemberReader top(root, "", problems);
    top.Choice<Network>("network", s.network,
                        {{"wifi", Network::Wifi}, {"carrier", Network::Carrier}, {"off", Network::Off}},
                        "\"wifi\", \"carrier\" or \"off\"");
    top.Text("channel", s.channel);
    top.Text("deviceModel", s.deviceModel);
    top.Text("osFullName", s.osFullName);
    top.Bool("notch", s.notch);
    top.Bool("auditPackage", s.auditPackage);
    top.Bool("domesticPackage", s.domesticPackage);
    top.Int("consentStatus", s.consentStatus, 0, 2, "0, 1 or 2");
    // A null result means absent or not an object; either way the group keeps all its defaults.
    if (const Json* a = top.Object("adverts")) {
        MemberReader r(*a, "adverts.", problems);
        r.Bool("interstitialReady", s.adverts.interstitialReady);
        r.Bool("rewardedReady", s.adverts.rewardedReady);
        r.Choice<bool>("rewardedOutcome", s.adverts.rewardedWatched,
                       {{"watched", true}, {"cancelled", false}}, "\"watched\" or \"cancelled\"");
        r.Seconds("seconds", s.adverts.seconds, false);
        r.ReportUnknown();
    }
    if (const Json* id = top.Object("identity")) {
        MemberReader r(*id, "identity.", problems);
        r.Bool("allowIdAuth", s.identity.allowIdAuth);
        r.Bool("allowWriteOff", s.identity.allowWriteOff);
        r.Choice<bool>("outcome", s.identity.succeeds, {{"success", true}, {"failed", false}},
                       "\"success\" or \"failed\"");
        r.ReportUnknown();
    }
    if (const Json* rc = top.Object("remoteConfig")) {
        MemberReader r(*rc, "remoteConfig.", problems);
        if (const Json* values = r.Object("values")) ReadRemoteValues(*values, s.remoteConfig, problems);
        // Negative values are accepted here, unlike for "adverts.seconds", because they carry a
        // meaning of their own.
        r.Seconds("readyAfter", s.remoteConfig.readyAfter, true);
        r.ReportUnknown();
    }
    if (const Json* rating = top.Object("rating")) {
        MemberReader r(*rating, "rating.", problems);
        r.Bool("show", s.rating.show);
        r.Int("closeCountdown", s.rating.closeCountdown, 0, 3600, "a whole number of seconds from 0 to 3600");
        r.ReportUnknown();
    }
    top.ReportUnknown();
    return s;
}

ShellSettings ShellSettings::FromFile(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::string text;
    if (!engine::JsonUtil::ReadFile(file, text)) {
        problems.push_back("cannot read " + file.string() + "; using the defaults");
        return {};
    }
    // Collected apart from `problems`, so that the file name is put only before this file's lines
    // and not before entries the caller already had.
    std::vector<std::string> found;
    ShellSettings s = Parse(text, found);
    for (const std::string& p : found) problems.push_back(file.string() + ": " + p);
    return s;
}

}  // namespace shell
