// The view keeps the contract the scene model relies on of its host, the
// same suite the scene's fake host runs.
#include "common/text/heap_string.h"
#include "tests/scene/host/scene_host_contract.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

class ViewSubject {
 public:
  scene::SceneHost& host() { return view_; }
  // New trunks come marked; the contract starts from clean marks.
  XTrunk* AddTrunk(const char* name, XTrunk* parent) {
    XTrunk* trunk = view_.GetTrunk(view_.NewTrunk(nullptr, nullptr, nullptr, nullptr, name));
    trunk->SetParent(parent);
    for (int k = 0; k < view_.TrunkCount(); ++k) view_.GetTrunk(k)->modified = 0;
    return trunk;
  }
  void MakeRefer(XTrunk* trunk) {
    trunk->head_record().frefer = str_set(trunk->head_record().frefer, "part.fig");
  }
  bool Marked(XTrunk* trunk) { return trunk->modified != 0; }
  void SetModelFolder(const char* folder) { str_copy_bounded(view_.model_folder, folder, kViewTextSize); }

 private:
  xview_test::OwnerWindow owner_;
  XView view_{owner_.handle(), nullptr};
};

}  // namespace

namespace scene_test {
INSTANTIATE_TYPED_TEST_SUITE_P(XView, SceneHostContract, ViewSubject);
}  // namespace scene_test
