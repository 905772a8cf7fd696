// Files arriving after the start: File Open through its dialog, the
// recent files and drops, each of which asks before it replaces a modified
// model and says why a file changes nothing; and an outside client
// answered through the remote-control socket.
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "common/draw/desktop.h"
#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/input_state.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/qt/window_host.h"
#include "platform/text_codec.h"
#include "platform/window/window.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"

namespace {

using shell_test::ShellTest;

const std::string kKobuCaption = platform::utf8_to_cp932("ＫＯＢＵ");
const std::string kOpenQuestion =
    platform::utf8_to_cp932("データ変更箇所があります。開く前に変更箇所を保存しますか？");
const std::string kOpenCaption = platform::utf8_to_cp932("開く");
const std::string kNotAModel = platform::utf8_to_cp932("モデルのデータではありません");
const std::string kModelKept = platform::utf8_to_cp932("今のモデルはそのままです");
const std::string kUnknownKind = platform::utf8_to_cp932("モデル、画像、図面のどれでもない");
const std::string kWriteFailed = platform::utf8_to_cp932("書き出し失敗");

// Bytes that hold no model.
std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  return bytes;
}

class Opening : public ShellTest {
 protected:
  // The middle of the main 3D window.
  QPoint view_centre() const { return QPoint(view().host()->width() / 2, view().host()->height() / 2); }
  // Files dropped on the frame over a point of the main 3D window.
  void drop_on_frame(const std::vector<std::string>& paths, QPoint in_view,
                     Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
      const auto host = platform::find_path(path);
      urls << QUrl::fromLocalFile(QString::fromStdString(host ? host->string() : platform::cp932_to_utf8(path)));
    }
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = frame().mapFromGlobal(view().host()->mapToGlobal(in_view));
    // The drop goes to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&frame(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&frame(), &drop);
  }
  std::string file_text(const std::string& stored) const {
    std::ifstream in(platform::find_path(stored).value(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_F(ShellTest, FileOpenOpensTheChosenModelAndProposesANewNameInTheDataFolder) {
  ASSERT_EQ(start(), 1);
  const std::string data_folder = xview().model_folder;
  const std::string model = sample("block.fig");
  dialogs.answer(model);
  frame().commands().Run(cmd::kFileOpen);
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].proposed, data_folder + "newkobu.fig");
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(app->document().path(), model);
  EXPECT_EQ(app->recent().entries().front(), model);
}

// A model with a reference (a box of the reference trunk after its line)
// is not modified once opened: opening another asks nothing, and a save
// after an edit of the main model leaves the reference's file as it was.
TEST_F(Opening, AModelWithAReferenceOpensUnmodifiedAndASaveLeavesTheReference) {
  const std::string box = "box,0,0,0,,,,,,0,,,,50,50,50\r\n";
  const std::string sub = "trunk,name=in\r\n" + box;
  temp.write("refs/sub.fig", sub);
  const std::string main = stored_path(
      temp.write("refs/main.fig", "trunk,name=T\r\n" + box + "refer" + std::string(29, ',') + "s,,R;;sub\r\n" + box));
  const std::string other = stored_path(temp.write("other/other.fig", "trunk,name=O\r\n" + box));
  ASSERT_EQ(start(), 1);
  dialogs.answer(main);
  frame().commands().Run(cmd::kFileOpen);
  ASSERT_STREQ(xview().model_file_name, "main.fig");
  ASSERT_EQ(xview().trunk_count, 4);
  EXPECT_FALSE(view().HasModifiedRefers());

  const ScenePoint moved{100, 0, 0};
  xview().GetTrunk(1)->SetPlacement(&moved, nullptr);
  xview().GetTrunk(2)->SetPlacement(&moved, nullptr);
  view().OnFileSave();
  EXPECT_FALSE(view().HasModifiedRefers());
  EXPECT_EQ(file_text(stored_path(temp.path() / "refs" / "sub.fig")), sub);
  EXPECT_NE(file_text(main).find("100"), std::string::npos);

  app->OpenDocumentFile(other);  // no question to answer
  EXPECT_STREQ(xview().model_file_name, "other.fig");
}

// Another model while the current one is modified: asked first, whichever
// way it arrives; the current model stays until the new file is taken.
class OpenOverModified : public Opening {
 protected:
  enum class Route { file_open, recent, alt_drop };
  void SetUp() override {
    current = sample("block.fig");
    other = stored_path(temp.write("other/other.fig", "trunk,name=O\r\nbox,0,0,0,,,,,,0,,,,50,50,50\r\n"));
    ASSERT_EQ(start({current}), 1);
    app->recent().Add(other);
    xview().MarkModified(xview().GetTrunk(1));
  }
  void open_by(Route route) {
    switch (route) {
      case Route::file_open:
        dialogs.answer(other);
        frame().commands().Run(cmd::kFileOpen);
        break;
      case Route::recent: app->OpenDocumentFile(app->recent().entries().front()); break;
      case Route::alt_drop: drop_on_frame({other}, view_centre(), Qt::AltModifier); break;
    }
  }
  bool kept() { return std::string(xview().model_file_name) == "block.fig" && view().HasModifiedRefers(); }
  std::string current, other;
};

TEST_F(OpenOverModified, CancelKeepsTheModelAndItsMarksNoDiscardsThem) {
  for (const Route route : {Route::file_open, Route::recent, Route::alt_drop}) {
    SCOPED_TRACE(static_cast<int>(route));
    prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdCancel);
    open_by(route);
    EXPECT_TRUE(kept());
  }
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdNo);
  open_by(Route::alt_drop);
  EXPECT_STREQ(xview().model_file_name, "other.fig");
  EXPECT_FALSE(view().HasModifiedRefers());
  EXPECT_EQ(app->recent().entries().front(), other);
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(other));
}

