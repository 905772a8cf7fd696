#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/scale_model.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/platform/web/local_server.h"
#include "tests/support/peak_memory.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
using xview_test::Refer;

constexpr const char* kRefusedCaption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x8e\x7e";  // "読み込み中止"
constexpr const char* kWriteFailedCaption = "\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x8e\xb8\x94\x73";  // "書き出し失敗"
constexpr const char* kLineWord = "\x8d\x73\x96\xda";  // "行目"
// "読み込みの上限（トランクと部品の数）: ", "読み込みの上限（メモリ）: "
constexpr const char* kCountBound =
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xcc\x8f\xe3\x8c\xc0\x81\x69\x83\x67\x83\x89\x83\x93\x83\x4e\x82\xc6"
    "\x95\x94\x95\x69\x82\xcc\x90\x94\x81\x6a\x3a\x20";
constexpr const char* kMemoryBound =
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xcc\x8f\xe3\x8c\xc0\x81\x69\x83\x81\x83\x82\x83\x8a\x81\x6a\x3a\x20";
// "ファイル自体は壊れていません。"
constexpr const char* kFileSound =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x8e\xa9\x91\xcc\x82\xcd\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
    "\x82\xf1\x81\x42";
constexpr const char* kUnfetchedCaption = "\x8e\x51\x8f\xc6\x82\xcc\x8e\xe6\x93\xbe\x8e\xb8\x94\x73";  // "参照の取得失敗"

class ReadBudget : public xview_test::DriveKFixture {
 protected:
  int Count(const XView& view, const char* name) const {
    int found = 0;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) ++found;
    }
    return found;
  }
  OwnerWindow owner;
  test_support::ScriptedPrompter prompts;
};

// Every trunk line and item line costs one, each copy a trunk and its two
// items: the whole file costs 1 + 1 + 4 * 3 + 1 = 15.
TEST_F(ReadBudget, ReadStopsAtTheLineThatPassesTheLimitAndStaysReadOnly) {
  const std::string text = "trunk,name=A\r\nbox\r\ndup,10,0,0,0,0,0,5,1,1\r\ntrunk,name=Z\r\n";
  const std::string path = Write("main.fig", text);
  struct Case {
    long long limit;
    int copies;  // trunks named A
    int refused_line;
  };
  for (const Case c : {Case{15, 5, 0}, Case{14, 5, 4}, Case{13, 1, 3}, Case{3, 1, 3}, Case{1, 1, 2}}) {
    SCOPED_TRACE(c.limit);
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    view.read_session.budget = c.limit;
    // The message names the bound that ended the read, and that the file is sound.
    if (c.refused_line > 0)
      prompts.expect(kRefusedCaption,
                     "main.fig " + std::to_string(c.refused_line) + kLineWord + "\r\n" + kCountBound +
                         std::to_string(c.limit) + "\r\n" + kFileSound,
                     0);
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    EXPECT_EQ(Count(view, "A"), c.copies);
    EXPECT_EQ(Count(view, "Z"), c.refused_line == 0 ? 1 : 0);
    for (int i = 1; i < view.trunk_count; ++i)
      EXPECT_EQ(view.GetTrunk(i)->lock_holder, c.refused_line == 0 ? "" : "#Read_Only");
    // A later read has its own budget and no leftover refusal.
    EXPECT_TRUE(view.read_session.refused_at.empty());
    view.SetRootModified();
    if (c.refused_line > 0) prompts.expect(kWriteFailedCaption, "", 0);
    const std::string target = c.refused_line == 0 ? "K:\\copy.fig" : path;
    EXPECT_EQ(view.SaveModel(target.c_str(), 1), c.refused_line == 0 ? 1 : 0);
    EXPECT_EQ(platform::read_file(dir.path() / "main.fig"), text) << "a save cut nothing";
  }
}

