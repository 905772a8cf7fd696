#include "fuzz/written_numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/object_type.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace fuzz {
namespace {

// Columns of a trunk or item line (the kind word is column 0).
constexpr int kLastNumberColumn = 28;
constexpr int kPolygonDataColumn = 33;
constexpr int kCameraColumn = 36;
constexpr int kThicknessColumn = 38;
// Numbers of a pose or stage entry: the placement, last before its mark.
constexpr std::size_t kPlacementNumbers = 6;

std::vector<std::string_view> Split(std::string_view line, std::string_view separators, bool keep_quoted) {
  std::vector<std::string_view> columns;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (keep_quoted && i < line.size() && line[i] == '"') quoted = !quoted;
    if (i == line.size() || (!quoted && separators.find(line[i]) != std::string_view::npos)) {
      columns.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return columns;
}

// The pieces of a line between its entry marks, each cut at TAB (the
// writer's separator; names, read at TAB and comma, hold neither).
std::vector<std::vector<std::string_view>> Entries(std::string_view line, std::string_view mark) {
  std::vector<std::vector<std::string_view>> entries;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(mark, start);
    entries.push_back(Split(line.substr(start, end == std::string_view::npos ? end : end - start), "\t", false));
    if (end == std::string_view::npos) return entries;
    start = end + mark.size();
  }
}

// Numbers are digits, signs, points, exponents and the "d" mark of a dtop
// group: the letters of "nan" and "inf" only come from a value that is
// not finite ("%lf" writes them so).
bool SpellsNotFinite(std::string_view field) {
  const auto spells = [&field](std::size_t at, std::string_view word) {
    for (std::size_t k = 0; k < word.size(); ++k)
      if ((field[at + k] | 0x20) != word[k]) return false;
    return true;
  };
  for (std::size_t i = 0; i + 3 <= field.size(); ++i)
    if (spells(i, "nan") || spells(i, "inf")) return true;
  return false;
}

bool AnySpellsNotFinite(const std::vector<std::string_view>& fields, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < fields.size(); ++i)
    if (SpellsNotFinite(fields[i])) return true;
  return false;
}

// "pose3", row, duration, curve, name, then entries of an item name and a
// placement, each entry ended by "[p]".
bool PoseRowHasNotFinite(std::string_view line) {
  const auto entries = Entries(line, "[p]");
  if (AnySpellsNotFinite(entries.front(), 1, 4)) return true;
  for (std::size_t e = 0; e + 1 < entries.size(); ++e) {
    const auto& fields = entries[e];
    // The entry's fields end with the empty one before its mark.
    if (fields.size() > kPlacementNumbers && AnySpellsNotFinite(fields, fields.size() - 1 - kPlacementNumbers, fields.size() - 1))
      return true;
  }
  return false;
}

// "stage3", then entries of a duration, curve, name and a placement, each
// ended by "[p]" and a TAB.
bool StageRowHasNotFinite(std::string_view line) {
  const auto entries = Entries(line, "[p]");
  for (std::size_t e = 0; e + 1 < entries.size(); ++e) {
    const auto& fields = entries[e];
    if (AnySpellsNotFinite(fields, 1, 3)) return true;
    if (fields.size() > kPlacementNumbers && AnySpellsNotFinite(fields, fields.size() - 1 - kPlacementNumbers, fields.size() - 1))
      return true;
  }
  return false;
}

// "atr", then rows of a name, a value and a formula, each ended by "[a]".
bool AttributeValueHasNotFinite(std::string_view line) {
  const auto entries = Entries(line, "[a]");
  for (std::size_t e = 0; e + 1 < entries.size(); ++e)
    if (AnySpellsNotFinite(entries[e], 2, 3)) return true;
  return false;
}

bool IsRecordWord(std::string_view word) {
  for (int kind = kObjectTrunk; kind < kObjectPose; ++kind)
    if (!word.empty() && word == object_type_word(kind)) return true;
  return false;
}

