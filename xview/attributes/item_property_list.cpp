// The item property list of the attribute window and of scripts: 40 rows
// following the columns of the item line, built, read or written back.
#include <algorithm>
#include <string>
#include <vector>

#include "common/rules/action_tags.h"
#include "common/rules/fix_flags.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/attributes/property_rows.h"
#include "xview/core/xview.h"

namespace {

// Serves three requests on one item: build the label and value arrays, refresh the text of one
// row, or write one row back. A row number means the same in kRows and in write_row, and for the
// colour, reflection and transparency rows it is also the parameter number. Most writing goes
// through a copy of the item's record: write_row changes the copy, Build applies it to the item,
// and the copy is deleted. Transparency and the name take extra paths of their own.
constexpr int kItemPropertyRows = 40;
// write_row has no case for this row; ShapePropertyList handles it before a copy is made.
constexpr int kTransparencyRow = 28;

// The place in kRows is the row number; a null caption is chosen by the item's kind.
struct ItemRow {
  const char* letter;  // with the blank after the number
  const char* caption;
};

// Row 33 holds one text with two readings: this hint is shown for cylinders, the next one for
// other kinds.
constexpr const char* kBendHint = "曲がる円柱なら(magari;<半径>;<角度>;<分轄数>|";
constexpr const char* kOutlineHint = "２Ｄポリゴン(x;y;x;y...|x;y;z;x;y;z)後半は法線";

constexpr ItemRow kRows[kItemPropertyRows] = {
    {"A", "形状名"},
    {"B", "配置　Ｘ(dx)"},
    {"C", "　　　Ｙ(dy)"},
    {"D", "　　　Ｚ(dz)"},
    {"E", "回転　Ｘ(rx)"},
    {"F", "　　　Ｙ(ry)"},
    {"G", "　　　Ｚ(rz)"},
    {"H", "基点位置　　Ｘ"},
    {"I", "　　　　　　Ｙ"},
    {"J", "　　　　　　Ｚ"},
    {"K", "基点回転　　Ｘ"},
    {"L", "　　　　　　Ｙ"},
    {"M", "　　　　　　Ｚ"},
    {"N", "幅"},
    {"O", "奥行き"},
    {"P", "高さ"},
    {"Q", "上端　幅"},
    {"R", "　　　　奥行き／角度幅"},
    {"S", "分割数"},
    {"T", "下蓋　高さ(0:flat -1:ﾅｼ)"},
    {"U", "上蓋　高さ(0:flat -1:ﾅｼ)"},
    {"V", "表面(0:ﾏｯﾄ 1:ｸﾞﾛｰ 2:wire)"},
    {"W", "　赤 0-255)"},
    {"X", "　緑 0-255)"},
    {"Y", "　青 0-255)"},
    {" Z", "反射率　環境(0-1-3)"},
    {"AA", "　　　　　光源(0-1-3)"},
    {"AB", "　　　　　鏡面"},
    {"AC", "透過率(0-1)(2=ﾋｯﾄ無)"},
    {"AD", "自身の名前"},
    {"AE", "兄の名前"},
    {"AF", "貼り付けるファイル名(c;5000;xx.jpg;w;h;R;G;B;x;y;qdeg;qcx;qcy;mirror)"},
    {"AG", "変更禁止要素(A;1;=全禁 A;1;;;0;=Ｚ移動だけOK a;2;;=乗り換え禁止)"},
    {"AH", nullptr},
    {"AI", "可動範囲の制限(a;rx;-10;90;|)"},
    {"AJ", "アクション(m;[target];rz;now;max;1;2)"},
    {"AK", "カメラ＆機能( 0:機能なし 1:カメラ機能あり(1;注視点までの距離) 2:兄連動カメラ(2;同)  4:ポーズ記録ＯＮ 32:表示領域 )"},
    {"AL", "コメント（カンマとＴＡＢは禁止）__で改行"},
    {"AM", "肉厚[mm](下部;上部) =負で厚みなし"},
    {"AN", "影;ヒット(影 0:作成 1:なし 2:パーツ個別)(ヒット 0:する 1:しない)"},
};

// The ";" fields of a text; missing ones read as 0.
std::vector<double> number_fields(const std::string& text, std::size_t count) {
  std::vector<double> numbers(count, 0.0);
  std::size_t start = 0;
  // Fields beyond the text stay zero: "300;15" with count 4 gives 300, 15, 0, 0. The last field
  // has no ";", so end is held to the text's size, and start then passes it and stops the loop.
  for (std::size_t i = 0; i < count && start <= text.size(); ++i) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    numbers[i] = text_to_double(text.substr(start, end - start));
    start = end + 1;
  }
  return numbers;
}

void set_text(char*& field, const std::string& text) { field = str_set(field, text.c_str()); }

