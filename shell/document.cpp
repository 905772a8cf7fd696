// The document's open step: the kind of the file decides whether it is
// pasted, inserted or opened as the current model.
#include "shell/document.h"

#include "common/files/file_query.h"
#include "scene/tree/xtrunk.h"
#include "shell/held_keys.h"
#include "shell/kobu_app.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"

int OpenModelAndShow(XView& view, const std::string& path) {
  if (view.OpenModelFile(path.c_str(), 1) != 1) return 0;
  if (view.root != nullptr) view.root->UpdateWorldTransforms(1);
  view.MeasureModel();
  if (view.eye_from_file != 0)
    view.SetCamera(view.file_eye, view.file_look_at, view.file_lens, 0);
  else
    view.FitViewToModel(0);
  view.Redraw(0);
  return 1;
}

int Document::OnNewDocument() {
  path_.clear();
  return 1;
}

int Document::OnOpenDocument(const std::string& path) {
  const std::string previous = path_;
  int result = 1;
  MainFrame* frame = app_.frame();
  MainView* view = frame != nullptr ? frame->view() : nullptr;
  if (view != nullptr && view->xview() != nullptr) {
    XView& xview = *view->xview();
    const int kind = file_kind_by_ext(path.c_str());
    if (kind == kFileKindModel) {
      if (frame->drop_mark != 0 && !alt_held()) {
        // Placing a dropped model on the face under the cursor comes with
        // the reference placement; until then the drop opens nothing.
        xview.load_mode = 0;
        xview.RemoveOwnLockFiles();
        result = 0;
      } else {
        xview.RemoveOwnLockFiles();
        view->ShowLockMessage(xview.LockModelFile(path.c_str()), path);
        view->LoadLedger(path);
        xview.jump_open = 0;
        const int opened = OpenModelAndShow(xview, path);
        // The holder belongs to the trunks just read, not to later ones.
        xview.lock_holder.clear();
        if (opened == 1) {
          view->RefreshDataPath(1);
          view->StandardRefresh();
        } else {
          result = 0;
        }
      }
    } else {
      // Images and CAD figures are pasted on the face under the cursor
      // (with the face-image commands); the current model stays.
      result = 0;
    }
    frame->drop_mark = 0;
  }
  OnNewDocument();
  // A file that did not become the model leaves the document's path as it was.
  if (result == 0) path_ = previous;
  return result;
}
