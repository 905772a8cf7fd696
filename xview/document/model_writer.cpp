// Model text as the view writes it: trunk blocks with their attribute,
// pose and stage rows, the nesting of children, and one file per refer
// trunk.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/files/path_text.h"
#include "common/scramble/peg_scramble.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "platform/text_codec.h"
#include "scene/lines/field_writer.h"
#include "scene/lines/item_line_writer.h"
#include "scene/lines/leading_lines.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/cut_writes.h"
#include "xview/document/line_word.h"
#include "xview/document/marker_split.h"
#include "xview/document/model_text.h"
#include "xview/document/own_file_rows.h"
#include "xview/document/row_fields.h"

namespace {

constexpr int kAttributesPerLine = 50;
constexpr int kEntriesPerLine = 30;
// Looks at a file changed again and again while it is being saved, before
// the save gives up on it.
constexpr int kTargetLooks = 4;
constexpr const char* kWriteFailedText =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81\x42\r\n\x81\x40(1)\x96\xbc\x91\x4f\x82\xaa\x88\xab\x82\xa2\r\n\x81\x40(2)\x83\x8d\x83\x62\x83\x4e"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\r\n\x81\x40(3)\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8b\xd6\x8e\x7e"
    "\x94\x7d\x91\xcc";
constexpr const char* kWriteFailedCaption = "\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x8e\xb8\x94\x73";

// The file a trunk's text goes to: its reference, ".fig" when it names no
// extension.
std::string WrittenPath(const char* stored) {
  std::vector<char> path(static_cast<std::size_t>(str_length(stored)) + 8, '\0');
  path_default_ext(path.data(), stored, ".fig");
  return path.data();
}

std::string Number(double value) {
  char buffer[64];
  return num_to_text(value, 0, buffer);
}

void AppendPlacement(std::string& text, const PoseEntry& entry, const std::string& sep) {
  for (double value : entry.position) text.append(Number(value)).append(sep);
  for (double value : entry.rotation) text.append(Number(value)).append(sep);
}

// "atr" lines of the rows added, kAttributesPerLine rows a line.
class AttributeLines {
 public:
  AttributeLines(std::string& text, const std::string& sep) : text_(text), sep_(sep) {}
  void Add(const AttributeRow& row) {
    if (on_line_ == 0) text_.append("atr");
    for (const std::string* field : {&row.name, &row.value, &row.formula}) append_row_text(text_.append(sep_), *field);
    if (!row.trailing.empty()) text_.append(sep_).append(row.trailing);
    text_.append(sep_).append("[a]");
    // Kept fields that leave a quote open were read so only because nothing
    // after them on their line closed it: a later row's quoted text would,
    // and hide its marker, so such a row ends its line.
    if (++on_line_ == kAttributesPerLine || leaves_literal_open(row.trailing)) EndLine();
  }
  void EndLine() {
    if (on_line_ > 0) text_.append("\r\n");
    on_line_ = 0;
  }