TEST_F(OpenOverModified, YesSavesFirstAndAFailedSaveKeepsTheModel) {
  xview().GetTrunk(1)->lock_holder = "tanaka";  // its file cannot be written over
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdYes).expect(kWriteFailed, "", platform::kIdOk);
  open_by(Route::file_open);
  EXPECT_TRUE(kept());
  xview().GetTrunk(1)->lock_holder.clear();
  xview().GetTrunk(1)->head_record().name.Set("renamed");
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdYes);
  open_by(Route::recent);
  EXPECT_STREQ(xview().model_file_name, "other.fig");
  EXPECT_NE(file_text(current).find("renamed"), std::string::npos) << "saved before the open";
}

// A Yes whose save left a part (another program replaced it, and the user
// kept that file) keeps the model: opened over, the part's change would
// be lost.
TEST_F(Opening, ASaveThatLeavesAChangedPartStopsTheOpen) {
  const std::string box = "box,0,0,0,,,,,,0,,,,50,50,50\r\n";
  temp.write("m/p.fig", "trunk,name=Qpart\r\n" + box);
  const std::string main = stored_path(
      temp.write("m/main.fig", "trunk,name=T\r\n" + box + "refer" + std::string(29, ',') + "P,,R;;p.fig\r\n"));
  const std::string other = stored_path(temp.write("other/other.fig", "trunk,name=O\r\n" + box));
  ASSERT_EQ(start({main}), 1);
  XTrunk* part = nullptr;
  for (int i = 0; i < xview().trunk_count; ++i) {
    const char* name = xview().GetTrunk(i)->head_record().name.get();
    if (name != nullptr && std::string_view(name) == "Qpart") part = xview().GetTrunk(i);
  }
  ASSERT_NE(part, nullptr);
  xview().MarkModified(part);
  const std::string others = "trunk,name=Qother\r\n" + box;
  temp.write("m/.new", others);
  std::filesystem::rename(temp.path() / "m" / ".new", temp.path() / "m" / "p.fig");
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdYes)
      .expect(platform::utf8_to_cp932("上書きの確認"), "", platform::kIdNo);
  EXPECT_EQ(app->OpenDocumentFile(other), 0);
  EXPECT_STREQ(xview().model_file_name, "main.fig");
  EXPECT_TRUE(view().HasModifiedRefers());
  EXPECT_EQ(file_text(stored_path(temp.path() / "m" / "p.fig")), others);
}

TEST_F(Opening, AFileThatReadsAsNoModelKeepsTheModelAndItsMarks) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  xview().MarkModified(xview().GetTrunk(1));
  const int trunks = xview().trunk_count;
  const std::string path = stored_path(temp.write("noise.fig", noise(4096)));
  prompts.expect(kOpenCaption, kNotAModel, platform::kIdOk);
  EXPECT_EQ(app->OpenDocumentFile(path), 0);
  EXPECT_EQ(xview().trunk_count, trunks);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_TRUE(view().HasModifiedRefers());
  // Text that is no model either; an empty file is an empty model.
  prompts.expect(kOpenCaption, kNotAModel, platform::kIdOk);
  EXPECT_EQ(app->OpenDocumentFile(stored_path(temp.write("notes.fig", "dear reader,\r\nno model here\r\n"))), 0);
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdNo);
  EXPECT_EQ(app->OpenDocumentFile(stored_path(temp.write("empty.fig", ""))), 1);
}

// A command-line file that holds no model ends the run before any model
// was shown, so its box speaks of no model kept.
TEST_F(Opening, ACommandLineFileThatHoldsNoModelIsToldWithoutAModelToKeep) {
  prompts.expect(kOpenCaption, kNotAModel, platform::kIdOk);
  EXPECT_EQ(start({stored_path(temp.write("notes.fig", "dear reader,\r\nno model here\r\n"))}), 0);
  ASSERT_EQ(prompts.seen().size(), 1u);
  EXPECT_EQ(prompts.seen().front().text.find(kModelKept), std::string::npos);
}

TEST_F(Opening, ARecentFileThatIsGoneIsToldAndChangesNothing) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  const std::string gone = stored_path(temp.path() / "gone" / "old.fig");
  app->recent().Add(gone);
  // Named as this machine names it, though its folder is gone too.
  prompts.expect(kOpenCaption, (temp.path() / "gone" / "old.fig").string(), platform::kIdOk);
  EXPECT_EQ(app->OpenDocumentFile(gone), 0);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(app->document().path(), model);
}

TEST_F(Opening, AFileOfUnknownKindChangesNothingAndSaysSo) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  const int trunks = xview().trunk_count;
  const std::string unknown = stored_path(temp.path() / "missing.xyz");
  prompts.expect(kOpenCaption, kUnknownKind, platform::kIdOk);
  drop_on_frame({unknown}, view_centre());
  EXPECT_EQ(xview().trunk_count, trunks);
  EXPECT_EQ(app->document().path(), model);
}

