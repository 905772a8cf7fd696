// Cutting model text into lines and dispatching each line by its first
// field.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/heap_string.h"
#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"
#include "scene/record/cobjecta.h"
#include "scene/record/field_reader.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/line_word.h"
#include "xview/document/marker_split.h"
#include "xview/document/own_file_rows.h"
#include "xview/document/row_fields.h"

namespace {

constexpr int kLastPoseRowReset = 2147483647;

constexpr std::array<const char*, 10> kItemWords = {"box",  "zpoly", "hpoly",   "poly",    "d3poly",
                                                    "cylinder", "ball", "sui", "hankyuu", "kaiten"};

bool HasPrefix(std::string_view field, const char* word) {
  const std::size_t n = std::strlen(word);
  return field.size() >= n && str_compare_nocase_n(field.data(), word, static_cast<int>(n)) == 0;
}

bool IsBlockWord(std::string_view field) {
  return is_word(field, "{") || is_word(field, " {") || is_word(field, "}") || is_word(field, " }");
}

// What follows an attribute's third field, kept for the save to write back
// after the formula; the separators the save puts before its marker are
// not part of it.
std::string_view TrailingFields(std::string_view piece, int next) {
  if (next < 0) return {};
  std::string_view rest = piece.substr(static_cast<std::size_t>(next));
  while (!rest.empty() && (rest.back() == '\t' || rest.back() == ',')) rest.remove_suffix(1);
  return rest;
}

// A stored row sets the trunk's attribute as typed input does; but a row
// of a name alone is a row too: the save wrote it from one whose value was
// emptied, which input keeps and would not add. (A ".unit" name is a
// spreadsheet column's, never a row's.)
void SetStoredAttribute(XTrunk& trunk, const std::string& name, const std::string& value,
                        const std::string& formula, std::string_view trailing) {
  trunk.SetAttribute(name.c_str(), value.c_str(), formula.c_str(), trailing);
  if (!value.empty() || !formula.empty() || system_key_index(name.c_str()) >= 0) return;
  if (name.size() > 5 && name.ends_with(".unit")) return;
  if (trunk.attributes.Find(name.c_str()) >= 0) return;
  const int added = trunk.PutAttribute(name.c_str(), "", "", 1);
  if (added >= 0) trunk.attributes.SetTrailing(added, std::string(trailing));
}

// The next field whole, as the tokenizer cuts it; "" once none is left.
std::string WholeField(const char* text, int* pos) {
  if (*pos < 0) return {};
  int start = *pos;
  int len = 0;
  *pos = tok_next(text, &start, &len, line_field_seps());
  return std::string(text + start, static_cast<std::size_t>(len));
}

constexpr int kPlacementFields = 6;

void ReadPlacement(RowFields& fields, ScenePoint* position, ScenePoint* rotation) {
  double* targets[kPlacementFields] = {&position->x, &position->y, &position->z,
                                       &rotation->x, &rotation->y, &rotation->z};
  for (double* target : targets) *target = fields.Number();
}

// A text read over a separator that leaves fewer placement fields than a
// writer puts behind it took them in: the row cannot be split into the
// fields it was written with.
bool SwallowedPlacement(const RowFields& fields) { return fields.FieldsLeft() < kPlacementFields; }

struct RowEntry {
  std::string name;
  ScenePoint position{0, 0, 0};
  ScenePoint rotation{0, 0, 0};
};

// The levels open when a text's read begins are out of reach of its "}"
// lines until it ends: a "}" naming no open block would pop the reference
// being read, and with it the check for a file reading itself.
class BlockFloor {
 public:
  explicit BlockFloor(XView& view) : view_(view), outer_(std::exchange(view.block_floor, view.block_stack.size())) {}
  ~BlockFloor() { view_.block_floor = outer_; }
  BlockFloor(const BlockFloor&) = delete;
  BlockFloor& operator=(const BlockFloor&) = delete;