 private:
  std::string& text_;
  const std::string& sep_;
  int on_line_ = 0;
};

// Pose and stage rows are written where they were read: with the trunk's
// line, or in its own file for a reference's own rows.
void AppendPoseRows(std::string& text, const XTrunk& trunk, const std::string& sep, bool own_file) {
  for (int r = 0; r < trunk.pose_rows.count(); ++r) {
    const PoseRow& row = trunk.pose_rows.at(r);
    if (row.kind != kPoseKind || row.from_own_file != own_file) continue;
    const auto header = [&] {
      text.append("pose3").append(sep).append(std::to_string(r)).append(sep).append(Number(row.duration));
      append_row_text(text.append(sep).append(Number(row.curve)).append(sep), row.name);
    };
    int written = 0;
    for (const PoseEntry& entry : row.entries) {
      if (entry.skip == 1) continue;
      if (written % kEntriesPerLine == 0) {
        if (written > 0) text.append("\r\n");
        header();
      }
      append_row_piece_text(text.append(sep), entry.name);
      text.append(sep);
      AppendPlacement(text, entry, sep);
      text.append("[p]");
      ++written;
    }
    // A row read with none of its items named keeps its line, as its header.
    if (written == 0) header();
    text.append("\r\n");
  }
}

void AppendStageRows(std::string& text, const XTrunk& trunk, const std::string& sep, bool own_file) {
  int written = 0;
  for (int r = 0; r < trunk.pose_rows.count(); ++r) {
    const PoseRow& row = trunk.pose_rows.at(r);
    if (row.kind != kStageKind || row.from_own_file != own_file) continue;
    for (const PoseEntry& entry : row.entries) {
      if (entry.skip == 1) continue;
      if (written % kEntriesPerLine == 0) {
        if (written > 0) text.append("\r\n");
        text.append("stage3").append(sep);
      }
      append_row_text(text.append(Number(row.duration)).append(sep).append(Number(row.curve)).append(sep), row.name);
      text.append(sep);
      AppendPlacement(text, entry, sep);
      text.append("[p]").append(sep);
      ++written;
    }
  }
  if (written > 0) text.append("\r\n");
}

// The rows that follow a trunk's lines, and that stand ahead of the model
// file's first trunk for the root.
void AppendTrunkRows(std::string& text, const XTrunk& trunk, const std::string& sep) {
  AttributeLines lines(text, sep);
  for (int i = 0; i < trunk.attributes.count(); ++i)
    if (line_carries_row(trunk, trunk.attributes.at(i))) lines.Add(trunk.attributes.at(i));
  for (const AttributeRow& row : own_rows_erased(trunk)) lines.Add(row);
  lines.EndLine();
  AppendPoseRows(text, trunk, sep, false);
  AppendStageRows(text, trunk, sep, false);
}

// The rows a reference's own file put on it, ahead of the file's first
// trunk: its "atr" lines as they stood, its pose and stage rows as they are.
void AppendOwnFileRows(std::string& text, const XTrunk& trunk, const std::string& sep) {
  for (const std::string& line : trunk.own_file_rows.attribute_lines) text.append(line).append("\r\n");
  AppendPoseRows(text, trunk, sep, true);
  AppendStageRows(text, trunk, sep, true);
}

// The "pushref" lines of the trunk's names written at that place.
void AppendPushedNames(std::string& text, const XTrunk& trunk, PushedName::Place place) {
  for (const PushedName& pushed : trunk.pushed_names) {
    if (pushed.place != place) continue;
    text.append("pushref\t");
    append_name_field(text, pushed.name);
    if (pushed.number != 0) text.append("\t").append(std::to_string(pushed.number));
    text.append("\r\n");
  }
}

// A block is written for the children and for the lines that closed it.
bool HasBlock(const XTrunk& trunk) { return trunk.child_count() > 0 || !trunk.ending_lines.empty(); }

bool IsReferTrunk(const XTrunk& trunk) {
  const char* path = trunk.head_record().frefer;
  return path != nullptr && *path != '\0';
}

// A trunk the file holding its reference parent's line put in a block after
// that line.
bool InBlockOfParent(const XTrunk& trunk) { return trunk.parent != nullptr && trunk.in_block_of == trunk.parent; }

bool HasBlockOfItsLine(const XTrunk& refer) {
  for (int i = 0; i < refer.child_count(); ++i)
    if (InBlockOfParent(*refer.child(i))) return true;
  return false;
}

bool FromOwnFile(const XLeaves& item, const XTrunk& trunk) { return item.from_file_of == &trunk; }

// Whether the file of the trunk (the root's, a reference's) holds a record
// read from it: a file whose records were never read is never written.
bool HasOwnRecords(const XTrunk& file) {
  for (int i = 0; i < file.child_count(); ++i)
    if (!InBlockOfParent(*file.child(i))) return true;
  for (int i = 1; i < file.item_count(); ++i)
    if (file.item(i) != nullptr && FromOwnFile(*file.item(i), file)) return true;
  return has_own_file_rows(file);
}

}  // namespace

