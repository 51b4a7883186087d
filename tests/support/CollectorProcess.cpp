/*
 * Starts a tool as a child process and learns its port from the first line it prints. The
 * constructor forks, keeps the read end of a pipe on the child's stdout and leaves port_ at 0 on
 * an early return. Stop ends and reaps the child, and the destructor goes through it too.
 */
#include "support/CollectorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace net_testing {

namespace {

constexpr auto kWaitBound = std::chrono::seconds(20);

}  // namespace

std::filesystem::path CollectorProcess::Program() {
    return std::filesystem::path(RV_BINARY).parent_path() / "tools" / "TrackCollector";
}

CollectorProcess::CollectorProcess(const std::vector<std::string>& args,
                                   const std::filesystem::path& errorFile) {
    int out[2];
    // Both pipe ends close on exec, but the copy dup2 makes on descriptor 1 does not carry that
    // flag, so the child's stdout survives execv.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const std::string program = Program().string();
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(out[1], 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent has to drop its write end: otherwise read would not report end of file when the
    // child dies, and the wait would last the full bound.
    close(out[1]);
    stdout_ = out[0];
    if (pid_ < 0) return;

    // The first line: "port N".
    std::string text;
    const auto until = std::chrono::steady_clock::now() + kWaitBound;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd p{stdout_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which ends the loop.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(stdout_, buffer, sizeof buffer);
        if (n <= 0) return;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string first = text.substr(0, text.find('\n'));
    // Skips the five characters of "port ", so "port 8443" gives 8443.
    if (first.starts_with("port ")) port_ = std::atoi(first.c_str() + 5);
}

CollectorProcess::~CollectorProcess() {
    Stop();
}

std::string CollectorProcess::Url(std::string_view pathAndQuery) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

int CollectorProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
        // Marks the child as reaped, so a second Stop sends no signal and returns the stored
        // status.
        pid_ = -1;
    }
    if (stdout_ >= 0) {
        close(stdout_);
        stdout_ = -1;
    }
    return exitStatus_;
}

}  // namespace net_testing
