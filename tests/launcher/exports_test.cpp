// What the launcher and the runtime library show the dynamic linker: their
// exports and the search path through which the library is found.
#include "core/buildconstants.h"
#include "launcher/runtimeabi.h"
#include "launchertest.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <sstream>

namespace ovaft::launcher {
namespace {

struct Symbol {
    char type;
    std::string name;
};

// Defined dynamic symbols with global binding (nm prints local ones in lower case).
std::vector<Symbol> exportedSymbols(const std::string& file) {
    // Each nm line holds an address, a type letter and a name: "0000000000001139 T run" becomes
    // {'T', "run"}. Lines with fewer than three words are skipped.
    std::istringstream lines(test::commandOutput("nm -D --defined-only '" + file + "'"));
    std::vector<Symbol> symbols;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string address, type, name;
        if (!(words >> address >> type >> name)) continue;
        const char t = type[0];
        // The letters u, v, w and i are lower case yet do not mark local symbols: they stand for
        // unique, weak and indirect ones, so they are let through by name.
        if (std::isupper(static_cast<unsigned char>(t)) || t == 'u' || t == 'v' || t == 'w' || t == 'i')
            symbols.push_back({t, name});
    }
    return symbols;
}

// Keeps code symbols only (T, W and i) and drops data.
std::set<std::string> functionsOf(const std::vector<Symbol>& symbols) {
    std::set<std::string> names;
    for (const Symbol& s : symbols)
        if (s.type == 'T' || s.type == 'W' || s.type == 'i') names.insert(s.name);
    return names;
}

TEST(Exports, RuntimeLibraryExportsItsThreeEntryPointsOnly) {
    std::set<std::string> names;
    // No filter by type here, so an exported variable fails the test just as an extra function
    // would.
    for (const Symbol& s : exportedSymbols(OVAFT_RUNTIME_PATH)) names.insert(s.name);
    EXPECT_EQ(names, (std::set<std::string>{runtime::kEntryNames.generation, runtime::kEntryNames.release,
                                            runtime::kEntryNames.run}));
}

TEST(Exports, LauncherExportsTheSplitterOnly) {
    // Only functions are judged, because an executable's dynamic table can also hold data copied
    // in from shared libraries.
    const std::set<std::string> functions = functionsOf(exportedSymbols(OVAFT_LAUNCHER_PATH));
    // Must hold before begin() is dereferenced below.
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(test::commandOutput("c++filt " + *functions.begin()),
              "gxSplitPath(char const*, char*, char*, char*, char*)\n");
}

// The search path of a file: its RUNPATH entries (an RPATH would also apply to
// what the library loads, and come before LD_LIBRARY_PATH).
std::vector<std::string> runpathOf(const std::string& file) {
    const std::string dynamic = test::commandOutput("readelf -d '" + file + "'");
    EXPECT_EQ(dynamic.find("(RPATH)"), std::string::npos) << dynamic;
    const std::string tag = "Library runpath: [";
    const std::size_t start = dynamic.find(tag);
    if (start == std::string::npos) return {};
    const std::string value = dynamic.substr(start + tag.size(), dynamic.find(']', start) - start - tag.size());
    std::vector<std::string> entries;
    // Splits at colons; the last entry has none after it and is added after the loop. "$ORIGIN:"
    // gives "$ORIGIN" and "", and the empty entry is kept so that the caller's check can reject
    // it.
    std::size_t from = 0;
    for (std::size_t colon; (colon = value.find(':', from)) != std::string::npos; from = colon + 1)
        entries.push_back(value.substr(from, colon - from));
    entries.push_back(value.substr(from));
    return entries;
}

TEST(Exports, BothAreFoundBesideEachOtherThroughRunpath) {
    // An empty entry would search the working folder.
    const std::vector<std::string> launcher = runpathOf(OVAFT_LAUNCHER_PATH);
    ASSERT_FALSE(launcher.empty());
    EXPECT_EQ(launcher.front(), "$ORIGIN");
    for (const std::string& entry : launcher) EXPECT_TRUE(entry.starts_with("$ORIGIN")) << entry;
    EXPECT_EQ(runpathOf(OVAFT_RUNTIME_PATH), std::vector<std::string>{"$ORIGIN"});
}

TEST(Exports, RuntimeLibraryLoadsWithAllItsDependenciesAndAnswersItsVersion) {
    // RTLD_NOW resolves all undefined functions at load, so a missing dependency fails here and
    // not at a later call.
    void* library = dlopen(OVAFT_RUNTIME_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto generation =
        reinterpret_cast<runtime::GenerationEntry>(dlsym(library, runtime::kEntryNames.generation));
    const auto release = reinterpret_cast<runtime::ReleaseEntry>(dlsym(library, runtime::kEntryNames.release));
    // Checked before the two calls below; the run entry is only looked up, not called.
    ASSERT_TRUE(generation && release && dlsym(library, runtime::kEntryNames.run));
    EXPECT_EQ(generation(), 11);
    EXPECT_EQ(release(), 0x01D70000u);
}

}  // namespace
}  // namespace ovaft::launcher
