#include "scene/tree/item_build_queue.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "lib3d/gl/gl_worker_pool.h"
#include "scene/tree/xleaves.h"

namespace {

// Items the placer waits for at a time: few enough that placing starts
// soon after the first shapes are made.
constexpr std::size_t kBlock = 128;

std::size_t default_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 0;
}

// Marks a block made even when making it threw, so that the placer is not
// left waiting; the pool hands the exception on.
class BlockMade {
 public:
  explicit BlockMade(std::atomic<bool>& flag) : flag_(flag) {}
  BlockMade(const BlockMade&) = delete;
  BlockMade& operator=(const BlockMade&) = delete;
  ~BlockMade() {
    flag_.store(true, std::memory_order_release);
    flag_.notify_one();
  }

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

ItemBuildQueue::ItemBuildQueue() : workers_(default_workers()) {}

void ItemBuildQueue::BuildAll() {
  std::vector<XLeaves*> items;
  items.swap(items_);
  if (workers_ == 0 || items.size() < 2 * kBlock) {
    for (XLeaves* item : items) item->Build(nullptr);
    return;
  }
  BuildOnWorkers(items);
}

void ItemBuildQueue::BuildOnWorkers(const std::vector<XLeaves*>& items) {
  const std::size_t count = items.size();
  const std::size_t blocks = (count + kBlock - 1) / kBlock;
  const std::size_t jobs = std::min(workers_, blocks);
  // Decided before the workers start, so that they and the placer agree on
  // every item.
  std::vector<char> on_worker(count);
  for (std::size_t i = 0; i < count; ++i) on_worker[i] = items[i]->BuildsOnAnyThread() ? 1 : 0;
  std::vector<ItemShape> shapes(count);
  const std::unique_ptr<std::atomic<bool>[]> made(new std::atomic<bool>[blocks]());
  const auto block_end = [&](std::size_t block) { return std::min(count, (block + 1) * kBlock); };
  // Started for this read and ended with it: a thread that ends gives its
  // scratch and its part-filled chunk of shape floats back.
  CO3duGLWorkerPool pool(jobs);
  CO3duGLWorkerRound round(pool);
  // Each worker makes one run of items in order, so that the floats of
  // items next to each other share chunks, freed together as the first
  // picture's batches take them, as when items are built one by one.
  pool.Start(jobs, [&](std::size_t job) {
    for (std::size_t block = job * blocks / jobs; block < (job + 1) * blocks / jobs; ++block) {
      const BlockMade mark(made[block]);
      for (std::size_t i = block * kBlock; i < block_end(block); ++i)
        if (on_worker[i] != 0) shapes[i] = items[i]->PrepareBuild();
    }
  });
  round.Started();
  for (std::size_t block = 0; block < blocks; ++block) {
    made[block].wait(false, std::memory_order_acquire);
    for (std::size_t i = block * kBlock; i < block_end(block); ++i) {
      if (on_worker[i] != 0) {
        items[i]->FinishBuild(std::move(shapes[i]));
      } else {
        items[i]->Build(nullptr);
      }
    }
  }
  round.Wait();
}
