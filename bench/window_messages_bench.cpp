// Message traffic of the 3D window (mouse moves, ticks): a synchronous send
// and a post drained by the pump, against a bare call of the same handler.
#include "platform/window/message_queue.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

LResult handler(WindowHandle, Message m, WParam w, LParam l) {
  benchmark::DoNotOptimize(m);
  return static_cast<LResult>(w) + l;
}

void BM_BareHandlerCall(benchmark::State& state) {
  const WindowProc proc = handler;
  for (auto _ : state) benchmark::DoNotOptimize(proc(WindowHandle::none, wm::mouse_move, 0, pack_point(3, 4)));
}
BENCHMARK(BM_BareHandlerCall);

void BM_SendMessage(benchmark::State& state) {
  const WindowHandle h = create_window({.proc = handler});
  for (auto _ : state) benchmark::DoNotOptimize(send_message(h, wm::mouse_move, 0, pack_point(3, 4)));
  destroy_window(h);
}
BENCHMARK(BM_SendMessage);

// Posts a batch, then pumps it; per message.
void BM_PostAndPump(benchmark::State& state) {
  const WindowHandle h = create_window({.proc = handler});
  const auto batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) post_message(h, wm::mouse_move, 0, pack_point(i, i));
    benchmark::DoNotOptimize(pump_messages());
  }
  state.SetItemsProcessed(state.iterations() * batch);
  destroy_window(h);
}
BENCHMARK(BM_PostAndPump)->Arg(1)->Arg(100);

}  // namespace
