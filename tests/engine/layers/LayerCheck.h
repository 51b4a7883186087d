#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layer_check {

// The layers of the source tree, lowest first: a file may include only files of its own layer or a
// lower one.
enum class Layer { Engine, Frameworks, Shell, Game, App, None };

// One fault, at a place of the tree ("src/engine/core/Object.h", line from 1; 0 for a whole file).
struct Finding {
    std::string file;
    int line = 0;
    std::string message;
};

// "file:line: message".
std::string ToString(const Finding& finding);

// A type name defined at namespace scope (or nested in such a type) of a header.
struct TypeDefinition {
    std::string name;  // qualified: "engine::Routine::promise_type"
    int line = 0;
};

// A type allowed, for a stated reason, to be defined in exactly these headers (paths as in findings).
struct AllowedDuplicate {
    std::string type;
    std::vector<std::string> files;
    std::string reason;
};

// Checks the layering of a source tree (the folder holding engine/, ui/, ...; named "src" in
// findings): includes that go the wrong way, top folders that belong to no layer, and type names
// defined in more than one header.
class LayerCheck {
public:
    explicit LayerCheck(std::filesystem::path root);

    // The layer of a top folder of the tree ("engine", "skeleton", "ui", ...).
    static Layer LayerOfFolder(const std::string& folder);
    static const char* NameOf(Layer layer);

    // The type definitions of a header's text (comments, strings and preprocessor lines skipped;
    // local types, forward declarations and specializations are not definitions of a name).
    static std::vector<TypeDefinition> TypesDefinedIn(const std::string& text);
    // The include directives of a file's text: (line, the quoted or bracketed path).
    static std::vector<std::pair<int, std::string>> IncludesIn(const std::string& text);

    // Includes from a lower layer of a file of a higher one (and top folders of no layer).
    std::vector<Finding> WrongWayIncludes() const;
    // Type names defined in two or more headers, each place reported; `allowed` entries are passed
    // over when the places are exactly theirs, and reported once they match nothing.
    std::vector<Finding> DuplicateTypes(const std::vector<AllowedDuplicate>& allowed = {}) const;

private:
    struct SourceFile {
        std::filesystem::path path;
        std::string shown;  // "src/..."
        std::string folder;
        bool header = false;
    };
    std::filesystem::path root_;
    std::vector<SourceFile> files_;
};

}  // namespace layer_check
