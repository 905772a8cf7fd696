// One read of model text as a whole: the bound on what it may make, and
// what the user is told at its end.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/file_identity.h"
#include "platform/heap.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kReadOnlyHolder = "#Read_Only";
// "モデルが大きすぎるため、"
constexpr const char* kTooLargeText =
    "\x83\x82\x83\x66\x83\x8b\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9\x82\xbd\x82\xdf\x81\x41";
// "モデルのテキストにNUL文字（0のバイト）があるため、"
constexpr const char* kZeroByteText =
    "\x83\x82\x83\x66\x83\x8b\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc9\x4e\x55\x4c\x95\xb6\x8e\x9a\x81\x69"
    "\x30\x82\xcc\x83\x6f\x83\x43\x83\x67\x81\x6a\x82\xaa\x82\xa0\x82\xe9\x82\xbd\x82\xdf\x81\x41";
// "次の行から先を読み込みませんでした。読み込んだ部分は読み込み専用になります。"
constexpr const char* kStoppedText =
    "\x8e\x9f\x82\xcc\x8d\x73\x82\xa9\x82\xe7\x90\xe6\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5"
    "\x82\xbd\x81\x42\x93\xc7\x82\xdd\x8d\x9e\x82\xf1\x82\xbe\x95\x94\x95\xaa\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdd"
    "\x90\xea\x97\x70\x82\xc9\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81\x42";
constexpr const char* kLineWord = "\x8d\x73\x96\xda";                                        // "行目"
// "読み込みの上限（トランクと部品の数）: "
constexpr const char* kCountBoundText =
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xcc\x8f\xe3\x8c\xc0\x81\x69\x83\x67\x83\x89\x83\x93\x83\x4e\x82\xc6"
    "\x95\x94\x95\x69\x82\xcc\x90\x94\x81\x6a\x3a\x20";
// "読み込みの上限（メモリ）: "
constexpr const char* kMemoryBoundText =
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xcc\x8f\xe3\x8c\xc0\x81\x69\x83\x81\x83\x82\x83\x8a\x81\x6a\x3a\x20";
// "ファイル自体は壊れていません。"
constexpr const char* kFileSoundText =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x8e\xa9\x91\xcc\x82\xcd\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
    "\x82\xf1\x81\x42";
constexpr const char* kRefusedCaption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x8e\x7e";  // "読み込み中止"
// "次の参照ファイルを取得できませんでした。"
constexpr const char* kUnfetchedText =
    "\x8e\x9f\x82\xcc\x8e\x51\x8f\xc6\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8e\xe6\x93\xbe\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
constexpr const char* kUnfetchedCaption = "\x8e\x51\x8f\xc6\x82\xcc\x8e\xe6\x93\xbe\x8e\xb8\x94\x73";  // "参照の取得失敗"

// Trunks and items made between two weighings of the read's memory: a
// weighing reads a file of /proc, so not one a line.
constexpr long long kMadePerWeighing = 1024;
// Bytes that copies are priced at between two weighings: a few copies of a
// fat item take more than a thousand plain ones.
constexpr long long kBytesPerWeighing = 64LL << 20;
// Items read between two runs of builds: each run starts the builders'
// threads anew, and an item's shape is weighed only once built.
constexpr std::size_t kItemRun = 65'536;

long long MemoryInUse() { return static_cast<long long>(platform::memory_in_use()); }

// The reason, where the read stopped and, for a bound, which one, so that
// a user with a sound model that is merely large knows what to split it by.
std::string RefusalText(const XView::ReadSession& session, const std::string& where) {
  using ReadStop = XView::ReadStop;
  const std::string reason = session.refused_by == ReadStop::kZeroByte ? kZeroByteText : kTooLargeText;
  std::string text = reason + kStoppedText + "\r\n" + where + "\r\n";
  if (session.refused_by == ReadStop::kMemory)
    text += kMemoryBoundText + std::to_string(session.memory_budget >> 20) + " MB\r\n";
  if (session.refused_by == ReadStop::kCount) text += kCountBoundText + std::to_string(session.budget) + "\r\n";
  return text + kFileSoundText;
}

// Said by a save of a file holding trunks of a read that stopped short:
// such a file was read only in part, and written back it would lose the rest.
std::string SaveRefusalText(const XView::ReadSession& session, const std::string& where) {
  const std::string reason = session.refused_by == XView::ReadStop::kZeroByte ? kZeroByteText : kTooLargeText;
  return reason + platform::utf8_to_cp932("次の行から先を読み込まなかったため、このモデルは読み込み専用です。\r\n") +
         where + "\r\n" +
         platform::utf8_to_cp932("保存すると読み込まなかった部分が失われるため、保存しませんでした。");
}

}  // namespace

