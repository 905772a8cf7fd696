// Construction and destruction of a view.
#include "xview/core/xview.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/files/folder_ops.h"
#include "common/files/folder_stack.h"
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "platform/dc/raster_dc.h"
#include "platform/gl/device_context.h"
#include "platform/session/private_temp.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/record/object_type.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/view_window.h"
#include "xview/core/window_registry.h"

namespace {

// The target must hold kViewTextSize characters, since the bound is that constant and not the
// buffer's own size.
void copy_text(char* target, const std::string& text) {
  str_copy_bounded(target, text.c_str(), kViewTextSize);
}

}  // namespace

// Each step leans on earlier ones: the drawing targets are made from the window handles, the
// bridge takes the main target, and the timer is registered on the main window.
XView::XView(platform::WindowHandle owner, void* instance_handle) : instance(instance_handle) {
  material_color_clear(&section.colour);
  bbox_reset(&drawing_extent);
  copy_text(temporary_folder, platform::private_temp_folder());
  for (int kind = 0; kind < kShapeKeywordSlots; ++kind)
    str_copy_bounded(shape_keywords[kind], object_type_word(kind), kShapeKeywordSize);
  owner_window = owner;
  ResetViewState();

  copy_text(work_folder, std::string(temporary_folder) + "kobu_temp");
  // Without a temporary folder the work folder is only the relative name "kobu_temp", and no
  // folder is made for it.
  if (temporary_folder[0] != '\0') platform::ensure_private_folder(work_folder);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  projection = CreateCameraRecord();
  InitShadowDefaults();

  main_window = CreateViewWindow(owner_window);
  second_window = CreateViewWindow(owner_window);
  RegisterViewWindow(main_window, this);
  RegisterViewWindow(second_window, this);
  main_dc = std::make_unique<platform::gl::WindowTarget>(main_window);
  second_dc = std::make_unique<platform::gl::WindowTarget>(second_window);

  bridge = std::make_unique<CBusMDL>(this, main_dc.get());
  run_number = DrawRunNumber();
  folder_stack = folder_stack_create();

  comment_window = CreateCommentWindow(owner_window);
  HideComment();

  // Takes index 0 before the model is built, so no string interned later can get it.
  strings.assign(1, "clear");
  BuildEmptyModel();
  search_position = 1;

  timer_slot = mmtimer_register(main_window, JCOM_ANIM_TICK);
  // The slot is held but stays stopped until there is timed work; a negative slot means none was
  // had.
  if (timer_slot >= 0) mmtimer_stop(timer_slot);
}

// The model is cleared while the bridge and the camera record still exist. The windows leave the
// registry before they are destroyed, so messages sent during their destruction no longer reach
// this view, and each drawing target goes before its window.
XView::~XView() {
  wandering = 0;
  if (timer_slot >= 0) mmtimer_stop(timer_slot);
  // Pops down to the bottom node, which has nothing below it and is left to folder_stack_destroy.
  while (folder_stack != nullptr && folder_stack->below != nullptr)
    folder_stack = folder_stack_pop(folder_stack, model_folder, model_file_name);
  folder_stack_destroy(folder_stack);
  folder_stack = nullptr;
  EndRecording();
  RemoveOwnLockFiles();
  ClearModel();
  FreeCamera(projection);
  projection = nullptr;
  bridge.reset();
  UnregisterViewWindow(main_window);
  UnregisterViewWindow(second_window);
  main_dc.reset();
  second_dc.reset();
  platform::destroy_window(main_window);
  platform::destroy_window(second_window);
  platform::destroy_window(comment_window);
}

// Drops the item along with the text, so that no pointer is kept to an item that may be deleted
// while the pop-up is hidden.
void XView::HideComment() {
  platform::show_window(comment_window, false);
  comment_text.clear();
  comment_object = nullptr;
}
