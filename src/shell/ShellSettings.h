#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

// Answers of the desktop shell, read from the "--shell FILE" JSON object. Every member is optional;
// the defaults are the answers of the shipped shell.
struct ShellSettings {
    enum class Network { Wifi, Carrier, Off };

    struct Adverts {
        bool interstitialReady = true;
        bool rewardedReady = true;
        bool rewardedWatched = true;  // "rewardedOutcome": "watched" or "cancelled"
        double seconds = 3.0;         // how long a simulated advert runs
    };
    struct Identity {
        bool allowIdAuth = false;
        bool allowWriteOff = false;
        bool succeeds = true;  // "outcome": "success" or "failed"
    };
    struct RemoteConfig {
        std::vector<std::pair<std::string, std::string>> values;  // name and text, in file order
        double readyAfter = 1.0;                                  // seconds after Start; negative: never
    };
    struct Rating {
        bool show = false;       // the rating-reward badge is offered
        int closeCountdown = 5;  // seconds before its close button shows
    };

    Network network = Network::Wifi;
    std::string channel = "DESKTOP";
    std::string deviceModel = "Desktop";
    std::string osFullName;  // empty: the running system's name and release
    bool notch = false;
    bool auditPackage = false;
    bool domesticPackage = true;
    int consentStatus = 1;
    Adverts adverts;
    Identity identity;
    RemoteConfig remoteConfig;
    Rating rating;

    // Reads a settings text. Text that is not a JSON object gives the defaults and one line in
    // `problems`; a member with a bad value keeps its default and adds one line naming it.
    static ShellSettings Parse(std::string_view text, std::vector<std::string>& problems);
    // As Parse, from a file; an unreadable file gives the defaults and one line.
    static ShellSettings FromFile(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace shell
