#pragma once
// Walks over a trunk and its descendants without recursion: a model nests
// as deep as its file does, far past what the call stack holds.

#include <utility>
#include <vector>

#include "scene/host/scene_host.h"
#include "scene/tree/xtrunk.h"

// Visits the trunk and then every descendant, parents before children and
// children in order. `enter` returns whether to go below the trunk it is
// given; `leave` runs for such a trunk once its children are done. Children
// are counted afresh at each step, so a visit may add children to the
// trunk it enters.
template <class Trunk, class Enter, class Leave>
void walk_trunks(Trunk* top, Enter&& enter, Leave&& leave) {
  if (top == nullptr || !enter(top)) return;
  std::vector<std::pair<Trunk*, int>> open{{top, 0}};
  while (!open.empty()) {
    Trunk* trunk = open.back().first;
    const int next = open.back().second++;
    if (next >= trunk->child_count()) {
      open.pop_back();
      leave(trunk);
      continue;
    }
    Trunk* child = trunk->child(next);
    if (enter(child)) open.emplace_back(child, 0);
  }
}

template <class Trunk, class Enter>
void walk_trunks(Trunk* top, Enter&& enter) {
  walk_trunks(top, std::forward<Enter>(enter), [](Trunk*) {});
}

// Visits every trunk of the subtree, children before their parents.
template <class Trunk, class Visit>
void walk_trunks_children_first(Trunk* top, Visit&& visit) {
  walk_trunks(top, [](Trunk*) { return true; }, std::forward<Visit>(visit));
}

// Held over a walk that may mark every trunk it meets modified (see
// `SceneHost::KeepReferHolders`).
class ReferHoldersKept {
 public:
  explicit ReferHoldersKept(scene::SceneHost* host) : host_(host) {
    if (host_ != nullptr) host_->KeepReferHolders(true);
  }
  ~ReferHoldersKept() {
    if (host_ != nullptr) host_->KeepReferHolders(false);
  }
  ReferHoldersKept(const ReferHoldersKept&) = delete;
  ReferHoldersKept& operator=(const ReferHoldersKept&) = delete;

 private:
  scene::SceneHost* host_;
};