// A zero byte ends a text for every reader that takes it up to there, so a
// save of what was read would cut the file short: the read stops at its
// line as at a bound, read-only, and says why. A ".peg" file is judged by
// its unscrambled text, whose raw bytes may hold zeros.
TEST_F(ReadBudget, AZeroByteStopsTheReadAtItsLineAndASaveKeepsTheFile) {
  // "モデルのテキストにNUL文字（0のバイト）があるため、"
  const std::string zero_reason =
      "\x83\x82\x83\x66\x83\x8b\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc9\x4e\x55\x4c\x95\xb6\x8e\x9a\x81\x69"
      "\x30\x82\xcc\x83\x6f\x83\x43\x83\x67\x81\x6a\x82\xaa\x82\xa0\x82\xe9\x82\xbd\x82\xdf\x81\x41";
  const auto scrambled = [](std::string text) {
    for (char& c : text) c = static_cast<char>(c ^ 0xFD);
    return text;
  };
  const std::string nul(1, '\0');
  const std::string in_block = "trunk,name=A\r\n{\r\nNOTE a" + nul + "hidden\r\nbox,name=b2\r\n}\r\ntrunk,name=Z\r\n";
  const std::string zero_line = "trunk,name=A\r\n" + std::string(8, '\0') + "\r\ntrunk,name=Z\r\n";
  const std::string part = "trunk,name=P\r\n" + std::string(8, '\0') + "\r\ntrunk,name=Q\r\n";
  Write("part.fig", part);
  const struct {
    const char* file;
    std::string bytes;
    std::string refused_at;  // empty: the file opens whole
  } cases[] = {
      {"nul.fig", in_block, "nul.fig 3"},
      {"zeros.fig", zero_line, "zeros.fig 2"},
      {"refers.fig", "trunk,name=A\r\n" + Refer("p", "part") + "trunk,name=Z\r\n", "part.fig 2"},
      {"nul.peg", scrambled(in_block), "nul.peg 3"},
      // 0xFD is no Shift-JIS byte, but a name may hold it; scrambled it is 0.
      {"sound.peg", scrambled("trunk,name=A\r\n// \xfd\r\ntrunk,name=Z\r\n"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, c.bytes);
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    const bool refused = !c.refused_at.empty();
    if (refused) prompts.expect(kRefusedCaption, c.refused_at + kLineWord + "\r\n" + kFileSound, 0);
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    if (refused) {
      EXPECT_EQ(prompts.seen().back().text.rfind(zero_reason, 0), 0u) << prompts.seen().back().text;
    }
    EXPECT_EQ(Count(view, "A"), 1);
    EXPECT_EQ(Count(view, "Z"), refused ? 0 : 1);
    EXPECT_EQ(Count(view, "b2"), 0);
    for (int i = 1; i < view.trunk_count; ++i)
      EXPECT_EQ(view.GetTrunk(i)->lock_holder, refused ? "#Read_Only" : "");
    view.SetRootModified();
    if (refused) prompts.expect(kWriteFailedCaption, "", 0);
    EXPECT_EQ(view.SaveModel(path.c_str(), 1), refused ? 0 : 1);
    if (refused) {
      EXPECT_EQ(platform::read_file(dir.path() / c.file), c.bytes) << "a save cut nothing";
    }
  }
  EXPECT_EQ(platform::read_file(dir.path() / "part.fig"), part);
}

// A template placed by "popref" and a reference read below the file count
// against the one open; the message names the file and line where it ended.
TEST_F(ReadBudget, ReferencesAndTemplatesShareTheOpensBudget) {
  Write("part.fig", "trunk,name=P\r\ntrunk,name=Q\r\n");
  std::string popped;
  for (int i = 0; i < 4; ++i) popped += "popref,0,0,0,0,0,0" + std::string(25, ',') + "R;;T\r\n";
  // main: T (1) and its box (1), 4 copies of 3, a reference (1) whose file
  // holds two trunks (2): 17.
  const std::string main = Write("main.fig", "trunk,name=T\r\nbox\r\npushref,T\r\n" + popped + Refer("r", "part"));
  {
    XView view{owner.handle(), nullptr};
    view.read_session.budget = 17;
    ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
    EXPECT_EQ(Count(view, "T"), 5);
    EXPECT_EQ(Count(view, "Q"), 1);
  }
  XView view{owner.handle(), nullptr};
  view.read_session.budget = 16;
  prompts.expect(kRefusedCaption, "part.fig 2" + std::string(kLineWord), 0);
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Count(view, "P"), 1);
  EXPECT_EQ(Count(view, "Q"), 0);
  view.read_session.budget = 12;
  prompts.expect(kRefusedCaption, "main.fig 7" + std::string(kLineWord), 0);
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Count(view, "T"), 4);
}

