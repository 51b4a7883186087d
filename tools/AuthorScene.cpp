// Runs the scene props' authoring tools over scene and prefab files, as a level author would in an
// editor: every GridRotateAround lays its children out round its Center (GridItem) and every
// SpriteRAutoCollider gives its 2D box the drawn size of its sprite (Fit). The files are built asleep
// (nothing wakes, nothing runs), the tools run on the live objects, and what they changed is written
// back into the file's own entries: the children's "position" and "rotation", the box's "size".
//
//   AuthorScene --assets DIR FILE... [--write]
//
// FILE is a path under DIR ("Scenes/Level_3.scene.json", "Props/Door.prefab.json"). Every change is
// printed, one line each; only --write saves them (the file is then laid out one object entry and one
// component a line). Exit 0 when done, 1 when a file cannot be read or a tool lacks part of its setup
// (printed as the validator prints it).
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/util/JsonUtil.h"
#include "modes/GridRotateAround.h"
#include "modes/SpriteRAutoCollider.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Values as a scene file keeps them: four decimals, whole numbers without a point, no negative zero.
Json Tidy(float v) {
    const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    if (r == std::trunc(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

Json Triple(engine::Vector3 v) {
    return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}
Json Pair(engine::Vector2 v) {
    return Json::array({Tidy(v.x), Tidy(v.y)});
}

// A member's numbers, `fill` where absent; a rotation may be a bare z angle.
std::vector<double> Numbers(const Json& entry, const char* name, std::size_t count, bool zAlone) {
    std::vector<double> out(count, 0.0);
    if (!entry.contains(name)) return out;
    const Json& v = entry[name];
    if (zAlone && v.is_number()) {
        out[count - 1] = v.get<double>();
        return out;
    }
    if (!v.is_array()) return out;
    for (std::size_t i = 0; i < count && i < v.size(); ++i)
        if (v[i].is_number()) out[i] = v[i].get<double>();
    return out;
}

bool Differs(const std::vector<double>& a, const Json& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i].get<double>()) > 1e-4) return true;
    return false;
}

// The same angle in [0, 360) may be written another way round.
bool TurnDiffers(const std::vector<double>& a, const Json& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = std::fmod(std::fabs(a[i] - b[i].get<double>()), 360.0);
        if (std::min(d, 360.0 - d) > 1e-3) return true;
    }
    return false;
}

// JSON with a space after each comma and colon, on one line.
std::string Inline(const Json& v) {
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            s += (first ? "" : ", ") + Json(key).dump() + ": " + Inline(value);
            first = false;
        }
        return s + "}";
    }
    if (v.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
        return s + "]";
    }
    return engine::JsonUtil::Dump(v);
}

// One object entry: its own members on the first line, a component a line, children below.
void WriteEntry(std::ostream& out, const Json& entry, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    Json head = Json::object();
    for (const auto& [key, value] : entry.items())
        if (key != "components" && key != "children") head[key] = value;
    std::string first = Inline(head);
    first.pop_back();  // the closing brace comes after the lists
    out << first;
    bool any = !head.empty();
    if (entry.contains("components") && entry["components"].is_array()) {
        const Json& list = entry["components"];
        out << (any ? ",\n" + pad + " " : "") << "\"components\": [";
        const std::string inner(static_cast<std::size_t>(indent) + 16, ' ');
        for (std::size_t i = 0; i < list.size(); ++i) out << (i ? ",\n" + inner : "") << Inline(list[i]);
        out << "]";
        any = true;
    }
    if (entry.contains("children") && entry["children"].is_array()) {
        const Json& list = entry["children"];
        out << (any ? ",\n" + pad + " " : "") << "\"children\": [\n";
        for (std::size_t i = 0; i < list.size(); ++i) {
            out << pad << "   ";
            WriteEntry(out, list[i], indent + 3);
            out << (i + 1 < list.size() ? ",\n" : "\n");
        }
        out << pad << " ]";
    }
    out << "}";
}

