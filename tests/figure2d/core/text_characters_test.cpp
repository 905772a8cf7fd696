/*
 * Checks how characters and link attributes are packed into a text's slots and read back. Texts
 * are laid directly into the columns, so the reader is tested apart from the code that builds
 * elements. Reading also writes: it normalises the stored character codes, which is why several
 * tests look at the columns after a call. Other cases cover the limits, namely small output
 * buffers, texts cut short and the guard slot at the top of the store.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "figure2d/core/text_characters.h"
#include "open_figure.h"

namespace {
// A text head at slot 0 with n characters in the columns from slot 2.
void lay_text(FigureContext* ctx, int kind, int n, std::initializer_list<std::int32_t> chars) {
  // A head, one further slot, then six characters to a slot: 7 characters take (7 - 1) / 6 + 3 = 4
  // slots.
  const int slots = (n - 1) / 6 + 3;
  ctx->c1[0] = kind << 8 | 1;
  ctx->c3[0] = 5 << 8 | 1;
  ctx->c6[0] = n;
  for (int s = 1; s < slots; ++s) {
    ctx->c1[s] = kContinuation;
    // Clearing the columns matters because a test lays several texts over the same slots.
    for (int c = 1; c < 7; ++c) (ctx->*kColumns[c])[s] = 0;
  }
  int k = 0;
  for (std::int32_t ch : chars) {
    (ctx->*kColumns[1 + k % 6])[2 + k / 6] = ch;
    ++k;
  }
  ctx->c1[slots] = kEndMarker;
}
}  // namespace

TEST(GetChar, ReadsSingleAndDoubleByteTexts) {
  OpenFigure fig;
  lay_text(fig.get(), kKindAnk, 7, {'A', 'B', 'C', 'D', 'E', 'F', 0x147});
  char buffer[32];
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "ABCDEFG");
  EXPECT_EQ(fig->c2[3], 'G');  // normalised to its low byte
  // A buffer too small keeps what fits.
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, 4), 3);
  EXPECT_STREQ(buffer, "ABC");
  // JIS 0x3021 and 0x2422 are Shift-JIS 0x889F and 0x82A0; a code with no
  // JIS form is kept as it is.
  lay_text(fig.get(), kKindKanji, 3, {0x12343021, 0x2422, 0xFA57});
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "\x88\x9f\x82\xa0\xfa\x57");
  EXPECT_EQ(fig->c2[2], 0x3021);
  // Two double-byte characters need four bytes and a terminator, so a buffer of 4 holds just one
  // of them.
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, 4), 2);  // never half a character
  // A zero character ends the string; the columns after it are still normalised.
  lay_text(fig.get(), kKindAnk, 3, {'a', 0x100, 0x162});
  // The low byte of 0x100 is zero, so the string stops after 'a', yet 0x162 behind it still
  // becomes 'b'.
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, sizeof buffer), 1);
  EXPECT_EQ(fig->c4[2], 'b');
  // A text whose slots end early gives what was read.
  fig->c1[2] = 0;
  EXPECT_EQ(xtob_getchar(fig.get(), 0, buffer, sizeof buffer), 0);
  // Slot 2 is no text head, so the result is 0 and the buffer gets an empty string.
  EXPECT_EQ(xtob_getchar(fig.get(), 2, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(GetChar, BoundsATextOf65535CharactersByTheStore) {
  OpenFigure fig;
  fig->c1[fig->mat - 4] = kKindAnk << 8 | 1;
  fig->c6[fig->mat - 4] = 65535;
  // The guard slot is filled like the others, so reading it would show up as 18 characters instead
  // of 12: only the slots mat - 2 and mat - 1 may count, with six each.
  for (int s = fig->mat - 3; s <= fig->mat; ++s) {
    fig->c1[s] = kContinuation;
    for (int c = 1; c < 7; ++c) (fig.get()->*kColumns[c])[s] = 'x';
  }
  char buffer[64];
  EXPECT_EQ(xtob_getchar(fig.get(), fig->mat - 4, buffer, sizeof buffer), 12);  // the top guard is no character slot
}

TEST(CharDat, PacksTwelveBytesPerSlot) {
  OpenFigure fig;
  // The terminator takes a byte too: 11 characters fill one slot exactly, 12 need a second, and
  // the last text with 29 bytes plus its terminator needs three.
  struct Case {
    const char* text;
    int slots;
  } cases[] = {{"", 1}, {"abcdefghijk", 1}, {"abcdefghijkl", 2}, {"\x82\xa0 and more than twelve bytes", 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(xtob_set_char_dat(fig.get(), 10, c.text), c.slots) << c.text;
    char buffer[64];
    EXPECT_EQ(xtob_get_char_dat(fig.get(), 10, buffer, sizeof buffer), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
  xtob_set_char_dat(fig.get(), 10, "");
  // An empty text still writes its slot, so nothing of the previous text is left behind.
  EXPECT_EQ(fig->c2[10], 0);
  xtob_set_char_dat(fig.get(), 10, "ab");
  // Two bytes share a column, the first one in the low byte.
  EXPECT_EQ(fig->c2[10], 'a' | 'b' << 8);
  char small[2];
  xtob_set_char_dat(fig.get(), 10, "abcdef");
  EXPECT_EQ(xtob_get_char_dat(fig.get(), 10, small, sizeof small), 1);
  // Packing stops below the top guard.
  EXPECT_EQ(xtob_set_char_dat(fig.get(), fig->mat - 1, "0123456789abcdefghij"), 1);
  EXPECT_NE(fig->c1[fig->mat], kContinuation);
}

TEST(LinkAttributes, ReadAndWriteFieldByField) {
  OpenFigure fig;
  lay_text(fig.get(), kKindAnk, 1, {'1'});
  // This line stands behind the text's end marker; the attribute calls work on the slot they are
  // given.
  fig->c1[4] = kKindLine << 8 | 1;
  int link = 0, rounding = 0, dgdisp = 0, delzero = 0, mode = 0, unit = 0, nodec = 0;
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 0, 12, 1, 1, 0, 2, 5, 3), 1);
  EXPECT_EQ(xtob_get_link_attribute(fig.get(), 0, &link, &rounding, &dgdisp, &delzero, &mode, &unit, &nodec), 1);
  EXPECT_EQ(link, 12);
  EXPECT_EQ(rounding, 1);
  EXPECT_EQ(dgdisp, 1);
  EXPECT_EQ(delzero, 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(unit, 5);
  EXPECT_EQ(nodec, 3);
  // -1 keeps each field; only rounding changes.
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 0, -1, 0, -1, -1, -1, -1, -1), 1);
  // A null output pointer skips that field.
  EXPECT_EQ(xtob_get_link_attribute(fig.get(), 0, &link, &rounding, nullptr, nullptr, &mode, nullptr, &nodec), 1);
  EXPECT_EQ(link, 12);
  EXPECT_EQ(rounding, 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(nodec, 3);
  // The number of decimals is the signed top byte of c7 in the slot after the head, so 0xFE reads
  // as -2.
  fig->c7[1] = (fig->c7[1] & 0xFFFF) | (0xFE00 << 16);
  xtob_get_link_attribute(fig.get(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nodec);
  EXPECT_EQ(nodec, -2);
  // Link 0 removes the link, and the attributes go with it even though each is passed as 1 here.
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 0, 0, 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c7[1]) >> 16, 0u);
  EXPECT_EQ(static_cast<std::uint32_t>(fig->c3[0]) >> 16, 0u);
  // Lines take only the link number.
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 4, -1, 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(fig->c3[4], 0);
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 4, 0xFFFE, 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(xtob_get_link_attribute(fig.get(), 4, &link, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(link, 0xFFFE);
  // A continuation slot is not an element, so it is refused with 0, as is the slot number 9999
  // below.
  EXPECT_EQ(xtob_set_link_attribute(fig.get(), 2, 3, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(xtob_get_link_attribute(fig.get(), 9999, &link, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(LinkAttributes, CopyLinkBetweenFigures) {
  OpenFigure source;
  OpenFigure target;
  lay_text(source.get(), kKindAnk, 1, {'1'});
  lay_text(target.get(), kKindAnk, 1, {'2'});
  xtob_set_link_attribute(source.get(), 0, 44, 1, 0, 1, 0, 0, 2);
  copy_link(source.get(), 0, target.get(), 0);
  // The whole of c3 can be compared because both texts were laid with the same colour and style.
  EXPECT_EQ(target->c3[0], source->c3[0]);
  EXPECT_EQ(static_cast<std::uint32_t>(target->c7[1]) >> 16, static_cast<std::uint32_t>(source->c7[1]) >> 16);
}
