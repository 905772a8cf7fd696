// Shift-JIS conversion at the program's boundaries (file names, widgets,
// clipboard), against a plain copy of the same bytes. After timing, each
// result is checked against the text written out in UTF-8 by hand.
#include "bench/checked_run.h"
#include "platform/text_codec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr char kLine[] = "\x8C\x9A\x95\xA8\x81\x40room-12\x09\x95\x94\x95\x69\r\n";
constexpr char kUtf8Line[] = "\xE5\xBB\xBA\xE7\x89\xA9\xE3\x80\x80room-12\t\xE9\x83\xA8\xE5\x93\x81\r\n";  // 建物　room-12<TAB>部品

// Whole lines up to at least the given size, in CP932 or in UTF-8.
std::string repeated(const char* line, std::size_t bytes) {
  const std::size_t lines = (bytes + sizeof kLine - 2) / (sizeof kLine - 1);
  std::string out;
  for (std::size_t i = 0; i < lines; ++i) out += line;
  return out;
}

std::string japanese_text(std::size_t bytes) { return repeated(kLine, bytes); }
std::string utf8_text(std::size_t bytes) { return repeated(kUtf8Line, bytes); }

void expect_text(benchmark::State& state, const std::string& got, const std::string& wanted) {
  if (got != wanted) bench::fail(state, "the text came out wrong");
}

void BM_Cp932ToUtf8(benchmark::State& state) {
  const std::string text = japanese_text(static_cast<std::size_t>(state.range(0)));
  std::string out;
  for (auto _ : state) {
    out = platform::cp932_to_utf8(text);
    benchmark::DoNotOptimize(out);
  }
  expect_text(state, out, utf8_text(static_cast<std::size_t>(state.range(0))));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932ToUtf8)->Arg(64)->Arg(64 << 10);

void BM_Utf8ToCp932(benchmark::State& state) {
  const std::string text = utf8_text(static_cast<std::size_t>(state.range(0)));
  std::string out;
  for (auto _ : state) {
    out = platform::utf8_to_cp932(text);
    benchmark::DoNotOptimize(out);
  }
  expect_text(state, out, japanese_text(static_cast<std::size_t>(state.range(0))));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToCp932)->Arg(64)->Arg(64 << 10);

void BM_PlainCopy(benchmark::State& state) {
  const std::string text = japanese_text(static_cast<std::size_t>(state.range(0)));
  std::string last;
  for (auto _ : state) {
    std::string copy(text.size(), '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy);
    last.swap(copy);
  }
  expect_text(state, last, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainCopy)->Arg(64)->Arg(64 << 10);

}  // namespace