int XView::WriteTrunkBlock(std::string* text, XTrunk* trunk, const char* separator, bool ends_not_real) {
  if (text == nullptr || trunk == nullptr) return -1;
  const std::string sep = separator != nullptr ? separator : "\t";
  // Lines go straight into the text: a model of 100,000 items is written
  // without a string of each line's own.
  trunk->AppendLine(*text, sep.c_str(), ends_not_real ? "real\r\n" : "");
  text->append("\r\n");
  // Items are fetched a batch at a time: their records and texts lie
  // scattered over the heap, and a batch has their cache misses overlap.
  constexpr int kBatch = 16;
  XLeaves* batch[kBatch];
  for (int first = 1; first < trunk->item_count(); first += kBatch) {
    const int count = std::min(kBatch, trunk->item_count() - first);
    for (int k = 0; k < count; ++k) {
      batch[k] = trunk->item(first + k);
      if (batch[k] == nullptr) continue;
      prefetch_item_record(batch[k]->record());
      __builtin_prefetch(batch[k]->leading_lines().data());
    }
    for (int k = 0; k < count; ++k)
      if (batch[k] != nullptr) prefetch_item_texts(batch[k]->record());
    for (int k = 0; k < count; ++k) {
      XLeaves* item = batch[k];
      // The trunk's own file holds these, not the file of its line.
      if (item == nullptr || item->record().kind == 0 || FromOwnFile(*item, *trunk)) continue;
      item->AppendLine(*text, sep.c_str());
      text->append("\r\n");
    }
  }
  AppendTrunkRows(*text, *trunk, sep);
  return 0;
}

void XView::WriteSubtree(XTrunk* trunk, std::string* text) {
  if (trunk == nullptr) return;
  // Every sum row is totalled once over the files one save writes.
  const FormulaReadHold totals(calc_read);
  // The file's items ahead of its first trunk, where they were read.
  if (text != nullptr) {
    for (int i = 1; i < trunk->item_count(); ++i) {
      XLeaves* item = trunk->item(i);
      if (item == nullptr || item->record().kind == 0 || !FromOwnFile(*item, *trunk)) continue;
      item->AppendLine(*text, "\t");
      text->append("\r\n");
    }
    // The root has no line of its own: its rows follow its items (a pose
    // row needs them), where the reader sets them on the root again. A
    // reference's rows follow its line in the file above, but those its
    // own file put there.
    if (trunk == root) {
      trunk->TotalSumRows();
      AppendTrunkRows(*text, *trunk, "\t");
    } else {
      AppendOwnFileRows(*text, *trunk, "\t");
    }
    AppendPushedNames(*text, *trunk, PushedName::Place::kOwnFile);
  }
  // The reader's not-real flag where the text has come to: a reference's
  // file and the lines kept for templates may leave it on, and every trunk
  // written here was read as real.
  bool not_real = false;
  // Below a reference, a trunk belongs to the reference's own file unless
  // the file holding the reference's line put it in the block after it.
  const auto in_this_file = [&](const XTrunk& t) {
    if (t.parent == trunk) return !InBlockOfParent(t);
    return t.parent == nullptr || !IsReferTrunk(*t.parent) || InBlockOfParent(t);
  };
  const auto enter = [&](XTrunk* child) {
    if (child == trunk) return true;
    if (!in_this_file(*child)) return false;
    // A template a read left (an expanded reference's) is in the kept lines;
    // what was read into it after a "real" line is not.
    if (child->not_real != 0) return true;
    if (child->read_by_not_real_file) {
      // Its line is read again through the kept lines; its parts are its own.
      if (IsReferTrunk(*child) && CanSaveTrunk(child)) WriteModelFile(child, 0);
      if (!IsReferTrunk(*child)) WriteSubtree(child, nullptr);
      return false;
    }
    // A file holds its sums as they stand, not as they were last read.
    if (text != nullptr) child->TotalSumRows();
    WriteTrunkBlock(text, child, "\t",
                    not_real_after(not_real, child->leading_lines) && !child->leading_lines_turn_real);
    const bool refer = IsReferTrunk(*child);
    if (refer && CanSaveTrunk(child)) WriteModelFile(child, 0);
    not_real = refer && child->not_real_after_file != 0;
    const bool block = refer ? HasBlockOfItsLine(*child) : HasBlock(*child);
    if (text != nullptr) {
      AppendPushedNames(*text, *child, PushedName::Place::kWithLine);
      if (!block) AppendPushedNames(*text, *child, PushedName::Place::kAfterBlock);
    }
    if (!block) return false;
    if (text != nullptr) text->append("{\r\n");
    return true;
  };
  const auto leave = [&](XTrunk* block) {
    if (text == nullptr || block->not_real != 0) return;
    // A reference's closing lines are its own file's.
    if (block == trunk || !IsReferTrunk(*block)) {
      append_leading_lines(*text, block->ending_lines);
      not_real = not_real_after(not_real, block->ending_lines) && !block->ending_lines_turn_real;
    }
    if (block == trunk) return;
    text->append("}\r\n");
    AppendPushedNames(*text, *block, PushedName::Place::kAfterBlock);
  };
  walk_trunks(trunk, enter, leave);
  // The file leaves the flag as its read did, for the lines read after it.
  if (text != nullptr && not_real != (trunk->not_real_after_file != 0))
    text->append(not_real ? "real\r\n" : "notreal\r\n");
}

