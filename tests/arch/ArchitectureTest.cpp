// The rules of the house plan that the compiler does not check, read from
// the sources: who may send a parameter or record an undo step, which
// folders may include which, and no include cycles among the panel's files.
// Comments and string literals are left out of what is searched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot{QR_SOURCE_DIR};

struct Source {
    std::string path; // relative to the root, with '/'
    std::string code; // without comments and string literals
    std::vector<std::string> includes; // "…" includes, as written
};

// The code without comments, and with string and character literals
// emptied, so that a word in a text or a comment never counts.
std::string codeOf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char n = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && n == '/') {
                state = Line;
                ++i;
            } else if (c == '/' && n == '*') {
                state = Block;
                ++i;
            } else if (c == '"') {
                state = Str;
                out += c;
            } else if (c == '\'') {
                state = Chr;
                out += c;
            } else {
                out += c;
            }
            break;
        case Line:
            if (c == '\n') {
                state = Code;
                out += c;
            }
            break;
        case Block:
            if (c == '*' && n == '/') {
                state = Code;
                ++i;
            } else if (c == '\n') {
                out += c;
            }
            break;
        case Str:
        case Chr:
            if (c == '\\') {
                ++i;
            } else if (c == (state == Str ? '"' : '\'')) {
                state = Code;
                out += c;
            } else if (c == '\n') { // an unterminated literal ends with its line
                state = Code;
                out += c;
            }
            break;
        }
    }
    return out;
}

std::vector<Source> sourcesUnder(const std::string& folder) {
    std::vector<Source> out;
    const fs::path base = kRoot / folder;
    if (!fs::exists(base))
        return out;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        Source s;
        s.path = fs::relative(entry.path(), kRoot).generic_string();
        const std::string all = text.str();
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                s.includes.push_back(m[1]);
        }
        s.code = codeOf(all);
        out.push_back(std::move(s));
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "path:line: text" for every line of code that matches.
std::vector<std::string> matches(const Source& s, const std::regex& pattern) {
    std::vector<std::string> out;
    std::istringstream lines(s.code);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        if (std::regex_search(line, pattern))
            out.push_back(s.path + ":" + std::to_string(n) + ": " + line);
    }
    return out;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

// ---- the one edit path ------------------------------------------------------------

// Only ui/editing sends a parameter to the unit or records an undo step;
// ui/history keeps the history the owner records in.
TEST(Architecture, OnlyTheEditingFolderSendsAParameterOrRecordsAnUndoStep) {
    static const std::regex sends(R"(\b(SendOut|makePayload|sendOnly|sendPacket)\s*\()");
    static const std::regex records(R"((\.|->)\s*(record|recordGroup)\s*\()");
    std::vector<std::string> found;
    for (const Source& s : sourcesUnder("ui")) {
        if (startsWith(s.path, "ui/editing/") || startsWith(s.path, "ui/history/"))
            continue;
        for (const auto& pattern : {sends, records})
            for (const std::string& m : matches(s, pattern))
                found.push_back(m);
    }
    EXPECT_TRUE(found.empty()) << "sent or recorded outside ui/editing:" << listed(found);
}

// A check that cannot see what it looks for checks nothing.
TEST(Architecture, TheEditingFolderIsWhereTheSendsAre) {
    static const std::regex sends(R"(\bSendOut\s*\()");
    static const std::regex records(R"((\.|->)\s*(record|recordGroup)\s*\()");
    bool send = false;
    bool record = false;
    for (const Source& s : sourcesUnder("ui/editing")) {
        send = send || !matches(s, sends).empty();
        record = record || !matches(s, records).empty();
    }
    EXPECT_TRUE(send);
    EXPECT_TRUE(record);
    EXPECT_EQ(codeOf("a // SendOut(\nb /* x */ \"SendOut(\" c"), "a \nb  \"\" c");
}

// ---- layers -----------------------------------------------------------------------------

TEST(Architecture, CoreIncludesNeitherTheLinkNorTheStoreNorTheUiNorQt) {
    static const std::regex qt(R"(^\s*#\s*include\s*<Q)");
    std::vector<std::string> found;
    for (const Source& s : sourcesUnder("core")) {
        for (const std::string& inc : s.includes)
            if (startsWith(inc, "link/") || startsWith(inc, "store/") || startsWith(inc, "ui/") ||
                startsWith(inc, "apps/"))
                found.push_back(s.path + " includes " + inc);
        for (const std::string& m : matches(s, qt))
            found.push_back(m);
    }
    EXPECT_TRUE(found.empty()) << listed(found);
}

TEST(Architecture, OnlyTheShellIncludesTheShell) {
    std::vector<std::string> found;
    for (const Source& s : sourcesUnder("ui")) {
        const bool app = startsWith(s.path, "ui/app/");
        for (const std::string& inc : s.includes) {
            if (!app && startsWith(inc, "ui/app/"))
                found.push_back(s.path + " includes " + inc);
            // The window is assembled in one place; nothing below it knows it.
            if (inc == "ui/app/FrmMain.h" && s.path != "ui/app/FrmMain.cpp")
                found.push_back(s.path + " includes " + inc);
        }
    }
    EXPECT_TRUE(found.empty()) << listed(found);
}

TEST(Architecture, TheLinkAndTheStoreIncludeNoUi) {
    std::vector<std::string> found;
    for (const std::string folder : {"link", "store"})
        for (const Source& s : sourcesUnder(folder))
            for (const std::string& inc : s.includes)
                if (startsWith(inc, "ui/") || startsWith(inc, "apps/"))
                    found.push_back(s.path + " includes " + inc);
    EXPECT_TRUE(found.empty()) << listed(found);
}

// ---- include cycles -----------------------------------------------------------------------

// A file pair (X.h and X.cpp) is one node; X depends on Y when either of
// its files includes Y.h. A cycle is a set of pairs that need each other.
std::vector<std::vector<std::string>> cyclesUnder(const std::string& folder) {
    std::map<std::string, std::set<std::string>> edges;
    const auto node = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    for (const Source& s : sourcesUnder(folder)) {
        auto& out = edges[node(s.path)];
        for (const std::string& inc : s.includes)
            if (startsWith(inc, folder + "/") && node(inc) != node(s.path))
                out.insert(node(inc));
    }
    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> cycles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            std::vector<std::string> component;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                component.push_back(w);
            } while (w != v);
            if (component.size() > 1)
                cycles.push_back(component);
        }
    };
    std::vector<std::string> nodes;
    for (const auto& [v, out] : edges)
        nodes.push_back(v);
    for (const std::string& v : nodes)
        if (!index.count(v))
            visit(v);
    return cycles;
}

TEST(Architecture, NoIncludeCyclesInThePanel) {
    // The owner of the parameters and its paced engine are one piece: the
    // engine edits through the owner, the owner starts the engine's sweeps.
    const std::set<std::string> onePiece{"ui/editing/PacedJob", "ui/editing/ParamOwner"};
    for (const std::string folder : {"ui", "link", "store", "core"}) {
        std::vector<std::string> found;
        for (const auto& cycle : cyclesUnder(folder)) {
            if (std::set<std::string>(cycle.begin(), cycle.end()) == onePiece)
                continue;
            std::string text;
            for (const std::string& n : cycle)
                text += (text.empty() ? "" : " <-> ") + n;
            found.push_back(text);
        }
        EXPECT_TRUE(found.empty()) << folder << ":" << listed(found);
    }
}

} // namespace
