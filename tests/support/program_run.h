#pragma once

#include <string>
#include <vector>

namespace tillview::testing {

// What a program run to its end did.
struct ProgramRun {
  int status = -1;  // its exit status; -1 when it did not exit by itself
  std::string out;
  std::string errors;
};

// This process's environment without the variables named (NAME, without "=").
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);

// Runs `program` with `arguments` and exactly `environment` ("NAME=value" each), its standard
// input empty, and waits for it to end.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment);

// A program built beside the running test program, such as "ecrsim".
std::string ProgramBesideThisOne(const std::string& name);

}  // namespace tillview::testing
