#include "scene/text/stroke_font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "figure2d/core/width_forms.h"
#include "figure2d/text/stroke_fonts.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/text/stroke_font_check.h"

namespace {

// The built font is about half a megabyte; a file far larger is not it.
constexpr std::uint64_t kMaxFontFile = 16u << 20;
constexpr char kCaption[] = "TOBFONT";

struct LoadedFont {
  std::string bytes;
  StrokeFontRecord record{};  // the figure engine's view of the same bytes
  bool missing_told = false;  // the lookup's message was shown this run
};

LoadedFont& loaded() {
  static LoadedFont font;
  return font;
}

// Loads the font from the folder once; without a folder, or with a missing
// or damaged file, shows the one message of the load.
const unsigned char* load_once(const std::filesystem::path* folder) {
  LoadedFont& font = loaded();
  if (font.record.data != nullptr) return font.record.data;
  auto file = folder != nullptr ? platform::read_file(*folder / kStrokeFontFileName, kMaxFontFile) : std::nullopt;
  if (!file || !stroke_font_is_sound({reinterpret_cast<const unsigned char*>(file->data()), file->size()})) {
    platform::message_box("not find!", kCaption, platform::kMbOk);
    return nullptr;
  }
  font.bytes = std::move(*file);
  font.record.data = reinterpret_cast<unsigned char*>(font.bytes.data());
  font.record.size = static_cast<int>(font.bytes.size());
  return font.record.data;
}

}  // namespace

const unsigned char* load_stroke_font() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = program.parent_path();
  return load_once(error ? nullptr : &folder);
}

const unsigned char* load_stroke_font(const std::filesystem::path& folder) { return load_once(&folder); }

int get_kanji_line(const char* character, double* values) {
  LoadedFont& font = loaded();
  if (font.record.data == nullptr) {
    if (!font.missing_told) {
      font.missing_told = true;
      platform::message_box("get_kanji_line not find!", kCaption, platform::kMbOk);
    }
    return -1;
  }
  if (character == nullptr || character[0] == '\0') return -1;
  const auto first = static_cast<unsigned char>(character[0]);
  const unsigned sjis = character[1] == '\0' ? single_to_double(first)
                                             : first << 8 | static_cast<unsigned char>(character[1]);
  const unsigned jis = sjis_to_jis(sjis);
  if (jis == 0 || kanji_glyph_index(&font.record, jis) < 0) return -1;
  const std::span<const unsigned char> glyph = kanji_glyph(&font.record, jis);
  const int n = glyph_strokes(glyph);
  for (int i = 0; i < 4 * n; ++i) values[i] = glyph[i] / static_cast<double>(kGlyphCell);
  return n;
}
