/*
 * Formats single columns as strings of their own: the stack buffers last only for the call, and
 * shadow 1 with hit setting 2 gives 1;2.
 */
#include "scene/lines/shared_columns.h"

#include "common/rules/fix_flags.h"
#include "scene/record/cobjecta.h"

std::string fix_text(const COBJECTA& record) {
  char text[kFixTextSize];
  return fix_flags_format(record.fix_mode, record.fix_flags, text, sizeof text);
}

std::string camera_text(const COBJECTA& record) {
  char text[COBJECTA::kCameraValueSize];
  return record.FormatCameraValue(text, sizeof text);
}

std::string shadow_text(const COBJECTA& record) {
  return std::to_string(record.shadow) + ";" + std::to_string(record.hit_setting);
}
