// The settings the main view reads at its creation and writes at the end
// of the run: the bar switches, the view's "settei" keys, the data folder,
// the layout name, the dropped-image size, the table units and the recent
// files. Sections this code does not write stay as they were read.
#include <cstdio>

#include "common/files/path_resolve.h"
#include "common/text/heap_string.h"
#include "platform/text_codec.h"
#include "shell/kobu_app.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/recording/image_settings.h"
#include "shell/settings_file.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kSettei = "settei";
// One key name serves all four bars; only the section, such as "tool-bar1", tells their switches
// apart.
constexpr const char* kShow = "sw_show";

// The fallback goes in twice, as the starting value and as GetInt's own default, so a call that
// leaves value alone still yields it.
int read_int(Cinirw& ini, const char* section, const char* key, int fallback) {
  int value = fallback;
  ini.GetInt(key, &value, section, fallback);
  return value;
}

double read_double(Cinirw& ini, const char* section, const char* key, double fallback) {
  double value = fallback;
  ini.GetDouble(key, &value, section, fallback);
  return value;
}

void read_text(Cinirw& ini, const char* section, const char* key, char* buffer, int size, const char* fallback) {
  ini.GetString(key, buffer, size, section, fallback);
}

// Here size is the room offered to GetString, not the length of the result. Going back through
// c_str() ends the string at the first zero byte, so its size() is the length of the text;
// LoadSettings relies on this for its empty and too-long tests.
std::string read_text(Cinirw& ini, const char* section, const char* key, int size, const char* fallback) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  ini.GetString(key, buffer.data(), size, section, fallback);
  return buffer.c_str();
}

// Whole numbers are written this way too, including those LoadSettings reads with GetInt, so a
// change of number format here has to suit both readers.
void write_number(Cinirw& ini, const char* section, const char* key, double value) {
  ini.SetDouble(key, value, section);
}

}  // namespace

