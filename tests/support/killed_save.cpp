// A save of a file of several names that kills itself at one step of its
// write over the file's bytes, as a power cut or a kill would stop it.
// A process of its own, not a fork of the test: a fork of a test holding
// other threads (a view's timers, the GL driver's) may inherit their
// allocator locks taken, and the save's own threads then wait forever.
// usage: killed_save <step> <offset> <target> <file holding the new text>
//        exits 3 when the save ran to its end unkilled, 2 on bad use
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/atomic_file.h"
#include "platform/cut_write.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const auto step = static_cast<platform::CutWriteStep>(std::strtol(argv[1], nullptr, 10));
  const std::uint64_t offset = std::strtoull(argv[2], nullptr, 10);
  std::ifstream in(argv[4], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return 2;
  platform::set_cut_write_step_hook([&](platform::CutWriteStep at, std::uint64_t where) {
    if (at == step && where == offset) std::raise(SIGKILL);
  });
  platform::write_file_atomic(argv[3], text);
  return 3;
}
