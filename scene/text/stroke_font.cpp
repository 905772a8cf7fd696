#include "scene/text/stroke_font.h"

#include <cstdint>
#include <string>
#include <vector>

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
  std::vector<unsigned char> bytes;
  StrokeFontRecord record{};  // the figure engine's view of the same bytes
  bool missing_told = false;  // the lookup's message was shown this run
};

LoadedFont& loaded() {
  static LoadedFont font;
  return font;
}

}  // namespace

const unsigned char* load_stroke_font() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return load_stroke_font(error ? std::filesystem::path() : program.parent_path());
}

const unsigned char* load_stroke_font(const std::filesystem::path& folder) {
  LoadedFont& font = loaded();
  if (font.record.data != nullptr) return font.record.data;
  const auto file = platform::read_file(folder / kStrokeFontFileName, kMaxFontFile);
  const std::span<const unsigned char> bytes =
      file ? std::span(reinterpret_cast<const unsigned char*>(file->data()), file->size())
           : std::span<const unsigned char>();
  if (!file || !stroke_font_is_sound(bytes)) {
    platform::message_box("not find!", kCaption, platform::kMbOk);
    return nullptr;
  }
  font.bytes.assign(bytes.begin(), bytes.end());
  font.record.data = font.bytes.data();
  font.record.size = static_cast<int>(font.bytes.size());
  return font.record.data;
}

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