 private:
  XView& view_;
  std::size_t outer_;
};

bool IsItemWord(std::string_view field) {
  return std::any_of(std::begin(kItemWords), std::end(kItemWords), [&](const char* word) { return HasPrefix(field, word); });
}

bool IsRowWord(std::string_view field) {
  for (const char* word : {"atr", "pose", "pose2", "pose3", "stage2", "stage3", "pushref"})
    if (is_word(field, word)) return true;
  return false;
}

// How a line read now is saved. One that makes or changes only not-real
// trunks, or turns the flag, is kept as read, for the save to write back
// where it stood, since the trunks it makes are gone once the read ends.
// A line that puts something on a real trunk, or a real copy, is written
// with it instead; settings and command sets are the writer's.
enum class LineSaving { kWithTheTree, kKeptAsRead, kMakesRealTrunks };

LineSaving SavingOf(const XView& view, std::string_view field) {
  if (field.empty()) return LineSaving::kWithTheTree;
  const auto kept_if = [](bool kept) { return kept ? LineSaving::kKeptAsRead : LineSaving::kWithTheTree; };
  const bool flag = view.not_real_reading != 0;
  const XTrunk* current = view.GetTrunk(view.current_trunk);
  const bool current_not_real = current != nullptr && current->not_real != 0;
  // A file's own "real" is kept where the flag is off already: read
  // through a template, the file needs it.
  if (is_word(field, "notreal") || is_word(field, "real")) return LineSaving::kKeptAsRead;
  if (is_word(field, "trunk") || is_word(field, "refer") || is_word(field, "popref") || HasPrefix(field, "dup"))
    return flag ? LineSaving::kKeptAsRead : LineSaving::kMakesRealTrunks;
  if (IsItemWord(field)) return kept_if(current != nullptr ? current_not_real : flag);
  if (IsRowWord(field) || is_word(field, "{") || is_word(field, " {")) return kept_if(current_not_real);
  if (is_word(field, "}") || is_word(field, " }")) {
    if (current == nullptr || view.block_stack.empty()) return LineSaving::kWithTheTree;
    const ReaderBlock& block = view.block_stack.back();
    return kept_if(block.trunk != nullptr && block.trunk->not_real != 0 && !block.closed_among_kept_lines);
  }
  return LineSaving::kWithTheTree;
}

}  // namespace

void XView::ParseTextUnder(XTrunk* trunk, const std::string& text) {
  const std::size_t depth = block_stack.size();
  PushBlock(trunk, "");
  std::string open = "{";
  ParseModelLine(open.data(), 0);
  ParseModelLines(text.c_str(), text.size());
  // A read cut short leaves the text's own blocks open.
  if (block_stack.size() > depth + 2) block_stack.resize(depth + 2);
  std::string close = "}";
  ParseModelLine(close.data(), 0);
  PopBlock("");
}

int XView::ParseModelText(const char* text) {
  if (text == nullptr) return 0;
  return ParseModelLines(text, std::strlen(text));
}

int XView::ParseModelLines(const char* text, std::size_t size) {
  BeginRead();
  const BlockFloor floor(*this);
  // A zero byte before the text's end would end it for every reader that
  // takes the text up to there, and so for a save: the read stops at the
  // line that holds it, which is not read.
  const std::size_t zero_at = std::strlen(text);
  bool zero_in_line = false;
  int pos = 0;
  int line_number = 0;
  std::string line;
  while (pos >= 0 && text[pos] != '\0' && read_session.refused_at.empty()) {
    int len = 0;
    const int next = text_next_line(text, pos, &len);
    ++line_number;
    zero_in_line = zero_at < size && static_cast<std::size_t>(pos + len) == zero_at;
    if (zero_in_line) break;
    if (len > 0) {
      line.assign(text + pos, static_cast<std::size_t>(len));
      const LineWord cut = line_word(line.c_str());
      const LineSaving saving = SavingOf(*this, cut.word);
      // The save writes real trunks where the removal of the templates
      // hands them, outside the templates' blocks.
      if (saving == LineSaving::kMakesRealTrunks) CloseOpenNotRealBlocks();
      if (saving == LineSaving::kKeptAsRead) {
        std::string as_read = line;
        const std::size_t waiting = pending_lines.size();
        const bool was_not_real = not_real_reading != 0;
        ParseCutLine(line.c_str(), cut, line_number);
        KeepNotRealLine(std::move(as_read), waiting);
        // A reference's file did it: the line, read again, does it again.
        if (was_not_real && not_real_reading == 0 && !is_word(cut.word, "real")) pending_lines_turn_real = true;
      } else {
        ParseCutLine(line.c_str(), cut, line_number);
      }
    }
    pos = next;
  }
  if (zero_at < size && read_session.refused_at.empty()) {
    // Else the zero byte begins the line after the last one read.
    read_session.line = zero_in_line ? line_number : line_number + 1;
    RefuseRead(ReadStop::kZeroByte);
  }
  EndRead();
  CloseOpenNotRealBlocks();
  // Lines after the text's last record stay in this text's file.
  EndPendingLinesAt(EndingLinesHolder());
  return 0;
}

