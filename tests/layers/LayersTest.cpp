// The include graph of src/ points downward: every include of a higher folder is written down in
// tools/layers.txt with its reason, and every edge written there still exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks the direction of includes between the folders of a source tree and returns what is wrong
// as lines of text. The rules file gives each folder a rank and lists the permitted upward
// includes; the walk over src/ compares the rank of each file's folder with that of the header it
// includes. Permitted edges met on the way are collected, so those left over can be reported as
// stale. One test applies this to the real tree, whose root is the parent of the assets directory,
// and the other to a small tree it writes itself.
const fs::path kSource = fs::path(CRYPTWAKE_SOURCE_ASSETS).parent_path();

// When `error` is set, reading stopped early or found no order, so the other two members may be
// incomplete and are not to be used.
struct Layers {
    std::map<std::string, int> rank;                   // folder -> place, lowest first
    std::set<std::pair<std::string, std::string>> allowed;  // (file, header), relative to src/
    std::string error;
};

Layers readLayers(const fs::path& file) {
    Layers out;
    std::ifstream in(file);
    if (!in) {
        out.error = file.string() + ": cannot be read";
        return out;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string verb;
        // The order of the two tests matters: verb[0] is looked at only once a word has been read,
        // so a blank line is skipped without touching an empty string.
        if (!(words >> verb) || verb[0] == '#') continue;
        if (verb == "order") {
            // The size is read before the new entry is inserted, so ranks start at 0: "order
            // platform core ui" gives 0, 1 and 2. A second order line would carry on from there.
            for (std::string folder; words >> folder;) out.rank[folder] = static_cast<int>(out.rank.size());
        } else if (verb == "allow") {
            std::string from, to, reason;
            words >> from >> to;
            // Takes the rest of the line, leading space included, which is why the test below
            // looks for a character other than a space instead of testing for an empty string.
            std::getline(words, reason);
            if (to.empty() || reason.find_first_not_of(' ') == std::string::npos) {
                out.error = file.string() + ":" + std::to_string(number) + ": allow needs a file, a header and a reason";
                return out;
            }
            out.allowed.insert({from, to});
        } else {
            out.error = file.string() + ":" + std::to_string(number) + ": unknown line '" + verb + "'";
            return out;
        }
    }
    if (out.rank.empty()) out.error = file.string() + ": no order line";
    return out;
}

/// The project includes of one file: header path relative to src/, with the line number.
std::vector<std::pair<std::string, int>> projectIncludes(const fs::path& file) {
    std::vector<std::pair<std::string, int>> out;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string prefix = "#include \"";
        // The line must begin with exactly this text, so includes in angle brackets are passed
        // over.
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t end = line.find('"', prefix.size());
        if (end == std::string::npos) continue;
        const std::string header = line.substr(prefix.size(), end - prefix.size());
        // A header without a slash names no folder and so has no rank to compare.
        if (header.find('/') != std::string::npos) out.emplace_back(header, number);
    }
    return out;
}

// With no slash, find returns npos and the whole path comes back. A file lying directly in src/ is
// thus looked up under its own name.
std::string folderOf(const std::string& path) { return path.substr(0, path.find('/')); }

/// Every fault of the tree under `root` (its src/ and tools/layers.txt), one line each.
std::vector<std::string> layerFaults(const fs::path& root) {
    const Layers layers = readLayers(root / "tools/layers.txt");
    // Without usable rules the comparison means nothing, so this error is returned alone.
    if (!layers.error.empty()) return {layers.error};
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), root / "src").string();
        const auto from = layers.rank.find(folderOf(file));
        // Such a file has no rank to compare with, so its includes are left unchecked and it
        // yields one fault.
        if (from == layers.rank.end()) {
            faults.push_back("src/" + file + ": folder '" + folderOf(file) + "' is not in the order of tools/layers.txt");
            continue;
        }
        for (const auto& [header, line] : projectIncludes(entry.path())) {
            const auto to = layers.rank.find(folderOf(header));
            // Headers from folders outside the order are ignored, and an equal or lower rank is
            // fine. With the ranks 0, 1 and 2 above, core including platform stops here, while
            // core including ui goes on.
            if (to == layers.rank.end() || to->second <= from->second) continue;
            if (layers.allowed.count({file, header})) {
                // An edge is marked only when an upward include needs it. A listed edge that
                // points downward is therefore reported as gone, just like one whose file was
                // removed.
                seen.insert({file, header});
                continue;
            }
            faults.push_back("src/" + file + ":" + std::to_string(line) + ": includes " + header + ", a folder above " +
                             folderOf(file) + "/ (use a port, or list the edge with its reason in tools/layers.txt)");
        }
    }
    // Has to follow the walk, since an edge counts as stale only after all files have been read.
    for (const auto& edge : layers.allowed) {
        if (!seen.count(edge)) {
            faults.push_back("tools/layers.txt: the edge " + edge.first + " -> " + edge.second + " no longer exists; remove it");
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

void writeFile(const fs::path& path, const std::string& text) {
    // Opening a stream for writing does not create missing folders. The temporary stream below
    // closes at the end of its statement, so the text is on disk before the tree is read.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(Layers, NoFolderIncludesAFolderAboveItExceptTheListedEdges) {
    const std::vector<std::string> faults = layerFaults(kSource);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Layers, AnUpwardIncludeAStaleEdgeAndAnUnplacedFolderAreEachReported) {
    testing_support::TempDir tree;
    const fs::path root = tree.path();
    writeFile(root / "tools/layers.txt", "order platform core ui\n"
                                         "allow core/Root.cpp ui/Hud.h the root drives the HUD\n"
                                         "allow core/Gone.cpp ui/Hud.h a file since removed\n");
    writeFile(root / "src/platform/Engine.h", "#pragma once\n");
    // The header core/Root.h is not written anywhere in this tree: includes are read as text and
    // need not exist. The include of ui/Hud.h points upward but is listed, so it adds no fault.
    writeFile(root / "src/core/Root.cpp", "#include \"core/Root.h\"\n#include \"ui/Hud.h\"\n");
    writeFile(root / "src/core/Store.cpp", "#include \"platform/Engine.h\"\n\n#include \"ui/Hud.h\"\n");
    writeFile(root / "src/ui/Hud.h", "#include \"core/Root.h\"\n#include <vector>\n");
    writeFile(root / "src/extra/Tool.cpp", "\n");
    const std::vector<std::string> faults = layerFaults(root);
    // The exact count shows that the listed edge and the downward includes add nothing to the
    // three planted faults.
    ASSERT_EQ(faults.size(), 3u) << joined(faults);
    const std::string all = joined(faults);
    EXPECT_NE(all.find("src/core/Store.cpp:3: includes ui/Hud.h"), std::string::npos) << all;
    EXPECT_NE(all.find("core/Gone.cpp -> ui/Hud.h no longer exists"), std::string::npos) << all;
    EXPECT_NE(all.find("folder 'extra' is not in the order"), std::string::npos) << all;
}

} // namespace
