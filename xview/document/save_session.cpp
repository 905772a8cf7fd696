// One save over many files: a file read in two places of the model is
// written once, and a later reading whose text differs is told of instead
// of being written over it, at this save and at the saves after it; a file
// another program replaced or changed since the read is written over only
// when the user says so, and a link put in its place is then replaced,
// never written through; a path whose folders lead elsewhere since has
// the file read written where it was read, never the one it leads to.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "common/text/heap_string.h"
#include "platform/file_access.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// "「name」（path as its line names it）"
std::string ReadingText(XView& view, const XTrunk& reading) {
  const COBJECTA& head = reading.head_record();
  char* stored = view.RelativeReferencePath(nullptr, head.frefer, &reading);
  const std::string text = platform::utf8_to_cp932("「") + (head.name.get() != nullptr ? head.name.get() : "") +
                           platform::utf8_to_cp932("」（") + (stored != nullptr ? stored : "") +
                           platform::utf8_to_cp932("）");
  free_null(stored);
  return text;
}

// The box of a file whose later readings were not written.
std::string LeftText(XView& view, const XTrunk& first, const std::vector<XTrunk*>& left) {
  std::string text = platform::utf8_to_cp932(
      "次のファイルはモデルの複数の箇所で読み込まれていて、箇所ごとに違う変更がありました。1つのファイルにすべては保存できないため、");
  text += ReadingText(view, first);
  text += platform::utf8_to_cp932("の内容を保存しました。次の箇所の変更は保存していません（変更は残っています）。\r\n");
  for (const XTrunk* reading : left) text += ReadingText(view, *reading) + "\r\n";
  return text + platform::shown_path(view.WrittenFilePath(first));
}

// The box of a path that names no plain file.
std::string NoPlainFileText(const std::string& path) {
  return platform::utf8_to_cp932(
             "次のパスは通常のファイルを指していない（リンク先のないリンク、FIFO、デバイスなど）ため、"
             "書き出しませんでした。パスは元のままで、このファイルへの変更は保存されずに残ります。\r\n") +
         platform::shown_path(path);
}

// The question for a file that is no longer as the model read it.
std::string ChangedText(const std::string& path) {
  return platform::utf8_to_cp932(
             "次のファイルは、読み込んだ後にほかのプログラムなどで変更されたか、置き換えられています。"
             "このモデルの内容で上書きしますか？\r\n"
             "「いいえ」を選ぶと、ファイルは元のままで、このファイルへの変更は保存されずに残ります。\r\n") +
         platform::shown_path(path);
}

// The question for a path that became a link since the read, or a link
// to another file: written through, the text would go into a file the
// model never read.
std::string LinkText(const std::string& path, const std::filesystem::path& target) {
  return platform::utf8_to_cp932(
             "次のパスは、読み込んだ後にほかのプログラムなどで、別のファイルへのリンクに置き換えられたか、"
             "リンク先が変えられています。このパスのリンクを、このモデルの内容のファイルで上書きしますか？\r\n"
             "「はい」を選ぶと、リンクの代わりに通常のファイルを書き出します。リンク先のファイルは変更しません。\r\n"
             "「いいえ」を選ぶと、リンクもリンク先のファイルも元のままで、このファイルへの変更は保存されずに残ります。\r\n"
             "リンク：") +
         platform::shown_path(path) + platform::utf8_to_cp932("\r\nリンク先：") + platform::host_to_stored(target);
}

// The two files of a path whose folders lead elsewhere since the read.
std::string MovedFilesText(const std::string& path, const std::filesystem::path& read,
                           const std::filesystem::path& led_to) {
  return platform::utf8_to_cp932("パス：") + platform::shown_path(path) +
         platform::utf8_to_cp932("\r\n読み込んだファイル：") + platform::host_to_stored(read) +
         platform::utf8_to_cp932("\r\nパスが今指しているファイル：") + platform::host_to_stored(led_to);
}

// What both boxes of such a path say first.
std::string FoldersMovedHead() {
  return platform::utf8_to_cp932(
      "次のパスのフォルダーは、読み込んだ後にほかのプログラムなどで、リンクに置き換えられたか、"
      "リンク先が変えられていて、パスは読み込んだファイルとは別のファイルを指しています。");
}