// The face under a point of the main 3D window.
struct FaceUnder {
  int trunk = 0, item = -1, face = -1;
  ScenePoint hit{0, 0, 0};
};

class Drops : public Opening {
 protected:
  void SetUp() override {
    model = sample("block.fig");
    ASSERT_EQ(start({model}), 1);
    const platform::WindowRect r = platform::window_rect(xview().main_window);
    for (int y = r.height / 4; y < r.height && under.face < 0; y += 4)
      for (int x = r.width / 4; x < r.width && under.face < 0; x += 4) {
        at = QPoint(x, y);
        under = face_under(at);
      }
    ASSERT_GE(under.trunk, 1);
    ASSERT_GE(under.face, 0);
  }
  FaceUnder face_under(QPoint in_view) {
    FaceUnder f;
    xview().PickAt(pick_point_of(platform::pack_point(in_view.x(), in_view.y())), &f.trunk, &f.item, &f.face, 1, 0,
                   &f.hit);
    return f;
  }
  // The paste entries of the item under the middle that name the file.
  int entries_naming(const std::string& file) {
    const COBJECTA& record = xview().GetTrunk(under.trunk)->item(under.item)->record();
    int count = 0;
    for (int k = 0; k < record.paste_count; ++k)
      if (record.paste_items[k].text != nullptr && file == record.paste_items[k].text) ++count;
    return count;
  }
  std::string model;
  QPoint at;  // over a face of the model
  FaceUnder under;
};

TEST_F(Drops, AModelDroppedWithoutAltIsInsertedAtTheDropPoint) {
  const std::string other =
      stored_path(temp.write("other/other.fig", "trunk,name=O\r\nbox,0,0,0,,,,,,0,,,,50,50,50\r\n"));
  const int trunks = xview().trunk_count;
  drop_on_frame({other}, at);
  ASSERT_GT(xview().trunk_count, trunks);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(app->document().path(), model);
  EXPECT_EQ(app->recent().entries().front(), model);
  XTrunk* placed = xview().GetTrunk(trunks);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->IsRefer(), 1);
  ScenePoint origin{0, 0, 0};
  mat4_transform_point(&origin, {0, 0, 0}, placed->item(0)->world);
  EXPECT_NEAR(origin.x, under.hit.x, 1.0);
  EXPECT_NEAR(origin.y, under.hit.y, 1.0);
  EXPECT_NEAR(origin.z, under.hit.z, 1.0);
}

// The dropped file becomes a reference placed on the face; a save writes
// the model that names it and leaves the file as it came.
TEST_F(Drops, AModelDroppedAsAReferenceIsNotRewrittenBySaving) {
  const std::string text = "trunk,name=O\r\nbox,0,0,0,,,,,,0,,,,50,50,50\r\n";
  const std::string other = stored_path(temp.write("other/other.fig", text));
  drop_on_frame({other}, at);
  view().OnFileSave();
  EXPECT_EQ(file_text(other), text);
  EXPECT_NE(file_text(model).find("PasteF other"), std::string::npos);
  EXPECT_FALSE(view().HasModifiedRefers());
}

// Files dropped together, as a file manager drags them, each stand on what
// lay under the point as a reference of their own: a save writes the model
// with a refer line for each and leaves both files as they came.
TEST_F(Drops, ModelsDroppedTogetherEachStandOnTheFaceAndSavingLeavesThem) {
  const std::string one_text = "trunk,name=one\r\nbox,-150,-150,-150,,,,,,0,,,,300,300,300\r\n";
  const std::string two_text = "trunk,name=two\r\nbox,-100,-100,-100,,,,,,0,,,,200,200,200\r\n";
  const std::string one = stored_path(temp.write("dropped/one.fig", one_text));
  const std::string two = stored_path(temp.write("dropped/two.fig", two_text));
  const auto written = [](const std::string& stored) {
    return std::filesystem::last_write_time(platform::find_path(stored).value());
  };
  const auto one_time = written(one), two_time = written(two);
  const int trunks = xview().trunk_count;
  drop_on_frame({one, two}, at);
  ASSERT_GE(xview().trunk_count, trunks + 4);
  for (const std::string& file : {one, two}) {
    SCOPED_TRACE(file);
    XTrunk* placed = nullptr;
    for (int i = trunks; i < xview().trunk_count && placed == nullptr; ++i)
      if (const char* path = xview().GetTrunk(i)->head_record().frefer; path != nullptr && file == path)
        placed = xview().GetTrunk(i);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->parent, xview().GetTrunk(under.trunk));
  }
  view().OnFileSave();
  EXPECT_EQ(file_text(one), one_text);
  EXPECT_EQ(file_text(two), two_text);
  EXPECT_EQ(written(one), one_time);
  EXPECT_EQ(written(two), two_time);
  const std::string saved = file_text(model);
  int refers = 0;
  for (std::size_t at_line = 0; (at_line = saved.find("\r\nrefer", at_line)) != std::string::npos; ++at_line) ++refers;
  EXPECT_EQ(refers, 2) << saved;
  EXPECT_FALSE(view().HasModifiedRefers());
}

