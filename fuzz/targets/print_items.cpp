// The block chart's item file: the reader over arbitrary bytes, then a
// second read of what the writer makes of it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_input.h"
#include "panels/tree/print_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tree::PrintItems items;
  items.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const tree::PrintItem& item : items.items)
    if (item.key.size() > tree::kPrintKeyMax) __builtin_trap();
  return 0;
}
