// Table files: the reader over arbitrary bytes, lookups of what it read,
// and a second read of what the writer makes of it.
#include "fuzz/fuzz_input.h"
#include "panels/tables/canarw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Canarw tables;
  tables.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string cell;
  for (int column = -1; column < 8; ++column) {
    tables.GetText("\x83\x82\x81\x5b\x83\x68", "\x95\xfb\x96\x40", column, cell);
    static_cast<void>(tables.GetInt("\x8f\xf0\x8c\x8f", "ANDOR", column, 0));
  }
  tables.SetText("", "key", 40, "value");
  Canarw again;
  again.ReadText(tables.WrittenText());
  return 0;
}
