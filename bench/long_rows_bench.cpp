// One trunk whose "atr" rows all stand on one line, at a tenth and at the
// whole of 300,000 rows; and one trunk of rows on lines of their own
// followed by "#del" rows that erase every second one, at 10,000 and
// 100,000 rows. After timing the rows must be all there, in order, and the
// erased ones gone.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/checked_run.h"
#include "bench/model_reads.h"
#include "bench/owned_view.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

XView& view() {
  static bench::OwnedView owned(320, 240);
  return owned.view;
}

bool rows_as_written(const AttributeRows& read, int count, int step) {
  if (read.count() != count) return false;
  const int last = (count - 1) * step + step - 1;
  const std::string name = "r" + std::to_string(last);
  return read.Find(name.c_str()) == count - 1 && read.at(count - 1).value == std::to_string(last) &&
         read.at(0).value == std::to_string(step - 1);
}

void BM_RowsOnOneLine(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = "trunk\tname=A\r\natr";
  for (int i = 0; i < rows; ++i) text += "\tr" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t[a]";
  text += "\r\n";
  XView& v = view();
  bench::time_reads(state, v, text);
  if (!rows_as_written(v.GetTrunk(1)->attributes, rows, 1)) bench::fail(state, "the rows were not read as written");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RowsOnOneLine)->ArgName("rows")->Arg(30'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeletedRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = "trunk\tname=A\r\n";
  for (int i = 0; i < rows; ++i) text += "atr\tr" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t[a]\r\n";
  for (int i = 0; i < rows; i += 2) text += "atr\tR" + std::to_string(i) + "\t#del\t\t[a]\r\n";
  XView& v = view();
  bench::time_reads(state, v, text);
  if (!rows_as_written(v.GetTrunk(1)->attributes, rows / 2, 2)) bench::fail(state, "the rows were not erased as written");
  state.SetItemsProcessed(state.iterations() * (rows + rows / 2));
}
BENCHMARK(BM_DeletedRows)->ArgName("rows")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