// Writes one row's text into the working record; true when it renamed.
bool write_row(COBJECTA& r, int row, const std::string& text) {
  const double number = text_to_double(text);
  if (row >= 1 && row <= 15) {
    double* groups[] = {r.position, r.rotation, r.base_position, r.base_rotation, r.sizes};
    // Three rows per group: row 8 gives 7 / 3 = 2 and 7 % 3 = 1, the second value of
    // base_position.
    groups[(row - 1) / 3][(row - 1) % 3] = number;
    return false;
  }
  if (row >= 22 && row <= 27) {
    // Colour channels and reflection factors; the packed colour follows.
    r.SetParamByIndex(row, number);
    return false;
  }
  switch (row) {
    case 0: r.SetTypeFromWord(text.c_str()); break;
    case 16: {
      const std::vector<double> n = number_fields(text, 5);
      r.wtop = n[0];
      for (int i = 0; i < 4; ++i) r.wtop_extras[i] = n[static_cast<std::size_t>(i) + 1];
      break;
    }
    case 17: {
      const std::vector<double> n = number_fields(text, 4);
      r.dtop = n[0];
      for (int i = 0; i < 3; ++i) r.dtop_extras[i] = n[static_cast<std::size_t>(i) + 1];
      break;
    }
    case 18: r.div = number; break;
    case 19: {
      const std::vector<double> n = number_fields(text, 2);
      r.domebtm = n[0];
      r.btmangle = n[1];
      break;
    }
    case 20: {
      const std::vector<double> n = number_fields(text, 2);
      r.dometop = n[0];
      r.topangle = n[1];
      break;
    }
    case 21:
      r.dispmode = number;
      r.DecodeDispMode();
      break;
    // The name is left alone here: the caller compares the text with the item's present name and
    // renames the item before the copy gets it.
    case 29: return true;
    case 30: set_text(r.elder_name, text); break;
    case 31: r.ParsePasteList(text.c_str()); break;
    case 32: fix_flags_parse(text.c_str(), r.fix_flags, &r.fix_mode); break;
    case 33: set_text(r.poldat, text); break;
    case 34: set_text(r.limit, text); break;
    case 35:
      // The parser below is given r.action, so the new text is stored first.
      set_text(r.action, text);
      action_attr_parse(r.action, &r.action_trigger, &r.action_tag_bits, &r.action_spare, &r.action_mode);
      break;
    case 36: r.ParseCameraValue(text.c_str()); break;
    case 37: set_text(r.comment, text); break;
    case 38: {
      // "5;3" gives 5 and 3, and "5" gives 5 for both. An empty first part, as in ";3", leaves the
      // switch and both values at 0.
      r.thickness_switch = 0;
      r.thickness[0] = r.thickness[1] = 0;
      const std::string bottom = text.substr(0, text.find(';'));
      if (bottom.empty()) break;
      r.thickness_switch = 1;
      r.thickness[0] = text_to_double(bottom);
      const std::size_t semicolon = text.find(';');
      const std::string top = semicolon == std::string::npos ? std::string() : text.substr(semicolon + 1);
      r.thickness[1] = top.empty() ? r.thickness[0] : text_to_double(top.substr(0, top.find(';')));
      break;
    }
    case 39: {
      const std::vector<double> n = number_fields(text, 2);
      r.shadow = static_cast<int>(n[0]);
      r.hit_setting = static_cast<int>(n[1]);
      break;
    }
    default: break;
  }
  return false;
}

}  // namespace

// Returns -1 without an item, 39 after the transparency row and 40 otherwise. In mode 1 the caller
// gets new arrays that it owns, and the slots after the 40 rows stay null.
int XView::ShapePropertyList(XLeaves* item, char*** labels, char*** values, int row, int /*unused*/,
                             const char* text, int mode, char** value) {
  if (item == nullptr) return -1;
  if (mode == 1) {
    if (labels == nullptr || values == nullptr) return kItemPropertyRows;
    *labels = new_property_array();
    *values = new_property_array();
    const bool cylinder = std::string(ShapeKeyword(item->record().kind)) == "cylinder";
    for (int i = 0; i < kItemPropertyRows; ++i) {
      const char* caption = kRows[i].caption != nullptr ? kRows[i].caption : cylinder ? kBendHint : kOutlineHint;
      (*labels)[i] = str_set(nullptr, property_label(i, kRows[i].letter, caption).c_str());
      (*values)[i] = str_set(nullptr, ShapePropertyText(item, i).c_str());
    }
    return kItemPropertyRows;
  }
  if (mode == 2) {
    if (value != nullptr && row >= 0 && row < kItemPropertyRows)
      *value = str_set(*value, ShapePropertyText(item, row).c_str());
    return kItemPropertyRows;
  }
  const std::string input = text != nullptr ? text : "";
  if (row == kTransparencyRow) {
    const double trans = text_to_double(input);
    // Set directly, without rebuilding the item, and only when the value differs.
    if (trans != item->record().colour.trans) item->SetParam(kTransparencyRow, trans);
    return kItemPropertyRows - 1;
  }
  COBJECTA* copy = NewObjectRecord(&item->record(), item->owner);
  // A row outside 0 to 39 changes nothing in the copy, yet the item is still built from it.
  const bool renamed = row >= 0 && row < kItemPropertyRows && write_row(*copy, row, input);
  // A change of case alone skips Rename, but the copy still takes the new spelling below.
  if (renamed && str_compare_nocase(input.c_str(), item->record().name != nullptr ? item->record().name : "") != 0) {
    item->Rename(input.c_str());
  }
  if (renamed) copy->name.Set(input.c_str());
  // Raised just for the Build call.
  reload_flag = 1;
  item->Build(copy);
  reload_flag = 0;
  // Row 39 carries the shadow setting, which reaches the item through Build, so this has to come
  // after it.
  if (row == 39) item->owner->ApplyShadow(0, item->index);
  DeleteObjectRecord(copy);
  return kItemPropertyRows;
}
