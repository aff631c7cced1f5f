// The start-up's decisions over a stand-in operating system: which boxes in
// which order, the exit code, and what the runtime library's run received.
#include "core/buildconstants.h"
#include "launcher/startup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

namespace ovaft::launcher {
namespace {

// One call of the library's run entry. The tail is copied into a string so that it can be compared
// after runLauncher() has returned.
struct Run {
    void* instance = nullptr;
    std::string tail;
    std::uint32_t release = 0;
};

// What the stand-in library answers, and what its run was handed.
struct LibraryAnswers {
    // The defaults are a generation and a release that the launcher accepts, so a test changes
    // just the value it is about.
    std::int32_t generation = build::kRuntimeGeneration;
    std::uint32_t release = build::kRuntimeRelease;
    std::vector<Run> runs;
};
// The entry points below are plain functions without an object, so they reach the current test's
// answers through this pointer. SetUp() sets it and TearDown() clears it; they must not be called
// outside that span.
LibraryAnswers* answers = nullptr;

// findExport() hands these functions out as void*, so the compiler cannot compare them with the
// types the launcher calls them through. Parameters, result and calling convention have to be kept
// equal by hand.
std::int32_t OVAFT_RUNTIME_CALL fakeGeneration() { return answers->generation; }
std::uint32_t OVAFT_RUNTIME_CALL fakeRelease() { return answers->release; }
void OVAFT_RUNTIME_CALL fakeRun(void* instance, const char* tail, std::uint32_t release) {
    answers->runs.push_back({instance, tail, release});
}

// Just the addresses of these two are used, as distinct handles that are not null.
int libraryByName;
int libraryByPath;

// Answers the launcher's questions from the fields a test sets and records what the launcher did.
// In its default state no library is found by name and none is registered, so a start ends with
// the not-found text. Assigning a fresh FakePlatform clears settings and records together, which
// the table tests do for each row.
class FakePlatform final : public Platform {
public:
    // Set up by the test.
    bool loadsByName = false;
    // No value stands for a missing registration, which differs from an empty text that was read.
    std::optional<std::string> registration;  // raw value as read
    bool registeredLoads = true;
    bool classIdConverts = true;
    std::set<std::string> missingExports;
    bool windowsPath = false;
    std::optional<std::string> path;
    bool pathCanBeSet = true;
    unsigned long lastError = 8;

    // Recorded.
    std::vector<std::string> loads;
    std::vector<std::string> boxes;
    std::vector<std::string> pathsSet;
    int registrationReads = 0;
    int oleInits = 0;
    int oleUninits = 0;

    void initializeOle() override { ++oleInits; }
    void uninitializeOle() override { ++oleUninits; }
    // The request is recorded before it is answered, so `loads` lists failed attempts too, in
    // order. Whatever is not the plain library name counts as the registered path.
    LibraryHandle loadLibrary(const std::string& nameOrPath) override {
        loads.push_back(nameOrPath);
        if (nameOrPath == runtime::kLibraryName) return loadsByName ? &libraryByName : nullptr;
        return registeredLoads ? &libraryByPath : nullptr;
    }
    void* findExport(LibraryHandle, const char* name) override {
        if (missingExports.count(name)) return nullptr;
        const runtime::EntryNames& n = runtime::kEntryNames;
        if (std::string(name) == n.generation) return reinterpret_cast<void*>(&fakeGeneration);
        if (std::string(name) == n.release) return reinterpret_cast<void*>(&fakeRelease);
        if (std::string(name) == n.run) return reinterpret_cast<void*>(&fakeRun);
        return nullptr;
    }
    // Uses the real conversion, so the text that reaches readRegistration() is the one the
    // launcher would really look up.
    std::optional<std::string> classIdText() override {
        if (!classIdConverts) return std::nullopt;
        return classIdToText(runtime::kClassId);
    }
    std::optional<std::string> readRegistration(const std::string& classId) override {
        ++registrationReads;
        EXPECT_EQ(classId, "{55CD2861-5FA9-4687-B5A1-08872B13267A}");
        return registration;
    }
    bool putsFolderOnPath() const override { return windowsPath; }
    std::optional<std::string> pathVariable() override { return path; }
    bool setPathVariable(const std::string& value) override {
        pathsSet.push_back(value);
        return pathCanBeSet;
    }
    unsigned long lastErrorCode() override { return lastError; }
    LeadByteTest leadByteTest() override { return nullptr; }
    void showError(const std::string& text) override { boxes.push_back(text); }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { answers = &library; }
    void TearDown() override { answers = nullptr; }

