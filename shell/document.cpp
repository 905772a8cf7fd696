// The document's open step: the kind of the file decides whether it is
// pasted, inserted or opened as the current model.
#include "shell/document.h"

#include <QCursor>
#include <cstdio>
#include <string>

#include "common/files/file_query.h"
#include "common/text/heap_string.h"
#include "platform/host_name.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "shell/held_keys.h"
#include "shell/kobu_app.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "xview/core/xview.h"
#include "xview/document/line_held_names.h"
#include "xview/input/input_point.h"

namespace {

constexpr const char* kOpenCaption = "開く";
constexpr const char* kNotFound = "ファイルが見つかりません。\r\n";
constexpr const char* kNameUnusable = "ファイル名に使えない文字があるため、このファイルは使えません。\r\n";
constexpr const char* kPathTooLong = "パスが長すぎるため、このファイルは開けません。\r\n";
constexpr const char* kNotAModel = "モデルのデータではありません。";
constexpr const char* kModelKept = "今のモデルはそのままです。";
constexpr const char* kUnknownKind = "モデル、画像、図面のどれでもないファイルです。\r\n";

bool is_web(const std::string& path) {
  return str_compare_nocase_n(path.c_str(), "http:", 5) == 0 || str_compare_nocase_n(path.c_str(), "https:", 6) == 0;
}

// The box and the console line of a file that changes nothing.
void tell_not_opened(const char* text_utf8, const std::string& path, const char* console) {
  const std::string shown = platform::shown_path(path);
  std::fprintf(stderr, "kobu: %s %s\n", platform::host_name_from_stored(shown).c_str(), console);
  platform::message_box(platform::utf8_to_cp932(text_utf8) + shown, platform::utf8_to_cp932(kOpenCaption));
}

// A file that holds no model changes nothing. Before the first model of
// the run (a command-line file) there is no model to keep, and the box
// does not speak of one.
void tell_not_a_model(const MainView& view, const std::string& path) {
  const std::string text = std::string(kNotAModel) + (view.first_update_done != 0 ? kModelKept : "") + "\r\n";
  tell_not_opened(text.c_str(), path, "is not a model");
}

// A local file that is not there is told, and true.
bool told_missing(const std::string& path) {
  if (is_web(path) || platform::find_path(path)) return false;
  // A name whose bytes were lost before it reached us may well exist.
  if (platform::name_lost_in_decoding(path))
    tell_not_opened(kNameUnusable, path, "cannot be used: its name could not be read");
  else
    tell_not_opened(kNotFound, path, "was not found");
  return true;
}

// The model file as the current model (File Open, a recent file, the
// command line, a drop with Alt, or with Ctrl onto a top-level trunk). The
// current model stays until the new file has been found and read as a
// model and the user has let it go.
int open_as_model(MainView& view, XView& xview, const std::string& path) {
  if (path.size() >= kModelPathSize) {
    // The view could keep neither its folder nor its name.
    const std::string why = "cannot be opened: its path is longer than " + std::to_string(kModelPathSize - 1) + " bytes";
    tell_not_opened(kPathTooLong, path, why.c_str());
    return 0;
  }
  if (told_missing(path)) return 0;
  if (!xview.FileHoldsModel(path)) {
    tell_not_a_model(view, path);
    return 0;
  }
  if (view.AskSaveBeforeOpen() == 0) return 0;
  xview.RemoveOwnLockFiles();
  view.ShowLockMessage(xview.LockModelFile(path.c_str()), path);
  view.LoadLedger(path);
  xview.jump_open = 0;
  const int opened = OpenModelAndShow(xview, path);
  // The holder belongs to the trunks just read, not to later ones.
  xview.lock_holder.clear();
  if (opened != 1) return 0;
  view.RefreshDataPath(1);
  view.StandardRefresh();
  return 1;
}

}  // namespace

int OpenModelAndShow(XView& view, const std::string& path) {
  if (view.OpenModelFile(path.c_str(), 1) != 1) return 0;
  // A model just read is as its files are.
  view.ClearModifiedFlags(view.root);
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
    // Dropped files go where they were dropped, chosen ones under the mouse.
    const platform::LParam point = view->ViewPoint(frame->drop_mark != 0 ? frame->drop_point : QCursor::pos());
    switch (file_kind_by_ext(path.c_str())) {
      case kFileKindModel:
        // Ctrl onto a top-level trunk replaces the whole model: an open.
        if (frame->drop_mark != 0 && !alt_held() && !xview.DropReplacesModel(pick_point_of(point))) {
          // A reference to a file that is not there would be placed empty;
          // one whose name no line holds would name another file once saved.
          if (told_missing(path) || refuses_name_no_line_holds(path)) {
            result = 0;
            break;
          }
          xview.load_mode = 0;
          xview.RemoveOwnLockFiles();
          if (xview.PasteCadFile(path.c_str(), pick_point_of(point)) == 0) tell_not_a_model(*view, path);
          result = 0;
        } else {
          result = open_as_model(*view, xview, path);
        }
        break;
      case kFileKindImage:
      case kFileKindFigure:
        if (path.size() < sizeof xview.drop_image_file && !refuses_name_no_line_holds(path)) {
          str_copy_bounded(xview.drop_image_file, path.c_str(), static_cast<int>(sizeof xview.drop_image_file));
          xview.PasteImageAt(point);
        }
        result = 0;
        break;
      default:
        tell_not_opened(kUnknownKind, path, "is no model, image or figure");
        result = 0;
        break;
    }
    frame->drop_mark = 0;
  }
  OnNewDocument();
  // A file that did not become the model leaves the document's path as it was.
  if (result == 0) path_ = previous;
  return result;
}