// xview_ and slots_ are used without a test, so both must exist before this runs. The settings
// object lives only for this call; SaveSettings opens its own.
void MainView::LoadSettings() {
  SettingsFile settings;
  Cinirw& ini = settings.ini;
  XView& v = *xview_;
  // These four lines only set the frame's switches; nothing in this method shows or hides a bar.
  frame_.status_switch = read_int(ini, "status-bar", kShow, 1);
  frame_.view_change_switch = read_int(ini, "tool-bar-view", kShow, 1);
  frame_.operation_switch = read_int(ini, "tool-bar1", kShow, 1);
  frame_.record_switch = read_int(ini, "record-bar", kShow, 1);

  read_auto_picture(ini, v);
  v.m_default_back_color = read_int(ini, kSettei, "m_default_back_color", 0);
  // SaveSettings writes m_default_back_color alone, so a background_colour changed by itself
  // during the run is not carried to the next start.
  v.background_colour = v.m_default_back_color;
  CaptureSettings& c = v.capture;
  c.file_type = read_int(ini, kSettei, "m_avi_file_type", 1);
  c.write_movie = read_int(ini, kSettei, "m_avi_check", 1);
  c.write_images = read_int(ini, kSettei, "m_avi_bmp_check", 0);
  // image_path and movie_file are filled in place as buffers of kViewTextSize bytes, while
  // target_item and target_content are strings, hence both forms of read_text in one block.
  read_text(ini, kSettei, "m_avi_bmp_path", c.image_path, kViewTextSize, "c:\\0avibmp\\xxx.xxx");
  read_text(ini, kSettei, "m_avi_folder", c.movie_file, kViewTextSize, "c:\\0\\out.avi");
  c.frame_width = read_int(ini, kSettei, "m_avi_width", 640);
  c.frame_height = read_int(ini, kSettei, "m_avi_height", 480);
  c.target_item = read_text(ini, kSettei, "m_avi_target_item", kViewTextSize, "camera");
  c.target_content = read_text(ini, kSettei, "m_avi_target_content", kViewTextSize, "*");
  c.target_switch = read_int(ini, kSettei, "m_avi_target_sw", 1);
  c.skip_frames = read_int(ini, kSettei, "m_avi_koma_check", 0);
  c.frame_step = read_int(ini, kSettei, "m_avi_edit_koma", 3);
  c.clean = read_int(ini, kSettei, "m_avi_kirei", 0);
  c.folder_choice = read_int(ini, kSettei, "m_avi_dir_radio", 0);
  c.fps = read_int(ini, kSettei, "m_avi_edit_fps", 30);
  v.m_comment_disp_sw = read_int(ini, kSettei, "m_comment_disp_sw", 1);
  v.m_jump_free = read_int(ini, kSettei, "m_jump_free", 0);
  v.m_sub_base_kyori = read_double(ini, kSettei, "m_sub_base_kyori", 65.0);

  // Held in a variable because it serves twice: as the fallback for the key, and again below if
  // the text read is empty.
  const std::string by_default = default_data_folder();
  std::string data_folder = read_text(ini, kSettei, "m_project_epath", kModelPathSize, by_default.c_str());
  if (data_folder.empty()) data_folder = by_default;
  v.SetModelFilePath(data_folder.c_str(), 1);
  RefreshDataPath(0);

  read_text(ini, kSettei, "m_help_path", v.m_help_path, kViewTextSize, "");
  // The help pages are always our own, whatever the file says.
  str_copy_bounded(v.m_help_path, program_paths().help_base().c_str(), kViewTextSize);
  follow_frame = read_int(ini, kSettei, "m_win_rendou_sw", 0);
  // A host path may run to its full length; cut, it would name another
  // folder, so a longer one is not taken and stays in the file.
  v.lights.last_light_path =
      read_text(ini, "light-window", "last_light_path", kPathResultMax + 2, program_paths().folder().c_str());
  // Without a value here, the comparison in SaveSettings comes out unequal and the light path is
  // written as usual.
  light_path_in_place_.reset();
  // The read offered kPathResultMax + 2 bytes: the longest accepted path, one byte more and the
  // final zero. That extra byte is what makes a longer path show; with room for the limit alone, a
  // cut path would look like one that just fits.
  if (v.lights.last_light_path.size() > kPathResultMax) {
    std::fprintf(stderr,
                 "kobu: the settings' [light-window] last_light_path is longer than %d bytes: it is not taken and "
                 "stays in the file\n",
                 kPathResultMax);
    v.lights.last_light_path = program_paths().folder();
    // Remembers which path stands in for the one refused. As long as last_light_path still equals
    // it, SaveSettings leaves the key alone; once another path is chosen, that one replaces the
    // long path in the file.
    light_path_in_place_ = v.lights.last_light_path;
  }

  v.m_eye_maxmsec = read_double(ini, "window-show", "m_eye_maxmsec", 0.3);
  // sizeof gives the buffer's size only while last_layout_file is an array; as a pointer or a
  // string it would need another length here.
  read_text(ini, "winlayout", "m_winlayout_last_file", last_layout_file, static_cast<int>(sizeof last_layout_file),
            "standard.wlt");
  slots_->LoadWindowSlots(ini);
  v.m_check_dsize_sw = read_int(ini, "dropimage", "m_check_dsize_sw", 1);
  v.m_edit_dsize_w = read_double(ini, "dropimage", "m_edit_dsize_w", 300.0);
  v.m_edit_dsize_h = read_double(ini, "dropimage", "m_edit_dsize_h", 300.0);
  v.m_up_atr_with_unit = read_int(ini, "exel", "m_up_atr_with_unit", 0);
  // Only the user's own file can allow programs named by a model's actions;
  // the program never writes this key.
  v.allow_model_programs = read_int(ini, "security", "allow_model_programs", 0) == 1 ? 1 : 0;
}

