#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "lib3d/io/o3du_write_mesh3.h"
#include "scene/bridge/cbusmdl.h"
#include "platform/file_identity.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/blocking_pipe.h"
#include "tests/support/wait_deadline.h"
#include "tests/support/growth_time.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;

struct CountingPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return ++shown, platform::kIdOk; }
  int shown = 0;
};

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_prompter(&prompts);
    // Stored paths are drive paths; the drive maps to the test's folder.
    platform::path_map().map_drive('K', folder);
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    platform::path_map().clear();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return Stored(name);
  }
  static std::string Stored(const std::string& name) { return "K:\\" + name; }
  std::vector<XTrunk*> Named(const char* name) const {
    std::vector<XTrunk*> found;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) found.push_back(view.GetTrunk(i));
    }
    return found;
  }
  test_support::TempDir temp;
  const fs::path folder = temp.path();
  CountingPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(Files, ReferWithoutExtensionReadsTheFigFileAndItsSetLinesAreIgnored) {
  Write("part.fig", "set\thaikei\t7\r\ntrunk,name=inner\r\n");
  const std::string main = Write("main.fig", "set\thaikei\t5\r\ntrunk,name=A\r\nrefer" + std::string(29, ',') + "p,,R;;part\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  ASSERT_EQ(Named("inner").size(), 1u);
  ASSERT_EQ(Named("p").size(), 1u);
  EXPECT_EQ(Named("inner")[0]->parent, Named("p")[0]);
  EXPECT_EQ(Named("p")[0]->expanded, 1);
  EXPECT_EQ(view.background_colour, 5);
  EXPECT_STREQ(view.model_file_name, "main.fig");
  EXPECT_EQ(view.load_mode, 0);
}

TEST_F(Files, OpenedTrunksStandAtTheirPlacements) {
  const std::string main = Write("placed.fig", "trunk,name=A,dx=100,dz=-20\r\nbox,5,0,0,,,,,,,,,,10,10,10\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  ASSERT_EQ(Named("A").size(), 1u);
  const XTrunk* a = Named("A")[0];
  ASSERT_EQ(a->item_count(), 2);
  ScenePoint corner;
  mat4_transform_point(&corner, ScenePoint{0, 0, 0}, a->item(1)->world);
  EXPECT_DOUBLE_EQ(corner.x, 105);
  EXPECT_DOUBLE_EQ(corner.y, 0);
  EXPECT_DOUBLE_EQ(corner.z, -20);
}

// A read finds each file once, however many references name it; the next
// read looks again.
TEST_F(Files, AReadFindsTheFilesOfItsOwnTimeWhateverTheCaseOfTheirNames) {
  Write("Part.fig", "trunk,name=first\r\n");
  const std::string main = Write("main.fig", "refer" + std::string(29, ',') + "p,,R;;PART.FIG\r\nrefer" +
                                                 std::string(29, ',') + "q,,R;;part.FIG\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("first").size(), 2u);

  fs::remove(folder / "Part.fig");
  Write("pART.fig", "trunk,name=second\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("first").size(), 0u);
  EXPECT_EQ(Named("second").size(), 2u);
}

// The folder of a file named in another case than its own is walked to find
// it: once a read, not once (or three times) a reference. Counted by the
// opens of the folder that the system reports.
TEST_F(Files, AReadWalksTheFolderOfAFileNamedInAnotherCaseOnce) {
  constexpr int kReferences = 50;
  fs::create_directory(folder / "parts");
  Write("parts/door.fig", "trunk,name=door\r\n");
  std::string text;
  for (int i = 0; i < kReferences; ++i) text += "refer" + std::string(29, ',') + "d,,R;;parts\\DOOR.FIG\r\n";
  const std::string main = Write("main.fig", text);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (folder / "parts").c_str(), IN_OPEN), 0);
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("door").size(), static_cast<std::size_t>(kReferences));
  int walks = 0;
  alignas(inotify_event) char events[64 * 1024];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* at = events; at < events + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
      if ((reinterpret_cast<inotify_event*>(at)->mask & IN_ISDIR) != 0) ++walks;
  ::close(watch);
  EXPECT_GE(walks, 1);
  EXPECT_LE(walks, 1);
}

// A chain of references, each file naming the next: reading it costs its
// trunks, not its trunks times its depth (each level walked and placed
// again made a chain of links to its own folder run for many minutes
// before the read's bound stopped it).
TEST_F(Files, AChainOfReferencesReadsInTimeLinearInItsLength) {
  const auto measure = [&](int length) {
    for (int i = 0; i < length; ++i) {
      const std::string next = i + 1 < length ? "refer" + std::string(29, ',') + "c,,R;;c" + std::to_string(i + 1) + ".fig\r\n" : "";
      Write("c" + std::to_string(i) + ".fig", "trunk,name=link\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\n" + next);
    }
    const std::string main = Write("chain.fig", "refer" + std::string(29, ',') + "c,,R;;c0.fig\r\n");
    const double start = test_support::process_cpu_seconds();
    EXPECT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
    const double seconds = test_support::process_cpu_seconds() - start;
    EXPECT_EQ(Named("link").size(), static_cast<std::size_t>(length));
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 30);
  EXPECT_TRUE(times.Linear()) << times;
}

TEST_F(Files, SelfReferenceExpandsOneLevel) {
  const std::string main = Write("self.fig", "refer" + std::string(29, ',') + "me,,R;;self.fig\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  const auto me = Named("me");
  ASSERT_EQ(me.size(), 2u);
  EXPECT_EQ(me[1]->parent, me[0]);
  EXPECT_EQ(me[1]->expanded, 0);
  EXPECT_EQ(me[1]->child_count(), 0);
}

// A "}" naming no open block once popped the levels of the reference being
// read, and the file read itself without end: one file naming itself, or
// two naming each other.
TEST_F(Files, BlockEndsNamingNoOpenBlockCannotMakeAFileReadItself) {
  const std::string self = Write("self.fig", "},i\r\nrefer" + std::string(29, ',') + "me,,R;;self.fig\r\n");
  ASSERT_EQ(view.OpenModelFile(self.c_str(), 1), 1);
  const auto me = Named("me");
  ASSERT_EQ(me.size(), 2u);
  EXPECT_EQ(me[0]->parent, view.root);
  EXPECT_EQ(me[1]->parent, me[0]);
  EXPECT_EQ(me[1]->expanded, 0);

  Write("a.fig", "},x\r\nrefer" + std::string(29, ',') + "b,,R;;b.fig\r\n");
  Write("b.fig", "refer" + std::string(29, ',') + "a,,R;;a.fig\r\n");
  const std::string two = Write("two.fig", "refer" + std::string(29, ',') + "a,,R;;a.fig\r\n");
  ASSERT_EQ(view.OpenModelFile(two.c_str(), 1), 1);
  const auto a = Named("a");
  const auto b = Named("b");
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->parent, a[0]);
  EXPECT_EQ(a[1]->parent, b[0]);
  EXPECT_EQ(a[1]->expanded, 0);
}

// Whatever the tree a read builds, a reference to a file whose read is under
// way (here by another name: a second drive mapped to its folder) is left
// folded.
TEST_F(Files, AFileIsNeverReadInsideItsOwnRead) {
  Write("part.fig", "trunk,name=inner\r\n");
  platform::path_map().map_drive('L', folder);
  const std::string main = Write("main.fig", "refer" + std::string(29, ',') + "p,,R;;L:\\part.fig\r\n");
  view.files_being_read.push_back({platform::file_id(*platform::find_path(Stored("part.fig"))), {}});
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(view.files_being_read.size(), 1u);
  ASSERT_EQ(Named("p").size(), 1u);
  EXPECT_EQ(Named("p")[0]->expanded, 0);
  EXPECT_TRUE(Named("inner").empty());
  view.files_being_read.clear();
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("inner").size(), 1u);
}

