// Plays every catalogue level headless through the game binary by its winning script (start-up, the
// level's load, play, the result window) and reports each frame's cost: per level the 99th percentile
// and the worst frame of logic and of rendering, the frame number of the worst and what the trace says
// happened in it, and the frames whose logic and rendering together exceed the budget.
//   LevelBench [--game BIN] [--assets DIR] [--level SCENE]... [--budget MS] [--keep DIR]
// The game binary's own `--frame-times FILE` writes the frame costs this reads.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/JsonUtil.h"

// For each catalogue level, runs the game in a child process on the level's winning script, then
// reads back the frame costs and the event trace that the run wrote and prints one row of figures.
// Runs go one after another, each in its own folder with fresh player data. A level whose script
// cannot be read or whose run fails is reported, counted and skipped, and that count alone decides
// between exit codes 0 and 1 at the end; frames over the budget are only shown.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::JsonUtil;

// Seconds from the start of a run to the level scene's load, and after the script's last step for the
// result to show: as the level bot plays.
constexpr double kLaunchSeconds = 3.2;
constexpr double kResultSeconds = 8.0;

// The index is what the game receives as --level; the scene name finds the script and labels the
// row.
struct Level {
    std::string scene;
    int index = 0;
};

struct Frame {
    long long frame = 0;
    double t = 0, logic = 0, render = 0;
};

// Walks from the level setting to its chapters and on to their levels. A file that cannot be read
// is named on stderr and left out, and if that is the level setting itself, the list is empty.
std::vector<Level> Catalogue(const fs::path& assets) {
    std::vector<Level> out;
    auto read = [&](const std::string& name, Json& j) {
        std::string error;
        if (JsonUtil::ParseFile(assets / (name + ".asset.json"), j, error)) return true;
        std::fprintf(stderr, "LevelBench: %s: %s\n", name.c_str(), error.c_str());
        return false;
    };
    Json setting;
    if (!read("Level Setting_Lumio", setting)) return out;
    for (const auto& chapter : setting.value("Chapters", Json::array())) {
        Json c;
        if (!chapter.is_string() || !read(chapter.get<std::string>(), c)) continue;
        for (const auto& level : c.value("Levels", Json::array())) {
            Json l;
            if (!level.is_string() || !read(level.get<std::string>(), l)) continue;
            const std::string name = level.get<std::string>();
            std::string scene = l.value("ForceSceneName", "");
            // Keeps what follows the last slash: "Levels/Level_3" gives "Level_3". Without a slash
            // rfind returns npos, and npos + 1 wraps to 0, so the whole name is kept.
            if (scene.empty()) scene = name.substr(name.rfind('/') + 1);
            out.push_back({scene, l.value("Index", 0)});
        }
    }
    return out;
}

// Runs the program with stdout and stderr into `log`; its exit status, or -1 when it did not start.
int Run(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers but does not write through them. They point into args,
    // which outlives the call, and the list must end in a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child performs these actions in the order they were added. Standard output must already
    // be the log when it is copied to standard error; the other way round, errors would go to the
    // parent's output.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    // Unlike posix_spawnp, this does not search PATH, so args must start with a real path; main
    // makes it absolute.
    const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child killed by a signal is reported as shells do it: signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Lines without all four numbers are dropped, such as one cut short when the game died. A missing
// file gives an empty list, which main counts as a failure.
std::vector<Frame> ReadFrames(const fs::path& file) {
    std::vector<Frame> out;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        Frame f;
        if (std::sscanf(line.c_str(), "%lld,%lf,%lf,%lf", &f.frame, &f.t, &f.logic, &f.render) == 4) out.push_back(f);
    }
    return out;
}

// What the trace says happened in each frame, in a few words ("scene_loaded Level_3").
std::map<long long, std::string> Happenings(const fs::path& trace) {
    static const std::set<std::string> kTold = {"scene_loaded", "scene_unloaded", "window_open", "window_close",
                                                "mode_begin", "mode_end", "stage_over", "level_end",
                                                "dialogue_node"};
    std::map<long long, std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        Json j;
        std::string error;
        if (!JsonUtil::Parse(line, j, error) || !j.is_object()) continue;
        const std::string ev = j.value("ev", "");
        if (!kTold.contains(ev)) continue;
        std::string what = ev;
        // Adds the names the event carries, so a window_open event whose window is "Result"
        // becomes "window_open Result".
        for (const char* key : {"scene", "window", "mode"}) {
            if (!j.contains(key) || !j[key].is_string()) continue;
            what += ' ';
            what += j[key].get<std::string>();
        }
        // Creates an empty entry the first time a frame is met; later events of that frame are
        // appended to it, parted by commas.
        std::string& told = out[j.value("frame", 0LL)];
        if (told.find(what) != std::string::npos) continue;
        if (!told.empty()) told += ", ";
        told += what;
    }
    return out;
}

// Takes its own copy because it sorts, leaving the caller's values in frame order.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank. For 600 values and p = 0.99, 0.99 * 599 + 0.5 is 593.51, so
    // index 593 is used; the min keeps the index inside the list.
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

struct Worst {
    double ms = 0;
    long long frame = 0;
};

template <class F>
Worst WorstOf(const std::vector<Frame>& frames, F cost) {
    Worst w;
    for (const Frame& f : frames) {
        // The strict comparison keeps the earliest frame on a tie. If no cost is above 0, the
        // result stays at frame 0 with 0 ms.
        if (cost(f) > w.ms) w = {cost(f), f.frame};
    }
    return w;
}

