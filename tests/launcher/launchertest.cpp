/*
 * Runs a child program through posix_spawn with its output and error text sent to files in a fresh
 * temporary folder, and reads those files back once the child has ended. The constructor starts
 * the child, hasEnded() polls it and finish() waits for it; both wait paths share `status_` and
 * `ended_`, so a child is reaped once. The destructor stops the child before it removes the folder
 * that the child writes to. runProgram() is the whole sequence in one call.
 */
#include "launchertest.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ovaft::launcher::test {

namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result points into the strings of `words`, so that vector must outlive it unchanged. The
// closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (std::string& w : words) result.push_back(w.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

Running::Running(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env) {
    char folder[] = "/tmp/ovaft-run-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    const std::string outFile = folder_ + "/out";
    const std::string errFile = folder_ + "/err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = env;
    std::vector<char*> argPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(envp);
    pid_t pid = 0;
    // When the start fails `pid_` keeps its -1, which started(), hasEnded() and finish() all test.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argPointers.data(), envPointers.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

Running::~Running() {
    stop();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

bool Running::hasEnded() {
    if (pid_ <= 0 || ended_) return true;
    ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return ended_;
}

Outcome Running::finish() {
    Outcome outcome;
    if (pid_ <= 0) return outcome;
    if (!ended_) ended_ = waitpid(pid_, &status_, 0) == pid_;
    // An exit status lies in 0 to 255, so adding 1000 keeps a death by signal apart from it:
    // SIGTERM, 15, gives 1015.
    outcome.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : 1000 + WTERMSIG(status_);
    outcome.out = slurp(folder_ + "/out");
    outcome.err = slurp(folder_ + "/err");
    return outcome;
}

void Running::stop() {
    if (pid_ > 0 && !hasEnded()) {
        kill(pid_, SIGTERM);
        finish();
    }
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    Running running(program, args, env);
    return running.finish();
}

// Reads until fread() returns 0. The result is empty when the pipe cannot be opened, and the exit
// status of the command is not reported.
std::string commandOutput(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

}  // namespace ovaft::launcher::test
