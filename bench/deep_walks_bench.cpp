// Every walk over a trunk's subtree on the deepest chain of trunks a read
// accepts (each trunk inside the last), and on a tenth of it so that the
// growth with the depth shows. Wall time of the walk alone: setting up
// what it needs and checking what it leaves are not timed. Each run must
// leave what the walk leaves on a small tree (bench/deep_chain.h).
#include "bench/checked_run.h"
#include "bench/deep_chain.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using deep_chain::Chain;
using deep_chain::Walk;

platform::WindowHandle owner() {
  static const struct Owner {
    Owner() {
      platform::WindowDesc desc;
      desc.rect = {0, 0, deep_chain::kSize, deep_chain::kSize};
      handle = platform::create_window(desc);
    }
    ~Owner() { platform::destroy_window(handle); }
    platform::WindowHandle handle;
  } window;
  return window.handle;
}

// The chain the visits share, built again only when the depth changes.
Chain& shared_chain(int depth) {
  const platform::WindowHandle window = owner();  // made first, so it goes last
  static std::unique_ptr<Chain> chain;
  if (!chain || chain->depth != depth) {
    chain.reset();
    chain = std::make_unique<Chain>(window, depth);
  }
  return *chain;
}

// Times the walk on the chain, then checks it.
std::string timed_walk(benchmark::State& state, const Walk& walk, Chain& chain) {
  walk.prepare(chain);
  const auto start = std::chrono::steady_clock::now();
  std::string fault = walk.run(chain);
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return fault.empty() ? walk.check(chain) : fault;
}

void BM_Visit(benchmark::State& state, const Walk* walk) {
  Chain& chain = shared_chain(static_cast<int>(state.range(0)));
  std::string fault;
  for (auto _ : state) {
    chain.Reset();
    if (const std::string found = timed_walk(state, *walk, chain); fault.empty()) fault = found;
  }
  if (!fault.empty()) bench::fail(state, fault);
}

// Each delete takes a chain of its own.
void BM_Delete(benchmark::State& state, const Walk* walk) {
  std::string fault;
  for (auto _ : state) {
    Chain chain(owner(), static_cast<int>(state.range(0)));
    if (const std::string found = timed_walk(state, *walk, chain); fault.empty()) fault = found;
  }
  if (!fault.empty()) bench::fail(state, fault);
}

std::string bench_name(const char* kind, const char* walk) {
  std::string name = kind;
  for (const char* p = walk; *p != '\0'; ++p) name += *p == ' ' ? '_' : *p;
  return name;
}

void register_all() {
  for (const int depth : {deep_chain::kDeepest / 10, deep_chain::kDeepest}) {
    for (const Walk& walk : deep_chain::visits())
      benchmark::RegisterBenchmark(bench_name("BM_Visit/", walk.name).c_str(), BM_Visit, &walk)
          ->Arg(depth)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    for (const Walk& walk : deep_chain::deletes())
      benchmark::RegisterBenchmark(bench_name("BM_Delete/", walk.name).c_str(), BM_Delete, &walk)
          ->Arg(depth)
          ->Iterations(1)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  return bench::run_checked(argc, argv);
}