bool LineHasNotFinite(std::string_view line, const WrittenFrom& from) {
  const std::vector<std::string_view> columns = Split(line, "\t,", true);
  if (columns.empty()) return false;
  const std::string_view word = columns[0];
  if (word == "set") {
    // Every "set" line but the light file's path holds numbers only.
    if (columns.size() < 2 || columns[1] == "last_light_path") return false;
    return AnySpellsNotFinite(columns, 2, columns.size());
  }
  if (word == "pose3") return PoseRowHasNotFinite(line);
  if (word == "stage3") return StageRowHasNotFinite(line);
  if (word == "atr") return from.outside && !SpellsNotFinite(*from.outside) && AttributeValueHasNotFinite(line);
  // Trunk and item lines, with as many columns as a written one has; lines
  // of other kinds are the reader's, written as they were read.
  if (!IsRecordWord(word) || columns.size() <= kLastNumberColumn) return false;
  if (AnySpellsNotFinite(columns, 1, kLastNumberColumn + 1)) return true;
  for (int i : {kCameraColumn, kThicknessColumn})
    if (static_cast<std::size_t>(i) < columns.size() && SpellsNotFinite(columns[i])) return true;
  return from.polygon_data == PolygonData::kNumbers && columns.size() > kPolygonDataColumn &&
         SpellsNotFinite(columns[kPolygonDataColumn]);
}

using LineSet = std::set<std::string, std::less<>>;

LineSet KeptLines(const XView& view) {
  LineSet kept;
  kept.insert(view.pending_lines.begin(), view.pending_lines.end());
  walk_trunks(view.root, [&](XTrunk* t) {
    kept.insert(t->leading_lines.begin(), t->leading_lines.end());
    kept.insert(t->ending_lines.begin(), t->ending_lines.end());
    kept.insert(t->own_file_rows.attribute_lines.begin(), t->own_file_rows.attribute_lines.end());
    for (int i = 1; i < t->item_count(); ++i)
      if (const XLeaves* item = t->item(i)) kept.insert(item->leading_lines().begin(), item->leading_lines().end());
    return true;
  });
  return kept;
}

void require_finite_lines(std::string_view model_text, const WrittenFrom& from, const LineSet& kept) {
  std::size_t start = 0;
  while (start < model_text.size()) {
    std::size_t end = model_text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = model_text.size();
    const std::string_view line = model_text.substr(start, end - start);
    if (!kept.contains(line) && LineHasNotFinite(line, from)) {
      std::fprintf(stderr, "a number that is not finite was written: %.*s\n", static_cast<int>(line.size()),
                   line.data());
      std::abort();
    }
    start = end + 1;
  }
}

bool CameraIsFinite(const _R3idCamera& c) {
  for (double v : {c.eye.x, c.eye.y, c.eye.z, c.target.x, c.target.y, c.target.z, c.fieldOfView, c.nearClip,
                   c.farClip, c.aspect})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

void require_finite_numbers(std::string_view model_text, const WrittenFrom& from) {
  require_finite_lines(model_text, from, {});
}

void require_finite_model(XView& view, const WrittenFrom& from) {
  std::string written;
  view.WriteSettingLines(&written, "\t");
  view.WriteTrunkTreeText(view.root, &written, 1, 1);
  require_finite_lines(written, from, KeptLines(view));
  if (!view.bridge || view.bridge->Modelar() == nullptr) return;
  view.ApplyCameraToModel(0);
  _R3idCamera camera;
  view.bridge->Modelar()->GetCamera(camera);
  if (!CameraIsFinite(camera)) {
    std::fprintf(stderr, "the camera holds a number that is not finite: eye %g %g %g, clips %g %g\n", camera.eye.x,
                 camera.eye.y, camera.eye.z, camera.nearClip, camera.farClip);
    std::abort();
  }
}

void require_finite_exchange_text(XView& view) {
  std::string text;
  view.WriteTrunkCadText(view.root, &text, 1);
  // The lines' words ("!trunk", "!color", "!poly") spell neither: only a
  // number would.
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find("\r\n"));
    if (SpellsNotFinite(line)) {
      std::fprintf(stderr, "a number that is not finite was sent: %.*s\n", static_cast<int>(line.size()),
                   line.data());
      std::abort();
    }
    rest.remove_prefix(line.size() == rest.size() ? line.size() : line.size() + 2);
  }
}

}  // namespace fuzz
