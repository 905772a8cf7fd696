// The trunk property list of the attribute window: 24 rows of the head
// item's placement and display values, built or written back one row.
#include <cstdlib>
#include <string>

#include "common/rules/fix_flags.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/property_rows.h"
#include "xview/core/xview.h"

namespace {

constexpr int kTrunkPropertyRows = 24;
constexpr int kMenu2dFlag = 8;

// The number and letter serve only to build the label. Everywhere else a row is known by its index
// in kRows, and the two part after row 14: number 28 is row 18.
struct TrunkRow {
  int number;
  const char* letter;
  const char* caption;
};

// The order is fixed by the row tests in placement_value, colour_value, row_value and
// TrunkPropertyList, so moving an entry means changing all four.
constexpr TrunkRow kRows[kTrunkPropertyRows] = {
    {1, "B", "配置　Ｘ(dx)"},
    {2, "C", "　　　Ｙ(dy)"},
    {3, "D", "　　　Ｚ(dz)"},
    {4, "E", "回転　Ｘ(rx)"},
    {5, "F", "　　　Ｙ(ry)"},
    {6, "G", "　　　Ｚ(rz)"},
    {7, "H", "基点位置　　Ｘ"},
    {8, "I", "　　　　　　Ｙ"},
    {9, "J", "　　　　　　Ｚ"},
    {10, "K", "基点回転　　Ｘ"},
    {11, "L", "　　　　　　Ｙ"},
    {12, "M", "　　　　　　Ｚ"},
    {13, "N", "幅"},
    {14, "O", "奥行き"},
    {15, "P", "高さ"},
    {22, "W", "　赤 0-255)"},
    {23, "X", "　緑 0-255)"},
    {24, "Y", "　青 0-255)"},
    {28, "AC", "透過率(0-1)(2=ﾋｯﾄ無)"},
    {30, "AE", "親の付着パーツ名称（無ければトランク）"},
    {32, "AG", "変更禁止(A;1;=全禁 A;1;;;0;Ｚ=移動だけOK)"},
    {34, "AI", "可動範囲限定データ(A;Rx;-10;90;|)"},
    {36, "AK", "位置機能( 0:なし 4:位置記録ＯＮ 8:2Dメニュー 16:3Dメニュー )"},
    {39, "AN", "影;ヒット(影 0:作成 1:なし 2:パーツ個別)(ヒット 0:見えたら 1:しない -1:常に)"},
};

// The placement and size numbers of rows 0-14.
double& placement_value(COBJECTA& r, int row) {
  // Five groups of three numbers cover rows 0-14, so row 7 gives 7 / 3 = 2 and 7 % 3 = 1, the
  // second number of base_position. The reference returned serves both reading and writing; the
  // row must be below 15.
  double* groups[] = {r.position, r.rotation, r.base_position, r.base_rotation, r.sizes};
  return groups[row / 3][row % 3];
}

// Valid for rows 15-17 only, as the row less 15 indexes the three channels.
double& colour_value(COBJECTA& r, int row) {
  double* channels[] = {&r.colour.red, &r.colour.green, &r.colour.blue};
  return *channels[row - 15];
}

std::string row_value(COBJECTA& r, int row) {
  if (row < 15) return property_number(placement_value(r, row));
  if (row < 18) return property_number(colour_value(r, row));
  switch (row) {
    case 18: return property_number(r.colour.trans);
    // A null name or limit reads as empty text, because a std::string cannot be built from a null
    // pointer.
    case 19: return r.elder_name != nullptr ? r.elder_name : "";
    case 20: {
      char text[kFixTextSize];
      return fix_flags_format(r.fix_mode, r.fix_flags, text, sizeof text);
    }
    case 21: return r.limit != nullptr ? r.limit : "";
    case 22: {
      char text[COBJECTA::kCameraValueSize];
      return r.FormatCameraValue(text, sizeof text);
    }
    default: return std::to_string(r.shadow) + ";" + std::to_string(r.hit_setting);
  }
}

}  // namespace

// Mode 1 builds the whole list and ignores row, column and text; any other mode writes one value
// back and ignores labels and values. Both return 24 when done and 0 when refused.
int XView::TrunkPropertyList(XTrunk* trunk, char*** labels, char*** values, int row, int column, const char* text,
                             int mode) {
  if (trunk == nullptr) return 0;
  COBJECTA& r = trunk->head_record();
  if (mode == 1) {
    if (labels == nullptr || values == nullptr) return 0;
    *labels = new_property_array();
    *values = new_property_array();
    // Both arrays are filled by the same index, so a label and its value share a slot. Only the
    // size rows 12-14 pass true to property_label.
    for (int i = 0; i < kTrunkPropertyRows; ++i) {
      const TrunkRow& d = kRows[i];
      (*labels)[i] = str_set(nullptr, property_label(d.number, d.letter, d.caption, i >= 12 && i <= 14).c_str());
      (*values)[i] = str_set(nullptr, row_value(r, i).c_str());
    }
    return kTrunkPropertyRows;
  }
  if (row < 0 || row >= kPropertySlots || column != 1) return 0;
  const std::string input = text != nullptr ? text : "";
  const double number = text_to_double(input);
  bool colour_changed = false;
  bool rebuild = false;
  if (row < 15) {
    placement_value(r, row) = number;
  } else if (row < 18) {
    // The comparison has to precede the store; afterwards the old channel is gone and
    // ApplyTrunkColor would not run.
    colour_changed = colour_value(r, row) != number;
    colour_value(r, row) = number;
    r.RebuildPackedColour();
  } else if (row == 18) {
    colour_changed = r.colour.trans != number;
    r.colour.trans = number;
  } else if (row == 19) {
    r.elder_name = str_set(r.elder_name, input.c_str());
  } else if (row == 20) {
    fix_flags_parse(input.c_str(), r.fix_flags, &r.fix_mode);
  } else if (row == 21) {
    r.limit = str_set(r.limit, input.c_str());
  } else if (row == 22) {
    const int before = r.camera_flags;
    r.ParseCameraValue(input.c_str());
    // Only a change of the 2D menu bit asks for a rebuild: flags going from 4 to 12 differ by 8
    // and do, from 0 to 4 they do not.
    rebuild = ((before ^ r.camera_flags) & kMenu2dFlag) != 0;
  } else if (row == 23) {
    const int shadow = r.shadow;
    const std::size_t semicolon = input.find(';');
    // "1;-1" gives shadow 1 and hit setting -1. Without a semicolon the whole text is the shadow
    // value and the hit setting becomes 0.
    r.shadow = text_to_int(input.substr(0, semicolon));
    r.hit_setting = semicolon == std::string::npos ? 0 : text_to_int(input.substr(semicolon + 1));
    if (r.shadow != shadow) trunk->ApplyShadow(0, 0);
  }
  // Runs after a write to any row, and after str_set, which may have replaced the limit pointer.
  trunk->head()->ParseLimits(r.limit);
  if (rebuild) {
    // The switch is raised for the Build calls alone and then gets its former value back, which
    // need not be 0.
    const int saved = rebuild_switch;
    rebuild_switch = 1;
    for (int i = 1; i < trunk->item_count(); ++i) {
      // Build is given a temporary record made from the item's own, deleted once the item is
      // built. Item 0 is left out.
      COBJECTA* copy = NewObjectRecord(&trunk->item(i)->record(), trunk);
      trunk->item(i)->Build(copy);
      DeleteObjectRecord(copy);
    }
    rebuild_switch = saved;
    trunk->RefreshHighlights();
  }
  if (colour_changed) ApplyTrunkColor(trunk->number);
  return kTrunkPropertyRows;
}
