// Paste lists: "|"-ended entries of ";"-separated parts. A list read and
// written back must read back to the same text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "scene/record/cobjecta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::as_text(data, size);
  COBJECTA record(nullptr, nullptr, nullptr);
  record.ParsePasteList(text.c_str());
  const std::string list = record.FormatPasteList();
  record.ParsePasteList(list.c_str());
  const std::string again = record.FormatPasteList();
  if (again != list) {
    std::fprintf(stderr, "written:   %s\nreads as:  %s\n", list.c_str(), again.c_str());
    std::abort();
  }
  return 0;
}
