// Feeds every file named, and every file below every folder named, to the
// target once: the corpora and the kept reproducers replay as an ordinary
// test under the build's sanitizers. A reproducer's ".expect" file is a
// statement about it, not an input: the target checks it. Fails when no
// input was found or a statement does not hold.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr const char* kStatementExtension = ".expect";

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replays one input; false when its statement does not hold.
bool run_file(const std::filesystem::path& file) {
  const std::string bytes = read_file(file);
  std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const std::filesystem::path statement = std::filesystem::path(file).replace_extension(kStatementExtension);
  if (!std::filesystem::is_regular_file(statement)) return true;
  if (fuzz::check_statement == nullptr) {
    std::fprintf(stderr, "%s: this target checks no statement\n", statement.c_str());
    return false;
  }
  const std::string failure = fuzz::check_statement(bytes, read_file(statement));
  if (failure.empty()) return true;
  std::fprintf(stderr, "%s does not hold: %s\n", statement.c_str(), failure.c_str());
  return false;
}

bool is_input(const std::filesystem::path& file) { return file.extension() != kStatementExtension; }

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      if (std::filesystem::is_regular_file(path) && is_input(path)) files.push_back(path);
      continue;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      if (entry.is_regular_file() && is_input(entry.path())) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  int failed = 0;
  for (const auto& file : files) failed += run_file(file) ? 0 : 1;
  if (files.empty()) std::fprintf(stderr, "no inputs\n");
  if (failed > 0) std::fprintf(stderr, "%d statements do not hold\n", failed);
  return !files.empty() && failed == 0 ? 0 : 1;
}