int XView::WriteModelFile(XTrunk* trunk, int with_settings) {
  if (trunk == nullptr) return 0;
  const SaveScope one_save(*this);
  const char* stored = trunk->head_record().frefer;
  if (stored == nullptr || *stored == '\0') return 0;
  if (!HasOwnRecords(*trunk)) {
    // Never written empty; but a file read and then emptied by the user
    // keeps what it held, and the user is told so.
    const bool emptied = trunk->modified != 0 && (trunk == root || trunk->expanded != 0);
    if (emptied && !IsFileHeldByOther(trunk)) ReportNothingToWrite(*trunk);
    return 0;
  }
  if (trunk == root) unwritten_parts.clear();
  // A change to the pose rows a reference's own file gave it is a change
  // to that file, whatever edit made it.
  if (trunk != root && own_pose_rows_changed(*trunk)) trunk->modified = 1;
  std::string text;
  // A file read under another's lock is never written over.
  std::string* target = trunk->modified != 0 && !IsFileHeldByOther(trunk) ? &text : nullptr;
  // Room for about the text the file held, taken at once: a text doubled
  // as it grows is copied at each step, and in a large file each step's
  // block is fresh memory, faulted in and zeroed page by page. Room left
  // untouched at the end costs no pages.
  if (target != nullptr) text.reserve(trunk->read_file_stamp.size + trunk->read_file_stamp.size / 4 + 4096);
  if (target != nullptr && with_settings != 0) {
    WriteSettingLines(target, "\t");
    WriteExcomSets(target, "\t");
  }
  // The model's own file is the model's, whatever part reads it too.
  if (target != nullptr && trunk == root) NoteWritten(*trunk);
  WriteSubtree(trunk, target);
  if (target == nullptr) return 0;
  // A line read in after a blank first line would, written first, close
  // the file to the next read.
  if (text_is_closed(text)) text.insert(0, "\r\n");
  const std::string path = WrittenPath(stored);
  if (peg_is_peg_path(path.c_str()) != 0) peg_xor_fixed(text.data(), static_cast<int>(text.size()));
  if (WrittenFromOtherReading(*trunk, text)) return 0;
  std::error_code why;
  auto host = platform::writable_path(path, &why);
  const std::optional<platform::FileState> known = KnownFileState(*trunk);
  // A file read is written where it was read, whatever the path's folders
  // lead to now (MayWriteOverFile asks where they lead elsewhere).
  if (host && known && !trunk->read_place.empty()) host = trunk->read_place;
  // A record of the file that cannot be read refuses its saves, as its
  // box just said.
  if (host && RepairCutWrite(*host) == platform::CutWriteRepair::kUnreadable) {
    unwritten_parts.push_back(trunk);
    return 0;
  }
  platform::PathLook looked;
  std::optional<platform::AtLink> at_link;
  platform::FileState written;
  bool saved = false;
  // The text the file holds as this program knows it, for a write over a
  // file of several names; then the text written.
  std::optional<platform::KnownText> old_text;
  if (known && trunk->read_text_digest) old_text = platform::KnownText{*known, *trunk->read_text_digest};
  std::optional<platform::KnownText> known_text;
  // The path is looked at again just before the replace: a file changed
  // since the question is asked about again.
  for (int look = 0; host && look < kTargetLooks; ++look) {
    looked = platform::look_at_path(*host);
    at_link = MayWriteOverFile(*trunk, *host, looked);
    if (!at_link) {
      // Left as the user chose, or as it must be: its change stays, marked.
      unwritten_parts.push_back(trunk);
      return 0;
    }
    why.clear();
    const auto still_as_looked = [&host, &looked] { return platform::look_at_path(*host) == looked; };
    known_text = old_text;
    saved = platform::write_file_atomic(*host, text, {}, &why, &written, still_as_looked, *at_link, &known_text);
    if (saved || why != platform::target_changed_error()) break;
  }
  if (!saved) {
    ReportWriteFailure(*trunk, why);
    unwritten_parts.push_back(trunk);
    return 0;
  }
  const std::uint64_t text_hash = FileTextHash(text);
  // A link replaced leaves the file it named as it was, and the path no link.
  if (at_link == platform::AtLink::kReplace) looked = {};
  const std::optional<platform::TextDigest> text_digest =
      known_text ? std::optional(known_text->digest) : std::nullopt;
  RetakeFileKeys(*trunk, known, looked.file, written, text_hash, text_digest);
  // The file is now as this save wrote it, whatever the trunk read before.
  trunk->read_file_path = stored;
  trunk->read_file_id = written.id;
  trunk->read_file_stamp = written.stamp;
  trunk->read_link_text = looked.link;
  trunk->read_place = platform::folders_resolved(*host).value_or(std::filesystem::path());
  trunk->read_text_hash = text_hash;
  trunk->read_text_digest = text_digest;
  trunk->modified = 0;
  trunk->change_kept_back = false;
  note_own_pose_rows_written(*trunk);
  if (trunk != root) NoteWritten(*trunk);
  return 1;
}