int XView::ParseModelLine(char* line, int line_number) {
  return ParseCutLine(line, line != nullptr ? line_word(line) : LineWord{}, line_number);
}

int XView::ParseCutLine(const char* line, const LineWord& cut, int line_number) {
  if (m_xview_read_limit > 0 && loaded_item_count >= m_xview_read_limit) {
    read_limit_cut = true;
    return -1;
  }
  if (cut.start == nullptr) return 0;
  read_session.line = line_number;
  const char* start = cut.start;
  if (*start == '\0') return 0;
  const std::string_view field = cut.word;
  const char* after = cut.after;
  const bool item_line = IsItemWord(field);
  if (!item_line && !is_word(field, "trunk") && !IsBlockWord(field)) BuildReadItems();
  XTrunk* current = GetTrunk(current_trunk);

  if (is_word(field, "trunk") || is_word(field, "refer")) {
    if (!SpendReadBudget(1)) return -1;
    const int index = ReadTrunkLine(start);
    current_trunk = index;
    if (indices.first_created == -1) indices.first_created = index;
    last_pose_row = kLastPoseRowReset;
    NoteReadMade(1);
    return 0;
  }
  if (item_line) {
    if (!SpendReadBudget(1)) return -1;
    if (read_session.depth > 0) {
      QueueReadItem(ReadItemRecord(start, line_number));
    } else {
      ReadItemLine(start, line_number);
    }
    ++loaded_item_count;
    return 0;
  }
  if (HasPrefix(field, "dup")) {
    ReadDupLine(start);
    return 0;
  }
  if (is_word(field, "set")) {
    if (load_mode == 1 && static_cast<int>(block_stack.size()) <= 3 && cut.separated) ReadSettingLine(after);
    return 0;
  }
  if (is_word(field, "atr")) {
    if (current == nullptr) return 0;
    // A reference's own file keeps these as it holds them; the file that
    // holds its line carries its own.
    const bool own_file_line = current == file_in_read && current != root && current->not_real == 0;
    if (own_file_line) current->own_file_rows.attribute_lines.emplace_back(start);
    for_each_marked_entry(after, kAttributeMarkers, [&](const char* piece) {
      RowFields fields(piece);
      const std::string name = fields.Text();
      const std::string value = fields.Text();
      const std::string formula = fields.Text();
      if (name.empty()) return;
      SetStoredAttribute(*current, name, value, formula, TrailingFields(piece, fields.position()));
      if (!own_file_line) note_row_set_by_line(*current, name);
      MarkModified(current);
    });
    return 0;
  }
  if (current != nullptr) {
    if (is_word(field, "pose")) {
      COBJECTA record(nullptr, this, current);
      record.ParseLine(start);
      current->ReadPoseRowRecord(record, &last_pose_row);
      return 0;
    }
    if (is_word(field, "pose2")) {
      // Row number, duration and row name: every entry of the line is of
      // that row.
      int p = 0, l = 0;
      const double row = tok_next_double(after, &p, &l, line_field_seps());
      const double duration = tok_next_double(after, &p, &l, line_field_seps());
      const std::string row_name = WholeField(after, &p);
      const char* pieces = p >= 0 ? after + p : "";
      for_each_marked_entry(pieces, kPoseMarkers, [&](const char* piece) {
        COBJECTA record(nullptr, this, current);
        record.colour.trans = row;
        record.colour.specular = duration;
        record.elder_name = str_set(record.elder_name, row_name.c_str());
        record.ParsePoseLine(piece);
        current->ReadPoseRowRecord(record, &last_pose_row);
      });
      return 0;
    }
    if (is_word(field, "pose3")) {
      RowFields header(after);
      const int row = header.Integer();
      const double duration = header.Number();
      const double curve = header.Number();
      const std::string row_name = header.Text();
      // A name whose quote the tokenizer pairs across separators may take in
      // the fields written behind it: such a line is kept as it stood, as
      // lines of unknown kind are, rather than read into a row the save drops.
      bool splits = !header.Spanned() || (header.position() >= 0 && !holds_row_mark(row_name));
      const char* pieces = header.position() >= 0 ? after + header.position() : "";
      std::vector<RowEntry> entries;
      for_each_marked_entry(pieces, kPoseMarkers, [&](const char* piece) {
        RowFields fields(piece);
        RowEntry& entry = entries.emplace_back();
        entry.name = fields.Text();
        // A row name run into the entry leaves it short as well.
        if ((fields.Spanned() || (entries.size() == 1 && header.Spanned())) && SwallowedPlacement(fields))
          splits = false;
        ReadPlacement(fields, &entry.position, &entry.rotation);
      });
      if (!splits) {
        AddPendingLine(line);
        return 0;
      }
      // A row that names none of its items stands on a line of its own.
      if (entries.empty()) current->ReadPoseRowHeader(row, duration, curve, row_name.c_str(), &last_pose_row);
      for (const RowEntry& entry : entries)
        current->ReadPoseRowValues(row, duration, curve, row_name.c_str(), entry.name.c_str(), entry.position,
                                   entry.rotation, &last_pose_row);
      return 0;
    }
    if (is_word(field, "stage3")) {
      for_each_marked_entry(after, kPoseMarkers, [&](const char* piece) {
        RowFields fields(piece);
        const double duration = fields.Number();
        const double curve = fields.Number();
        const std::string row_name = fields.Text();
        // Such a stage row is kept alone on a line of its own.
        if (fields.Spanned() && SwallowedPlacement(fields)) {
          AddPendingLine(std::string("stage3\t").append(piece).append("[p]").c_str());
          return;
        }
        ScenePoint position{0, 0, 0}, rotation{0, 0, 0};
        ReadPlacement(fields, &position, &rotation);
        current->ReadStageRowValues(duration, curve, row_name.c_str(), position, rotation);
      });
      return 0;
    }
    if (is_word(field, "stage2")) {
      for_each_marked_entry(after, kPoseMarkers, [&](const char* piece) {
        COBJECTA record(nullptr, this, current);
        record.ParseStageLine(piece);
        current->ReadStageRowRecord(record);
      });
      return 0;
    }
  }
  if (IsBlockWord(field)) {
    if (current == nullptr) return 0;
    int p = 0;
    const std::string name = WholeField(after, &p);
    if (field.back() == '{') {
      PushBlock(current, name.c_str());
    } else {
      // The block of a reference is written into the reference's own file,
      // and a not-real block goes: lines that end either wait for the next
      // record of this file.
      XTrunk* block = block_stack.empty() ? nullptr : block_stack.back().trunk;
      if (block == nullptr || (block->IsRefer() == 0 && block->not_real == 0)) EndPendingLinesAt(block);
      PopBlock(name.c_str());
    }
    return 0;
  }
  if (is_word(field, "excoms")) {
    int p = 0, l = 0;
    const std::string name = WholeField(after, &p);
    const double start_delay = tok_next_double(after, &p, &l, line_field_seps());
    const double duration = tok_next_double(after, &p, &l, line_field_seps());
    CreateExcomSet(name.c_str(), start_delay, duration);
    return 0;
  }
  if (is_word(field, "excomsend")) {
    excom_current = -1;
    return 0;
  }
  if (is_word(field, "excom;")) {
    if (!cut.separated || *after == '\0') return 0;
    if (excom_current >= 0) {
      AddExcomLine(excom_current, after);
    } else {
      RunCommandScript(after, 0, -1, -1);
    }
    return 0;
  }
  if (is_word(field, "pushref")) {
    // The name as the save writes it back: quoted, or a doubled literal.
    std::string fields_text(after);
    FieldReader fields(fields_text.data(), line_field_seps());
    const std::string name = fields.NextMarkedText();
    if (!name.empty()) {
      const int number = fields.NextInt();
      if (PushRef(name.c_str(), 0, static_cast<int>(name.size()), current_trunk, number) < 0) return 0;
      // Behind lines still waiting for their record (a "popref" kept as
      // read may be one) the line keeps its place, where it registers the
      // same trunk when read again.
      if (!pending_lines.empty()) {
        AddPendingLine(line);
      } else if (XTrunk* trunk = GetTrunk(current_trunk)) {
        trunk->pushed_names.push_back({name, number, PlaceOfPush(*trunk)});
      }
    }
    return 0;
  }
  if (is_word(field, "popref")) {
    // A line that placed no copy here may place one where the file is
    // read again (as a reference, after its name is pushed): kept as read.
    if (PopRef(start) < 0) AddPendingLine(line);
    return 0;
  }
  if (is_word(field, "notreal")) {
    not_real_reading = 1;
    pending_lines_turn_real = false;
    return 0;
  }
  if (is_word(field, "real")) {
    not_real_reading = 0;
    pending_lines_turn_real = false;
    return 0;
  }
  AddPendingLine(line);
  return 0;
}
