#pragma once
// Assembles the batches that need it for a frame: a single one on the
// calling thread, several in waves on the cores, a wave being built while
// the one before is handed over. Whatever is handed over (to be uploaded
// and drawn) is handed over on the calling thread, in the batches' order,
// with the bytes a build one after another makes.

#include "lib3d/export.h"
#include "lib3d/gl/gl_batch.h"
#include "lib3d/gl/gl_batch_builder.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CO3duGLWorkerPool;

class KOBU3D_API CO3duGLBatchWaves {
 public:
  using Made = CO3duGLBatchBuilder::Made;
  using Need = std::function<bool(const CO3duGLBatch&)>;
  using Each = std::function<void(CO3duGLBatch&, const Made*)>;

  // workers: the cores to use, all when 0. Waves of half of them (at least
  // one) are built while the calling thread hands over; with one core,
  // everything is built on the calling thread.
  explicit CO3duGLBatchWaves(std::size_t workers = 0);
  CO3duGLBatchWaves(const CO3duGLBatchWaves&) = delete;
  CO3duGLBatchWaves& operator=(const CO3duGLBatchWaves&) = delete;
  ~CO3duGLBatchWaves();

  // Hands every batch, in order, to each(batch, made): made is what was
  // built for it when need(batch) (asked once a batch, before any is built),
  // else null, and is valid during the call. With dropFloats, a built
  // batch's members give their floats back before it is handed over. At
  // most two waves are built and not yet handed over.
  void Assemble(const std::vector<std::unique_ptr<CO3duGLBatch>>& batches, bool dropFloats, const Need& need,
                const Each& each);
  // Gives back the builders' room and scratch.
  void ReleaseRoom();
  // Threads started so far: none until batches were built in waves.
  std::size_t Workers() const;

 private:
  // Starts building the wave of stale batches from first on, in the bank of
  // builders of its parity.
  void StartWave(const std::vector<CO3duGLBatch*>& stale, std::size_t first, std::size_t wave, bool dropFloats,
                 std::vector<Made>& made);

  std::size_t m_limit;
  CO3duGLBatchBuilder m_inline;  // for a single batch
  // Two banks of a wave's builders: one builds while the other's batches
  // are handed over.
  std::vector<std::unique_ptr<CO3duGLBatchBuilder>> m_builders;
  std::unique_ptr<CO3duGLWorkerPool> m_pool;
};
