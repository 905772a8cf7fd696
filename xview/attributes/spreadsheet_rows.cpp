// The rows a client program sends to the view: model text to add, trunks to
// move, attributes to store, trunks to delete. Every field is read within
// its own line, every index is checked against the trunk table, and a move
// that would place something beyond the finite numbers is not made.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/rules/placement_words.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "platform/clipboard/clipboard.h"
#include "scene/tree/finite_item.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Cuts the field up to "," or TAB (or the line's end) and moves past it.
std::string_view cut_field(std::string_view& rest) {
  const std::size_t end = rest.find_first_of(",\t");
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return trimmed(field);
}

// Cuts the field up to ";" and moves past it.
std::string cut_part(std::string_view& rest) {
  const std::size_t end = rest.find(';');
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return std::string(trimmed(part));
}

// Moves past the next "|" of the line; false when there is none.
bool past_bar(std::string_view& rest) {
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  rest.remove_prefix(bar + 1);
  return true;
}

bool is_word(std::string_view field, const char* word) {
  return str_compare_nocase(std::string(field).c_str(), word) == 0;
}

int as_int(std::string_view field) { return text_to_int(field); }
double as_number(std::string_view field) { return text_to_double(field); }

// What a "Move" row changes, kept to put back.
class PlacementBefore {
 public:
  explicit PlacementBefore(const COBJECTA& head) {
    std::copy_n(head.position, 3, position_);
    std::copy_n(head.rotation, 3, rotation_);
  }
  void Restore(COBJECTA& head) const {
    std::copy_n(position_, 3, head.position);
    std::copy_n(rotation_, 3, head.rotation);
  }

 private:
  double position_[3];
  double rotation_[3];
};

struct ParamBefore {
  XLeaves* item;
  int number;
  double value;
};

}  // namespace

void XView::ApplySpreadsheetData(const char* text, int* first, int* second) {
  *first = -1;
  *second = -1;
  if (text == nullptr) return;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string_view word = cut_field(line);
    if (is_word(word, "ExelData")) {
      *first = as_int(cut_field(line));
      *second = AddSpreadsheetModelText(rest);
      return;
    }
    if (is_word(word, "Jimaku")) {
      // The command runs to the end of the whole text, later lines included.
      const std::string_view whole(text);
      const std::size_t from = line.empty() ? whole.size() : static_cast<std::size_t>(line.data() - whole.data());
      ShowScreenText(std::string(whole.substr(from)).c_str());
      return;
    }
    if (is_word(word, "Move")) MoveSpreadsheetTrunk(line);
    else if (is_word(word, "Atr")) StoreSpreadsheetAttributes(line);
    else if (is_word(word, "Delete")) {
      XTrunk* trunk = GetTrunk(as_int(cut_field(line)));
      if (trunk != nullptr && trunk != root) trunk->remote_mark = 1;
    } else if (is_word(word, "Disp")) {
      DeleteMarkedTrunks();
      Redraw(0);
    } else if (is_word(word, "ClipClear")) {
      if (platform::clipboard_open()) {
        platform::clipboard_empty();
        platform::clipboard_close();
      }
    } else if (is_word(word, "MakeMatrix")) {
      if (root != nullptr) root->UpdateWorldTransforms(1);
      Redraw(0);
    }
  }
}

int XView::AddSpreadsheetModelText(std::string_view model) {
  indices.first_created = -1;
  std::string line = "{";
  ParseModelLine(line.data(), 0);
  ParseModelText(std::string(model).c_str());
  line = "}";
  ParseModelLine(line.data(), 0);
  return indices.first_created;
}

void XView::MoveSpreadsheetTrunk(std::string_view fields) {
  const int index = as_int(cut_field(fields));
  XTrunk* trunk = GetTrunk(index);
  if (trunk == nullptr) return;
  COBJECTA& head = trunk->head_record();
  const PlacementBefore before(head);
  for (double& v : head.position) v = as_number(cut_field(fields));
  for (double& v : head.rotation) v = as_number(cut_field(fields));
  // Item sections name items of the trunk that follows; after the last
  // trunk they are read and set nothing.
  XTrunk* next = GetTrunk(index + 1);
  std::vector<ParamBefore> set;
  if (past_bar(fields)) {
    while (past_bar(fields)) {
      if (!is_word(cut_field(fields), "sa")) continue;
      const std::string item_name = cut_part(fields);
      const std::string parameter = cut_part(fields);
      const double value = as_number(cut_part(fields));
      const int item = next != nullptr ? next->FindItemByName(item_name.c_str(), 1) : -1;
      const int number = attr_index_by_name(parameter.c_str());
      if (item < 1 || number < 1) continue;
      XLeaves* leaves = next->item(item);
      set.push_back({leaves, number, leaves->GetParam(number)});
      leaves->SetParam(number, value);
    }
  }
  // Finite numbers may still place a trunk or an item beyond what a double
  // holds (1e308 on 1e308): such a row is refused as a whole.
  const auto place = [&] {
    trunk->UpdateWorldTransforms(1);
    if (!set.empty()) next->UpdateWorldTransforms(1);
  };
  place();
  if (placements_below_are_finite(*trunk) && (set.empty() || placements_below_are_finite(*next))) return;
  before.Restore(head);
  for (auto p = set.rbegin(); p != set.rend(); ++p) p->item->SetParam(p->number, p->value);
  place();
}

void XView::StoreSpreadsheetAttributes(std::string_view fields) {
  XTrunk* trunk = GetTrunk(as_int(cut_field(fields)));
  if (trunk == nullptr) return;
  while (past_bar(fields)) {
    const std::string name(cut_field(fields));
    const std::string value(cut_field(fields));
    const std::string formula(cut_field(fields));
    if (!name.empty()) trunk->PutAttribute(name.c_str(), value.c_str(), formula.c_str(), 1);
  }
}

int XView::DeleteMarkedTrunks() {
  // A marked trunk below another marked one goes with it, uncounted.
  std::vector<XTrunk*> marked;
  if (root != nullptr)
    walk_trunks(root, [&marked, this](XTrunk* t) {
      if (t == root || t->remote_mark == 0) return true;
      marked.push_back(t);
      return false;
    });
  return DeleteTrunkTrees(marked);
}