// Sets its keys in a newly opened settings object and writes that once at the end. The result is
// that of the write alone, and the tool windows are hidden whether it succeeded or not.
bool MainView::SaveSettings() {
  SettingsFile settings;
  Cinirw& ini = settings.ini;
  const XView& v = *xview_;
  // The status bar is asked for its present state, whereas the other three bars are saved from the
  // switches LoadSettings filled.
  write_number(ini, "status-bar", kShow, frame_.status_bar_shown() ? 1 : 0);
  write_number(ini, "tool-bar-view", kShow, frame_.view_change_switch);
  write_number(ini, "tool-bar1", kShow, frame_.operation_switch);
  write_number(ini, "record-bar", kShow, frame_.record_switch);

  write_number(ini, kSettei, "m_default_back_color", v.m_default_back_color);
  const CaptureSettings& c = v.capture;
  write_number(ini, kSettei, "m_avi_file_type", c.file_type);
  write_number(ini, kSettei, "m_avi_check", c.write_movie);
  write_number(ini, kSettei, "m_avi_bmp_check", c.write_images);
  ini.SetString("m_avi_bmp_path", c.image_path, kSettei);
  ini.SetString("m_avi_folder", c.movie_file, kSettei);
  write_number(ini, kSettei, "m_avi_width", c.frame_width);
  write_number(ini, kSettei, "m_avi_height", c.frame_height);
  ini.SetString("m_avi_target_item", c.target_item.c_str(), kSettei);
  ini.SetString("m_avi_target_content", c.target_content.c_str(), kSettei);
  write_number(ini, kSettei, "m_avi_target_sw", c.target_switch);
  write_number(ini, kSettei, "m_avi_koma_check", c.skip_frames);
  write_number(ini, kSettei, "m_avi_edit_koma", c.frame_step);
  write_number(ini, kSettei, "m_avi_kirei", c.clean);
  write_number(ini, kSettei, "m_avi_dir_radio", c.folder_choice);
  write_number(ini, kSettei, "m_avi_edit_fps", c.fps);
  write_number(ini, kSettei, "m_comment_disp_sw", v.m_comment_disp_sw);
  write_number(ini, kSettei, "m_jump_free", v.m_jump_free);
  write_number(ini, kSettei, "m_sub_base_kyori", v.m_sub_base_kyori);
  ini.SetString("m_project_epath", v.model_folder, kSettei);
  ini.SetString("m_help_path", v.m_help_path, kSettei);
  write_number(ini, kSettei, "m_win_rendou_sw", follow_frame);
  // Equal paths mean that the program folder is only standing in for an overlong path; writing it
  // would wipe out the user's own entry.
  if (v.lights.last_light_path != light_path_in_place_)
    ini.SetString("last_light_path", v.lights.last_light_path, "light-window");

  write_number(ini, "window-show", "m_eye_maxmsec", v.m_eye_maxmsec);
  ini.SetString("m_winlayout_last_file", last_layout_file, "winlayout");
  slots_->SaveWindowSlots(ini);
  write_number(ini, "dropimage", "m_check_dsize_sw", v.m_check_dsize_sw);
  write_number(ini, "dropimage", "m_edit_dsize_w", v.m_edit_dsize_w);
  write_number(ini, "dropimage", "m_edit_dsize_h", v.m_edit_dsize_h);
  write_number(ini, "exel", "m_up_atr_with_unit", v.m_up_atr_with_unit);
  app_.SaveRecentFileList(ini);
  // The slots and the recent files put their keys into the same ini, so every such call has to
  // come before this line to be part of the write.
  const bool written = settings.Write();

  // Hidden only after SaveWindowSlots has run, so that closing these windows cannot change the
  // state it records for them.
  for (const int slot :
       {kSlotSearch, kSlotPose, kSlotTree, kSlotAttribute, kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom})
    slots_->Show(slot, 0);
  return written;
}
