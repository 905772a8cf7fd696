/*
 * Runs a program with its standard input and output redirected to files in a temporary folder, so
 * neither side can block on a full pipe. The output is read only after the child has ended, and
 * the folder goes when the call returns. Standard error is not captured.
 */
#include "tests/support/run_program.h"

#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace test_support {

std::optional<ProgramResult> run_program(const std::vector<std::string>& argv, std::string_view input) {
  if (argv.empty()) return std::nullopt;
  TempDir dir;
  const auto in_path = dir.write("stdin", input);
  const auto out_path = dir.path() / "stdout";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return std::nullopt;

  ProgramResult result;
  // A child ended by a signal has no exit status and gives -1; one that exits with 3 gives 3.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(out_path, std::ios::binary);
  std::ostringstream buffer;
  buffer << out.rdbuf();
  result.out = buffer.str();
  return result;
}

}  // namespace test_support
