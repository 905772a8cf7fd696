/*
 * Damages the built font in one way per case, writes each copy to its own folder and expects the
 * loader to refuse it with a single message. The glyph lookups that follow rely on those refusals
 * having left no font loaded. Prompts are scripted ahead of each call that shows one, and their
 * total is checked at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/text/stroke_font.h"
#include "scene/text/stroke_list_store.h"
#include "stroke_font_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

using stroke_font_test::put_u32;
using stroke_font_test::u32_at;
// A 30-byte header comes first, then four bytes per cell in rows of 94. For JIS 0x306C that is row
// 15, cell 75, so entry 1485 at byte 5970.
constexpr std::size_t kIchiEntry = 30 + 4 * ((0x30 - 0x21) * 94 + (0x6C - 0x21));

TEST(StrokeFontRefusal, DamagedOrMissingFontsAreRefusedWholeAndLookupsFailAfterOneMessage) {
  const std::vector<unsigned char> sound = stroke_font_test::built_font_bytes();
  ASSERT_GT(sound.size(), kIchiEntry + 4);
  const std::uint32_t base = u32_at(sound, 0);
  const std::uint32_t ichi = u32_at(sound, kIchiEntry);
  ASSERT_NE(ichi, 0u);

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  // Cuts at nothing, one byte short of the header, the header alone, part way through the table,
  // at the origin that glyph offsets count from, and one byte before the end.
  for (std::size_t size : {std::size_t{0}, std::size_t{29}, std::size_t{30}, std::size_t{30 + 4 * 100},
                           std::size_t{base + 29}, sound.size() - 1})
    cases.push_back({"truncated", std::vector<unsigned char>(sound.begin(), sound.begin() + size)});
  auto changed = [&](const char* name, auto change) {
    std::vector<unsigned char> bytes = sound;
    change(bytes);
    cases.push_back({name, bytes});
  };
  changed("offset past the end", [&](auto& d) { put_u32(d, kIchiEntry, static_cast<std::uint32_t>(d.size())); });
  changed("offset far past the end", [&](auto& d) { put_u32(d, kIchiEntry, 0x7FFFFFFF); });
  changed("negative offset", [&](auto& d) { put_u32(d, kIchiEntry, static_cast<std::uint32_t>(-5)); });
  changed("stroke count past the end", [&](auto& d) {
    // A glyph starts at 29 + base + offset, so this offset puts it on the second-last byte.
    put_u32(d, kIchiEntry, static_cast<std::uint32_t>(d.size() - 2 - 29 - base));
    d[d.size() - 2] = 1;  // one stroke needs four bytes, one is left
  });
  // In 32-bit arithmetic 29 + 0xFFFFFFFF wraps round to 28, a position that would look valid.
  changed("base of 0xFFFFFFFF", [&](auto& d) { put_u32(d, 0, 0xFFFFFFFF); });
  changed("base inside the table", [&](auto& d) { put_u32(d, 0, 100); });
  changed("reversed cells", [&](auto& d) { std::swap(d[4], d[5]); });
  changed("reversed rows", [&](auto& d) { std::swap(d[6], d[7]); });
  // Declares 94 rows where the table holds 83.
  changed("rows beyond the table", [&](auto& d) { d[7] = 0x7E; });

  test_support::TempDir dir;
  test_support::ScriptedPrompter prompts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's index names its folder; c must stay a reference into cases for this subtraction
    // to work.
    const std::filesystem::path folder = dir.path() / std::to_string(&c - cases.data());
    dir.write((folder.filename() / kStrokeFontFileName).string(),
              std::string_view(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
    prompts.expect("TOBFONT", "not find!", platform::kIdOk);
    EXPECT_EQ(load_stroke_font(folder), nullptr);
  }
  // Nothing beside the test program either.
  prompts.expect("TOBFONT", "not find!", platform::kIdOk);
  EXPECT_EQ(load_stroke_font(), nullptr);

  // One message for the first lookup of the run, then quiet refusals.
  prompts.expect("TOBFONT", "get_kanji_line not find!", platform::kIdOk);
  std::vector<double> values(kKanjiLineValues);
  EXPECT_EQ(get_kanji_line("\x88\xEA", values.data()), -1);
  EXPECT_EQ(get_kanji_line("A", values.data()), -1);
  StrokeListStore store;
  const std::string long_text(2400, 'A');
  // Text laid out without a font still yields a usable list index, but the list has no points.
  const int index = store.AddStrokeTextLines(long_text.c_str(), 0.9, 0, 0, 0, 90, 90, 0, 108, 0, 0, 0, 0, 0, 0, 0,
                                             nullptr);
  EXPECT_EQ(store.list(index).point_count, 0);
  // One message per damaged font, one for the load without a folder and one for the first lookup;
  // the later lookups add none.
  EXPECT_EQ(prompts.seen().size(), cases.size() + 2);
}

}  // namespace
