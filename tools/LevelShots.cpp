// Regenerates the level pictures of the docs: for every catalogue level, a headless run of the game
// started at that level finds when its first mechanic begins, a second run takes a screenshot just
// after that moment, and the pictures are laid out on a contact sheet. With --english the game runs as
// the English edition and the pictures go to <out>/en.
#include <CLI/CLI.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PixelImage.h"
#include "engine/util/JsonUtil.h"
#include "level/LevelConfig.h"
#include "level/LevelSetting.h"

namespace {

namespace fs = std::filesystem;

// Used in two places: the look run lasts this plus kLookSeconds, 23.2 s, and FirstMechanic takes
// it as the load time when the trace never shows the level's scene loading.
constexpr double kLaunchSeconds = 3.2;
constexpr double kLookSeconds = 20.0;   // how long the first run waits for a mechanic
constexpr double kAfterBegin = 0.7;     // the tip panel is up by then
constexpr int kCellWidth = 240;
constexpr int kColumns = 5;
constexpr int kGap = 16;

// Starts args[0] as a child process, sends its stdout and stderr to `log` and waits for it to end.
// Returns the exit code, or -1 when the fork or wait failed or a signal ended the child. The child
// itself reports 126 when the log cannot be set up and 127 when the program cannot be started.
int Run(const std::vector<std::string>& args, const fs::path& log) {
    // execv takes writable char pointers, so argv points into this copy; its strings must stay in
    // place until the call.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* f = std::fopen(log.c_str(), "wb");
        // The child leaves with _exit, so it neither flushes stdio buffers copied from the parent
        // nor runs the parent's exit handlers.
        if (!f || dup2(fileno(f), 1) < 0 || dup2(fileno(f), 2) < 0) _exit(126);
        execv(all[0].c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Reads one JSON value per line and drops lines that do not parse. A file that cannot be opened
// gives an empty list, for which FirstMechanic falls back to its fixed time.
std::vector<engine::Json> TraceLines(const fs::path& file) {
    std::vector<engine::Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        engine::Json j;
        std::string error;
        if (engine::JsonUtil::Parse(line, j, error)) out.push_back(std::move(j));
    }
    return out;
}

// Game time of the first mechanic's begin in the level's scene; the load time + 2 s without one.
double FirstMechanic(const std::vector<engine::Json>& trace, const std::string& scene) {
    // Negative until the level's scene has loaded; a mode_begin that comes earlier does not count.
    // With scene_loaded at 3.0 and mode_begin at 4.5 the result is 4.5, without the mode_begin it
    // is 5.0, and with neither it is 5.2.
    double loaded = -1;
    for (const auto& e : trace) {
        const std::string ev = e.value("ev", "");
        if (ev == "scene_loaded" && e.value("scene", "") == scene) loaded = e.value("t", 0.0);
        if (loaded >= 0 && ev == "mode_begin") return e.value("t", 0.0);
    }
    return loaded >= 0 ? loaded + 2.0 : kLaunchSeconds + 2.0;
}

// Each target pixel averages the source pixels it covers.
engine::PixelImage ScaleTo(const engine::PixelImage& src, int width) {
    // Keeps the aspect ratio, rounded down: 1080x1920 at width 240 gives height 426. The product
    // is taken in 64 bits, and src.width must not be zero, which is why WriteSheet turns empty
    // images away first.
    const int height = std::max(1, static_cast<int>(static_cast<long long>(src.height) * width / src.width));
    engine::PixelImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int y0 = y * src.height / height;
        // At least one source row is taken even when the picture is enlarged, so n below is never
        // zero.
        const int y1 = std::max(y0 + 1, (y + 1) * src.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * src.width / width;
            // Blocks may differ in size but leave no gap when shrinking: from 1080 to 240 columns,
            // x = 0 covers columns 0 to 3 and x = 1 covers 4 to 8.
            const int x1 = std::max(x0 + 1, (x + 1) * src.width / width);
            std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const engine::Color32 c = src.at(sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            }
            out.at(x, y) = {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                            static_cast<std::uint8_t>(b / n), static_cast<std::uint8_t>(a / n)};
        }
    }
    return out;
}

// Loads and shrinks every picture before laying any out, because the row height is that of the
// tallest cell. One unreadable picture fails the whole sheet; an empty list succeeds without
// writing a file.
bool WriteSheet(const std::vector<fs::path>& pictures, const fs::path& out, std::string& error) {
    std::vector<engine::PixelImage> cells;
    int cellHeight = 0;
    for (const auto& file : pictures) {
        engine::PixelImage image;
        if (!engine::ImageCodec::Load(file, image, error) || image.empty()) return false;
        cells.push_back(ScaleTo(image, kCellWidth));
        cellHeight = std::max(cellHeight, cells.back().height);
    }
    if (cells.empty()) return true;
    const int count = static_cast<int>(cells.size());
    const int cols = std::min(kColumns, count);
    // Rounds up, so 12 pictures in 5 columns take (12 + 4) / 5 = 3 rows. With fewer than five
    // pictures the sheet is one row and only as wide as needed.
    const int rows = (count + cols - 1) / cols;
    engine::PixelImage sheet;
    sheet.width = kGap + cols * (kCellWidth + kGap);
    sheet.height = kGap + rows * (cellHeight + kGap);
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height),
                        engine::Color32{246, 231, 207, 255});
    for (int i = 0; i < count; ++i) {
        const engine::PixelImage& cell = cells[static_cast<std::size_t>(i)];
        const int left = kGap + (i % cols) * (kCellWidth + kGap);
        // Rows run from the bottom of a picture: the first row of pictures sits at the top.
        const int top = sheet.height - kGap - (i / cols) * (cellHeight + kGap);
        // `top` is one past the cell's highest row, so a cell shorter than cellHeight lines up
        // with the top of its row and leaves background below it.
        for (int y = 0; y < cell.height; ++y) {
            for (int x = 0; x < cell.width; ++x) sheet.at(left + x, top - cell.height + y) = cell.at(x, y);
        }
    }
    return engine::ImageCodec::SavePng(out, sheet, error);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Takes a screenshot of every catalogue level at its first mechanic, and a contact sheet"};
    std::string game = "build/riddlevilla";
    std::string assets = "assets";
    std::string out = "docs/levels";
    bool english = false;
    app.add_option("--game", game, "The game binary")->check(CLI::ExistingFile);
    app.add_option("--assets", assets, "Asset folder")->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "Folder of the pictures");
    app.add_flag("--english", english, "Run as the English edition (pictures in <out>/en)");
    CLI11_PARSE(app, argc, argv);

    engine::Logger::Instance().SetOutputEnabled(false);
    engine::EngineConfig config;
    config.assetsRoot = assets;
    config.headless = true;
    // This engine only serves to read the catalogue; the levels themselves run in child processes.
    engine::Engine e(config);
    auto setting = engine::DataAsset::LoadAs<rv::LevelSetting>(e.assets(), rv::LevelSetting::kDomesticAssetName);
    if (!setting) {
        std::cerr << "LevelShots: no level catalogue under " << assets << "\n";
        return 1;
    }
    const fs::path folder = english ? fs::path(out) / "en" : fs::path(out);
    fs::create_directories(folder);
    // The process id keeps the work folders of simultaneous runs apart.
    const fs::path work = fs::temp_directory_path() / ("rv-levelshots-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path shell = work / "shell.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first game run reads it.
    std::ofstream(shell) << (english ? R"({"network": "off", "domesticPackage": false, "channel": "DORVANE"})"
                                     : R"({"network": "off"})");

    std::vector<fs::path> pictures;
    int failures = 0;
    for (const auto& level : setting->Levels()) {
        if (!level) continue;
        const std::string scene = level->SceneName();
        const std::string position = std::to_string(level->Index);
        const std::vector<std::string> common{game,     "--headless", "--assets", assets, "--shell",
                                              shell.string(), "--level", position};
        // Runs the game with the common arguments plus `extra`. `run` names both the data folder
        // and the log; the folder is removed first, so no run starts from data saved by an earlier
        // one.
        auto with = [&](std::vector<std::string> extra, const std::string& run) {
            std::vector<std::string> args = common;
            fs::remove_all(work / run);
            args.insert(args.end(), {"--data-dir", (work / run).string()});
            args.insert(args.end(), extra.begin(), extra.end());
            return Run(args, work / (run + ".log"));
        };
        const fs::path trace = work / (scene + ".jsonl");
        if (with({"--seconds", std::to_string(kLaunchSeconds + kLookSeconds), "--trace", trace.string()}, "look") != 0) {
            std::cerr << "LevelShots: " << scene << ": the game failed (see " << (work / "look.log") << ")\n";
            ++failures;
            continue;
        }
        // A mechanic that begins at 4.5 is pictured at 5.2, passed to the game as "5.2:" followed
        // by the picture's path.
        const double at = FirstMechanic(TraceLines(trace), scene) + kAfterBegin;
        const fs::path picture = folder / (scene + ".png");
        std::ostringstream shot;
        shot << at << ":" << picture.string();
        // The run goes on 0.1 s past the screenshot time so that it does not end before the
        // picture is due. A zero exit code is not enough: the file must exist too.
        if (with({"--seconds", std::to_string(at + 0.1), "--screenshot", shot.str()}, "shot") != 0 ||
            !fs::exists(picture)) {
            std::cerr << "LevelShots: " << scene << ": no screenshot (see " << (work / "shot.log") << ")\n";
            ++failures;
            continue;
        }
        std::cout << picture.string() << "\n";
        pictures.push_back(picture);
    }
    std::string error;
    // Both editions' sheets go into the --out folder itself, so they need different names.
    const fs::path sheet = fs::path(out) / (english ? "contact-sheet-en.png" : "contact-sheet.png");
    if (!WriteSheet(pictures, sheet, error)) {
        std::cerr << "LevelShots: " << error << "\n";
        return 1;
    }
    std::cout << sheet.string() << "\n";
    fs::remove_all(work);
    // One failed level makes the exit code 1, though the other pictures and the sheet have been
    // written.
    return failures == 0 ? 0 : 1;
}
