// Shift-JIS conversion at the program's boundaries (file names, widgets,
// clipboard), against a plain copy of the same bytes.
#include "platform/text_codec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

std::string japanese_text(std::size_t bytes) {
  const std::string line = "\x8C\x9A\x95\xA8\x81\x40room-12\x09\x95\x94\x95\x69\r\n";  // 建物　room-12<TAB>部品
  std::string out;
  while (out.size() < bytes) out += line;
  return out;
}

void BM_Cp932ToUtf8(benchmark::State& state) {
  const std::string text = japanese_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::cp932_to_utf8(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf8)->Arg(64)->Arg(64 << 10);

void BM_Utf8ToCp932(benchmark::State& state) {
  const std::string text = platform::cp932_to_utf8(japanese_text(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(platform::utf8_to_cp932(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToCp932)->Arg(64)->Arg(64 << 10);

void BM_PlainCopy(benchmark::State& state) {
  const std::string text = japanese_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string copy(text.size(), '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainCopy)->Arg(64)->Arg(64 << 10);

}  // namespace