// Files dropped onto a part that a file of the drop reads: a refer line
// written there would make a loop that the next read leaves folded. The
// copies hang on the nearest part around whose file none of the dropped
// files reads (the model's at the top), so every dropped file stays as it
// came and the model read again shows every copy. Dropped onto a part of
// a file it does not read, a file hangs where it was dropped.
struct SelfDrop {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name and text; "main.fig" is the model
  std::vector<std::string> dropped;
  const char* onto;         // the trunk whose box the drop lands on
  const char* hangs_under;  // null: the root
  std::vector<std::string> kept;                    // files written by no save
  std::vector<std::pair<std::string, int>> shown;  // trunks so often in the model read again
  int folded;                                       // references the next read leaves folded
};

std::string box_trunk(const std::string& name, int x) {
  return "trunk,name=" + name + "\r\nbox," + std::to_string(x - 150) + ",-150,-150,,,,,,0,,,,300,300,300\r\n";
}
std::string refer_line(const std::string& name, const std::string& file, int x) {
  return "refer," + std::to_string(x) + ",0,0" + std::string(26, ',') + name + ",,R;;" + file + "\r\n";
}

class SelfDrops : public Opening {
 protected:
  void SetUp() override { ASSERT_EQ(start({sample("block.fig")}), 1); }
  XTrunk* named(const std::string& name) const {
    for (int i = 0; i < xview().trunk_count; ++i)
      if (const char* own = xview().GetTrunk(i)->head_record().name; own != nullptr && name == own)
        return xview().GetTrunk(i);
    return nullptr;
  }
  // The first point of the main 3D window whose pick (0: none) is taken.
  template <class Takes>
  std::optional<QPoint> point_where(Takes takes) const {
    const platform::WindowRect r = platform::window_rect(xview().main_window);
    for (int y = 2; y < r.height; y += 4)
      for (int x = 2; x < r.width; x += 4) {
        int k = 0;
        xview().PickAt(pick_point_of(platform::pack_point(x, y)), &k, nullptr, nullptr, 1, 0, nullptr);
        if (takes(k)) return QPoint(x, y);
      }
    return std::nullopt;
  }
  // A point over a box of the trunk.
  std::optional<QPoint> over(const XTrunk* trunk) const {
    return point_where([&](int k) { return k > 0 && xview().GetTrunk(k) == trunk; });
  }
  std::optional<QPoint> nowhere() const {
    return point_where([](int k) { return k <= 0; });
  }
};

TEST_F(SelfDrops, NoDropWritesAReferLineIntoAFileTheDroppedFilesRead) {
  const std::string p1 = box_trunk("p1box", 0), two = box_trunk("twobox", 0);
  const std::vector<SelfDrop> cases = {
      {"a part file onto its own part", {{"main.fig", refer_line("p1ref", "p1.fig", 0)}, {"p1.fig", p1}},
       {"p1.fig"}, "p1box", nullptr, {"p1.fig"}, {{"p1box", 2}}, 0},
      {"with another file", {{"main.fig", refer_line("p1ref", "p1.fig", 0)}, {"p1.fig", p1}, {"two.fig", two}},
       {"p1.fig", "two.fig"}, "p1box", nullptr, {"p1.fig", "two.fig"}, {{"p1box", 2}, {"twobox", 1}}, 0},
      {"with another file before it", {{"main.fig", refer_line("p1ref", "p1.fig", 0)}, {"p1.fig", p1}, {"two.fig", two}},
       {"two.fig", "p1.fig"}, "p1box", nullptr, {"p1.fig", "two.fig"}, {{"p1box", 2}, {"twobox", 1}}, 0},
      {"onto a part of a file it reads",
       {{"main.fig", refer_line("r1ref", "r1.fig", 0)},
        {"r1.fig", box_trunk("r1box", -300) + refer_line("r2ref", "r2.fig", 300)},
        {"r2.fig", box_trunk("r2box", 0)}},
       {"r1.fig"}, "r2box", nullptr, {"r1.fig", "r2.fig"}, {{"r1box", 2}, {"r2box", 2}}, 0},
      {"under a part of another file",
       {{"main.fig", refer_line("qref", "q.fig", 0)},
        {"q.fig", box_trunk("qbox", -300) + refer_line("p1ref", "p1.fig", 300)},
        {"p1.fig", p1}},
       {"p1.fig"}, "p1box", "qref", {"p1.fig"}, {{"p1box", 2}, {"qbox", 1}}, 0},
      // Control rows.
      {"onto a part of a file it does not read",
       {{"main.fig", refer_line("p1ref", "p1.fig", 0)}, {"p1.fig", p1}, {"two.fig", two}},
       {"two.fig"}, "p1box", "p1box", {"two.fig"}, {{"p1box", 1}, {"twobox", 1}}, 0},
  };
  for (std::size_t row = 0; row < cases.size(); ++row) {
    const SelfDrop& c = cases[row];
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> stored, texts;
    for (const auto& [file, text] : c.files) {
      stored[file] = stored_path(temp.write("self" + std::to_string(row) + "/" + file, text));
      texts[file] = text;
    }
    const std::string model = stored["main.fig"];
    app->OpenDocumentFile(model);
    ASSERT_STREQ(xview().model_file_name, "main.fig");
    const std::optional<QPoint> at = over(named(c.onto));
    ASSERT_TRUE(at.has_value());
    std::vector<std::string> dropped;
    for (const std::string& file : c.dropped) dropped.push_back(stored[file]);
    drop_on_frame(dropped, *at);

    XTrunk* under = c.hangs_under != nullptr ? named(c.hangs_under) : xview().root;
    int copies = 0;
    for (int i = 1; i < xview().trunk_count; ++i)
      if (const char* own = xview().GetTrunk(i)->head_record().name; own != nullptr && std::string(own).starts_with("PasteF ")) {
        ++copies;
        EXPECT_EQ(xview().GetTrunk(i)->parent, under) << own;
      }
    EXPECT_EQ(copies, static_cast<int>(c.dropped.size()));
    view().OnFileSave();
    for (const std::string& file : c.kept) EXPECT_EQ(file_text(stored[file]), texts[file]) << file;

    ASSERT_EQ(xview().OpenModelAndShow(model.c_str()), 1);
    for (const auto& [name, times] : c.shown) {
      int seen = 0;
      for (int i = 1; i < xview().trunk_count; ++i)
        if (const char* own = xview().GetTrunk(i)->head_record().name; own != nullptr && name == own) ++seen;
      EXPECT_EQ(seen, times) << name;
    }
    int folded = 0;
    for (int i = 1; i < xview().trunk_count; ++i) folded += xview().GetTrunk(i)->IsRefer() != 0 && xview().GetTrunk(i)->expanded == 0;
    EXPECT_EQ(folded, c.folded);
  }
}

