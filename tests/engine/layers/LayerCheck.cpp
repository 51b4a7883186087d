/*
 * Finds includes that point from a lower layer to a higher one and type names defined in several
 * headers, working on the text of a source tree without a compiler. The constructor lists the
 * files once, and the checks read their contents when called. Text is first blanked of what is not
 * code, keeping offsets and line breaks; include paths are then read line by line, while type
 * names come from a token list and a stack of open braces. The list is sorted by shown path, which
 * fixes the order of findings and which DuplicateTypes relies on when it compares allowances.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace layer_check {

namespace {

// A file that cannot be opened reads as an empty string, so callers find no includes and no types
// in it.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cast matters: std::isalnum is undefined for negative values, which a plain char may hold for
// bytes above 127.
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Blanks comments and string and character literals (line breaks kept, so lines still count) and,
// unless `keepPreprocessor`, whole preprocessor lines with their continuations.
std::string StripNonCode(const std::string& text, bool keepPreprocessor) {
    // The scan reads `text` and writes only to `out`, so blanking one stretch does not change how
    // later characters are judged. Both have the same length, and an offset in one is valid in the
    // other.
    std::string out = text;
    const std::size_t n = text.size();
    // True until the first character of a line that is not white space, so an indented "#" opens a
    // directive but one in the middle of a line does not.
    bool lineStart = true;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k) {
            if (out[k] != '\n') out[k] = ' ';
        }
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (lineStart && c == '#' && !keepPreprocessor) {
            // A line break right after a backslash does not end the directive. A #define over
            // several lines is blanked whole, and the braces in its body never reach the brace
            // stack.
            std::size_t end = i;
            while (end < n && !(text[end] == '\n' && (end == 0 || text[end - 1] != '\\'))) ++end;
            blank(i, end);
            i = end;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            // `end` stops at the line break, not after it, so the main loop still sees it and sets
            // lineStart again.
            std::size_t end = text.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
            continue;
        }
        // A raw string: R"delim( ... )delim", with any encoding prefix before the R.
        if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
            (i == 0 || !IsIdentChar(text[i - 1]) || text[i - 1] == '8' || text[i - 1] == 'u' ||
             text[i - 1] == 'U' || text[i - 1] == 'L')) {
            const std::size_t open = text.find('(', i + 2);
            if (open != std::string::npos) {
                // For R"x(class Raw { )x" the delimiter is x and the closing sequence is )x", so
                // the brace inside is blanked. This runs before the plain quote branch because
                // quotes and backslashes inside a raw string have no special meaning.
                const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
                std::size_t end = text.find(close, open + 1);
                end = end == std::string::npos ? n : end + close.size();
                blank(i, end);
                i = end;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // A quote after a hex digit is a digit separator (1'000), not a character literal.
            if (c == '"' && keepPreprocessor) {
                // Include paths stay readable; they are the only strings of a directive line that count.
                std::size_t lineBegin = text.rfind('\n', i);
                lineBegin = lineBegin == std::string::npos ? 0 : lineBegin + 1;
                // lineStart is already false when the scan reaches the quote, so the line is
                // searched again from its beginning to see whether it is a directive.
                const std::size_t hash = text.find_first_not_of(" \t", lineBegin);
                if (hash != std::string::npos && text[hash] == '#') {
                    // Jumping over the path in one step also keeps a "//" inside it from being
                    // blanked as a comment.
                    const std::size_t end = text.find('"', i + 1);
                    i = end == std::string::npos ? n : end + 1;
                    continue;
                }
            }
            // An escape takes two characters, so \" does not end a string. That step can carry
            // `end` past n, hence the std::min below. A literal without a closing quote stops at
            // the line break.
            std::size_t end = i + 1;
            while (end < n && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            blank(i, std::min(end + 1, n));
            i = end + 1;
            continue;
        }
        ++i;
    }
    return out;
}

struct Token {
    std::string text;
    int line;
};

// Expects text that has been through StripNonCode, since quotes mean nothing here. Numbers are
// swallowed with their suffix and give no token, so 1.0f leaves no stray f. Other punctuation is
// split into single characters: ">>" becomes two ">" tokens, which lets SkipGroup close two
// template lists with it.
std::vector<Token> Tokenize(const std::string& code) {
    std::vector<Token> tokens;
    int line = 1;
    const std::size_t n = code.size();
    for (std::size_t i = 0; i < n;) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (IsIdentChar(code[i]) || code[i] == '.' || code[i] == '\'')) ++i;
        } else if (IsIdentChar(c)) {
            const std::size_t from = i;
            while (i < n && IsIdentChar(code[i])) ++i;
            tokens.push_back({code.substr(from, i - from), line});
        } else if (c == ':' && i + 1 < n && code[i + 1] == ':') {
            // Kept as one token so that a lone ":" can mark the start of bases, an underlying type
            // or the end of an access specifier.
            tokens.push_back({"::", line});
            i += 2;
        } else {
            tokens.push_back({std::string(1, c), line});
            ++i;
        }
    }
    return tokens;
}

bool IsClassKey(const std::string& t) {
    return t == "class" || t == "struct" || t == "union" || t == "enum";
}

// What a "{" opens, judged from the tokens since the last ";", "{" or "}".
struct Opened {
    // Namespace and Type add their name to the names inside them. Transparent adds nothing but
    // still lets inner types count. Other, the default, covers function bodies, initializers,
    // anonymous classes and specializations, and hides the types defined inside it.
    enum class Kind { Namespace, Type, Transparent, Other };
    Kind kind = Kind::Other;
    std::string name;  // namespace or type name; empty when anonymous
    int line = 0;
};

// Skips a balanced group opened at `i` (`open` ... `close`); returns the index after it.
std::size_t SkipGroup(const std::vector<Token>& t, std::size_t i, const char* open, const char* close) {
    // Only the two given tokens are counted. If the group never closes, the result is t.size(),
    // which callers take as the end of the head.
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].text == open) ++depth;
        if (t[i].text == close && --depth == 0) return i + 1;
    }
    return t.size();
}

// Reads the head from left to right: find the key, pass attributes, collect the name, then look at
// what follows it. A head that does not fit is returned as Other.
Opened Classify(const std::vector<Token>& t) {
    Opened o;
    // StripNonCode has blanked the "C", so `extern` is the last token before the brace.
    if (!t.empty() && t.back().text == "extern") {
        o.kind = Opened::Kind::Transparent;  // extern "C" { ... }
        return o;
    }
    // The first namespace or class key outside parentheses and template parameter lists.
    std::size_t i = 0;
    while (i < t.size()) {
        const std::string& s = t[i].text;
        // In `template <class T> struct Box` the search would otherwise stop at the `class` of the
        // parameter list and never reach Box.
        if (s == "template" && i + 1 < t.size() && t[i + 1].text == "<") {
            i = SkipGroup(t, i + 1, "<", ">");
        } else if (s == "(") {
            // Passes over parameters such as `(struct X* p)` and macro calls such as
            // RV_COMPONENT(Window, Component).
            i = SkipGroup(t, i, "(", ")");
        } else if (s == "namespace" || IsClassKey(s)) {
            break;
        } else {
            ++i;
        }
    }
    if (i >= t.size()) return o;
    if (t[i].text == "namespace") {
        o.kind = Opened::Kind::Namespace;
        // `namespace a::b` arrives as three tokens and is joined to "a::b"; an anonymous namespace
        // leaves the name empty.
        for (std::size_t k = i + 1; k < t.size(); ++k) o.name += t[k].text;
        return o;
    }
    const bool isEnum = t[i].text == "enum";
    ++i;
    if (isEnum && i < t.size() && (t[i].text == "class" || t[i].text == "struct")) ++i;
    // Attributes and alignment: [[...]], alignas(...).
    while (i < t.size()) {
        if (t[i].text == "[") {
            i = SkipGroup(t, i, "[", "]");
        } else if (t[i].text == "alignas") {
            i = SkipGroup(t, i + 1, "(", ")");
        } else {
            break;
        }
    }
    std::string name;
    int line = 0;
    bool afterName = false;  // the name so far ends in an identifier
    // In `RV_EXPORT Exported` the second identifier directly follows the first and replaces it. In
    // `Outer::Inner` a "::" stands between them, so the name stays whole. `line` ends as the line
    // of the last identifier, not that of the brace.
    while (i < t.size() && (IsIdentChar(t[i].text[0]) || t[i].text == "::")) {
        const bool ident = t[i].text != "::";
        // Without this stop, `class Impl final` would be recorded under the name "final".
        if (t[i].text == "final") break;
        // A word before the name (an export macro) gives way to the name.
        if (ident && afterName) name.clear();
        if (ident) line = t[i].line;
        name += t[i].text;
        afterName = ident;
        ++i;
    }
    if (i < t.size() && t[i].text == "final") ++i;
    // A definition ends its head here or goes on with bases or an underlying type; anything else
    // ("struct X* f() {", "struct X<int> {") is not the definition of a name.
    if (name.empty() || (i < t.size() && t[i].text != ":")) return o;
    o.kind = Opened::Kind::Type;
    o.name = name;
    o.line = line;
    return o;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string ToString(const Finding& f) {
    return f.file + ":" + std::to_string(f.line) + ": " + f.message;
}

LayerCheck::LayerCheck(std::filesystem::path root) : root_(std::move(root)) {
    // With the error_code overloads a root that cannot be opened gives an end iterator instead of
    // an exception, and files_ stays empty.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec || !it->is_regular_file()) continue;
        const std::string ext = it->path().extension().string();
        const bool header = ext == ".h" || ext == ".hpp";
        if (!header && ext != ".cpp") continue;
        const std::filesystem::path relative = it->path().lexically_relative(root_);
        SourceFile f;
        f.path = it->path();
        // generic_string writes forward slashes on every platform, so the paths match those
        // written in allowances.
        f.shown = "src/" + relative.generic_string();
        f.folder = relative.begin()->string();
        if (std::next(relative.begin()) == relative.end()) f.folder.clear();  // a file at the top
        f.header = header;
        files_.push_back(std::move(f));
    }
    // Directory iteration has no specified order.
    std::sort(files_.begin(), files_.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.shown < b.shown; });
}

Layer LayerCheck::LayerOfFolder(const std::string& folder) {
    // Names are matched exactly, including case. An empty or unlisted name yields Layer::None.
    static const std::map<std::string, Layer> kFolders = {
        {"engine", Layer::Engine},      {"dialogue", Layer::Frameworks},
        {"gesture", Layer::Frameworks}, {"skeleton", Layer::Frameworks},
        {"shell", Layer::Shell},        {"core", Layer::Game},
        {"platform", Layer::Game},      {"level", Layer::Game},
        {"modes", Layer::Game},         {"ui", Layer::Game},
        {"villa", Layer::Game},         {"skins", Layer::Game},
        {"ads", Layer::Game},           {"telemetry", Layer::Game},
        {"protection", Layer::Game},    {"localization", Layer::Game},
        {"effects", Layer::Game},       {"app", Layer::App}};
    const auto it = kFolders.find(folder);
    return it == kFolders.end() ? Layer::None : it->second;
}

const char* LayerCheck::NameOf(Layer layer) {
    switch (layer) {
        case Layer::Engine:
            return "engine";
        case Layer::Frameworks:
            return "frameworks";
        case Layer::Shell:
            return "shell";
        case Layer::Game:
            return "game";
        case Layer::App:
            return "app";
        case Layer::None:
            break;
    }
    return "no layer";
}

std::vector<std::pair<int, std::string>> LayerCheck::IncludesIn(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    // Directives are kept but comments and other literals are blanked, so a commented or quoted
    // #include no longer begins its line with "#".
    std::istringstream lines(StripNonCode(text, true));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        // White space is allowed between "#" and the word, as in `#  include <vector>`.
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_of("\"<", i + 7);
        if (open == std::string::npos) continue;
        const std::size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        out.emplace_back(number, line.substr(open + 1, close - open - 1));
    }
    return out;
}

std::vector<TypeDefinition> LayerCheck::TypesDefinedIn(const std::string& text) {
    std::vector<TypeDefinition> out;
    const std::vector<Token> tokens = Tokenize(StripNonCode(text, false));
    std::vector<Opened> scopes;
    std::vector<Token> pending;
    for (const Token& token : tokens) {
        if (token.text == "{") {
            Opened o = Classify(pending);
            // A type counts only if no enclosing scope is Other. One function body anywhere on the
            // stack makes everything below it local.
            const bool named = std::all_of(scopes.begin(), scopes.end(), [](const Opened& s) {
                return s.kind != Opened::Kind::Other && !(s.kind == Opened::Kind::Type && s.name.empty());
            });
            if (o.kind == Opened::Kind::Type && named) {
                std::string qualified;
                // With engine, detail and Impl on the stack, Awaiter becomes
                // "engine::detail::Impl::Awaiter".
                for (const Opened& s : scopes) {
                    if (s.kind == Opened::Kind::Transparent) continue;
                    qualified += (s.name.empty() ? std::string("(anonymous)") : s.name) + "::";
                }
                out.push_back({qualified + o.name, o.line});
            }
            // Every "{" is pushed whatever its kind, so that each "}" pops the scope it belongs
            // to.
            scopes.push_back(std::move(o));
            pending.clear();
        } else if (token.text == "}") {
            // Conditional directives are blanked without being evaluated, so the code of both
            // branches remains and the braces may not balance.
            if (!scopes.empty()) scopes.pop_back();
            pending.clear();
        } else if (token.text == ";") {
            pending.clear();
        } else if (token.text == ":" && pending.size() == 1 &&
                   (pending[0].text == "public" || pending[0].text == "protected" ||
                    pending[0].text == "private")) {
            pending.clear();  // an access specifier
        } else {
            pending.push_back(token);
        }
    }
    return out;
}

std::vector<Finding> LayerCheck::WrongWayIncludes() const {
    std::vector<Finding> out;
    std::set<std::string> unlayered;
    for (const SourceFile& f : files_) {
        const Layer from = LayerOfFolder(f.folder);
        if (from == Layer::None) {
            // One finding per folder is enough: the first file in sorted order stands for it, and
            // the includes of its files are not judged.
            if (unlayered.insert(f.folder).second) {
                out.push_back({f.shown, 0,
                               f.folder.empty() ? "a file outside the layer folders"
                                                : "folder '" + f.folder + "' belongs to no layer"});
            }
            continue;
        }
        for (const auto& [line, include] : IncludesIn(ReadText(f.path))) {
            // Project headers are named from the tree's top ("engine/core/Object.h") or, rarely,
            // beside the including file.
            std::filesystem::path target = root_ / include;
            // "Ref.h" in engine/core/Object.cpp is not at the root but exists beside that file, so
            // it resolves to engine/core/Ref.h. A path found in neither place stays relative to
            // the root.
            if (!std::filesystem::exists(target)) {
                const std::filesystem::path beside = f.path.parent_path() / include;
                if (std::filesystem::exists(beside)) target = beside;
            }
            // Normalizing first resolves ".." steps, so the first component is the real top
            // folder. Targets outside the tree are passed over.
            const std::filesystem::path relative = target.lexically_normal().lexically_relative(root_);
            if (relative.empty() || StartsWith(relative.generic_string(), "..")) continue;
            const std::string folder = relative.begin()->string();
            // A single component, such as "vector", names no folder to judge.
            if (std::next(relative.begin()) == relative.end()) continue;
            const Layer to = LayerOfFolder(folder);
            // Unknown first names are system or library headers, unless they exist in the tree.
            if (to == Layer::None && !std::filesystem::exists(target)) continue;
            // Compares the enumerators' order, so Layer must stay sorted from lowest to highest.
            // Equal layers pass: dialogue may include skeleton, as both are Frameworks.
            if (to == Layer::None || static_cast<int>(to) > static_cast<int>(from)) {
                out.push_back(
                    {f.shown, line,
                     std::string(NameOf(from)) + " includes " + NameOf(to) + " header \"" + include + "\""});
            }
        }
    }
    return out;
}

std::vector<Finding> LayerCheck::DuplicateTypes(const std::vector<AllowedDuplicate>& allowed) const {
    std::map<std::string, std::vector<std::pair<std::string, int>>> places;
    for (const SourceFile& f : files_) {
        if (!f.header) continue;
        std::set<std::string> seen;  // a name defined twice in one file is the compiler's to report
        for (const TypeDefinition& t : TypesDefinedIn(ReadText(f.path))) {
            // One place per file at most, so the size of an entry is the number of headers
            // defining that name.
            if (seen.insert(t.name).second) places[t.name].emplace_back(f.shown, t.line);
        }
    }
    std::vector<Finding> out;
    std::vector<bool> used(allowed.size(), false);
    for (const auto& [name, where] : places) {
        if (where.size() < 2) continue;
        std::vector<std::string> files;
        // Already sorted, because files_ is. The expected list is sorted below, so an allowance
        // may name its headers in any order.
        for (const auto& p : where) files.push_back(p.first);
        bool passed = false;
        for (std::size_t a = 0; a < allowed.size(); ++a) {
            std::vector<std::string> expected = allowed[a].files;
            std::sort(expected.begin(), expected.end());
            // The set of headers must match exactly. A third header defining the type, or one that
            // no longer does, voids the allowance.
            if (allowed[a].type == name && expected == files) {
                used[a] = true;
                passed = true;
            }
        }
        if (passed) continue;
        for (const auto& [file, line] : where) {
            std::string others;
            for (const auto& [otherFile, otherLine] : where) {
                if (otherFile == file) continue;
                others += (others.empty() ? "" : ", ") + otherFile + ":" + std::to_string(otherLine);
            }
            out.push_back({file, line, "type " + name + " is also defined at " + others});
        }
    }
    // An unmatched allowance is itself a finding, shown at its first listed header, or at "src" if
    // it lists none.
    for (std::size_t a = 0; a < allowed.size(); ++a) {
        if (!used[a]) {
            out.push_back({allowed[a].files.empty() ? "src" : allowed[a].files.front(), 0,
                           "the allowance for " + allowed[a].type + " matches nothing any more: remove it"});
        }
    }
    return out;
}

}  // namespace layer_check