// The question for such a path while the file read is still where it was read.
std::string FoldersMovedText(const std::string& path, const std::filesystem::path& read,
                             const std::filesystem::path& led_to) {
  return FoldersMovedHead() +
         platform::utf8_to_cp932("読み込んだファイルを、このモデルの内容で上書きしますか？\r\n"
                                 "「はい」を選ぶと、読み込んだファイルに、読み込んだ場所で書き出します。"
                                 "パスが今指しているファイルは変更しません。\r\n"
                                 "「いいえ」を選ぶと、どちらのファイルも元のままで、"
                                 "このファイルへの変更は保存されずに残ります。\r\n") +
         MovedFilesText(path, read, led_to);
}

// The box of such a path once the file read is gone from where it was read.
std::string ReadFileGoneText(const std::string& path, const std::filesystem::path& read,
                             const std::filesystem::path& led_to) {
  return FoldersMovedHead() +
         platform::utf8_to_cp932("読み込んだファイルも、読み込んだ場所にはもうありません（削除されたか、"
                                 "別のファイルに置き換えられています）。どちらのファイルにも書き出しませんでした。"
                                 "このファイルへの変更は保存されずに残ります。"
                                 "別のファイルに保存するには「名前を付けて保存」を使ってください。\r\n") +
         MovedFilesText(path, read, led_to);
}

}  // namespace

XView::SaveScope::SaveScope(XView& view) : view_(view) {
  if (view_.save_session.depth++ == 0) {
    view_.save_session.written.clear();
    view_.save_session.written_by_key.clear();
    view_.save_session.later.clear();
    view_.save_session.left.clear();
    view_.save_session.held.reset();
    view_.save_session.readings.reset();
  }
}

XView::SaveScope::~SaveScope() {
  if (--view_.save_session.depth == 0) view_.SettleLaterReadings();
}

void XView::NoteWritten(const XTrunk& file_trunk) {
  FileKey key = ReadOnlyFileKey(file_trunk);
  save_session.written_by_key[key].push_back(save_session.written.size());
  save_session.written.push_back({std::move(key), KnownFileState(file_trunk), &file_trunk});
}

std::optional<platform::FileState> XView::KnownFileState(const XTrunk& file_trunk) {
  // A trunk that names another file than it read knows nothing of that one.
  const char* stored = file_trunk.head_record().frefer;
  if (file_trunk.read_file_path.empty() || stored == nullptr || file_trunk.read_file_path != stored)
    return std::nullopt;
  return platform::FileState{file_trunk.read_file_id, file_trunk.read_file_stamp};
}

std::optional<platform::AtLink> XView::MayWriteOverFile(const XTrunk& file_trunk, const std::filesystem::path& host,
                                                       const platform::PathLook& now) {
  using Kind = platform::PathLook::Kind;
  constexpr platform::AtLink kThrough = platform::AtLink::kWriteThrough;
  const std::optional<platform::FileState> known = KnownFileState(file_trunk);
  auto& left = save_session.left;
  // Closed without a button, the box leaves the file; asked once a save.
  const auto user_says_yes = [&](const std::string& text) {
    if (std::find(left.begin(), left.end(), *known) != left.end()) return false;
    const int answer =
        platform::message_box(text, platform::utf8_to_cp932("上書きの確認"),
                              platform::kMbYesNo | platform::kMbIconWarning | platform::kMbDefaultButton2);
    if (answer == platform::kIdYes) return true;
    left.push_back(*known);
    return false;
  };
  // A file read is written where it was read (host): where the path's
  // folders lead elsewhere since, the file they lead to is none the model
  // read, and the one read is written only when the user says so, and only
  // while it is still there.
  if (known && !file_trunk.read_place.empty()) {
    const std::string path = WrittenFilePath(file_trunk);
    const auto path_host = platform::writable_path(path);
    const auto led_to = path_host ? platform::folders_resolved(*path_host) : std::nullopt;
    if (led_to && *led_to != file_trunk.read_place) {
      if (now.kind != Kind::kFile || now.file->id != known->id) {
        platform::message_box(ReadFileGoneText(path, file_trunk.read_place, *led_to),
                              platform::utf8_to_cp932("書き出し失敗"));
        return std::nullopt;
      }
      if (!user_says_yes(FoldersMovedText(path, file_trunk.read_place, *led_to))) return std::nullopt;
    }
  }
  // A link the read itself went through may name a file gone since: the
  // file is made again where it named it, as a file gone is.
  const bool link_read_through = known && now.link && now.link == file_trunk.read_link_text;
  if (now.kind == Kind::kSpecial || (now.kind == Kind::kDangling && !link_read_through)) {
    // Written through, the text would go where whoever made the path chose.
    platform::message_box(NoPlainFileText(WrittenFilePath(file_trunk)), platform::utf8_to_cp932("書き出し失敗"));
    return std::nullopt;
  }
  // Gone since, a file is made again; a folder fails the write.
  if (now.kind != Kind::kFile) return kThrough;
  // The file a link put in the path's place leads to is none the model
  // read: it is never written, and a Yes replaces the link itself.
  if (known && now.link && !link_read_through) {
    std::error_code unresolved;
    std::filesystem::path target = std::filesystem::canonical(host, unresolved);
    if (unresolved) target = *now.link;
    std::fprintf(stderr, "kobu: %s is a link to %s since it was read; it is replaced only when the user says so\n",
                 host.c_str(), target.c_str());
    if (!user_says_yes(LinkText(WrittenFilePath(file_trunk), target))) return std::nullopt;
    return platform::AtLink::kReplace;
  }
  // Renamed over, a file this process may not write would become its own.
  if (const std::error_code denied = platform::may_write_file(host)) {
    ReportWriteFailure(file_trunk, denied);
    return std::nullopt;
  }
  if (!known || *now.file == *known) return kThrough;
  // A file merely touched (its time changed, its text not) is as it was.
  if (now.file->id == known->id && now.file->stamp.size == known->stamp.size) {
    const auto bytes = platform::read_file(host);
    if (bytes && FileTextHash(*bytes) == file_trunk.read_text_hash) return kThrough;
  }
  if (!user_says_yes(ChangedText(WrittenFilePath(file_trunk)))) return std::nullopt;
  return kThrough;
}

