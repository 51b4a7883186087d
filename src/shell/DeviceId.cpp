/*
 * Keeps one id stable across runs by storing it in a small file. LoadOrCreate reads that file,
 * trims its tail and accepts the text only if IsValid agrees; otherwise Make draws a fresh id and
 * WriteId stores it. Filesystem calls take an error_code, so trouble on disk is logged rather than
 * thrown, and the caller still gets an id.
 */
#include "shell/DeviceId.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/Logger.h"

namespace shell {

namespace {

void LogError(const std::string& message) {
    engine::Logger::Instance().Write(engine::LogType::Error, message);
}

// Strips the newline that WriteId appends, as well as trailing spaces and carriage returns;
// leading blanks stay and make the id invalid.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// Writes beside the target and renames over it, so a failed write never leaves a half-written id
// under the real name.
bool WriteId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        // Flushing first brings buffered write errors into the stream state tested next.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace

bool DeviceId::IsValid(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::Make() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device rd;
    std::string id;
    id.reserve(32);
    while (id.size() < 32) {
        // One draw supplies eight digits, lowest four bits first: 0x1234abcd gives "dcba4321", so
        // four draws fill the id.
        unsigned v = rd();
        for (int i = 0; i < 8 && id.size() < 32; ++i, v >>= 4) id.push_back(kDigits[v & 0xf]);
    }
    return id;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string id = Trimmed(text.str());
        // The stream tests false here when the file could not be opened.
        if (in && IsValid(id)) return id;
        std::filesystem::rename(file, dataDir / kBadFileName, ec);
        LogError("device id file " + file.string() + " does not hold a device id; kept as " + kBadFileName +
                 " and replaced");
    }
    std::string id = Make();
    std::filesystem::create_directories(dataDir, ec);
    if (!WriteId(file, id))
        LogError("cannot keep the device id in " + file.string() + "; it lasts for this run");
    return id;
}

}  // namespace shell