// Drawing adds what the read cannot weigh: about 2 KB a trunk, and 1 KB a
// translucent item (a buffer of its own). The count keeps files of such
// trunks and items, read and drawn, within 2 GiB, and holds 1.2 times the
// 333,300 trunks and items of a generated model of 300,000 items.
const long long XView::ReadSession::kDefaultBudget = 400'000;
// Items cost from 1.5 KB to far more by their shapes: the weight keeps a
// file of item lines within 2 GiB at its refusal, and holds the some
// 1.2 GiB that the read of the 300,000-item model takes.
const long long XView::ReadSession::kDefaultMemoryBudget = 1'536LL << 20;

long long XView::ReadBudgetLeft() const {
  if (read_session.depth == 0) return read_session.budget;
  return read_session.refused_at.empty() ? read_session.budget - read_session.spent : 0;
}

XView::CopyPrice XView::ReadRoomLeft() const {
  if (read_session.depth == 0) return {read_session.budget, read_session.memory_budget};
  if (!read_session.refused_at.empty()) return {};
  return {ReadBudgetLeft(), read_session.memory_budget - (MemoryInUse() - read_session.memory_at_start)};
}

FileKey XView::ReadOnlyFileKey(const XTrunk& file_trunk) {
  const std::string path = WrittenFilePath(file_trunk);
  if (path.empty()) return {};
  const char* stored = file_trunk.head_record().frefer;
  if (!file_trunk.read_file_path.empty() && file_trunk.read_file_path == stored) return {file_trunk.read_file_id, {}};
  // Every spelling of a path (letter case, "." and "..") is found as one
  // host path, and every link to a file or a folder above it ends at it.
  const auto host = platform::host_form(path);
  if (!host) return {std::nullopt, path};
  if (auto id = platform::file_id(*host)) return {id, {}};
  return {std::nullopt, host->lexically_normal().string()};
}

void XView::RetakeFileKeys(XTrunk& writer, const std::optional<platform::FileState>& known,
                           const std::optional<platform::FileState>& before, const platform::FileState& now,
                           std::uint64_t text_hash, const std::optional<platform::TextDigest>& text_digest) {
  // Found by identity from one walk a save: a save writes every file of a
  // model of thousands of parts.
  auto& readings = save_session.readings;
  if (!readings) {
    readings.emplace();
    for (int i = 0; i < trunk_count; ++i) {
      XTrunk* t = GetTrunk(i);
      if (t != nullptr && !t->read_file_path.empty()) (*readings)[t->read_file_id].push_back(t);
    }
  }
  // Every reading of the file stays one with the others, whatever path or
  // link it names the file by, and knows it as written: a file written in
  // place keeps its identity and takes a new stamp.
  std::vector<XTrunk*> retaken;
  for (const auto& was : {known, before}) {
    if (!was) continue;
    const auto same = readings->find(was->id);
    if (same == readings->end()) continue;
    std::erase_if(same->second, [&](XTrunk* t) {
      const platform::FileState state{t->read_file_id, t->read_file_stamp};
      if (state != known && state != before) return false;
      retaken.push_back(t);
      return true;
    });
  }
  for (XTrunk* t : retaken) {
    t->read_file_id = now.id;
    t->read_file_stamp = now.stamp;
    t->read_text_hash = text_hash;
    t->read_text_digest = text_digest;
  }
  auto& under_now = (*readings)[now.id];
  under_now.insert(under_now.end(), retaken.begin(), retaken.end());
  if (std::find(under_now.begin(), under_now.end(), &writer) == under_now.end()) under_now.push_back(&writer);
}

void XView::RefuseRead(ReadStop reason) {
  read_session.refused_at = platform::shown_path(std::string(model_folder) + model_file_name) + " " +
                            std::to_string(read_session.line) + kLineWord;
  read_session.refused_by = reason;
  read_session.refused_file = file_in_read != nullptr ? ReadOnlyFileKey(*file_in_read) : FileKey{};
}

void XView::MarkReadOnlyFiles(const std::string& save_text) {
  // The file the read stopped in, and every file holding a line the read
  // made: those that held the refer lines of the files being read then, and
  // the file that took a pasted text.
  std::vector<FileKey> files{std::exchange(read_session.refused_file, FileKey{})};
  std::unordered_set<const XTrunk*> seen;
  const ReferHoldersKept kept(this);
  for (int i = read_session.first_trunk; i < trunk_count; ++i) {
    XTrunk* trunk = GetTrunk(i);
    if (trunk == nullptr) continue;
    // Its trunks cannot be edited either, as under another's lock.
    if (trunk->lock_holder.empty()) trunk->lock_holder = kReadOnlyHolder;
    const XTrunk* file = FindFileHolder(trunk);
    if (file != nullptr && seen.insert(file).second) files.push_back(ReadOnlyFileKey(*file));
  }
  for (const FileKey& file : files) {
    const auto named = [&](const auto& entry) { return entry.first == file; };
    if (!file.empty() && std::none_of(read_only_files.begin(), read_only_files.end(), named))
      read_only_files.emplace_back(file, save_text);
  }
}

