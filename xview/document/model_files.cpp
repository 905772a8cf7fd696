// Opening model files: the current model file and folder, the folder
// stack around nested reads, and reading referenced files into trunks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/files/folder_stack.h"
#include "common/files/path_text.h"
#include "common/scramble/peg_scramble.h"
#include "common/text/heap_string.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/model_text.h"
#include "xview/document/own_file_rows.h"

namespace {

// Models beyond this are refused whole rather than read in part.
constexpr std::uint64_t kMaxModelFileBytes = std::uint64_t{512} << 20;
constexpr std::size_t kOpenMessageMax = 1024;
constexpr const char* kUnreadableText =   // "モデルファイルを読めませんでした。"
    "\x83\x82\x83\x66\x83\x8b\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
constexpr const char* kUnreadableCaption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x8e\xb8\x94\x73";  // "読み込み失敗"

const char* OwnText(const char* text) { return text != nullptr ? text : ""; }

bool HasContent(const XTrunk& trunk) { return trunk.child_count() > 0 || trunk.item_count() > 1; }

bool StartsWithNoCase(const char* text, const char* prefix) {
  return str_compare_nocase_n(text, prefix, str_length(prefix)) == 0;
}

// The whole file as text, refused when it cannot be read, is no plain file
// or exceeds the bound.
std::optional<std::string> ReadModelBytes(const std::optional<std::filesystem::path>& host) {
  return host ? platform::read_file(*host, kMaxModelFileBytes) : std::nullopt;
}

std::optional<std::string> ReadModelBytes(const std::string& stored) { return ReadModelBytes(platform::find_path(stored)); }

// A referenced file is one read with what it brings, its download
// included, whether an open or the expand command asked for it.
class ReadScope {
 public:
  explicit ReadScope(XView& view) : view_(view) { view_.BeginRead(); }
  ~ReadScope() { view_.EndRead(); }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  XView& view_;
};

// A file's place in the chain of files being read while it is read. The
// file read into the root stays out of the chain.
class FileInRead {
 public:
  FileInRead(XView& view, const std::optional<XView::FoundFile>& found, const std::string& local, bool into_root)
      : view_(view) {
    const FileKey identity = found && found->id ? FileKey{found->id, {}}
                             : found           ? FileKey{std::nullopt, found->host.lexically_normal().string()}
                                               : FileKey{std::nullopt, local};
    std::vector<FileKey>& chain = view_.files_being_read;
    first_ = std::find(chain.begin(), chain.end(), identity) == chain.end();
    if (first_ && !into_root) {
      chain.push_back(identity);
      added_ = true;
    }
  }
  ~FileInRead() {
    if (added_) view_.files_being_read.pop_back();
  }
  FileInRead(const FileInRead&) = delete;
  FileInRead& operator=(const FileInRead&) = delete;
  // False when the file is being read already.
  bool first() const { return first_; }

 private:
  XView& view_;
  bool first_ = true;
  bool added_ = false;
};

}  // namespace

std::optional<std::string> XView::ReadModelFileText(const std::string& stored) { return ReadModelBytes(stored); }

bool XView::FileHoldsModel(const std::string& path) {
  if (path_has_ext(path.c_str(), ".om3") != 0) return true;
  std::string local = path;
  if (StartsWithNoCase(path.c_str(), "http:") || StartsWithNoCase(path.c_str(), "https:"))
    FetchModelPath(path.c_str(), local, 0);
  RepairCutWriteBeforeRead(local);
  std::optional<std::string> bytes = ReadModelBytes(local);
  if (!bytes) return true;
  return text_holds_model(model_text_of(std::move(*bytes), peg_is_peg_path(path.c_str()) != 0));
}

void XView::SetModelFilePath(const char* path, int mode) {
  if (path == nullptr || str_length(path) >= kModelPathSize) return;
  std::vector<char> folder(kModelPathSize, '\0'), name(kModelPathSize, '\0');
  path_split_folder_name(path, folder.data(), name.data());
  str_copy_bounded(model_folder, folder.data(), kModelPathSize);
  str_copy_bounded(model_file_name, name.data(), kModelPathSize);
  if (root == nullptr) return;
  if (mode == 1) {
    str_copy_bounded(open_folder, model_folder, kModelPathSize);
    COBJECTA& head = root->head_record();
    head.frefer = str_set(head.frefer, model_folder, model_file_name);
  }
  root->id = 1;
}

void XView::PushFolder(const char* path) {
  folder_stack = folder_stack_push(folder_stack, model_folder, model_file_name);
  if (path != nullptr && *path != '\0') SetModelFilePath(path, 0);
}