// The model's own file, or a file that reads it, dropped without Ctrl: the
// copy's line would go into the model's file, which would then read itself,
// and the next read would fold the copy without a word. The drop is refused
// with the replace's box naming the model's file, and leaves no mark: a save
// writes no line of it. A file that does not read the model is placed.
TEST_F(SelfDrops, APlainDropOfAFileThatReadsTheModelIsRefused) {
  const std::string caption = platform::utf8_to_cp932("置き換え");
  const std::string reads_itself = platform::utf8_to_cp932("自分自身を読む");
  struct Row {
    const char* name;
    const char* dropped;
    const char* onto;  // null: a point where no part is
    Qt::KeyboardModifiers keys;
    bool refused;
  };
  const std::vector<Row> cases = {
      {"the model where no part is", "main.fig", nullptr, Qt::NoModifier, true},
      {"the model onto its own part", "main.fig", "mainbox", Qt::NoModifier, true},
      {"the model with Shift", "main.fig", nullptr, Qt::ShiftModifier, true},
      {"a file that reads the model", "reader.fig", "mainbox", Qt::NoModifier, true},
      {"a file that does not read the model", "other.fig", nullptr, Qt::NoModifier, false},
  };
  for (std::size_t row = 0; row < cases.size(); ++row) {
    const Row& c = cases[row];
    SCOPED_TRACE(c.name);
    const std::string folder = "plain" + std::to_string(row) + "/";
    const std::string model = stored_path(temp.write(folder + "main.fig", box_trunk("mainbox", 0)));
    temp.write(folder + "reader.fig", refer_line("mainref", "main.fig", 0));
    temp.write(folder + "other.fig", box_trunk("otherbox", 0));
    xview().ClearModifiedFlags(xview().root);
    ASSERT_EQ(app->OpenDocumentFile(model), 1);
    const int trunks = xview().trunk_count;
    const std::optional<QPoint> at = c.onto != nullptr ? over(named(c.onto)) : nowhere();
    ASSERT_TRUE(at.has_value());
    const std::size_t said = prompts.seen().size();
    if (c.refused) prompts.expect(caption, (temp.path() / folder / "main.fig").string(), platform::kIdOk);
    drop_on_frame({stored_path(temp.path() / folder / c.dropped)}, *at, c.keys);
    EXPECT_EQ(prompts.seen().size(), said + (c.refused ? 1 : 0));
    if (c.refused) {
      if (prompts.seen().size() > said) {
        EXPECT_NE(prompts.seen().back().text.find(reads_itself), std::string::npos);
      }
      EXPECT_EQ(xview().trunk_count, trunks);
      EXPECT_FALSE(view().HasModifiedRefers());
    }
    view().OnFileSave();
    const std::string saved = file_text(model);
    if (c.refused) EXPECT_EQ(saved.find("Paste"), std::string::npos) << saved;
    else EXPECT_NE(saved.find("other.fig"), std::string::npos) << saved;
  }
}

// A part replaced with Ctrl held: its reference names the dropped file, and
// only what the old file gave goes. d3_main.fig reads d3_p1.fig through P1,
// d3_p1.fig reads d3_p2.fig through P2, and so on down to d3_p3.fig; after
// each refer line the file naming it keeps a trunk of its own (held1 ..
// held3) in the block. The boxes stand 600 apart along x; d3_p1.fig puts
// the box p1lead on P1 itself, ahead of its first trunk.
std::vector<std::pair<std::string, std::string>> chain_of_parts() {
  const auto held = [](const std::string& name) { return "{\r\n" + box_trunk(name, -600) + "}\r\n"; };
  return {{"d3_main.fig", box_trunk("floor", -1800) + refer_line("P1", "d3_p1.fig", 0) + "{\r\n" +
                              box_trunk("held1", -1200) + "}\r\n"},
          {"d3_p1.fig", "box,name=p1lead,dy=600,dz=-150,w=100,d=100,h=100\r\n" + box_trunk("p1", 0) +
                            refer_line("P2", "d3_p2.fig", 1200) + held("held2")},
          {"d3_p2.fig", box_trunk("p2", 0) + refer_line("P3", "d3_p3.fig", 1200) + held("held3")},
          {"d3_p3.fig", box_trunk("p3", 0)},
          {"two.fig", box_trunk("twobox", 0)},
          {"other.fig", box_trunk("otherbox", 0)}};
}