int Usage() {
    std::fprintf(stderr, "usage: LevelBench [--game BIN] [--assets DIR] [--level SCENE]... [--budget MS] [--keep DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // By default the game is looked for one folder above this program's own.
    fs::path game = fs::path(argv[0]).parent_path() / ".." / "riddlevilla";
    fs::path assets = RV_DEFAULT_ASSETS;
    fs::path keep;
    // Left empty, it means every level.
    std::set<std::string> only;
    double budget = 16.7;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so a lone last argument, --help included, prints the usage
        // text.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--game") {
            game = v;
        } else if (a == "--assets") {
            assets = v;
        } else if (a == "--level") {
            only.insert(v);
        } else if (a == "--budget") {
            budget = std::atof(v.c_str());
        } else if (a == "--keep") {
            keep = v;
        } else {
            return Usage();
        }
    }
    std::error_code ec;
    game = fs::absolute(game, ec);
    if (!fs::is_regular_file(game, ec)) {
        std::fprintf(stderr, "LevelBench: no game binary at %s (--game BIN)\n", game.c_str());
        return 1;
    }
    std::string workName = "levelbench-";
    // The process id keeps the temporary folders of simultaneous runs apart.
    workName += std::to_string(getpid());
    const fs::path work = keep.empty() ? fs::temp_directory_path() / workName : keep;
    fs::create_directories(work, ec);

    std::printf("%-9s %6s | %9s %9s %7s | %9s %9s %7s | %5s | %s\n", "level", "frames", "logic p99", "worst",
                "frame", "rend p99", "worst", "frame", "over", "worst frame (logic + render): what happened");
    int over = 0;
    double worstAll = 0;
    std::string worstAllAt;
    int failures = 0;
    for (const Level& level : Catalogue(assets)) {
        if (!only.empty() && !only.contains(level.scene)) continue;
        const fs::path script = assets / "Solutions" / (level.scene + ".win.json");
        Json doc;
        std::string error;
        if (!JsonUtil::ParseFile(script, doc, error)) {
            std::fprintf(stderr, "LevelBench: %s: %s\n", script.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // This key names the catalogue position for tools; the game is given the position through
        // --level instead.
        doc.erase("level");
        double last = 0;
        // Finds when the script's latest step ends: a step at t = 4 lasting 1.5 seconds ends at
        // 5.5. Taking the maximum means that neither the order of the steps nor their overlap
        // matters.
        for (const auto& step : doc.value("steps", Json::array()))
            last = std::max(last, step.value("t", 0.0) + step.value("seconds", 0.0));
        const fs::path dir = work / level.scene;
        // With --keep the folder may hold an earlier run. Clearing it stops old frame costs from
        // being read as new ones and old player data from changing the play.
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before the game starts.
        std::ofstream(dir / "input.json") << JsonUtil::Dump(doc);
        std::ofstream(dir / "shell.json") << R"({"network": "off"})";
        char seconds[32];
        // A script ending at 12.5 seconds gives 3.2 + 12.5 + 8.0, passed as "23.700".
        std::snprintf(seconds, sizeof seconds, "%.3f", kLaunchSeconds + last + kResultSeconds);
        const int code = Run({game.string(), "--headless", "--data-dir", (dir / "data").string(), "--assets",
                              assets.string(), "--level", std::to_string(level.index), "--input",
                              (dir / "input.json").string(), "--shell", (dir / "shell.json").string(), "--seconds",
                              seconds, "--trace", (dir / "trace.jsonl").string(), "--frame-times",
                              (dir / "frames.csv").string()},
                             dir / "output.txt");
        const std::vector<Frame> frames = ReadFrames(dir / "frames.csv");
        if (code != 0 || frames.empty()) {
            std::fprintf(stderr, "LevelBench: %s: the game exited with %d (see %s)\n", level.scene.c_str(), code,
                         (dir / "output.txt").c_str());
            ++failures;
            continue;
        }
        std::vector<double> logic, render;
        int levelOver = 0;
        for (const Frame& f : frames) {
            logic.push_back(f.logic);
            render.push_back(f.render);
            if (f.logic + f.render > budget) ++levelOver;
        }
        const Worst wl = WorstOf(frames, [](const Frame& f) { return f.logic; });
        const Worst wr = WorstOf(frames, [](const Frame& f) { return f.render; });
        // Searched for separately, since the worst sum need not fall on either worst part: logic 6
        // with render 6 beats both 9 with 1 and 1 with 9.
        const Worst wt = WorstOf(frames, [](const Frame& f) { return f.logic + f.render; });
        const auto told = Happenings(dir / "trace.jsonl");
        // Trace and cost file are matched by frame number. Frames without a listed event have no
        // entry and show "-".
        auto at = told.find(wt.frame);
        std::printf("%-9s %6zu | %9.2f %9.2f %7lld | %9.2f %9.2f %7lld | %5d | %.2f ms at %lld: %s\n",
                    level.scene.c_str(), frames.size(), Percentile(logic, 0.99), wl.ms, wl.frame,
                    Percentile(render, 0.99), wr.ms, wr.frame, levelOver, wt.ms, wt.frame,
                    at == told.end() ? "-" : at->second.c_str());
        // Shows each row as soon as its level is done, even when the output goes to a pipe.
        std::fflush(stdout);
        over += levelOver;
        if (wt.ms > worstAll) {
            worstAll = wt.ms;
            worstAllAt = level.scene + " frame " + std::to_string(wt.frame);
        }
    }
    std::printf("frames over %.1f ms (logic + render): %d; the worst %.2f ms (%s)\n", budget, over, worstAll,
                worstAllAt.c_str());
    if (keep.empty()) fs::remove_all(work, ec);
    return failures == 0 ? 0 : 1;
}
