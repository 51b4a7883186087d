#include "shell/ProcessLauncher.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace shell {

namespace {

void WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool IsProgram(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// The program's file: argv[0] itself when it names a path, else the first executable match on PATH.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return IsProgram(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (IsProgram(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool ProcessLauncher::Spawn(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to start";
        return false;
    }
    // Everything the children need is made before fork: after it only async-signal-safe calls run.
    const std::string program = FindProgram(argv[0]);
    if (program.empty()) {
        error = "cannot start " + argv[0] + ": program not found";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The exec result comes back through a close-on-exec pipe: EOF means the program started.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        return false;
    }
    Fd readEnd{fds[0]};
    Fd writeEnd{fds[1]};

    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // The middle process starts the program and leaves at once, so that the program is adopted
        // by init and never lingers as a zombie of the game.
        ::close(fds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execv(program.c_str(), args.data());
            const int err = errno;
            WriteAll(fds[1], &err, sizeof err);
            ::_exit(127);
        }
        if (grandchild < 0) {
            const int err = errno;
            WriteAll(fds[1], &err, sizeof err);
        }
        ::_exit(0);
    }
    writeEnd.Close();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    std::size_t got = 0;
    while (got < sizeof err) {
        ssize_t n = ::read(readEnd.fd, reinterpret_cast<char*>(&err) + got, sizeof err - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == sizeof err) {
        error = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace shell
