// The small value codecs of a record: display flags, the camera-and-function
// value and doubled backslashes of reference paths.
#include <cmath>
#include <cstring>
#include <string>

#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"
#include "scene/record/field_reader.h"
#include "scene/record/model_number.h"
#include "scene/record/cobjecta.h"

void COBJECTA::DecodeDispMode() {
  if (std::isnan(dispmode) || dispmode < 0) {
    normals_mode = 0;
    draw_mode = 0;
    line_width = 0;
    return;
  }
  // 2.9999 counts as 3; the first decimal digit is the line width. Only
  // the three low bits of the whole part count, so a huge value read from
  // a file is taken modulo 8 rather than converted whole.
  const double whole = std::floor(dispmode + 0.0001);
  const int bits = std::isfinite(whole) ? static_cast<int>(std::fmod(whole, 8.0)) : 0;
  const double width = std::isfinite(whole) ? (dispmode - whole) * 10 + 0.0001 : 0;
  line_width = width < 0 ? 0 : (width >= 9 ? 9 : static_cast<int>(width));
  normals_mode = (bits & 1) != 0 ? 2 : 1;
  draw_mode = ((bits & 2) != 0 ? 2 : 0) + ((bits & 4) != 0 ? 1 : 0);
  if (draw_mode == 0) draw_mode = 1;
}

void COBJECTA::EncodeDispMode() {
  line_width = line_width < 0 ? 0 : (line_width > 9 ? 9 : line_width);
  // Draw mode 3 keeps both of its bits so that it survives a write.
  const int draw_bits = draw_mode == 2 ? 2 : (draw_mode == 3 ? 6 : 0);
  dispmode = (normals_mode == 2 ? 1 : 0) + draw_bits + line_width / 10.0;
}

char* COBJECTA::FormatCameraValue(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return buffer;
  std::string text = std::to_string(camera_flags);
  if (camera_distance > 0) {
    text.push_back(';');
    append_model_number(text, camera_distance);
  }
  str_copy_bounded(buffer, text.c_str(), size);
  return buffer;
}

void COBJECTA::ParseCameraValue(const char* text) {
  std::string copy(text != nullptr ? text : "");
  static const TokSeps semicolon(";");
  FieldReader fields(copy.data(), semicolon);
  camera_flags = fields.NextInt();
  if (!fields.Done()) camera_distance = fields.NextDouble();
}

char* COBJECTA::CollapseDoubleBackslashes(char* text) {
  if (text == nullptr) return text;
  const int passes = static_cast<int>(std::strlen(text)) - 2;
  for (int i = 0; i < passes; ++i) {
    const int at = str_find(1, text, "\\\\");
    if (at <= 0) break;
    std::memmove(text + at, text + at + 1, std::strlen(text + at + 1) + 1);
  }
  return text;
}
