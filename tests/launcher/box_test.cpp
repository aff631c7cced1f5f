// The launcher's box on a real (virtual) display: caption "Error", waiting for
// the person, and the refusal's exit code once it is answered.
#include "launcher/startup.h"
#include "launchertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace ovaft::launcher {
namespace {

using namespace std::chrono_literals;
using test::commandOutput;

// Error output is dropped, so a failed call, such as one made before the server is up, gives an
// empty string; the polling loops rely on that.
std::string xdotool(const std::string& display, const std::string& args) {
    return commandOutput("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

TEST(ErrorBox, ShownWithCaptionErrorWhereADisplayIs) {
    if (!fs::exists("/usr/bin/Xvfb") || commandOutput("command -v xdotool").empty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup-deps.sh installs them)";

    // Takes the first display number with neither a lock file nor a socket, so a running server is
    // not disturbed. If /tmp/.X150-lock exists, :151 is tried next.
    int number = 150;
    while (number < 200 && (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
                            fs::exists("/tmp/.X11-unix/X" + std::to_string(number))))
        ++number;
    const std::string display = ":" + std::to_string(number);
    test::Running server("/usr/bin/Xvfb", {display, "-screen", "0", "800x500x24", "-nolisten", "tcp", "-ac"},
                         {"PATH=/usr/bin:/bin"});
    ASSERT_TRUE(server.started());
    for (int i = 0; i < 100 && xdotool(display, "getdisplaygeometry").empty(); ++i) std::this_thread::sleep_for(100ms);
    ASSERT_FALSE(xdotool(display, "getdisplaygeometry").empty()) << "Xvfb did not start on " << display;

    // A writable array, because mkdtemp replaces the XXXXXX in place.
    char folder[] = "/tmp/ovaft-box-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path root = folder;
    fs::create_directories(root / "bin");
    // The launcher is copied alone, and its home and configuration folders point into this new
    // folder, so it finds no runtime library and must show its refusal.
    fs::copy_file(OVAFT_LAUNCHER_PATH, root / "bin" / "ovaft");
    fs::permissions(root / "bin" / "ovaft", fs::perms::owner_all);

    test::Running launcher((root / "bin" / "ovaft").string(), {},
                           {"PATH=/usr/bin:/bin", "HOME=" + root.string(), "XDG_RUNTIME_DIR=" + root.string(),
                            "XDG_CONFIG_HOME=" + (root / "config").string(),
                            "XDG_CONFIG_DIRS=" + (root / "sys").string(), "DISPLAY=" + display});
    std::string boxes;
    // Polls for about 15 seconds, but gives up at once if the launcher ends without a box.
    for (int i = 0; i < 150 && boxes.empty() && !launcher.hasEnded(); ++i) {
        std::this_thread::sleep_for(100ms);
        boxes = xdotool(display, "search --onlyvisible --name '^Error$'");
    }
    ASSERT_FALSE(boxes.empty()) << "no box named Error";
    // The search prints one window id per line, so one newline means one box.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(launcher.hasEnded()) << "the box did not wait for an answer";

    // Return goes to the id before the first newline, which leaves the line end out of the
    // command.
    xdotool(display, "key --window " + boxes.substr(0, boxes.find('\n')) + " Return");
    const test::Outcome outcome = launcher.finish();
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_TRUE(outcome.err.starts_with(std::string(kNotFoundText) + "\n")) << outcome.err;
    fs::remove_all(root);
}

}  // namespace
}  // namespace ovaft::launcher
