#include "lib3d/gl/gl_batch_waves.h"

#include "lib3d/gl/gl_worker_pool.h"

#include <algorithm>
#include <thread>

CO3duGLBatchWaves::CO3duGLBatchWaves(std::size_t workers)
    : m_limit(std::max<std::size_t>(workers != 0 ? workers : std::thread::hardware_concurrency(), 1)) {}

CO3duGLBatchWaves::~CO3duGLBatchWaves() = default;

void CO3duGLBatchWaves::Assemble(const std::vector<std::unique_ptr<CO3duGLBatch>>& batches, bool dropFloats,
                                 const Need& need, const Each& each) {
  std::vector<CO3duGLBatch*> stale;
  for (const std::unique_ptr<CO3duGLBatch>& batch : batches)
    if (need(*batch)) stale.push_back(batch.get());
  // Half the cores a wave: handing a wave over (uploading it) takes longer
  // than building the next, so that one is ready in time, and at most as
  // many batches as cores are built and not yet handed over.
  const std::size_t threads = std::max<std::size_t>(m_limit / 2, 1);
  const std::size_t wave = std::min(threads, stale.size());
  std::size_t next = 0;  // in stale
  const auto isNext = [&](const CO3duGLBatch& batch) { return next < stale.size() && stale[next] == &batch; };
  if (stale.size() <= 1 || m_limit == 1) {
    for (const std::unique_ptr<CO3duGLBatch>& batch : batches) {
      if (!isNext(*batch)) {
        each(*batch, nullptr);
        continue;
      }
      const Made made = m_inline.Build(*batch, dropFloats);
      ++next;
      each(*batch, &made);
    }
    return;
  }
  if (m_pool == nullptr) m_pool = std::make_unique<CO3duGLWorkerPool>(threads);
  while (m_builders.size() < 2 * wave) m_builders.push_back(std::make_unique<CO3duGLBatchBuilder>());
  std::vector<Made> made(stale.size());
  CO3duGLWorkerRound round(*m_pool);
  StartWave(stale, 0, wave, dropFloats, made);
  round.Started();
  for (const std::unique_ptr<CO3duGLBatch>& batch : batches) {
    if (!isNext(*batch)) {
      each(*batch, nullptr);
      continue;
    }
    if (next % wave == 0) {
      round.Wait();
      if (next + wave < stale.size()) {
        StartWave(stale, next + wave, wave, dropFloats, made);
        round.Started();
      }
    }
    each(*batch, &made[next]);
    ++next;
  }
}

void CO3duGLBatchWaves::StartWave(const std::vector<CO3duGLBatch*>& stale, std::size_t first, std::size_t wave,
                                  bool dropFloats, std::vector<Made>& made) {
  const std::size_t count = std::min(wave, stale.size() - first);
  // Floats given back are made again by their owner's code: here, while no
  // worker runs, and not in the build. Giving them back only asks the
  // owner (CO3duGLEntitySource::Owns), which any thread may do: each worker
  // gives back its own batch's members.
  for (std::size_t i = 0; i < count; ++i)
    for (const CO3duGLEntity* member : stale[first + i]->members) member->EnsureFloats();
  const std::size_t bank = first / wave % 2 * wave;
  m_pool->Start(count, [this, &stale, &made, first, bank, dropFloats](std::size_t i) {
    made[first + i] = m_builders[bank + i]->Build(*stale[first + i], dropFloats);
  });
}

std::size_t CO3duGLBatchWaves::Workers() const { return m_pool == nullptr ? 0 : m_pool->Size(); }

void CO3duGLBatchWaves::ReleaseRoom() {
  m_inline.ReleaseRoom();
  m_builders.clear();
}
