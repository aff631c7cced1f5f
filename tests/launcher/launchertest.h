// Running a program with an environment of its own and what it wrote.
#pragma once

#include <string>
#include <vector>

namespace ovaft::launcher::test {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` (after its name) and exactly the environment `env`.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env);

// The same, started and left running until finish() is called.
class Running {
public:
    Running(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    bool started() const { return pid_ > 0; }
    bool hasEnded();
    Outcome finish();
    void stop();

private:
    std::string folder_;
    int pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// The standard output of a shell command.
std::string commandOutput(const std::string& command);

}  // namespace ovaft::launcher::test