bool XView::SpendReadBudget(long long cost) {
  if (read_session.depth == 0) return cost <= read_session.budget;
  if (!read_session.refused_at.empty()) return false;
  if (cost > ReadBudgetLeft()) {
    RefuseRead(ReadStop::kCount);
    return false;
  }
  read_session.spent += cost;
  return true;
}

bool XView::SpendReadCopies(long long copies, const CopyPrice& each) {
  const CopyPrice room = ReadRoomLeft();
  // Divided rather than multiplied: counts from a file may be huge.
  const bool made_fits = each.made == 0 || copies <= room.made / each.made;
  const bool bytes_fit = room.bytes >= 0 && (each.bytes == 0 || copies <= room.bytes / each.bytes);
  if (read_session.depth == 0) return made_fits && bytes_fit;
  if (!read_session.refused_at.empty()) return false;
  if (!made_fits || !bytes_fit) {
    RefuseRead(made_fits ? ReadStop::kMemory : ReadStop::kCount);
    return false;
  }
  read_session.spent += copies * each.made;
  return true;
}

bool XView::NoteReadMade(long long count, long long bytes) {
  if (read_session.depth == 0) return true;
  read_session.made_unweighed += count;
  read_session.bytes_unweighed += bytes;
  if (read_session.made_unweighed < kMadePerWeighing && read_session.bytes_unweighed < kBytesPerWeighing)
    return read_session.refused_at.empty();
  return WeighReadMemory();
}

bool XView::WeighReadMemory() {
  if (read_session.depth == 0) return true;
  if (!read_session.refused_at.empty()) return false;
  read_session.made_unweighed = 0;
  read_session.bytes_unweighed = 0;
  if (MemoryInUse() - read_session.memory_at_start <= read_session.memory_budget) return true;
  RefuseRead(ReadStop::kMemory);
  return false;
}

void XView::BuildReadItems() {
  if (item_builds.size() == 0) return;
  item_builds.BuildAll();
  WeighReadMemory();
}

void XView::QueueReadItem(XLeaves* item) {
  item_builds.Add(item);
  if (NoteReadMade(1) && item_builds.size() >= kItemRun) BuildReadItems();
}

void XView::BeginRead() {
  // The tree may have changed any way since the last read.
  ForgetReferHolders();
  if (read_session.depth++ > 0) return;
  read_session.spent = 0;
  read_session.first_trunk = trunk_count;
  read_session.memory_at_start = MemoryInUse();
  read_session.made_unweighed = 0;
  read_session.bytes_unweighed = 0;
  read_session.refused_at.clear();
  read_session.refused_file = {};
  read_session.unfetched.clear();
  read_session.downloads_cancelled = false;
  read_session.found_files.clear();
}

void XView::EndRead() {
  BuildReadItems();
  if (--read_session.depth > 0) return;
  read_session.found_files.clear();
  if (!read_session.refused_at.empty()) {
    const std::string where = std::exchange(read_session.refused_at, std::string());
    const std::string save_text = SaveRefusalText(read_session, where);
    if (read_stop_text.empty()) read_stop_text = save_text;
    MarkReadOnlyFiles(save_text);
    platform::message_box(RefusalText(read_session, where), kRefusedCaption);
  }
  if (!read_session.unfetched.empty()) {
    std::string text = kUnfetchedText;
    for (const std::string& address : read_session.unfetched) text += "\r\n" + address;
    read_session.unfetched.clear();
    platform::message_box(text, kUnfetchedCaption);
  }
}

std::optional<XView::FoundFile> XView::FindReadFile(const std::string& stored) {
  const auto look = [&]() -> std::optional<FoundFile> {
    auto host = platform::find_path(stored);
    if (!host) return std::nullopt;
    platform::PathLook look = platform::look_at_path(*host);
    if (look.file) return FoundFile{std::move(*host), look.file->id, look.file->stamp, std::move(look.link)};
    // No plain file: never read, still known by what it is.
    auto id = platform::file_id(*host);
    return FoundFile{std::move(*host), id, {}, std::move(look.link)};
  };
  if (read_session.depth == 0) return look();
  auto& found = read_session.found_files;
  if (const auto known = found.find(stored); known != found.end()) return known->second;
  return found.emplace(stored, look()).first->second;
}

void XView::ForgetFilesNotFound() {
  std::erase_if(read_session.found_files, [](const auto& entry) { return !entry.second.has_value(); });
}

std::string XView::ReadStopSaveText(const XTrunk& file_trunk) const {
  if (read_stop_text.empty()) return {};
  const FileKey file = ReadOnlyFileKey(file_trunk);
  for (const auto& [key, text] : read_only_files)
    if (!file.empty() && key == file) return text;
  // Trunks of such a read keep any file they stand in from being written.
  for (int i = 0; i < file_trunk.child_count(); ++i)
    if (file_trunk.child(i)->lock_holder == kReadOnlyHolder) return read_stop_text;
  return {};
}
