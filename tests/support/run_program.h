#pragma once
// Runs an independent checker program (iconv, ffprobe, xmllint, ...) on
// bytes and returns what it printed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
};

// Runs argv[0] found on PATH with the given arguments and standard input;
// nothing when it could not be started.
std::optional<ProgramResult> run_program(const std::vector<std::string>& argv, std::string_view input = {});

}  // namespace test_support