// A few hundred bytes of "dup" lines, or of "popref" lines placing a
// template with its children inside itself, once asked for millions of
// trunks; the open now ends at its budget with memory to match.
TEST_F(ReadBudget, CopyLinesCannotFillMemory) {
  const std::string popref = "popref,0,0,0,0,0,0" + std::string(12, ',') + "1" + std::string(13, ',') + "R;;T\r\n";
  std::string grids = "trunk,name=A\r\nbox\r\n", doubling = "trunk,name=A\r\nbox\r\npushref,T\r\n{\r\n";
  for (int i = 0; i < 20; ++i) grids += "dup,1,1,0,0,0,0,1000,100,1\r\n";
  for (int i = 0; i < 60; ++i) doubling += popref;
  struct Case {
    std::string text;
    int refused_line;
  };
  // The copies of "popref" double with each line: 1, 2, 4 ... 2048 trunks of
  // three each (11 lines) pass 10,000 at the twelfth, line 16.
  for (const Case& c : {Case{grids, 3}, Case{doubling + "}\r\n", 16}}) {
    SCOPED_TRACE(c.refused_line);
    const std::string path = Write("flood.fig", c.text);
    XView view{owner.handle(), nullptr};
    view.read_session.budget = 10'000;
    prompts.expect(kRefusedCaption, "flood.fig " + std::to_string(c.refused_line) + kLineWord, 0);
    test_support::reset_peak_memory();
    const std::uint64_t before = test_support::peak_memory();
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    // The sanitizer's quarantine of freed blocks counts here too.
    EXPECT_LT(test_support::peak_memory() - before, std::uint64_t{512} << 20);
    EXPECT_LE(view.trunk_count, 10'000);
  }
}

// The bounds as the program has them: a grid asking for three million
// trunks and items is refused before any copy is made, while a generated
// model of 100,000 items (111,100 trunks and items, some 400 MB) opens whole.
TEST_F(ReadBudget, DefaultBoundsRefuseMillionsAndHoldAScaleModel) {
  {
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    // 999,999 copies of A with its box: 2,999,997.
    const std::string path = Write("grid.fig", "trunk,name=A\r\nbox\r\ndup,1,0,0,0,0,0,1000,1000,1\r\n");
    prompts.expect(kRefusedCaption, "grid.fig 3" + std::string(kLineWord), 0);
    test_support::reset_peak_memory();
    const std::uint64_t before = test_support::peak_memory();
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    EXPECT_LT(test_support::peak_memory() - before, std::uint64_t{256} << 20);
    EXPECT_EQ(Count(view, "A"), 1);
    EXPECT_EQ(view.GetTrunk(1)->lock_holder, "#Read_Only");
  }
  XView view{owner.handle(), nullptr};
  view.m_image_make_sw = 0;
  const std::string path = Write("scale.fig", bench::scale::generate(100'000));
  ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
  int items = 0, read_only = 0;
  for (int i = 1; i < view.trunk_count; ++i) {
    items += view.GetTrunk(i)->item_count() - 1;
    read_only += view.GetTrunk(i)->lock_holder.empty() ? 0 : 1;
  }
  EXPECT_EQ(items, 100'000);
  EXPECT_EQ(read_only, 0);
  EXPECT_EQ(view.trunk_count, 1 + 11'100);
}

// The count bound stands where the README puts it, 400,000: a grid that
// brings the file to exactly that passes the count (and is refused here by
// a small memory bound instead), one copy more is refused by the count.
// Either way before a copy is made.
TEST_F(ReadBudget, CountBoundIsFourHundredThousand) {
  struct Case {
    int copies;  // of A with its head item, 2 each, after two trunk lines
    std::string bound;
  };
  const Case cases[] = {{199'999, kMemoryBound + std::string("1 MB")},
                        {200'000, kCountBound + std::string("400000")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    view.read_session.memory_budget = 1 << 20;
    const std::string grid = "dup,1,0,0,0,0,0," + std::to_string(c.copies + 1) + ",1,1\r\n";
    const std::string path = Write("count.fig", "trunk,name=X\r\ntrunk,name=A\r\n" + grid);
    prompts.expect(kRefusedCaption, "count.fig 3" + std::string(kLineWord) + "\r\n" + c.bound + "\r\n", 0);
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    EXPECT_EQ(Count(view, "A"), 1);
  }
}

// Files refused by the count once took gigabytes first (a trunk and its
// box cost some 5 KB, 2 KB more drawn): the read is weighed as it goes and
// ends where what it made passes its memory bound, whatever its count.
TEST_F(ReadBudget, RefusedFilesStayWithinTheMemoryBound) {
  // Twenty grids in 700 bytes: side by side on one trunk, then of the
  // whole site with its children. Each of the first fits the bound alone
  // (a grid that cannot is refused before a copy is made).
  std::string grids = "trunk,name=site\r\n{\r\ntrunk,name=A\r\nbox\r\n";
  for (int i = 0; i < 10; ++i) grids += "dup,1,1,0,0,0,0,100,100,1\r\n";
  grids += "}\r\n";
  for (int i = 0; i < 10; ++i) grids += "dup,0,0,500,0,0,0,1,1,1000,,,,,,,,,1\r\n";
  dir.write("grids.fig", grids);
  {
    // 5,000,000 short lines: a trunk line and 99 item lines of 8 to 16
    // bytes, over and over.
    std::ofstream lines(dir.path() / "lines.fig", std::ios::binary);
    for (int i = 0; i < 5'000'000; ++i) lines << (i % 100 == 0 ? "trunk" : "box," + std::to_string(i * 300)) << "\r\n";
  }
  constexpr long long kBound = 256LL << 20;
  for (const char* name : {"grids.fig", "lines.fig"}) {
    SCOPED_TRACE(name);
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    view.read_session.memory_budget = kBound;
    prompts.expect(kRefusedCaption, name, 0);
    test_support::reset_peak_memory();
    const std::uint64_t before = test_support::peak_memory();
    ASSERT_EQ(view.OpenModelFile(("K:\\" + std::string(name)).c_str(), 1), 1);
    // The bound holds the file's text; the last weighing's overshoot and,
    // under the sanitizer, redzones and the quarantine of freed blocks come
    // on top.
    EXPECT_LT(test_support::peak_memory() - before, std::uint64_t{3 * kBound});
    int made = 0;
    for (int i = 1; i < view.trunk_count; ++i) {
      made += view.GetTrunk(i)->item_count();
      ASSERT_EQ(view.GetTrunk(i)->lock_holder, "#Read_Only") << i;
    }
    EXPECT_GT(made, 10'000) << "the read went on until its bound";
  }
}

// One copy of a fat item takes what a thousand plain ones do: a "dup" grid
// or "popref" copy is priced by the bytes it copies (texts, attribute rows,
// shapes), so such a file ends at its copy line within the bound, while a
// few copies of the same item fit. Copies placed one a line end where what
// they hold passes the bound, long before a thousand are made.
TEST_F(ReadBudget, CopiesOfFatItemsArePricedByTheirBytes) {
  const std::string fat_name = "trunk,name=A\r\nbox,name=" + std::string(1 << 20, 'n') + "\r\n";
  std::string fat_rows = "trunk,name=A\r\nbox\r\n";
  for (int i = 0; i < 2'000; ++i) fat_rows += "atr,k" + std::to_string(i) + "," + std::string(300, 'v') + "\r\n";
  std::string popped = "pushref,A\r\n";
  for (int i = 0; i < 400; ++i) popped += "popref,0,0,0,0,0,0" + std::string(25, ',') + "R;;A\r\n";
  struct Case {
    const char* what;
    std::string text;
    int refused_line;  // 0: read whole; -1: refused at a line before the last
    int copies;        // trunks named A; -1: fewer than 200
  };
  const Case cases[] = {
      {"name", fat_name + "dup,1,0,0,0,0,0,1000,1,1\r\ntrunk,name=Z\r\n", 3, 1},
      {"rows", fat_rows + "dup,1,0,0,0,0,0,300,1,1\r\ntrunk,name=Z\r\n", 2'003, 1},
      {"few", fat_name + "dup,1,0,0,0,0,0,10,1,1\r\ntrunk,name=Z\r\n", 0, 10},
      {"popref", fat_name + popped + "trunk,name=Z\r\n", -1, -1},
  };
  constexpr long long kBound = 64LL << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("fat.fig", c.text);
    XView view{owner.handle(), nullptr};
    view.m_image_make_sw = 0;
    view.read_session.memory_budget = kBound;
    const std::string bound = std::string("\r\n") + kMemoryBound + "64 MB\r\n" + kFileSound;
    if (c.refused_line > 0) prompts.expect(kRefusedCaption, "fat.fig " + std::to_string(c.refused_line) + kLineWord + bound, 0);
    if (c.refused_line < 0) prompts.expect(kRefusedCaption, bound, 0);
    test_support::reset_peak_memory();
    const std::uint64_t before = test_support::peak_memory();
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    // The file's text and what a weighing may overshoot by come on top.
    EXPECT_LT(test_support::peak_memory() - before, std::uint64_t{3 * kBound});
    if (c.copies > 0) {
      EXPECT_EQ(Count(view, "A"), c.copies);
    } else {
      EXPECT_LT(Count(view, "A"), 200);
    }
    EXPECT_EQ(Count(view, "Z"), c.refused_line == 0 ? 1 : 0);
  }
}

// A web reference on a server that accepts and says nothing no longer
// holds the open: Esc (read through the key poll) gives it and every later
// download of the open up, and one message lists what was not fetched.
TEST_F(ReadBudget, UnfetchedWebReferencesAreToldOnceAndEscGivesUp) {
  test_support::LocalServer server{test_support::LocalServer::misbehaving()};
  ASSERT_TRUE(server.running());
  const std::string work = (dir.path() / "work").string();
  const std::string missing = server.url("/nothing/c.fig");
  {
    XView view{owner.handle(), nullptr};
    str_copy_bounded(view.work_folder, work.c_str(), kViewTextSize);
    prompts.expect(kUnfetchedCaption, missing, 0);
    const std::string path = Write("one.fig", Refer("gone", server.url("/nothing/c")) + "trunk,name=Z\r\n");
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    EXPECT_EQ(Count(view, "Z"), 1);
  }
  int polls = 0;
  const platform::KeyPoll before = platform::set_key_poll([&polls] {
    if (++polls == 2) platform::set_key_down(platform::kVkEscape, true);
  });
  XView view{owner.handle(), nullptr};
  str_copy_bounded(view.work_folder, work.c_str(), kViewTextSize);
  const std::string path = Write("main.fig", Refer("s1", server.url("/silent/a")) + Refer("s2", server.url("/silent/b")) +
                                                 Refer("gone", server.url("/nothing/c")) + "trunk,name=Z\r\n");
  prompts.expect(kUnfetchedCaption, server.url("/silent/a.fig") + "\r\n" + server.url("/silent/b.fig") + "\r\n" + missing, 0);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  platform::set_key_poll(before);
  platform::release_all_keys();
  EXPECT_EQ(Count(view, "Z"), 1);
  EXPECT_GE(polls, 2);
}

}  // namespace