void XView::PopFolder() { folder_stack = folder_stack_pop(folder_stack, model_folder, model_file_name); }

int XView::IsReferCycleFree(XTrunk* trunk) {
  if (trunk == nullptr) return 0;
  const char* own = OwnText(trunk->head_record().frefer);
  // Its file, looked for once: a link names one file by many paths.
  std::optional<FileKey> file;
  for (XTrunk* up = trunk->parent; up != nullptr && up != root; up = up->parent) {
    const char* other = OwnText(up->head_record().frefer);
    if (*other == '\0') continue;
    if (str_compare_nocase(other, own) == 0) return 0;
    if (!file) file = ReferredFileKey(*trunk);
    if (file->id && ReadOnlyFileKey(*up) == *file) return 0;
  }
  return 1;
}

FileKey XView::ReferredFileKey(const XTrunk& trunk) {
  const std::string stored = OwnText(trunk.head_record().frefer);
  if (!trunk.read_file_path.empty() && trunk.read_file_path == stored) return {trunk.read_file_id, {}};
  // A web file is known once fetched; it is never fetched for the question.
  if (StartsWithNoCase(stored.c_str(), "http:") || StartsWithNoCase(stored.c_str(), "https:")) return {};
  std::string local;
  if (ResolveModelPath(WrittenFilePath(trunk).c_str(), local, nullptr, 0) == 0) return {};
  const auto found = FindReadFile(local);
  return found && found->id ? FileKey{found->id, {}} : FileKey{};
}

void XView::LoadReferFile(XTrunk* trunk) {
  if (trunk == nullptr || trunk->expanded != 0) return;
  const std::string stored = OwnText(trunk->head_record().frefer);
  if (stored.empty()) return;
  // The guard's look-ups are the read's.
  const ReadScope read(*this);
  if (IsReferCycleFree(trunk) == 0) return;
  trunk->expanded = 1;
  trunk->change_kept_back = false;
  std::string local, absolute;
  if (ResolveModelPath(WrittenFilePath(*trunk).c_str(), local, &absolute, 0) == 0) return;
  // Whatever the blocks of the texts read so far did, a file is never read
  // inside its own read; the reference is left folded.
  RepairCutWriteBeforeRead(local);
  const auto found = FindReadFile(local);
  const FileInRead file(*this, found, local, trunk == root);
  if (!file.first()) {
    trunk->expanded = 0;
    return;
  }
  if (found && found->id) {
    trunk->read_file_path = stored;
    trunk->read_file_id = *found->id;
    trunk->read_file_stamp = found->stamp;
    trunk->read_link_text = found->link;
    // A download is no file the path names.
    trunk->read_place = local == absolute ? platform::folders_resolved(found->host).value_or(std::filesystem::path())
                                          : std::filesystem::path();
  }
  std::optional<std::string> bytes = ReadModelBytes(found ? std::optional(found->host) : std::nullopt);
  if (!bytes) return;
  trunk->read_text_hash = FileTextHash(*bytes);
  // A file of several names is written over in place; a download never.
  trunk->read_text_digest = found && found->id && local == absolute && platform::has_other_names(found->host)
                                ? std::optional(platform::text_digest_of(*bytes))
                                : std::nullopt;
  PushFolder(absolute.c_str());
  const std::string text = model_text_of(std::move(*bytes), peg_is_peg_path(absolute.c_str()) != 0);
  if (!text_is_closed(text)) {
    XTrunk* const outer = std::exchange(file_in_read, trunk);
    // Lines waiting in the text that names the file are that text's: a
    // trunk of this file never takes them, nor its end.
    std::vector<std::string> waiting = std::exchange(pending_lines, {});
    const bool waiting_not_real = std::exchange(pending_not_real, false);
    const bool waiting_turn_real = std::exchange(pending_lines_turn_real, false);
    {
      std::optional<OwnFileRowsRead> own_rows;
      if (trunk != root) own_rows.emplace(*trunk);
      ParseTextUnder(trunk, text);
    }
    pending_lines = std::move(waiting);
    pending_not_real = waiting_not_real;
    pending_lines_turn_real = waiting_turn_real;
    file_in_read = outer;
    trunk->not_real_after_file = not_real_reading;
  }
  PopFolder();
}

