// Replacing a part never writes into a file a reference that the file
// would read itself through: the reader folds such a reference without a
// word, and what the user saw would be gone at the next open.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

std::vector<FileKey> XView::FilesReadingFile(XTrunk* file) {
  std::vector<FileKey> keys;
  // Each file above reads the one whose line it holds, the model's last.
  for (XTrunk* t = file; t != nullptr; t = t == root ? nullptr : FindFileHolder(t))
    if (FileKey key = ReadOnlyFileKey(*t); !key.empty()) keys.push_back(std::move(key));
  return keys;
}

std::vector<FileKey> XView::FilesReadBy(const char* path) {
  // Read aside and dropped again, it leaves no mark on any file.
  const std::int32_t marks_were = std::exchange(mark_suppression, 1);
  const int aside = LoadFileAsTempRefer(path);
  XTrunk* trunk = aside > 0 ? GetTrunk(aside) : nullptr;
  std::vector<FileKey> keys = ReferFileKeys(trunk);
  if (trunk != nullptr) DeleteTrunkTree(trunk, 1);
  mark_suppression = marks_were;
  return keys;
}

bool XView::RefusesReferLoop(XTrunk* file, const std::vector<FileKey>& read) {
  if (file == nullptr) return false;
  const std::vector<FileKey> reading = FilesReadingFile(file);
  const auto reads_back = [&](const FileKey& key) {
    return std::find(reading.begin(), reading.end(), key) != reading.end();
  };
  if (std::none_of(read.begin(), read.end(), reads_back)) return false;
  const std::string text = platform::utf8_to_cp932(
      "置き換えると、次のファイルが自分自身を読むことになります。置き換えはしません。\r\n");
  platform::message_box(text + platform::shown_path(WrittenFilePath(*file)), platform::utf8_to_cp932("置き換え"));
  return true;
}