// main.fig reads r1.fig, which reads r2.fig; or main.fig reads r2.fig alone.
std::vector<std::pair<std::string, std::string>> refer_pair(bool through_r1) {
  return {{"main.fig", through_r1 ? refer_line("r1ref", "r1.fig", 0) : refer_line("r2ref", "r2.fig", 600)},
          {"r1.fig", box_trunk("r1box", -300) + refer_line("r2ref", "r2.fig", 600)},
          {"r2.fig", box_trunk("r2box", 0)},
          {"other.fig", box_trunk("otherbox", 0)}};
}

class CtrlReplaces : public SelfDrops {
 protected:
  // Writes the files into a folder of their own and opens the first; the
  // model before is let go unasked, whatever a row did to it.
  void open_files(const std::vector<std::pair<std::string, std::string>>& files) {
    xview().ClearModifiedFlags(xview().root);
    folder = temp.path() / ("replace" + std::to_string(++rows));
    stored.clear();
    texts.clear();
    for (const auto& [file, text] : files) {
      stored[file] = stored_path(temp.write(folder.filename().string() + "/" + file, text));
      texts[file] = text;
    }
    ASSERT_EQ(app->OpenDocumentFile(stored[files.front().first]), 1);
    for (const auto& [file, text] : files) times[file] = written(file);
  }
  std::filesystem::file_time_type written(const std::string& file) const {
    return std::filesystem::last_write_time(platform::find_path(stored.at(file)).value());
  }
  int shown(const std::string& name) const {
    int seen = 0;
    for (int i = 1; i < xview().trunk_count; ++i)
      if (const char* own = xview().GetTrunk(i)->head_record().name; own != nullptr && name == own) ++seen;
    return seen;
  }
  // Every trunk's name, in table order.
  std::string tree() const {
    std::string names;
    for (int i = 1; i < xview().trunk_count; ++i)
      if (const char* own = xview().GetTrunk(i)->head_record().name; own != nullptr) names += std::string(own) + " ";
    return names;
  }
  int items_named(const std::string& name) const {
    int seen = 0;
    for (int i = 1; i < xview().trunk_count; ++i)
      for (int k = 1; k < xview().GetTrunk(i)->item_count(); ++k)
        if (const char* own = xview().GetTrunk(i)->item(k)->record().name; own != nullptr && name == own) ++seen;
    return seen;
  }
  void drop_with_ctrl(const std::string& file, const std::string& onto) {
    const std::optional<QPoint> at = over(named(onto));
    ASSERT_TRUE(at.has_value()) << onto;
    drop_on_frame({stored.at(file)}, *at, Qt::ControlModifier);
  }
  // Every file but those named keeps its bytes and its time.
  void expect_kept_but(const std::vector<std::string>& changed) const {
    for (const auto& [file, text] : texts) {
      if (std::find(changed.begin(), changed.end(), file) != changed.end()) continue;
      EXPECT_EQ(file_text(stored.at(file)), text) << file;
      EXPECT_EQ(written(file), times.at(file)) << file;
    }
  }
  std::filesystem::path folder;
  std::map<std::string, std::string> stored, texts;
  std::map<std::string, std::filesystem::file_time_type> times;
  int rows = 0;
};

TEST_F(CtrlReplaces, ARePointedPartKeepsTheTrunksItsHoldingFileKeepsInItsBlock) {
  struct Row {
    const char* dropped;
    const char* onto;
    const char* changed;                  // the file holding the re-pointed line
    const char* refer;                    // the re-pointed reference
    std::vector<std::string> shown;       // once each, at once and read again
    std::vector<std::string> gone;
    int leads;  // p1lead boxes
  };
  const std::vector<Row> cases = {
      {"two.fig", "p1", "d3_main.fig", "P1", {"held1", "twobox"}, {"p1", "held2"}, 0},
      {"two.fig", "p2", "d3_p1.fig", "P2", {"held1", "p1", "held2", "twobox"}, {"p2", "held3"}, 1},
      {"two.fig", "p3", "d3_p2.fig", "P3", {"held1", "p1", "held2", "p2", "held3", "twobox"}, {"p3"}, 1},
      {"d3_p1.fig", "p1", "d3_main.fig", "P1", {"held1", "p1", "held2", "p2", "held3", "p3"}, {}, 1},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(std::string(c.dropped) + " onto " + c.onto);
    open_files(chain_of_parts());
    drop_with_ctrl(c.dropped, c.onto);
    for (const std::string& name : c.shown) EXPECT_EQ(shown(name), 1) << name << ": " << tree();
    EXPECT_EQ(items_named("p1lead"), c.leads);
    ASSERT_NE(named(c.refer), nullptr);
    EXPECT_EQ(std::string(named(c.refer)->head_record().frefer), stored[c.dropped]);
    view().OnFileSave();  // writes the model's file in any case
    expect_kept_but({c.changed, "d3_main.fig"});
    EXPECT_NE(file_text(stored[c.changed]).find(c.dropped), std::string::npos) << file_text(stored[c.changed]);
    for (const auto& [name, file] : {std::pair{"held1", "d3_main.fig"}, {"held2", "d3_p1.fig"}, {"held3", "d3_p2.fig"}})
      EXPECT_NE(file_text(stored[file]).find(name), std::string::npos) << file;
    ASSERT_EQ(xview().OpenModelAndShow(stored["d3_main.fig"].c_str()), 1);
    for (const std::string& name : c.shown) EXPECT_EQ(shown(name), 1) << name << " read again: " << tree();
    for (const std::string& name : c.gone) EXPECT_EQ(shown(name), 0) << name << " read again: " << tree();
    EXPECT_EQ(items_named("p1lead"), c.leads);
  }
}

