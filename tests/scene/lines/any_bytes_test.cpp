/*
 * Feeds malformed, oversized and random lines to the record's readers and checks that they return
 * with the tokenizer's cut stack empty. One record takes all the inputs in turn, so leftovers of
 * one line meet the next. What the record writes must read back to the same text, for whole lines
 * and for paste lists; the pose, stage and key-value readers only have to return cleanly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/text/tokenizer.h"
#include "scene/record/cobjecta.h"
#include "tests/scene/support/fake_host.h"
#include "tests/scene/support/line_round_trip.h"

namespace {

// The input with an embedded NUL is built with an explicit length, because a plain literal would
// end at that byte.
std::vector<std::string> hostile_inputs() {
  std::vector<std::string> inputs = {
      "",
      "box",
      "box,",
      "box,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,d",
      "box\t\x81",
      "\x81\t\x81\x81,\x9f",
      "trunk\t\"unbalanced,1,2",
      "box,\"a\"b\"c,\"\"\"",
      "box,1e400,-1e400,nan,inf,0x10,1e-400",
      "box,,,,,,,,,,,,,,,,,,,,,1e300,1e300,-1e300,nan,,,,,,,A;2147483647-.-2147483648-;a.png;|",
      "box,,,,,,,,,,,,,,,,,,,,,nan",
      "box,,,,,,,,,,,,,,,,,,,,,-nan",
      "refer" + std::string(31, ',') + "R;;\"\\\\\\\\srv\\\\\\\\a\"|#frefer|#id|R|",
      "box" + std::string(31, ',') + "A;1-2-3.-.--;|C|R;99999999999;x.png;;;;;;;;;;;;;;;|",
      "box\tdx=\tname=\"\t=\t==\tpaste=A;1;a.png\tcolor=\tthick=;\tcamera=;;",
      "box\tpaste=\x84",
      "box" + std::string(31, '\t') + "x|A|\x84 |R;1;a.txt;|y\x84\tB",
      "trunk\tpaste=\"\"|;|#frefer;;|",
      "pose2,1,2,\x81",
      "box\x81,1",
      std::string("box,1\0,2", 9),
  };
  // Ten thousand columns, far past the 40 a written line has, with TABs and commas mixed.
  std::string columns = "box";
  for (int i = 0; i < 10000; ++i) columns += (i % 2 != 0) ? "\t7" : ",\x82";
  inputs.push_back(columns);
  std::string entries = "box" + std::string(31, '\t');
  for (int i = 0; i < 100000; ++i) entries += "|";
  entries += "A;1;a.png;|";
  inputs.push_back(entries);
  inputs.push_back("box" + std::string(29, '\t') + std::string(1 << 20, 'n') + "\t" +
                   std::string(1 << 20, '"'));
  inputs.push_back("box" + std::string(31, '\t') + "A;1;[text=" + std::string(1 << 20, 'x') + "];|");
  // Random lines over the bytes the readers treat specially.
  const std::string alphabet = "\t,;|\"\\\x81\x7c\x83\x5c d-.0123456789e=[<BbAaCc\r\n#R";
  // The fixed seed gives the same lines on each run, so a failure can be repeated. A third start
  // as a trunk, a third as a box, and the rest have no kind word.
  std::mt19937 random(27);
  for (int n = 0; n < 3000; ++n) {
    std::string line = n % 3 == 0 ? "trunk\t" : (n % 3 == 1 ? "box\t" : "");
    const int length = static_cast<int>(random() % 160);
    for (int i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    inputs.push_back(line);
  }
  return inputs;
}

TEST(AnyBytes, ReadersSurviveAndWritersReachAFixedPoint) {
  scene_test::FakeHost host;
  // Only the address of this int serves as the trunk; nothing may be read or written through it as
  // an XTrunk.
  int trunk_tag = 0;
  auto* trunk = reinterpret_cast<XTrunk*>(&trunk_tag);
  COBJECTA record(nullptr, &host, trunk);
  for (const std::string& input : hostile_inputs()) {
    // Failure messages show 80 bytes at most, since some inputs are over a megabyte long.
    const std::string shown = input.substr(0, 80);
    const std::string first = scene_test::write_back(record, input);
    EXPECT_EQ(tok_cut_stack().depth, 0);
    if (!first.empty()) {
      // A written line has 40 columns, so 39 separators, and no line break that would split it in
      // two.
      EXPECT_EQ(scene_test::count_separators(first), 39) << shown;
      EXPECT_EQ(first.find_first_of("\r\n"), std::string::npos) << shown;
    }
    // The first write may differ from the input, but from then on the text must stay the same.
    EXPECT_EQ(scene_test::write_back(record, first), first) << shown;

    record.ParsePasteList(input.c_str());
    const std::string list = record.FormatPasteList();
    record.ParsePasteList(list.c_str());
    EXPECT_EQ(record.FormatPasteList(), list) << shown;

    record.ParsePoseLine(input.c_str());
    record.ParseStageLine(input.c_str());
    record.ParseKeyValueLine(input.c_str());
    EXPECT_EQ(tok_cut_stack().depth, 0);
  }
}

}  // namespace
