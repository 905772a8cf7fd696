#pragma once
// Items read from model text, built together once the read no longer needs
// them one by one. The faces and shapes of items that depend on their
// records alone are made on the cores; every shape is placed in the model
// in the order the items were queued, so the model ends as building each
// at once would leave it.

#include <cstddef>
#include <vector>

class XLeaves;

class ItemBuildQueue {
 public:
  // With one worker thread fewer than the machine has cores.
  ItemBuildQueue();
  ItemBuildQueue(const ItemBuildQueue&) = delete;
  ItemBuildQueue& operator=(const ItemBuildQueue&) = delete;

  // Threads that make shapes beside the caller; 0: every item is built on
  // the calling thread.
  void set_workers(std::size_t workers) { workers_ = workers; }
  void Add(XLeaves* item) { items_.push_back(item); }
  std::size_t size() const { return items_.size(); }
  // Builds every queued item and empties the queue. Items an item's build
  // queues meanwhile wait for the next call.
  void BuildAll();

 private:
  void BuildOnWorkers(const std::vector<XLeaves*>& items);

  std::vector<XLeaves*> items_;
  std::size_t workers_;
};