// A replace that would write a reference into a file that the file would
// read itself through is refused with a box naming that file, before
// anything changes; the same replace without the loop goes ahead.
TEST_F(CtrlReplaces, AReplaceThatWouldMakeAFileReadItselfIsRefused) {
  const std::string caption = platform::utf8_to_cp932("置き換え");
  const std::string reads_itself = platform::utf8_to_cp932("自分自身を読む");
  struct Row {
    bool chain;  // the d3 files, else main -> r1 -> r2
    const char* dropped;  // null: the clipboard's refer line naming d3_p1.fig, pasted with Ctrl
    const char* onto;
    const char* named_file;
  };
  const std::vector<Row> cases = {
      {true, "d3_p1.fig", "p2", "d3_p1.fig"},
      {true, "d3_main.fig", "p3", "d3_p2.fig"},
      {true, "d3_main.fig", "p1", "d3_main.fig"},
      {false, "r1.fig", "r2box", "r1.fig"},
      {true, nullptr, "p2", "d3_p2.fig"},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(std::string(c.dropped != nullptr ? c.dropped : "clipboard") + " onto " + c.onto);
    open_files(c.chain ? chain_of_parts() : refer_pair(true));
    const std::string before = tree();
    const std::size_t said = prompts.seen().size();
    prompts.expect(caption, (folder / c.named_file).string(), platform::kIdOk);
    if (c.dropped != nullptr) {
      drop_with_ctrl(c.dropped, c.onto);
    } else {
      ASSERT_EQ(clipboard_put_text(refer_line("clipref", stored["d3_p1.fig"], 0).c_str(), 0), 1);
      const std::optional<QPoint> at = over(named(c.onto));
      ASSERT_TRUE(at.has_value());
      xview().last_menu_points[0] = pick_point_of(platform::pack_point(at->x(), at->y()));
      platform::set_key_down(platform::kVkControl, true);
      frame().commands().Run(cmd::kPlaceAtPoint);
      platform::set_key_down(platform::kVkControl, false);
    }
    EXPECT_EQ(prompts.seen().size(), said + 1);
    if (prompts.seen().size() > said) {
      EXPECT_NE(prompts.seen().back().text.find(reads_itself), std::string::npos);
    }
    EXPECT_EQ(tree(), before);
    EXPECT_FALSE(view().HasModifiedRefers());
    expect_kept_but({});
  }
  // Control rows: the file does not read the one that would hold its line.
  for (const bool through_r1 : {false, true}) {
    const char* dropped = through_r1 ? "other.fig" : "r1.fig";
    SCOPED_TRACE(dropped);
    open_files(refer_pair(through_r1));
    drop_with_ctrl(dropped, "r2box");
    const char* changed = through_r1 ? "r1.fig" : "main.fig";
    view().OnFileSave();
    expect_kept_but({changed, "main.fig"});
    EXPECT_NE(file_text(stored[changed]).find(dropped), std::string::npos) << file_text(stored[changed]);
    ASSERT_EQ(xview().OpenModelAndShow(stored["main.fig"].c_str()), 1);
    EXPECT_EQ(shown(through_r1 ? "otherbox" : "r1box"), 1) << tree();
    EXPECT_EQ(shown("r2box"), through_r1 ? 0 : 1) << tree();
  }
}

// Ctrl onto a top-level trunk replaces the whole model: the dropped file is
// opened as the model, after the save question when there are changes, and
// no save writes its records into the model's file.
TEST_F(CtrlReplaces, CtrlOntoATopLevelTrunkOpensTheDroppedFileAsTheModel) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"main.fig", "trunk,name=Qtop001Z\r\nbox,-1000,-1000,-100,,,,,,0,,,,2000,2000,200\r\n" +
                       box_trunk("Qkeep003Z", 2000)},
      {"two.fig", box_trunk("twobox", 0)}};
  open_files(files);
  const std::string caption = frame().windowTitle().toStdString();
  xview().MarkModified(named("Qkeep003Z"));
  prompts.expect(kKobuCaption, kOpenQuestion, platform::kIdCancel);
  drop_with_ctrl("two.fig", "Qtop001Z");
  EXPECT_STREQ(xview().model_file_name, "main.fig");
  EXPECT_EQ(frame().windowTitle().toStdString(), caption);
  EXPECT_NE(named("Qtop001Z"), nullptr);
  EXPECT_TRUE(view().HasModifiedRefers());
  expect_kept_but({});

  open_files(files);
  drop_with_ctrl("two.fig", "Qtop001Z");
  EXPECT_STREQ(xview().model_file_name, "two.fig");
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(stored["two.fig"]));
  EXPECT_EQ(app->document().path(), stored["two.fig"]);
  EXPECT_EQ(shown("twobox"), 1);
  EXPECT_EQ(named("Qtop001Z"), nullptr);
  view().OnFileSave();
  expect_kept_but({"two.fig"});
}

