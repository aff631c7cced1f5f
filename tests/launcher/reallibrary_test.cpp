// The real launcher against small real libraries built for the test: what it
// loads, in which order, what it refuses and with which words, and that it
// leaves PATH alone. The dynamic loader's own variables are cleared.
#include "launcher/startup.h"
#include "launchertest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ovaft::launcher {
namespace {

using test::Outcome;

// Relative to a configuration folder; the file InprocServer32 inside it holds the library's path
// on its first line.
const std::string kClassFolder = "ovaft/CLSID/{55CD2861-5FA9-4687-B5A1-08872B13267A}";

fs::path fake(const std::string& name) { return fs::path(OVAFT_FAKES_DIR) / ("lib" + name + ".so"); }

class RealLibraryTest : public ::testing::Test {
protected:
    // Each test works in a folder tree of its own. The launcher is copied into it so that a test
    // decides what lies beside the launcher.
    void SetUp() override {
        char folder[] = "/tmp/ovaft-launcher-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        fs::create_directories(root / "bin");
        fs::create_directories(root / "home");
        launcher = root / "bin" / "ovaft";
        fs::copy_file(OVAFT_LAUNCHER_PATH, launcher);
        fs::permissions(launcher, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root); }

    // The library found by name: beside the launcher, through its RUNPATH.
    void placeBeside(const std::string& name) { fs::copy_file(fake(name), root / "bin" / "libTVKRT40.so"); }

    // A copy of a stand-in somewhere else, returned by its full path.
    fs::path installElsewhere(const std::string& name) {
        fs::create_directories(root / "elsewhere");
        const fs::path target = root / "elsewhere" / ("lib" + name + ".so");
        fs::copy_file(fake(name), target, fs::copy_options::overwrite_existing);
        return target;
    }

    // The content is written exactly as given, without an added line end, and replaces what an
    // earlier call wrote. Tests depend on both: some count characters, others register several
    // libraries in turn.
    void writeRegistration(const fs::path& configFolder, const std::string& content) {
        fs::create_directories(configFolder / kClassFolder);
        std::ofstream(configFolder / kClassFolder / "InprocServer32", std::ios::binary) << content;
    }
    void registerLibrary(const std::string& name) { writeRegistration(root / "config", installElsewhere(name).string() + "\n"); }

    // The child sees these variables and no others, so a registration or a loader setting of the
    // machine running the tests cannot change the outcome. The configuration folders are merely
    // named here; they exist once writeRegistration() has made them.
    Outcome start(const std::vector<std::string>& args = {"a", "b"}) {
        return test::runProgram(launcher.string(), args,
                                {"PATH=/usr/bin:/bin", "HOME=" + (root / "home").string(),
                                 "XDG_CONFIG_HOME=" + (root / "config").string(),
                                 "XDG_CONFIG_DIRS=" + (root / "sys1").string() + ":" + (root / "sys2").string()});
    }

    // The PATH in this line repeats the one start() passes, so a launcher that changed PATH would
    // fail the comparison. The default tail likewise matches the default arguments of start().
    static std::string ran(const std::string& tag, const std::string& tail = "a b") {
        return tag + " ran: tail=[" + tail + "] release=0x01D70000 instance=given PATH=[/usr/bin:/bin]\n";
    }
    // A refusal ends with -1, which the parent sees as 255 because an exit status keeps 8 bits.
    static void expectRefused(const Outcome& o, const char* text) {
        EXPECT_EQ(o.exitCode, 255);
        EXPECT_EQ(o.err, std::string(text) + "\n");
        EXPECT_EQ(o.out, "");
    }
    static void expectRan(const Outcome& o, const std::string& line) {
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.out, line);
        EXPECT_EQ(o.err, "");
    }

    fs::path root;
    fs::path launcher;
};

TEST_F(RealLibraryTest, OneBesideTheLauncherWinsOverARegisteredOne) {
    placeBeside("fake_g11_r01D70000");
    registerLibrary("fake_g12_r01D70000");
    expectRan(start({"-x", "two words"}), ran("fake_g11_r01D70000", "-x two words"));
}

TEST_F(RealLibraryTest, RegisteredLibrariesAreCheckedLikeAnyOther) {
    struct Case {
        const char* library;
        const char* refusal;  // null: it starts
    };
    // Generation 12 is refused even with the highest release, and 0x01D6FFFF is one below the
    // accepted 0x01D70000. The last two libraries are present as files, yet get the same words as
    // a library that cannot be found.
    for (const Case& c : {Case{"fake_g12_r01D70000", kOutOfDateText}, Case{"fake_g12_rFFFFFFFF", kOutOfDateText},
                          Case{"fake_g11_r01D6FFFF", kVersionOutOfDateText}, Case{"fake_g11_r01D70000", nullptr},
                          Case{"fake_g11_without_run", kNotFoundText}, Case{"fake_g11_needs_gone", kNotFoundText}}) {
        SCOPED_TRACE(c.library);
        registerLibrary(c.library);
        const Outcome o = start();
        if (c.refusal) expectRefused(o, c.refusal);
        else expectRan(o, ran(c.library));
    }
}

TEST_F(RealLibraryTest, NoLibraryNoRegistration) { expectRefused(start(), kNotFoundText); }

// Folders are filled from the last one searched to the first, so each step must change the result.
// The refusal in the second step also shows that a bad library in sys1 does not make the launcher
// go on to the good one in sys2.
TEST_F(RealLibraryTest, RegistrationIsLookedForInTheUserFolderThenEachSystemFolder) {
    const fs::path good = installElsewhere("fake_g11_r01D70000");
    const fs::path old = installElsewhere("fake_g12_r01D70000");

    writeRegistration(root / "sys2", good.string());
    expectRan(start(), ran("fake_g11_r01D70000"));

    writeRegistration(root / "sys1", old.string());
    expectRefused(start(), kOutOfDateText);

    // The second line names the library that would be refused; running shows that the first line
    // alone counts.
    writeRegistration(root / "config", good.string() + "\n" + old.string() + "\n");
    expectRan(start(), ran("fake_g11_r01D70000"));
}

TEST_F(RealLibraryTest, ARegistrationThatFillsThePathBufferIsNotRead) {
    const fs::path library = installElsewhere("fake_g11_r01D70000");
    // The same file named with as many characters as asked for.
    auto padded = [&](std::size_t length) {
        // "/." lengthens the path by two characters without changing the file it names, and one
        // more "/" makes up an odd remainder. With 55 characters and 58 asked for, the loop
        // reaches 57 and the extra slash gives 58.
        std::string path = library.parent_path().string();
        const std::string name = "/" + library.filename().string();
        while (path.size() + name.size() + 2 <= length) path += "/.";
        if (path.size() + name.size() < length) path += "/";
        return path + name;
    };
    const std::string longest = padded(kPathBufferSize - 1);
    const std::string overfull = padded(kPathBufferSize);
    ASSERT_EQ(longest.size(), 259u);
    ASSERT_EQ(overfull.size(), 260u);
    // The file can be opened under the long name, so the refusal below comes from the length and
    // not from a missing file.
    ASSERT_TRUE(fs::exists(overfull));

    // No line end is written, so the file holds exactly 259 characters here and 260 in the next
    // step.
    writeRegistration(root / "config", longest);
    expectRan(start(), ran("fake_g11_r01D70000"));
    writeRegistration(root / "config", overfull);
    expectRefused(start(), kNotFoundText);
}

}  // namespace
}  // namespace ovaft::launcher
