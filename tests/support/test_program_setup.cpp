// Built into every test program, so that any run of it, inside ctest or
// not, runs the same way: under the sanitizers, and in a temporary folder
// of its own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

// intercept_tls_get_addr=0: when the runtime records a thread's dynamic TLS
// block it guesses the block's bounds from the bytes in front of it, and a
// wrong guess (the GL driver's blocks, depending on where they land) makes
// the leak check at exit read a wild range and die. Without the record the
// blocks are still scanned: they are heap memory reached from each thread's
// vector of TLS blocks.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" KOBU_LSAN_SUPPRESSIONS ":print_suppressions=0:intercept_tls_get_addr=0";
}

namespace {

// Test programs run side by side, one per core: the software rasteriser's
// own worker per core would only oversubscribe the machine. A value set
// from outside is kept.
[[maybe_unused]] const bool rasterise_on_calling_thread = setenv("LP_NUM_THREADS", "0", 0) == 0;

// The program keeps its work files (window layouts, downloads, its remote
// socket) in one folder per user under TMPDIR. Test programs that ctest runs
// side by side would meet there and read each other's files, so each takes
// a fresh TMPDIR for its run; the programs it starts inherit it and use it
// as it is. Only the process that made it removes it: a forked child that
// exits leaves it to its parent.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    const char* made = std::getenv(kMadeBy);
    if (tmpdir != nullptr && made != nullptr && std::string_view(tmpdir) == made) return;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "kobu-tests-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) {
      std::perror("no temporary folder for the test program");
      std::abort();
    }
    path_ = pattern;
    maker_ = getpid();
    setenv("TMPDIR", path_.c_str(), 1);
    setenv(kMadeBy, path_.c_str(), 1);
    // The records of writes in progress too (the user's own stay apart).
    setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
  ~OwnTemporaryFolder() {
    if (path_.empty() || getpid() != maker_) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }

 private:
  static constexpr const char* kMadeBy = "KOBU_TEST_PROGRAM_TMPDIR";
  std::string path_;
  pid_t maker_ = 0;
};

const OwnTemporaryFolder own_temporary_folder;

}  // namespace