// Text or random bytes dropped without Alt are told as File Open tells
// them, and the model stays as it was.
TEST_F(Drops, AFileThatHoldsNoModelDroppedWithoutAltIsToldAndChangesNothing) {
  const int trunks = xview().trunk_count;
  const std::string notes = stored_path(temp.write("dropped/notes.txt", "dear reader,\r\nno model here\r\n"));
  const std::string bytes = stored_path(temp.write("dropped/bytes.fig", noise(4096)));
  for (const std::string& file : {notes, bytes}) {
    SCOPED_TRACE(file);
    prompts.expect(kOpenCaption, kNotAModel + platform::utf8_to_cp932("。") + kModelKept, platform::kIdOk);
    drop_on_frame({file}, at);
    EXPECT_EQ(xview().trunk_count, trunks);
    EXPECT_STREQ(xview().model_file_name, "block.fig");
    EXPECT_EQ(app->document().path(), model);
  }
}

TEST_F(Drops, ImagesAndFiguresDroppedOrChosenLandOnTheFaceUnderTheMouse) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  const std::filesystem::path png = temp.path() / "pictures" / "tile.png";
  std::filesystem::create_directories(png.parent_path());
  ASSERT_TRUE(picture.save(QString::fromStdString(png.string())));
  const std::string image = stored_path(png);
  const std::string figure = stored_path(temp.write("figures/plan.dxf", "0\nEOF\n"));
  const std::string chosen = stored_path(temp.write("pictures/chosen.bmp", ""));
  drop_on_frame({image}, at);
  EXPECT_EQ(entries_naming(image), 1) << "dropped image";
  drop_on_frame({figure}, at);
  EXPECT_EQ(entries_naming(figure), 1) << "dropped figure";
  QCursor::setPos(view().host()->mapToGlobal(at));
  dialogs.answer(chosen);
  frame().commands().Run(cmd::kFileOpen);
  EXPECT_EQ(entries_naming(chosen), 1) << "image chosen in File Open";
  EXPECT_STREQ(xview().model_file_name, "block.fig");
  EXPECT_EQ(app->document().path(), model);
  // Over empty space nothing is pasted.
  const int before = entries_naming(image) + entries_naming(figure) + entries_naming(chosen);
  drop_on_frame({image}, QPoint(1, 1));
  EXPECT_EQ(entries_naming(image) + entries_naming(figure) + entries_naming(chosen), before);
}

TEST_F(ShellTest, HostPathsEnterModelsRootedAndOlderDriveFormsStillOpen) {
  ASSERT_EQ(start(), 1);
  const std::filesystem::path host = temp.write("models/a.fig", "trunk,name=A\r\n");
  std::string rooted = host.lexically_normal().string();
  for (char& c : rooted)
    if (c == '/') c = '\\';
  const std::string stored = stored_path(host);
  EXPECT_EQ(stored, rooted);
  EXPECT_EQ(platform::find_path(stored), host);
  EXPECT_EQ(platform::find_path("Z:" + stored), host);
  EXPECT_EQ(app->OpenDocumentFile(stored), 1);
  EXPECT_STREQ(xview().model_file_name, "a.fig");
  EXPECT_EQ(std::string(xview().model_folder) + "a.fig", stored);
}

// Host names that are not UTF-8 (a byte 0xFF, Latin-1 "é"), or whose
// characters Shift-JIS would write as others ("¥" as "\\"), open from
// the command line and save back to the same file.
TEST_F(ShellTest, HostNamesShiftJisCannotHoldOpenAndSaveBack) {
  const std::string names[] = {"a\xFF.fig", "caf\xE9.fig", "\xC2\xA5.fig"};
  for (const std::string& name : names) {
    const std::filesystem::path host = temp.write("models/" + name, "trunk,name=A\r\nbox,name=b\r\n");
    const std::string stored = stored_path(host);
    ASSERT_EQ(start({stored}), 1) << name;
    EXPECT_EQ(xview().trunk_count, 2) << name;
    std::filesystem::remove(host);
    xview().SetRootModified();
    ASSERT_EQ(xview().SaveModel(stored.c_str(), 1), 1) << name;
    EXPECT_NE(platform::read_file(host).value_or("").find("\tA\t"), std::string::npos) << name;
    for (const auto& entry : std::filesystem::directory_iterator(host.parent_path())) {
      if (entry.path().extension() != ".png") {
        EXPECT_EQ(entry.path(), host) << "written elsewhere";
      }
    }
    std::filesystem::remove_all(host.parent_path());
    app.reset();
  }
}

// A name whose bytes a toolkit could not decode reaches the program with
// U+FFFD in their place: the box says the name cannot be used, not that
// the file is missing.
TEST_F(Opening, ANameLostInDecodingIsToldAsUnusable) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  temp.write("a\xFF.fig", "trunk,name=A\r\n");
  const std::string lost = stored_path(temp.path() / "a\xEF\xBF\xBD.fig");
  prompts.expect(kOpenCaption, platform::utf8_to_cp932("ファイル名に使えない文字"), platform::kIdOk);
  EXPECT_EQ(app->OpenDocumentFile(lost), 0);
  EXPECT_STREQ(xview().model_file_name, "block.fig");
}

TEST_F(ShellTest, AClientOnTheRemoteSocketIsAnsweredByTheView) {
  ASSERT_EQ(start(), 1);
  serve_clients();
  const auto result = client_request(3, "ExelData,7\r\n");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (platform::remote::Answer{7, -1}));
}

}  // namespace
