/*
 * Runs a program to its end and hands back its exit code and output. RunGame and RunProgram share
 * one path: fork, redirect to files, exec, wait, then read the files. Files need no reader while
 * the child runs, so large output cannot block it.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/util/JsonUtil.h"

namespace testing_support {

namespace {
std::string ReadText(const std::filesystem::path& file) {
    std::string text;
    engine::JsonUtil::ReadFile(file, text);
    return text;
}
}  // namespace

RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    return RunProgram(RV_BINARY, args, dir);
}

std::filesystem::path ToolPath(const std::string& name) {
    return std::filesystem::path(RV_BINARY).parent_path() / "tools" / name;
}

RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir) {
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "stderr.txt";
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in `all`, which must stay unchanged until execv.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execv(all[0].c_str(), argv.data());
        // Reached when execv fails; the caller then sees exit code 127, or 126 when the
        // redirection failed. _exit skips the exit handlers and stdio buffers copied from the
        // parent.
        _exit(127);
    }
    RunResult r;
    int status = 0;
    // A failed fork or a child ended by a signal leaves exitCode at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = ReadText(outFile);
    r.err = ReadText(errFile);
    return r;
}

}  // namespace testing_support
