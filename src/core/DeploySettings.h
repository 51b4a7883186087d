#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// Deployment values: where the services are, the ids the game reports with and the request-signing
// key. Read at start from the assets folder's "Deploy.json", or from the file given with --deploy.
// Keys and ids live here, never as literals in code, and never reach the log or the trace: Describe
// shows them only as set or empty.
struct DeploySettings {
    static constexpr const char* kFileName = "Deploy.json";

    std::string applicationId;     // the store application id
    std::string trackingService;   // scheme, host and port of the tracking service
    std::string trackingAppId;     // tracking application id
    std::string signingKey;        // request-signing key of the tracking service
    std::string socialAppId;       // social-network application id, may be empty
    std::string attributionToken;  // attribution application token, may be empty
    std::string crashLogService;   // scheme, host and port of the log service
    std::string caBundle;          // PEM file of trusted roots; empty: the system store
    std::string publisherWebHost;  // scheme and host of the publisher's web pages (the privacy page)

    // Reads a settings text; `source` names it in messages. Nothing, and one line in `error`, when the
    // text is not a JSON object. A member that cannot be used keeps its default and adds one line to
    // `problems` naming the source and the member. A "note" member is free text for people.
    static std::optional<DeploySettings> Parse(std::string_view text, const std::string& source,
                                               std::string& error, std::vector<std::string>& problems);
    // As Parse, from a file; a missing or unreadable file is an error too.
    static std::optional<DeploySettings> FromFile(const std::filesystem::path& file, std::string& error,
                                                  std::vector<std::string>& problems);

    // Every member as one JSON object line for people; keys and ids are shown as "(set)" or "".
    std::string Describe() const;

    // The settings of this run (empty members until start-up sets them).
    static const DeploySettings& Current();
    static void SetCurrent(DeploySettings settings);
};

}  // namespace rv
