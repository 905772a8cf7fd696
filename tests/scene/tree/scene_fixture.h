#pragma once
// A small scene on the fake host: the root trunk and helpers that add
// trunks and items the way the view's reader does.

#include <memory>
#include <vector>

#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/scene/support/fake_host.h"

namespace scene_test {

class SceneFixture {
 public:
  SceneFixture() {
    owned_.push_back(std::make_unique<XTrunk>(&host, nullptr, nullptr, nullptr, nullptr, "Root Trunk", 0));
    root = owned_.back().get();
  }

  // A trunk under the root, entered in the host's table.
  XTrunk* NewTrunk(const char* name, ScenePoint position = {0, 0, 0}, ScenePoint rotation = {0, 0, 0}) {
    const int number = host.TrunkCount();
    owned_.push_back(std::make_unique<XTrunk>(&host, &position, &rotation, nullptr, nullptr, name, number));
    host.trunks.push_back(owned_.back().get());
    return owned_.back().get();
  }

  // An item with a name, an optional elder and a placement.
  static XLeaves* AddItem(XTrunk* trunk, const char* name, const char* elder = nullptr,
                          ScenePoint position = {0, 0, 0}, ScenePoint rotation = {0, 0, 0}) {
    XLeaves* item = trunk->item(trunk->AddItem());
    COBJECTA& r = item->record();
    r.kind = kObjectBox;
    r.name.Set(name);
    if (elder != nullptr) r.elder_name = str_set(r.elder_name, elder);
    r.position[0] = position.x;
    r.position[1] = position.y;
    r.position[2] = position.z;
    r.rotation[0] = rotation.x;
    r.rotation[1] = rotation.y;
    r.rotation[2] = rotation.z;
    return item;
  }

  FakeHost host;
  XTrunk* root = nullptr;

 private:
  std::vector<std::unique_ptr<XTrunk>> owned_;
};

inline ScenePoint image(const ScenePoint& p, const SceneMatrix& m) {
  ScenePoint out;
  mat4_transform_point(&out, p, m);
  return out;
}

}  // namespace scene_test
