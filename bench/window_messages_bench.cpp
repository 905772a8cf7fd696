// Message traffic of the 3D window (mouse moves, ticks): a synchronous send
// and a post drained by the pump, against a bare call of the same handler.
// After timing, results and the count of messages handled are checked.
#include "bench/checked_run.h"
#include "platform/window/message_queue.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

long handled = 0;

LResult handler(WindowHandle, Message m, WParam w, LParam l) {
  benchmark::DoNotOptimize(m);
  ++handled;
  return static_cast<LResult>(w) + l;
}

void expect_result(benchmark::State& state, LResult got) {
  if (got != pack_point(3, 4)) bench::fail(state, "the handler's result was lost");
}

void BM_BareHandlerCall(benchmark::State& state) {
  const WindowProc proc = handler;
  LResult got = 0;
  for (auto _ : state) {
    got = proc(WindowHandle::none, wm::mouse_move, 0, pack_point(3, 4));
    benchmark::DoNotOptimize(got);
  }
  expect_result(state, got);
}
BENCHMARK(BM_BareHandlerCall);

void BM_SendMessage(benchmark::State& state) {
  const WindowHandle h = create_window({.proc = handler});
  LResult got = 0;
  for (auto _ : state) {
    got = send_message(h, wm::mouse_move, 0, pack_point(3, 4));
    benchmark::DoNotOptimize(got);
  }
  expect_result(state, got);
  destroy_window(h);
}
BENCHMARK(BM_SendMessage);

// Posts a batch, then pumps it; per message.
void BM_PostAndPump(benchmark::State& state) {
  const WindowHandle h = create_window({.proc = handler});
  const auto batch = static_cast<int>(state.range(0));
  handled = 0;
  long pumped = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) post_message(h, wm::mouse_move, 0, pack_point(i, i));
    pumped += pump_messages();
  }
  if (handled != state.iterations() * batch || pumped != handled) bench::fail(state, "posted messages were not all handled");
  state.SetItemsProcessed(state.iterations() * batch);
  destroy_window(h);
}
BENCHMARK(BM_PostAndPump)->Arg(1)->Arg(100);

}  // namespace
