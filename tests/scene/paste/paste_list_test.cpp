/*
 * Covers the paste list of a record, the "|"-separated entries of the form
 * letter;faces;text;numbers. ParsePasteList turns the text into paste_items and sets aside entries
 * it does not take in unread_paste, and FormatPasteList writes both back in a normalised form.
 * Most tests compare that normalised text or feed it through the parser again to show it is
 * stable. A fake host supplies the base folder C:\models and a string table.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/record/cobjecta.h"
#include "tests/scene/support/fake_host.h"
#include "tests/scene/support/line_columns.h"

namespace {

// The tag and the host are declared before the record because members are initialised in that
// order and the record is handed the addresses of both. The tag is merely a non-null trunk
// identity.
class PasteList : public testing::Test {
 protected:
  int trunk_tag_ = 0;
  scene_test::FakeHost host_;
  COBJECTA record_{nullptr, &host_, reinterpret_cast<XTrunk*>(&trunk_tag_)};

  // Returns a copy, so the result stays valid when a later parse or format on the same record
  // replaces its text.
  std::string RoundTrip(const char* list) {
    record_.ParsePasteList(list);
    return record_.FormatPasteList();
  }
};

// The item's text holds the absolute path for use, while the host's string table holds the name as
// written in the list, and that shorter form goes back out. Face "0" is read as 1000. Empty colour
// fields give -1 and are written empty again, whereas the other missing numbers are written as 0.
TEST_F(PasteList, ImageEntryReadAbsoluteWrittenRelative) {
  record_.kind = kObjectBox;
  record_.ParsePasteList("R;0;a.png;;;;;;;;;;;|");
  ASSERT_EQ(record_.paste_count, 1);
  const PasteItem& item = record_.paste_items[0];
  EXPECT_EQ(item.kind, 2);
  EXPECT_EQ(item.kind_letter, 'R');
  ASSERT_EQ(item.range_count, 1);
  EXPECT_EQ(item.range_starts[0], 1000);
  EXPECT_EQ(item.range_ends[0], 1000);
  EXPECT_EQ(item.colour, -1);
  for (double n : item.numbers) EXPECT_EQ(n, 0);
  EXPECT_EQ(item.mirror, 0);
  EXPECT_STREQ(item.text, "C:\\models\\a.png");
  ASSERT_GE(item.string_index, 0);
  EXPECT_STREQ(host_.StringAt(item.string_index), "a.png");
  EXPECT_STREQ(record_.FormatPasteList(), "R;1000;a.png;0;0;;;;0;0;0;0;0;0;|");
  EXPECT_STREQ(record_.paste_text, "R;1000;a.png;0;0;;;;0;0;0;0;0;0;|");
}

// Single digits 0 to 5 standing alone are old face numbers and map to 1000, 2000, 5000, 4000, 6000
// and 3000. Inside a range they are kept, so "3-3" stays as it is. An open end means the last face
// of that thousand: "2001-" ends at 2999, and "2001-2999" is therefore written open. Empty parts,
// as in "..7..", are skipped.
TEST_F(PasteList, FaceRanges) {
  const struct {
    const char* ranges;
    const char* written;
  } cases[] = {{"2001-", "2001-"},         {"2001-2999", "2001-"}, {"2001-2500", "2001-2500"},
               {"0.1.2.3.4.5", "1000.2000.5000.4000.6000.3000"},
               {"-5", "0-5"},              {"6", "6"},            {"..7..", "7"},
               {"3000-0", "3000-"},        {"3-3", "3-3"},        {"1-1.5-5", "1-1.5-5"},
               {"", ""}};
  for (const auto& c : cases) {
    const std::string list = std::string("A;") + c.ranges + ";f.dxf;|";
    const std::string written = RoundTrip(list.c_str());
    // Position 2 lies just after "A;", so this cuts out the text up to the next semicolon, the
    // face field.
    EXPECT_EQ(written.substr(2, written.find(';', 2) - 2), c.written) << c.ranges;
  }
  record_.ParsePasteList("A;2001-;f.dxf;|");
  EXPECT_EQ(record_.paste_items[0].range_ends[0], 2999);
  EXPECT_EQ(record_.paste_items[0].kind, 1);
}

// Multiples of ten avoid the mapping of single digits. Of the 40 ranges the first 32 are kept, so
// the last one held is 32 * 10 = 320, and the rest are dropped.
TEST_F(PasteList, AtMostThirtyTwoRanges) {
  std::string ranges;
  for (int i = 1; i <= 40; ++i) ranges += std::to_string(i * 10) + ".";
  record_.ParsePasteList(("A;" + ranges + ";x.jpg;|").c_str());
  ASSERT_EQ(record_.paste_items[0].range_count, 32);
  EXPECT_EQ(record_.paste_items[0].range_starts[31], 320);
}

// A missing colour component counts as 255 once another is given: "255;0;;" yields 0xFF00FF, and
// components of 255 are written empty. "0;0;0" means no colour and becomes -1. The letter is read
// in either case and stored as a capital.
TEST_F(PasteList, ColourLetterAndComponents) {
  record_.ParsePasteList("c;1;x.png;2;3;255;0;;4;5;6;7;8;1;|A;1;y.png;;;0;0;0;|");
  ASSERT_EQ(record_.paste_count, 2);
  const PasteItem& c = record_.paste_items[0];
  EXPECT_EQ(c.kind_letter, 'C');
  EXPECT_EQ(c.colour, 0xFF00FF);
  EXPECT_EQ(c.numbers[0], 2);
  EXPECT_EQ(c.kept[1], 3);
  EXPECT_EQ(c.numbers[6], 8);
  EXPECT_EQ(c.mirror, 1);
  EXPECT_EQ(record_.paste_items[1].colour, -1);
  EXPECT_STREQ(record_.FormatPasteList(),
               "C;2000;x.png;2;3;;0;;4;5;6;7;8;1;|A;2000;y.png;0;0;;;;0;0;0;0;0;0;|");
}

// Nine entries go in and six come out: the letter X, the lone "A" and the notes.txt entry are not
// taken. The kind follows from the text, with 3, 4 and 5 for the bracketed forms, 2 for an image
// and 0 when nothing matches. Upper and lower case are treated alike. For a putref record even
// b.png gets kind 0 and keeps its relative path.
TEST_F(PasteList, KindsAndSkippedEntries) {
  record_.kind = kObjectBox;
  record_.ParsePasteList(
      "A;1;[Text=hello, world];|X;1;a.png;|A|R;1;notes.txt;|A;1;[loadimage=BMP1];|"
      "A;1;<tobfont=x>;|A;1;noext;|A;1;;|A;1;b.JPEG;|");
  ASSERT_EQ(record_.paste_count, 6);
  const int kinds[] = {3, 4, 5, 0, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(record_.paste_items[i].kind, kinds[i]) << i;
  EXPECT_STREQ(record_.paste_items[0].text, "[Text=hello, world]");
  EXPECT_STREQ(record_.paste_items[3].text, "noext");
  EXPECT_STREQ(record_.paste_items[5].text, "C:\\models\\b.JPEG");
  const std::string once = record_.FormatPasteList();
  EXPECT_EQ(once.substr(0, 30), "A;2000;\"[Text=hello, world]\";0");
  EXPECT_EQ(once, RoundTrip(once.c_str()));
  record_.kind = kObjectPutref;
  record_.ParsePasteList("A;1;b.png;|");
  EXPECT_EQ(record_.paste_items[0].kind, 0);
  EXPECT_STREQ(record_.paste_items[0].text, "b.png");
}

// An entry that is passed over must still be consumed up to its "|". Otherwise its leftover fields
// would shift the next entry or the columns behind the list, which fix_mode and comment would
// reveal.
TEST_F(PasteList, SkippedEntryLeavesTheLineInPlace) {
  record_.ParseLine(scene_test::make_line(
                        "box", {{29, "n"}, {31, "R;1;notes.txt;1;2;3;4;5;|A;1;a.bmp;|"},
                                {32, "B;1"}, {37, "after"}})
                        .c_str());
  ASSERT_EQ(record_.paste_count, 1);
  EXPECT_STREQ(record_.paste_items[0].text, "C:\\models\\a.bmp");
  EXPECT_EQ(record_.fix_mode, 1);
  EXPECT_STREQ(record_.comment, "after");
}

// Entries the reader does not take are no entries for anything that shows
// or edits the list, but they are written back, after the others.
TEST_F(PasteList, UnreadEntriesAreKeptApart) {
  record_.kind = kObjectBox;
  record_.ParsePasteList("x|A;1;a.png;|A|R;1;notes.txt;1;|\x84 |Q;2;\x84|");
  ASSERT_EQ(record_.paste_count, 1);
  EXPECT_STREQ(record_.unread_paste, "x|A|R;1;notes.txt;1;|\x84 |Q;2;\x84|");
  const std::string once = record_.FormatPasteList();
  EXPECT_EQ(once, "A;2000;a.png;0;0;;;;0;0;0;0;0;0;|x|A|R;1;notes.txt;1;|\x84 |Q;2;\x84|");
  EXPECT_EQ(RoundTrip(once.c_str()), once);

  // A copy carries the unread entries along. Clearing removes the items but keeps the unread text,
  // and parsing a new list replaces both, leaving null when every entry was taken.
  COBJECTA copy(&record_, &host_, record_.trunk);
  EXPECT_STREQ(copy.FormatPasteList(), once.c_str());
  record_.ClearPasteList();
  EXPECT_STREQ(record_.FormatPasteList(), "x|A|R;1;notes.txt;1;|\x84 |Q;2;\x84|");
  record_.ParsePasteList("A;1;a.png;|");
  EXPECT_EQ(record_.unread_paste, nullptr);
}

// A lead byte ending an entry would take the "|" after it as its second
// byte: the list's last entry reads back so, the others keep a blank
// before their "|". Entries whose bytes would move the entries or the
// line's columns are not kept.
TEST_F(PasteList, UnreadEntriesReadBackAsWritten) {
  // A tab after a lead byte is turned into a blank, while the tab inside "c\td", a comma or a
  // quote causes the whole entry to be dropped. Feeding each written form in again must reproduce
  // it.
  const struct {
    const char* list;
    const char* written;
  } cases[] = {
      {"\x84", "\x84|"},        {"\x84|", "\x84|"},      {"\x84||", "\x84||"},
      {"\x84|y\x84|", "\x84|y\x84|"}, {"\x84\t|y\x84", "\x84 |y\x84|"},
      {"x,y|A|", "A|"}, {"\"a\"b|c\td|\"|x\"|", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundTrip(c.list), c.written) << c.list;
    EXPECT_EQ(RoundTrip(c.written), c.written) << c.list;
  }
}

// The text is 5007 bytes long, so a fixed line buffer in the parser would show up as a shortened
// text.
TEST_F(PasteList, LongTextsAreReadWhole) {
  const std::string text = "[text=" + std::string(5000, 'x') + "]";
  record_.ParsePasteList(("A;1;" + text + ";|").c_str());
  ASSERT_EQ(record_.paste_count, 1);
  EXPECT_EQ(record_.paste_items[0].text, text);
}

// A text is quoted when it contains a separator, here ";", "|" and a tab. Quotes alone do not call
// for it, so [text="q"] is written bare.
TEST_F(PasteList, TextsWithSeparatorsAreQuoted) {
  record_.ParsePasteList("A;1;\"[text=a;b|c\td]\";|");
  ASSERT_EQ(record_.paste_count, 1);
  EXPECT_STREQ(record_.paste_items[0].text, "[text=a;b|c\td]");
  const std::string written = record_.FormatPasteList();
  EXPECT_EQ(written, "A;2000;\"[text=a;b|c\td]\";0;0;;;;0;0;0;0;0;0;|");
  record_.ParsePasteList(written.c_str());
  EXPECT_STREQ(record_.paste_items[0].text, "[text=a;b|c\td]");
  // A quote inside is written twice; the text reads back whole.
  record_.ParsePasteList("A;1;\"[text=say \"\"a;b]\";|A;1;[text=\"q\"];|");
  ASSERT_EQ(record_.paste_count, 2);
  EXPECT_STREQ(record_.paste_items[0].text, "[text=say \"a;b]");
  EXPECT_STREQ(record_.paste_items[1].text, "[text=\"q\"]");
  EXPECT_EQ(std::string(record_.FormatPasteList()),
            "A;2000;\"[text=say \"\"a;b]\";0;0;;;;0;0;0;0;0;0;|A;2000;[text=\"q\"];0;0;;;;0;0;0;0;0;0;|");
}

// Magnitudes below 1e-11 are written as 0: -9.9e-12 vanishes, while 1e-11 itself is kept and
// spelled out in full decimal form. The final field, mirror, is an integer, so 2.7 is cut to 2.
TEST_F(PasteList, SmallNumbersAreWrittenAsZero) {
  EXPECT_EQ(RoundTrip("A;1;a.png;1e-12;-2.5;;;;-9.9e-12;1e-11;;;;2.7;|"),
            "A;2000;a.png;0;-2.5;;;;0;0.00000000001;0;0;0;2;|");
}

// Indices outside 0 to paste_count - 1 return 0 and change nothing. Removing the middle item moves
// the last one down together with its faces, which is why index 1 then holds c.png with face 3,
// read as 4000.
TEST_F(PasteList, RemoveAndClear) {
  record_.ParsePasteList("A;1;a.png;|A;2;b.png;|A;3;c.png;|");
  EXPECT_EQ(record_.RemovePasteItem(3), 0);
  EXPECT_EQ(record_.RemovePasteItem(-1), 0);
  EXPECT_EQ(record_.RemovePasteItem(1), 1);
  ASSERT_EQ(record_.paste_count, 2);
  EXPECT_STREQ(record_.paste_items[1].text, "C:\\models\\c.png");
  EXPECT_EQ(record_.paste_items[1].range_starts[0], 4000);
  EXPECT_EQ(record_.RemovePasteItem(1), 1);
  EXPECT_EQ(record_.RemovePasteItem(0), 1);
  EXPECT_EQ(record_.paste_count, 0);
  record_.ParsePasteList("A;1;a.png;|");
  record_.ClearPasteList();
  EXPECT_EQ(record_.paste_count, 0);
  EXPECT_EQ(record_.paste_items, nullptr);
}

}  // namespace
