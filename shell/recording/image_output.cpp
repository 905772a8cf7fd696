/*
 * Renders the view into a memory image, writes it as PNG, BMP or both, and tells the user which
 * files came out. record_image settles the folder first, then the file name, then renders once and
 * hands the same image to both writers.
 */
#include "shell/recording/image_output.h"

#include <cstdio>

#include "common/files/file_query.h"
#include "common/files/folder_ops.h"
#include "common/files/path_resolve.h"
#include "common/files/path_text.h"
#include "platform/memory_blocks.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "shell/recording/image_settings.h"
#include "platform/shown_path.h"
#include "xview/core/xview.h"

namespace {

// what_utf8 is converted here, but paths must already be CP932, because the two are joined as
// bytes.
void tell(std::string_view what_utf8, const std::string& paths, unsigned icon) {
  platform::message_box(platform::utf8_to_cp932(what_utf8) + paths, platform::utf8_to_cp932("イメージの記録"),
                        platform::kMbOk | icon);
}

void report(std::string_view what_utf8, const std::string& path) {
  std::fprintf(stderr, "kobu: %s could not be written\n", platform::cp932_to_utf8(platform::shown_path(path)).c_str());
  tell(what_utf8, platform::shown_path(path), platform::kMbIconError);
}

}  // namespace

std::string image_file_stem(std::string_view model_file_name, int same_name, const platform::LocalTime& t) {
  if (same_name != 0) return path_text::split(model_file_name).stem;
  // Two decimal places for each field: 5 March, 14:07:09 gives 305140709, which "%010ld" pads to
  // "0305140709". The largest stamp, 1231235959, still fits a 32-bit long.
  const long stamp = t.month * 100000000L + t.day * 1000000L + t.hour * 10000L + t.minute * 100L + t.second;
  char digits[24];
  std::snprintf(digits, sizeof digits, "%010ld", stamp);
  return digits;
}

void record_image(XView& v, const ImageFileSettings& s) {
  if (!v.bridge) {
    platform::message_box(platform::utf8_to_cp932("３Ｄエンジンがありません。"), platform::utf8_to_cp932("３Ｄエンジン"),
                          platform::kMbOk);
    return;
  }
  char folder[kPathResultMax + 1] = {};
  // A relative folder starts from the model's folder, or from the program's folder while the view
  // has no model folder.
  path_make_absolute(folder, v.model_folder[0] != '\0' ? v.model_folder : v.program_folder, s.folder.c_str(), 0);
  if (path_is_folder(folder) == 0) path_create_folders(folder);
  // Only the value 1 turns a format on. The folder has been created by now even if neither is on.
  if (s.make_png != 1 && s.make_bmp != 1) return;
  if (path_is_folder(folder) == 0) {
    // Neither file could be written there; one message says why.
    report("フォルダーを作れません。\r\n", folder);
    return;
  }
  const std::string stem = image_file_stem(v.model_file_name, s.same_name, platform::local_time_now());
  // One render serves both files. The block is this function's to free unless the BMP writer takes
  // it.
  platform::MemHandle image = v.bridge->RenderImage(s.width, s.height, -1);
  if (image == nullptr) return;
  const std::string base = std::string(folder) + "\\" + stem;
  std::string written;  // one shown path a line
  const auto wrote = [&written](const std::string& path) { written += "\r\n" + platform::shown_path(path); };
  if (s.make_png == 1) {
    const std::string png = base + ".png";
    if (v.bridge->SaveDibAsPng(png.c_str(), image, s.transparent == 1 ? v.background_colour : -1) == 0)
      report("ファイルを書き込めません。\r\n", png);
    else
      wrote(png);
  }
  // The BMP comes after the PNG because a successful BMP write releases the image, which the PNG
  // writer still needs.
  if (s.make_bmp == 1) {
    const std::string bmp = base + ".bmp";
    if (v.bridge->SaveDibAsBmp(bmp.c_str(), image) == 1) {
      image = nullptr;  // the writer released it
      wrote(bmp);
    } else {
      report("ファイルを書き込めません。\r\n", bmp);
    }
  }
  // Frees the image when no BMP was asked for or its write failed; after a written BMP the handle
  // is already null.
  platform::mem_free(image);
  // Where the picture went: the folder is beside the model, not where the
  // user may look first.
  if (!written.empty()) tell("イメージを書き出しました。", written, platform::kMbIconInformation);
}