    // The two blanks after "first" show whether the tail arrives unchanged or has been split and
    // joined again.
    int start() { return runLauncher(os, &instance, "first  second third"); }

    LibraryAnswers library;
    FakePlatform os;
    int instance = 0;
};

const std::string kRegistered = "C:\\apps\\lib\\TVKRT40.DLL";

// One row: what the system and the library answer, then the boxes expected in order and whether
// the library's run is reached. A null `missingExport` means that all three entries are present.
struct DecisionCase {
    const char* what;
    bool byName;
    std::optional<std::string> registration;
    bool registeredLoads;
    const char* missingExport;
    std::int32_t generation;
    std::uint32_t release;
    std::vector<std::string> boxes;
    bool runs;
};

// The rows fix the order of the decisions: library by name, registered path, the three entries,
// generation, then release. A generation of 12 with release 0x01D6FFFF fails both version checks
// and must give the generation's text alone.
TEST_F(StartupTest, DecisionTable) {
    const std::uint32_t r = build::kRuntimeRelease;
    // The generations and the border releases are written as numbers, so a changed build constant
    // makes rows fail and does not shift the expectations with it. 0x80000000 would be negative as
    // a signed number and look older than 0x01D70000; as unsigned it is newer and is accepted.
    const std::vector<DecisionCase> cases = {
        {"found by name", true, std::nullopt, true, nullptr, 11, r, {}, true},
        {"found by name, a registered copy is not looked at", true, kRegistered, true, nullptr, 11, r, {}, true},
        {"neither found by name nor registered", false, std::nullopt, true, nullptr, 11, r, {kNotFoundText}, false},
        {"registered path loads", false, kRegistered, true, nullptr, 11, r, {}, true},
        {"registered path does not load", false, kRegistered, false, nullptr, 11, r, {kNotFoundText}, false},
        {"generation entry missing", true, std::nullopt, true, runtime::kEntryNames.generation, 11, r,
         {kNotFoundText}, false},
        {"release entry missing", true, std::nullopt, true, runtime::kEntryNames.release, 11, r, {kNotFoundText},
         false},
        {"run entry missing", true, std::nullopt, true, runtime::kEntryNames.run, 11, r, {kNotFoundText}, false},
        {"generation 12, release high", true, std::nullopt, true, nullptr, 12, 0xFFFFFFFFu, {kOutOfDateText}, false},
        {"generation 10", true, std::nullopt, true, nullptr, 10, r, {kOutOfDateText}, false},
        {"generation 12 and an old release: the generation is told", true, std::nullopt, true, nullptr, 12,
         0x01D6FFFFu, {kOutOfDateText}, false},
        {"release one below", true, std::nullopt, true, nullptr, 11, 0x01D6FFFFu, {kVersionOutOfDateText}, false},
        {"release exactly the minimum", true, std::nullopt, true, nullptr, 11, 0x01D70000u, {}, true},
        {"release above, compared unsigned", true, std::nullopt, true, nullptr, 11, 0x80000000u, {}, true},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both objects start afresh for each row, or the counts and recorded calls of earlier rows
        // would add up.
        library = LibraryAnswers{c.generation, c.release, {}};
        os = FakePlatform();
        os.loadsByName = c.byName;
        os.registration = c.registration;
        os.registeredLoads = c.registeredLoads;
        if (c.missingExport) os.missingExports.insert(c.missingExport);

        const int code = start();

        EXPECT_EQ(os.boxes, c.boxes);
        EXPECT_EQ(code, c.runs ? 0 : -1);
        // This has to be an ASSERT, because `runs[0]` is read below and would not exist after a
        // missing call.
        ASSERT_EQ(library.runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(library.runs[0].instance, &instance);
            EXPECT_EQ(library.runs[0].tail, "first  second third");
            // The library is handed the launcher's required release, not its own answer: the row
            // that answers 0x80000000 still receives 0x01D70000.
            EXPECT_EQ(library.runs[0].release, 0x01D70000u);
        }
        // OLE for the whole run, given back only when the program ended normally.
        EXPECT_EQ(os.oleInits, 1);
        EXPECT_EQ(os.oleUninits, c.runs ? 1 : 0);
        // The registration is read once, and only after the search by name has failed.
        EXPECT_EQ(os.registrationReads, c.byName ? 0 : 1);
        // `windowsPath` is off in all rows, so even a registered library must leave PATH alone.
        EXPECT_TRUE(os.pathsSet.empty());
        if (!c.byName && c.registration) {
            EXPECT_EQ(os.loads, (std::vector<std::string>{runtime::kLibraryName, kRegistered}));
        }
    }
}

// The registration file's first line is the path; the line end and the second line must not reach
// loadLibrary(). A PATH is provided to show that it is left as it was.
TEST_F(StartupTest, RegisteredPathIsLoadedAsReadWithoutTouchingPathOffWindows) {
    os.registration = std::string("/opt/ovaft/lib/libTVKRT40.so\n# second line\n");
    os.path = "/usr/bin:/bin";
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(os.loads.back(), "/opt/ovaft/lib/libTVKRT40.so");
    EXPECT_TRUE(os.pathsSet.empty());
    EXPECT_TRUE(os.boxes.empty());
}

TEST_F(StartupTest, OnWindowsTheLibraryFolderGoesInFrontOfPath) {
    struct Case {
        std::optional<std::string> oldPath;
        std::string newPath;
    };
    // The folder keeps its drive and closing backslash and is followed by a semicolon, then the
    // old value. A PATH that is missing and one that is empty give the same result, with the
    // semicolon at the end.
    for (const Case& c : {Case{"C:\\Windows;C:\\bin", "C:\\apps\\lib\\;C:\\Windows;C:\\bin"},
                          Case{std::nullopt, "C:\\apps\\lib\\;"}, Case{"", "C:\\apps\\lib\\;"}}) {
        SCOPED_TRACE(c.newPath);
        library = LibraryAnswers();
        os = FakePlatform();
        os.windowsPath = true;
        os.registration = kRegistered;
        os.path = c.oldPath;
        EXPECT_EQ(start(), 0);
        EXPECT_EQ(os.pathsSet, std::vector<std::string>{c.newPath});
        // The load still uses the full registered path, not the bare name that the new PATH would
        // allow.
        EXPECT_EQ(os.loads.back(), kRegistered);
        EXPECT_TRUE(os.boxes.empty());
    }
}

// The failure to set PATH is told first, with the system's error code in decimal; the not-found
// text follows because no library was obtained.
TEST_F(StartupTest, PathThatCannotBeSetGivesTwoBoxesAndNoLoad) {
    os.windowsPath = true;
    os.registration = kRegistered;
    os.pathCanBeSet = false;
    os.lastError = 203;
    EXPECT_EQ(start(), -1);
    EXPECT_EQ(os.boxes, (std::vector<std::string>{
                            "Tarvik Controls and Runtime Module path could not be set. Error code: 203. Program "
                            "terminating",
                            kNotFoundText}));
    // The one load is the earlier attempt by name. The registered path is not tried once PATH
    // could not be set.
    EXPECT_EQ(os.loads, std::vector<std::string>{runtime::kLibraryName});
    EXPECT_TRUE(library.runs.empty());
}

TEST_F(StartupTest, UnusableRegistrationsYieldNoLibraryAndNoLoad) {
    const std::string fills(kPathBufferSize, 'x');
    struct Case {
        const char* what;
        std::optional<std::string> raw;
        bool converts;
    };
    // The empty first line is not skipped in favour of the usable path on the second. In the last
    // row a good registration exists but cannot be asked for without the class identifier's text,
    // hence the expected read count of 0.
    for (const Case& c : {Case{"value fills the buffer", fills, true}, Case{"empty value", std::string(), true},
                          Case{"empty first line", std::string("\n/lib/x.so\n"), true},
                          Case{"class identifier not converted", kRegistered, false}}) {
        SCOPED_TRACE(c.what);
        library = LibraryAnswers();
        os = FakePlatform();
        // With this on, a value that was wrongly accepted would also leave a trace in `pathsSet`.
        os.windowsPath = true;
        os.registration = c.raw;
        os.classIdConverts = c.converts;
        EXPECT_EQ(start(), -1);
        EXPECT_EQ(os.boxes, std::vector<std::string>{kNotFoundText});
        EXPECT_EQ(os.loads, std::vector<std::string>{runtime::kLibraryName});
        EXPECT_EQ(os.registrationReads, c.converts ? 1 : 0);
        EXPECT_TRUE(os.pathsSet.empty());
    }
}

TEST(RegistrationValue, TheBufferRule) {
    const std::string longest(kPathBufferSize - 1, 'p');
    struct Case {
        std::string raw;
        std::optional<std::string> value;
    };
    // The value ends at the first line end or null character, and its length is counted up to
    // there: 259 characters plus a line end are still accepted, while 260 without one are not. The
    // row with "garbage" gives its length, 25, because a string built from the literal alone would
    // stop at the embedded null.
    const std::vector<Case> cases = {
        {"/usr/lib/ovaft/libTVKRT40.so", "/usr/lib/ovaft/libTVKRT40.so"},
        {"/usr/lib/ovaft/libTVKRT40.so\n", "/usr/lib/ovaft/libTVKRT40.so"},
        {"/usr/lib/ovaft/libTVKRT40.so\r\nmore", "/usr/lib/ovaft/libTVKRT40.so"},
        {std::string("C:\\a\\TVKRT40.DLL\0garbage", 25), "C:\\a\\TVKRT40.DLL"},
        {longest, longest},                               // terminator forced after 259 characters
        {longest + "\n", longest},
        {std::string(kPathBufferSize, 'p'), std::nullopt},  // fills the buffer: unreadable
        {std::string(kPathBufferSize + 40, 'p'), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // The length tells the long rows apart without printing hundreds of equal letters.
        SCOPED_TRACE(c.raw.size());
        EXPECT_EQ(registrationValue(c.raw), c.value);
    }
}

TEST(RegistrationFiles, UserFolderFirstThenEachSystemFolder) {
    const std::string id = classIdToText(runtime::kClassId);
    // The expected file names below spell the identifier out, so its text is settled first;
    // otherwise each row would fail for the same reason.
    ASSERT_EQ(id, "{55CD2861-5FA9-4687-B5A1-08872B13267A}");
    const std::string tail = "/ovaft/CLSID/{55CD2861-5FA9-4687-B5A1-08872B13267A}/InprocServer32";
    struct Case {
        const char* configHome;
        const char* home;
        const char* configDirs;
        std::vector<std::string> files;
    };
    // An empty variable counts as unset and gives the defaults, a closing slash is dropped, and
    // relative or empty entries are passed over. In the last row the relative user folder is
    // refused and there is no home to fall back on, so just the system folders /a and /b remain.
    const std::vector<Case> cases = {
        {nullptr, "/home/ann", nullptr, {"/home/ann/.config" + tail, "/etc/xdg" + tail}},
        {"", "/home/ann", "", {"/home/ann/.config" + tail, "/etc/xdg" + tail}},
        {"/cfg/", "/home/ann", "/a:/b/", {"/cfg" + tail, "/a" + tail, "/b" + tail}},
        {"relative", nullptr, "/a::rel:/b", {"/a" + tail, "/b" + tail}},
    };
    for (const Case& c : cases) EXPECT_EQ(registrationFiles(c.configHome, c.home, c.configDirs, id), c.files);
}

// The program's own name is left out, so one argument gives an empty tail. Quotes are not put
// back: "two words" becomes indistinguishable from two arguments. An empty last argument still
// gets its blank, which leaves one at the end.
TEST(CommandTail, ArgumentsJoinedBySingleBlanks) {
    char a0[] = "ovaft", a1[] = "-x", a2[] = "two words", a3[] = "";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    EXPECT_EQ(commandTail(1, argv), "");
    EXPECT_EQ(commandTail(3, argv), "-x two words");
    EXPECT_EQ(commandTail(4, argv), "-x two words ");
}

}  // namespace
}  // namespace ovaft::launcher