std::string Layout(const Json& doc, bool scene) {
    std::ostringstream out;
    if (!scene) {
        WriteEntry(out, doc, 0);
        out << "\n";
        return out.str();
    }
    out << "{\n";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        out << (first ? "" : ",\n") << "  " << Json(key).dump() << ": ";
        first = false;
        if (key != "objects" || !value.is_array()) {
            out << Inline(value);
            continue;
        }
        out << "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out << "    ";
            WriteEntry(out, value[i], 4);
            out << (i + 1 < value.size() ? ",\n" : "\n");
        }
        out << "  ]";
    }
    out << "\n}\n";
    return out.str();
}

// Sets a member of an object entry; a new one goes where a scene file keeps it: the pose before the
// scale, the components and the children.
void Assign(Json& entry, const std::string& key, const Json& value) {
    if (entry.contains(key)) {
        entry[key] = value;
        return;
    }
    Json out = Json::object();
    bool placed = false;
    for (const auto& [k, v] : entry.items()) {
        const bool later = (key == "position" && k == "rotation") || k == "scale" || k == "components" ||
                           k == "children" || k == "prefab";
        if (!placed && later) {
            out[key] = value;
            placed = true;
        }
        out[k] = v;
    }
    if (!placed) out[key] = value;
    entry = std::move(out);
}

class Author {
public:
    Author(std::string file, std::vector<std::string>& lines) : file_(std::move(file)), lines_(lines) {}

    // Runs the tools below `obj` (built from `entry`) and brings what they changed into the entries.
    void Walk(Json& entry, engine::Object& obj) {
        const std::string where = file_ + ": object '" + obj.Path() + "'";
        if (auto* grid = obj.GetComponent<rv::GridRotateAround>()) {
            if (Setup(where, "GridRotateAround", grid->SetupProblems())) {
                grid->GridItem();
                if (entry.contains("children") && entry["children"].is_array() &&
                    entry["children"].size() == static_cast<std::size_t>(obj.transform().childCount())) {
                    for (int i = 0; i < obj.transform().childCount(); ++i)
                        Place(entry["children"][static_cast<std::size_t>(i)], *obj.transform().GetChild(i));
                } else {
                    lines_.push_back(where + ": its children come from a prefab; lay them out there");
                }
            }
        }
        if (auto* fit = obj.GetComponent<rv::SpriteRAutoCollider>()) {
            if (Setup(where, "SpriteRAutoCollider", fit->SetupProblems()) && fit->Fit()) Size(entry, obj, where);
        }
        if (entry.contains("prefab") || !entry.contains("children") || !entry["children"].is_array()) return;
        Json& children = entry["children"];
        if (children.size() != static_cast<std::size_t>(obj.transform().childCount())) return;
        for (int i = 0; i < obj.transform().childCount(); ++i)
            Walk(children[static_cast<std::size_t>(i)], obj.transform().GetChild(i)->gameObject());
    }

    int changes() const { return changes_; }
    int problems() const { return problems_; }

private:
    bool Setup(const std::string& where, const char* type, const std::vector<std::string>& problems) {
        for (const std::string& p : problems) lines_.push_back(where + " component '" + type + "': " + p);
        problems_ += static_cast<int>(problems.size());
        return problems.empty();
    }

    void Place(Json& entry, const engine::Transform& t) {
        const std::string where = file_ + ": object '" + t.gameObject().Path() + "'";
        const Json position = Triple(t.localPosition());
        if (Differs(Numbers(entry, "position", 3, false), position)) {
            Assign(entry, "position", position);
            lines_.push_back(where + ": position " + Inline(position));
            ++changes_;
        }
        const Json rotation = Triple(t.localEulerAngles());
        if (TurnDiffers(Numbers(entry, "rotation", 3, true), rotation)) {
            Assign(entry, "rotation", rotation);
            lines_.push_back(where + ": rotation " + Inline(rotation));
            ++changes_;
        }
    }

