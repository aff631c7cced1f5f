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

// The standard output of a shell command.
std::string commandOutput(const std::string& command);

}  // namespace ovaft::launcher::test
