// The scene's fake host keeps the contract the real view keeps.
#include <algorithm>

#include "tests/scene/host/scene_host_contract.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

class FakeSubject {
 public:
  scene::SceneHost& host() { return scene_.host; }
  // Hanging a trunk marks it; the contract starts from clean marks.
  XTrunk* AddTrunk(const char* name, XTrunk* parent) {
    XTrunk* trunk = scene_.NewTrunk(name);
    trunk->SetParent(parent);
    scene_.host.modified.clear();
    return trunk;
  }
  // The fake learns refer ancestors from its map.
  void MakeRefer(XTrunk* trunk) {
    trunk->head_record().frefer = str_set(trunk->head_record().frefer, "part.fig");
    Enter(trunk, trunk);
  }
  bool Marked(XTrunk* trunk) {
    const auto& marked = scene_.host.modified;
    return std::find(marked.begin(), marked.end(), trunk) != marked.end();
  }
  void SetModelFolder(const char* folder) { scene_.host.model_folder = folder; }

 private:
  void Enter(XTrunk* trunk, XTrunk* refer) {
    for (int i = 0; i < trunk->child_count(); ++i) {
      scene_.host.refer_ancestors[trunk->child(i)] = refer;
      Enter(trunk->child(i), refer);
    }
  }
  scene_test::SceneFixture scene_;
};

}  // namespace

namespace scene_test {
INSTANTIATE_TYPED_TEST_SUITE_P(FakeHost, SceneHostContract, FakeSubject);
}  // namespace scene_test