const XTrunk* XView::OtherReading(const XTrunk& file_trunk, const FileKey& key) {
  const XTrunk* other = nullptr;
  walk_trunks(root, [&](XTrunk* t) {
    if (other == nullptr && t != &file_trunk && (t == root || t->expanded != 0) && ReadOnlyFileKey(*t) == key)
      other = t;
    return other == nullptr;
  });
  return other;
}

bool XView::WrittenFromOtherReading(XTrunk& file_trunk, const std::string& text) {
  const FileKey key = ReadOnlyFileKey(file_trunk);
  if (key.empty()) return false;
  const std::optional<platform::FileState> known = KnownFileState(file_trunk);
  // Known as read or written, one identity with two stamps is two files:
  // a file replaced since the read may have handed its inode on.
  const XTrunk* first = nullptr;
  if (const auto same = save_session.written_by_key.find(key); same != save_session.written_by_key.end()) {
    for (const std::size_t index : same->second) {
      const SaveSession::Written& entry = save_session.written[index];
      if (entry.reading != &file_trunk && (!known || !entry.known || *known == *entry.known)) {
        first = entry.reading;
        break;
      }
    }
  }
  // A change kept back at an earlier save still lacks the one the file holds.
  const XTrunk* holding = first != nullptr              ? first
                          : file_trunk.change_kept_back ? OtherReading(file_trunk, key)
                                                        : nullptr;
  if (holding == nullptr) return false;
  // Settled when the save ends: the model's own file is written last.
  save_session.later.push_back({holding, &file_trunk, text});
  return true;
}

void XView::SettleLaterReadings() {
  const auto unwritten = [this](const XTrunk* t) {
    return std::find(unwritten_parts.begin(), unwritten_parts.end(), t) != unwritten_parts.end();
  };
  std::vector<std::pair<const XTrunk*, std::vector<XTrunk*>>> left;
  for (const SaveSession::Later& later : save_session.later) {
    const bool first_written = !unwritten(later.first);
    const auto written = platform::find_path(WrittenFilePath(*later.first));
    if (first_written && written && platform::read_file(*written) == later.text) {
      later.reading->modified = 0;
      later.reading->change_kept_back = false;
      continue;
    }
    // Its change stays marked, so that the quit still asks for it.
    unwritten_parts.push_back(later.reading);
    // A first reading whose write failed has been told of already.
    if (!first_written) continue;
    later.reading->change_kept_back = true;
    auto file = std::find_if(left.begin(), left.end(), [&](const auto& entry) { return entry.first == later.first; });
    if (file == left.end()) file = left.insert(file, {later.first, {}});
    file->second.push_back(later.reading);
  }
  save_session.later.clear();
  const std::string caption = platform::utf8_to_cp932("未保存の変更");
  for (const auto& [first, readings] : left) platform::message_box(LeftText(*this, *first, readings), caption);
}
