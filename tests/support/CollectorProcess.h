#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace net_testing {

// The TrackCollector tool run as a child process for a test; stopped (SIGTERM) when this goes.
class CollectorProcess {
public:
    // Starts the tool with `args`; its standard error goes to `errorFile`. Waits (bounded) for the
    // "port N" line it prints first.
    CollectorProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile);
    ~CollectorProcess();
    CollectorProcess(const CollectorProcess&) = delete;
    CollectorProcess& operator=(const CollectorProcess&) = delete;

    // The port it listens on; 0 when it did not say (it failed to start).
    int port() const { return port_; }
    // "https://127.0.0.1:PORT" + pathAndQuery
    std::string Url(std::string_view pathAndQuery) const;
    // Stops it and returns its exit status (-1 when it did not exit normally).
    int Stop();

    // Where the build puts the tool: tools/ beside the game binary.
    static std::filesystem::path Program();

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
};

}  // namespace net_testing