    void Size(Json& entry, engine::Object& obj, const std::string& where) {
        const auto* box = obj.GetComponent<engine::BoxCollider2D>();
        if (!box || !entry.contains("components")) return;
        for (Json& c : entry["components"]) {
            if (!c.is_object() || c.value("type", "") != "BoxCollider2D") continue;
            const Json size = Pair(box->size());
            std::vector<double> old = Numbers(c, "size", 2, false);
            if (!c.contains("size")) old = {1.0, 1.0};
            if (Differs(old, size)) {
                c["size"] = size;
                lines_.push_back(where + ": BoxCollider2D size " + Inline(size));
                ++changes_;
            }
            return;
        }
    }

    std::string file_;
    std::vector<std::string>& lines_;
    int changes_ = 0;
    int problems_ = 0;
};

// Runs the tools over one file; false when it cannot be read or a tool lacks part of its setup.
bool AuthorFile(engine::Engine& e, const std::string& name, bool write, std::vector<std::string>& lines) {
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
        lines.push_back(name + ": not a file under the asset folder");
        return false;
    }
    const fs::path path = e.assets().root() / relative;
    Json doc;
    std::string error;
    if (!engine::JsonUtil::ParseFile(path, doc, error)) {
        lines.push_back(name + ": " + error);
        return false;
    }
    const bool scene = name.size() > 11 && name.substr(name.size() - 11) == ".scene.json";
    std::vector<Json*> entries;
    if (scene && doc.contains("objects") && doc["objects"].is_array()) {
        for (Json& entry : doc["objects"]) entries.push_back(&entry);
    } else if (!scene && doc.is_object()) {
        entries.push_back(&doc);
    } else {
        lines.push_back(name + ": neither a scene nor a prefab");
        return false;
    }
    engine::LoadContext ctx(name, &e.assets());
    for (const Json* entry : entries)
        if (!engine::ObjectTreeReader::Validate(*entry, ctx)) return false;
    engine::ObjectTreeReader reader(e.world(), e.assets(), ctx);
    std::vector<engine::Object*> roots;
    for (const Json* entry : entries) roots.push_back(reader.Build(*entry, nullptr));
    reader.ReadPendingFields();
    Author author(name, lines);
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i]) author.Walk(*entries[i], *roots[i]);
    reader.Abandon();
    if (write && author.changes() > 0) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << Layout(doc, scene);
        if (!out) {
            lines.push_back(name + ": cannot be written");
            return false;
        }
    }
    return author.problems() == 0 && !ctx.failed();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lays out GridRotateAround children and sizes SpriteRAutoCollider boxes in scene files"};
    std::string assets = "assets";
    std::vector<std::string> files;
    bool write = false;
    app.add_option("--assets", assets, "Asset folder")->check(CLI::ExistingDirectory);
    app.add_option("files", files, "Scene or prefab files under the asset folder")->required();
    app.add_flag("--write", write, "Save the changes into the files");
    CLI11_PARSE(app, argc, argv);

    bool ok = true;
    std::vector<std::string> lines;
    const auto connection = engine::Logger::Instance().messageReceived.Connect(
        [&lines](const std::string& message, const std::string&, engine::LogType type) {
            if (type != engine::LogType::Log) lines.push_back(message);
        });
    engine::Logger::Instance().SetOutputEnabled(false);
    {
        engine::EngineConfig config;
        config.assetsRoot = assets;
        config.headless = true;
        engine::Engine e(config);
        for (const std::string& file : files) {
            ok = AuthorFile(e, file, write, lines) && ok;
            for (const std::string& line : lines) std::cout << line << "\n";
            lines.clear();
        }
    }
    engine::Logger::Instance().messageReceived.Disconnect(connection);
    return ok ? 0 : 1;
}