void XView::LoadRefers(XTrunk* trunk, int skip_expand_mode) {
  const int saved_mode = load_mode;
  walk_trunks(trunk, [&](XTrunk* t) {
    const COBJECTA& head = t->head_record();
    if (*OwnText(head.frefer) != '\0' && t->expanded == 0) {
      const bool skipped =
          skip_expand_mode != 0 && (std::string(OwnText(head.frmode)).find_first_of("Ee") != std::string::npos);
      if (!skipped) {
        LoadReferFile(t);
        t->modified = 0;
        // The file's own references were read with its lines: walked again
        // at each level of nesting, a chain would cost its trunks times its
        // depth.
        if (t->expanded != 0) {
          load_mode = 0;
          return false;
        }
      }
    }
    // Only the first trunk loads in the caller's mode.
    load_mode = 0;
    return true;
  });
  load_mode = saved_mode;
}

bool XView::IsModelFileReadable(const char* local) {
  const auto host = platform::find_path(OwnText(local));
  if (!host) return false;
  std::FILE* probe = platform::open_regular_file(*host, kMaxModelFileBytes, nullptr);
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

int XView::OpenModelFile(const char* path, int mode) {
  if (path == nullptr || *path == '\0') return 0;
  std::string local = path;
  if (StartsWithNoCase(path, "http:") || StartsWithNoCase(path, "https:")) FetchModelPath(path, local, 0);
  if (local.empty() || !platform::find_path(local)) return 0;
  if (mode == 1 && !IsModelFileReadable(local.c_str())) {
    // The shown model stays when the file cannot be taken.
    platform::message_box(kUnreadableText, kUnreadableCaption);
    return 0;
  }
  SetWaitCursor();
  eye_from_file = 0;
  excom_current = -1;
  if (mode == 1) {
    ResetModel();
    SetModelFilePath(local.c_str(), 1);
  }
  ReleaseBlockStack(1);
  if (path_has_ext(local.c_str(), ".om3") != 0) {
    // A mesh file becomes the single imported part; no trunk is made.
    if (bridge) {
      if (const auto host = platform::find_path(local)) bridge->LoadOm3Part(host->string().c_str());
      bridge->RequestReinitialize();
    }
    RestoreCursor();
    return 1;
  }
  PushFolder(nullptr);
  loaded_item_count = 0;
  read_limit_cut = false;
  not_real_reading = 0;
  XTrunk* target = GetTrunk(current_trunk);
  if (target == nullptr) target = root;
  // The root's own hidden box is never written, so an empty root takes the
  // file itself (a login's personal model is read so).
  const bool own_content = target == root ? target->child_count() > 0 : HasContent(*target);
  if (mode != 1 && (own_content || target->expanded != 0)) {
    // Re-pointing a trunk with content of its own would let a later save
    // write that content over the inserted file.
    const int index = NewTrunk(nullptr, nullptr, nullptr, nullptr, "");
    GetTrunk(index)->SetParent(target);
    GetTrunk(index)->EnsureName();
    target = GetTrunk(index);
  }
  COBJECTA& head = target->head_record();
  head.frefer = AbsoluteReferencePath(head.frefer, path, target);
  load_mode = mode;
  LoadRefers(target, 1);
  selection[0] = selection[1] = selection[2] = -1;
  load_mode = 0;
  RemoveNotRealTrunks();
  not_real_reading = 0;
  PopFolder();
  // The trunks read carry only their own placements until this: drawing and
  // picking read the world matrices. From the root, since dropping unreal
  // trunks may have taken the target.
  if (root != nullptr) root->UpdateWorldTransforms(1);
  if (bridge) {
    bridge->m_extentRadius = 0.0;
    bridge->RequestReinitialize();
    RefreshDisplayFlags();
  }
  RestoreCursor();
  return 1;
}

int XView::OpenModelAndShow(const char* path) {
  const int opened = OpenModelFile(path, 1);
  if (opened == 0) return 0;
  ClearModifiedFlags(root);
  // The open brought the world matrices up to date.
  if (keep_camera != 0) {
    keep_camera = 0;
  } else if (eye_from_file != 0) {
    FlyTo(file_look_at, 0, &file_eye, jump_open != 0 ? 0.0 : flight_time, file_lens, 0, 0);
    jump_open = 0;
    eye_from_file = 0;
  } else {
    FitViewToModel(flight_time);
  }
  return opened;
}

platform::LResult XView::OnOpenModelMessage(platform::LParam text) {
  const char* message = reinterpret_cast<const char*>(text);
  if (message == nullptr) return 0;
  const std::size_t length = strnlen(message, kOpenMessageMax);
  if (length == 0 || length == kOpenMessageMax) return 0;
  const std::string copy(message, length);
  const std::size_t comma = copy.find(',');
  const std::string name = copy.substr(0, comma);
  const int number = comma == std::string::npos ? 0 : std::atoi(copy.c_str() + comma + 1);
  OpenModelFile(name.c_str(), number == 0 ? 1 : 0);
  return 0;
}
