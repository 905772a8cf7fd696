/*
 * Works out the paths a recording writes to and shows the messages about its failure or emptiness.
 * The path functions take and return stored paths as text and create nothing on disk; only
 * unique_movie_name looks at the disk. The message texts are CP932 bytes, with the readable
 * wording in the comment beside each.
 */
#include "xview/capture/capture_paths.h"

#include <array>
#include <string>

#include "common/files/file_query.h"
#include "common/files/path_text.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"

namespace {

constexpr std::string_view kCaption = "\x98^\x89\xe6";  // "録画"

}  // namespace

namespace capture_paths {

std::string in_temporary_folder(std::string_view stored, std::string_view temporary_folder) {
  // Dropping the three characters of "c:\" leaves "0\out.avi" to be joined directly, so the
  // temporary folder has to end with its separator.
  static constexpr std::array<std::string_view, 2> kDriveDefaults = {"c:\\0\\out.avi", "c:\\0avibmp\\xxx.xxx"};
  for (std::string_view drive_default : kDriveDefaults)
    if (path_text::equal_nocase(stored, drive_default)) return std::string(temporary_folder) + std::string(stored.substr(3));
  return std::string(stored);
}

std::string unique_movie_name(std::string_view name) {
  std::string unique(name);
  const path_text::Parts parts = path_text::split(name);
  // Each candidate is built from the original parts, so with "a.avi" and "a-1.avi" present the
  // result is "a-2.avi", not "a-1-2.avi".
  for (int n = 1; file_exists(unique.c_str()) != 0; ++n)
    unique = parts.folder + parts.stem + "-" + std::to_string(n) + parts.ext;
  return unique;
}

// A file directly under a drive, such as "c:\a.avi", gives "c:", and a bare file name gives an
// empty text.
std::string image_folder(std::string_view path) {
  std::string folder = path_text::split(path).folder;
  // A separator ending the folder is never the trail byte of a character.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// The literal is split before "B" and "C" because they are hex digits and would be read as part of
// the preceding \x escape.
void report_unwritable(std::string_view path) {
  // "録画を続けられません。ファイルを書き込めませんでした。"
  static constexpr std::string_view kText =
      "\x98^\x89\xe6\x82\xf0\x91\xb1\x82\xaf\x82\xe7\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81" "B\x83t\x83@\x83" "C\x83\x8b"
      "\x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81" "B\r\n";
  platform::message_box(std::string(kText) + platform::shown_path(path), kCaption,
                        platform::kMbOk | platform::kMbIconError);
}

void report_nothing_recorded() {
  // "1コマも録画されませんでした。ファイルは作っていません。"
  static constexpr std::string_view kText =
      "1\x83R\x83}\x82\xe0\x98^\x89\xe6\x82\xb3\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
      "B\x83t\x83@\x83" "C\x83\x8b\x82\xcd\x8d\xec\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81" "B";
  platform::message_box(kText, kCaption, platform::kMbOk | platform::kMbIconInformation);
}

}  // namespace capture_paths