TEST_F(Files, PasswdFileLeavesTheReferExpandedAndEmpty) {
  Write("locked.fig", "PASSWD,secret\r\ntrunk,name=hidden\r\n");
  const std::string main = Write("main.fig", "refer" + std::string(29, ',') + "p,,R;;locked\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("p")[0]->expanded, 1);
  EXPECT_EQ(Named("p")[0]->child_count(), 0);
  EXPECT_TRUE(Named("hidden").empty());
}

TEST_F(Files, MissingOrUnreadableFilesKeepTheModel) {
  const std::string main = Write("main.fig", "trunk,name=A\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  const int count = view.trunk_count;
  EXPECT_EQ(view.OpenModelFile(Stored("none.fig").c_str(), 1), 0);
  EXPECT_EQ(prompts.shown, 0);
  // Too large: a sparse file past the bound is refused without reading.
  const fs::path huge = folder / "huge.fig";
  std::ofstream(huge, std::ios::binary) << "trunk,name=B\r\n";
  fs::resize_file(huge, std::uintmax_t{600} << 20);
  EXPECT_EQ(view.OpenModelFile(Stored("huge.fig").c_str(), 1), 0);
  fs::create_directories(folder / "dir.fig");
  EXPECT_EQ(view.OpenModelFile(Stored("dir.fig").c_str(), 1), 0);
  EXPECT_EQ(prompts.shown, 2);
  EXPECT_EQ(view.trunk_count, count);
  EXPECT_EQ(Named("A").size(), 1u);
}

TEST_F(Files, TruncatedFilesReadAsFarAsTheTextGoes) {
  const std::string full =
      "set\teye point\t1\t2\t3\t4\t5\t6\t50\r\ntrunk,name=A\r\nbox,name=b,camera=4\r\n{\r\ntrunk,name=B\r\n"
      "atr\tk\tv\t\t[a]\r\npose3\t0\t1\t0\tr\tb\t1\t2\t3\t4\t5\t6\t[p]\r\n}\r\ndup,100,0,0,0,0,0,2,2,1\r\n";
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string path = Write("cut.fig", full.substr(0, cut));
    ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    EXPECT_LE(view.trunk_count, 6);
  }
  // A file with a NUL inside is read up to it.
  const std::string path = Write("nul.fig", std::string("trunk,name=A\r\n\0trunk,name=B\r\n", 29));
  ASSERT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
  EXPECT_EQ(Named("A").size(), 1u);
  EXPECT_TRUE(Named("B").empty());
}

// Not-real trunks go when the open ends: a not-real grid of copies opens
// about as fast as the same grid kept, not in time growing with the square
// of the copies.
TEST_F(Files, NotRealGridOpensAboutAsFastAsAKeptOne) {
  const std::string grid = "trunk,name=A\r\nbox\r\ndup,10,10,0,0,0,0,100,200,1\r\n";
  const auto open = [&](const std::string& text, int trunks) {
    const std::string path = Write("grid.fig", text);
    const test_support::CpuStopwatch stopwatch;
    EXPECT_EQ(view.OpenModelFile(path.c_str(), 1), 1);
    const double seconds = stopwatch.seconds();
    EXPECT_EQ(view.trunk_count, trunks);
    return seconds;
  };
  const auto about_as_fast = [](double kept, double not_real) { return not_real < kept * 10; };
  const test_support::PairedTimes times = test_support::best_times_until(
      [&] { return open(grid, 1 + 20'000); }, [&] { return open("notreal\r\n" + grid, 1); }, about_as_fast);
  EXPECT_TRUE(about_as_fast(times.first, times.second))
      << "kept " << times.first << " s, not real " << times.second << " s";
}

TEST_F(Files, PegModelIsScrambledAndReadsBack) {
  const std::string plain = Write("plain.fig", "trunk,name=A\r\nbox,name=b\r\n{\r\ntrunk,name=B\r\n}\r\n");
  ASSERT_EQ(view.OpenModelFile(plain.c_str(), 1), 1);
  const std::string peg = Stored("saved.peg");
  view.root->head_record().frefer = str_set(view.root->head_record().frefer, peg.c_str());
  view.root->modified = 1;
  ASSERT_EQ(view.WriteModelFile(view.root, 1), 1);
  const std::string bytes = platform::read_file(folder / "saved.peg").value_or("");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("trunk"), std::string::npos);
  EXPECT_EQ(bytes.find("set"), std::string::npos);
  ASSERT_EQ(view.OpenModelFile(peg.c_str(), 1), 1);
  ASSERT_EQ(Named("B").size(), 1u);
  EXPECT_EQ(Named("B")[0]->parent, Named("A")[0]);
}

TEST_F(Files, ModeZeroInsertsBesideContentAndTheMessageOpens) {
  const std::string part = Write("part.fig", "trunk,name=P\r\n");
  const std::string main = Write("main.fig", "trunk,name=A\r\nbox,name=b\r\n");
  std::string message = main + ",0";
  view.HandleViewMessage(view.main_window, JCOM_OPEN_MODEL, 0, reinterpret_cast<platform::LParam>(message.c_str()));
  ASSERT_EQ(Named("A").size(), 1u);
  XTrunk* a = Named("A")[0];
  view.current_trunk = a->number;
  ASSERT_EQ(view.OpenModelFile(part.c_str(), 0), 1);
  // A keeps its own content; the file hangs below it in a trunk of its own.
  EXPECT_EQ(a->head_record().frefer, nullptr);
  ASSERT_EQ(Named("P").size(), 1u);
  ASSERT_NE(Named("P")[0]->parent, a);
  EXPECT_EQ(Named("P")[0]->parent->parent, a);
  std::string empty;
  EXPECT_EQ(view.OnOpenModelMessage(reinterpret_cast<platform::LParam>(empty.c_str())), 0);
}

// Nobody writes to the pipe: an open that waited on it would wait for ever.
TEST_F(Files, PipesAndDevicesAreRefusedWithoutWaiting) {
  const fs::path pipe = folder / "pipe.fig";
  ASSERT_TRUE(test_support::make_pipe(pipe));
  const auto open_in_time = [&](const std::string& path) {
    int opened = -1;
    EXPECT_TRUE(test_support::ends_within(test_support::kWaitDeadline, pipe,
                                          [&] { opened = view.OpenModelFile(path.c_str(), 1); }))
        << path;
    return opened;
  };
  const std::string main = Write("main.fig", "trunk,name=A\r\nrefer" + std::string(29, ',') + "p,,R;;pipe.fig\r\n");
  ASSERT_EQ(open_in_time(main), 1);
  ASSERT_EQ(Named("p").size(), 1u);
  EXPECT_EQ(Named("p")[0]->child_count(), 0);
  EXPECT_EQ(open_in_time(Stored("pipe.fig")), 0);
  EXPECT_EQ(Named("A").size(), 1u);
}

TEST_F(Files, MeshFilesBecomeTheImportedPartWithoutTrunks) {
  const std::string main = Write("main.fig", "trunk,name=A\r\nbox,name=b,camera=4\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  ASSERT_NE(view.bridge->Modelar(), nullptr);
  ASSERT_EQ(CO3duWriteMesh3::WriteModel(*view.bridge->Modelar(), (folder / "part.om3").c_str(), 1), 1);
  const int trunks = view.trunk_count;
  ASSERT_EQ(view.OpenModelFile(Stored("PART.OM3").c_str(), 1), 1);
  EXPECT_EQ(view.trunk_count, 1);  // the model was reset; no trunk is made
  EXPECT_LT(view.trunk_count, trunks);
  ASSERT_NE(view.bridge->ImportedPart(), nullptr);
  const int shapes = view.bridge->Modelar()->m_structure.GetCount();
  EXPECT_TRUE(view.bridge->ReinitializeRequested());
  ASSERT_EQ(view.OpenModelFile(Stored("part.om3").c_str(), 0), 1);
  EXPECT_NE(view.bridge->ImportedPart(), nullptr);
  EXPECT_EQ(view.bridge->Modelar()->m_structure.GetCount(), shapes);  // the second replaces the first
  EXPECT_EQ(view.trunk_count, 1);
}

}  // namespace
