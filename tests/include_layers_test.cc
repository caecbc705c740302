// SPDX-License-Identifier: MIT
// The layers of the source tree point one way: a file includes headers of its own
// layer or of a layer it stands on, never above, and no two units (a header and
// its source) depend on each other, directly or round a longer loop. Each folder
// of src/ is one library: the conversion's rules (rules/) stand on nothing, the
// run (run/) on the rules and the host layer (host/); the inspector reads files
// by the rules and never reaches a step or a service of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers each layer may include besides its own. The driver and the inspector
// are two programs: neither includes the other.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"host", {}},
    {"rules", {}},
    {"run", {"host", "rules"}},
    {"driver", {"host", "rules", "run"}},
    {"inspect", {"host", "rules"}},
};

struct Include {
  std::string from;  // relative to src/, as "rules/events.cc"
  std::string to;    // as written, "run/write_at.h"
};

std::vector<Include> ProjectIncludes() {
  static const std::regex kQuoted(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(REVERTOR_SOURCE_DIR)) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cc" && extension != ".h")) continue;
    std::string from = entry.path().lexically_relative(REVERTOR_SOURCE_DIR).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
      if (std::regex_search(line, match, kQuoted)) found.push_back({from, match[1]});
  }
  return found;
}

// The library a file belongs to: the top folder, "rules", "run", "inspect".
std::string LayerOf(const std::string& path) { return path.substr(0, path.find('/')); }

// A header and its source are one unit: "host/console". The host layer's
// headers are implemented once per host, in a folder of the host's own
// ("host/posix/console.cc"), and the implementation is the header's unit.
std::string UnitOf(const std::string& path) {
  static const std::regex kHostFolder("^host/(posix|windows)/");
  return std::regex_replace(fs::path(path).replace_extension().generic_string(), kHostFolder,
                            "host/");
}

TEST(IncludeLayers, EveryIncludePointsToItsOwnFolderOrBelow) {
  std::vector<Include> includes = ProjectIncludes();
  ASSERT_GT(includes.size(), 50u) << "the source tree was not found at " << REVERTOR_SOURCE_DIR;
  for (const Include& include : includes) {
    std::string from = LayerOf(include.from);
    std::string to = LayerOf(include.to);
    ASSERT_TRUE(kMayInclude.count(from)) << include.from << " is in a folder of no known layer";
    ASSERT_TRUE(kMayInclude.count(to))
        << include.from << " includes " << include.to << ", which is in no known layer";
    if (from == to) continue;
    EXPECT_TRUE(kMayInclude.at(from).count(to))
        << include.from << " includes " << include.to << " from a layer above or beside it";
  }
}

// A host folder's headers are the host's own business (its job control, its
// temporary names, its link walk), and so is what the hosts share among themselves:
// only files of the host layer include them, and no host includes another's, so a
// host is added or changed without touching the rest.
TEST(IncludeLayers, HostHeadersStayInTheirHost) {
  static const std::regex kHostFolder("^host/(posix|windows|web)/");
  const std::set<std::string> kSharedByHosts = {"host/terminal_sequences.h",
                                                "host/process_end_steps.h"};
  std::smatch match;
  for (const Include& include : ProjectIncludes()) {
    if (kSharedByHosts.count(include.to)) {
      EXPECT_EQ(LayerOf(include.from), "host")
          << include.from << " includes " << include.to << ", which only the hosts use";
    } else if (std::regex_search(include.to, match, kHostFolder)) {
      EXPECT_TRUE(include.from.starts_with(match[0].str()))
          << include.from << " includes " << include.to << ", a header of another host";
    }
  }
}

TEST(IncludeLayers, NoUnitsDependOnEachOther) {
  std::map<std::string, std::set<std::string>> uses;
  for (const Include& include : ProjectIncludes()) {
    std::string from = UnitOf(include.from);
    std::string to = UnitOf(include.to);
    if (from != to) uses[from].insert(to);
  }
  ASSERT_FALSE(uses.empty());

  // Depth-first search; reaching a unit that is still on the path closes a loop.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const std::string& next : uses[unit]) {
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          loop += *it + " -> ";
        ADD_FAILURE() << "units depend on each other: " << loop << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& [unit, _] : uses)
    if (state[unit] == 0) visit(unit);
}

}  // namespace