void XView::ReportWriteFailure(const XTrunk& file_trunk, std::error_code why) {
  // A file read only in part was not to be made at all, and the box says why.
  if (const std::string stopped = ReadStopSaveText(file_trunk); !stopped.empty()) {
    platform::message_box(stopped, kWriteFailedCaption);
    return;
  }
  const std::string file = platform::shown_path(WrittenFilePath(file_trunk));
  if (const std::string records = CutWriteRecordsFailureText(why, file); !records.empty()) {
    platform::message_box(records, kWriteFailedCaption);
    return;
  }
  // The box's own reasons are guesses; the system's reason is the one.
  std::string text = std::string(kWriteFailedText) + "\r\n" + file;
  if (const std::string reason = platform::write_failure_text(why); !reason.empty()) text += "\r\n" + reason;
  platform::message_box(text, kWriteFailedCaption);
}

void XView::ReportNothingToWrite(const XTrunk& file_trunk) {
  const std::string text =
      platform::utf8_to_cp932("トランクも部品も残っていないため、次のファイルは書き出しませんでした（元のままです）。\r\n");
  platform::message_box(text + platform::shown_path(WrittenFilePath(file_trunk)), kWriteFailedCaption);
}

std::string XView::WrittenFilePath(const XTrunk& file_trunk) {
  const char* stored = file_trunk.head_record().frefer;
  return stored != nullptr && *stored != '\0' ? WrittenPath(stored) : std::string();
}

void XView::ClearModifiedFlags(XTrunk* trunk) {
  if (trunk == nullptr) return;
  walk_trunks(trunk, [](XTrunk* t) {
    t->modified = 0;
    return true;
  });
}

int XView::WriteTrunkTreeText(XTrunk* trunk, std::string* text, int with_children, int into_refers) {
  if (trunk == nullptr || text == nullptr) return 0;
  // A reference not copied into keeps the trunks of the block after its
  // line: its line reads the rest from its file.
  const auto not_copied = [&](const XTrunk& t) { return IsReferTrunk(t) && into_refers == 0 && &t != root; };
  const auto enter = [&](XTrunk* t) {
    if (t != trunk && not_copied(*t->parent) && !InBlockOfParent(*t)) return false;
    const bool block_written = !(with_children == 1 && t == root);
    if (block_written) WriteTrunkBlock(text, t, "\t");
    if (with_children != 1) return false;
    if (not_copied(*t) ? !HasBlockOfItsLine(*t) : !HasBlock(*t)) return false;
    text->append("{\r\n");
    return true;
  };
  walk_trunks(trunk, enter, [&](XTrunk* t) {
    if (!not_copied(*t)) append_leading_lines(*text, t->ending_lines);
    text->append("}\r\n");
  });
  return 0;
}

int XView::CountModifiedRefers(XTrunk* trunk) {
  if (trunk == nullptr) return 0;
  int count = 0;
  walk_trunks(trunk, [&](XTrunk* t) {
    count += IsReferTrunk(*t) && t->modified != 0 ? 1 : 0;
    return true;
  });
  return count;
}

int XView::HasModifiedRefers(XTrunk* trunk) {
  if (trunk != nullptr && trunk == root && trunk->modified != 0) return 1;
  return CountModifiedRefers(trunk);
}
