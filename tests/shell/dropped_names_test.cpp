// Files dropped on the frame as a file manager sends them: "file:" URIs
// whose escapes stand for the bytes of the name. A name that is not UTF-8
// is placed as any other; a name that names no file is told.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <cctype>
#include <cstdio>
#include <string>

#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/qt/window_host.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

const std::string kOpenCaption = platform::utf8_to_cp932("開く");
const std::string kNotFound = platform::utf8_to_cp932("ファイルが見つかりません");
const std::string kNameUnusable = platform::utf8_to_cp932("ファイル名に使えない文字");

// The URI a file manager sends: every byte but unreserved ASCII escaped.
std::string file_uri(const std::string& host_name) {
  std::string uri = "file://";
  for (const unsigned char c : host_name) {
    if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_') {
      uri.push_back(static_cast<char>(c));
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      uri += escape;
    }
  }
  return uri;
}

class DroppedNames : public ShellTest {
 protected:
  // The URIs dropped on the frame over the middle of the main 3D window.
  void drop(const std::string& uri_list, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(uri_list));
    const QPoint in_view(view().host()->width() / 2, view().host()->height() / 2);
    const QPoint at = frame().mapFromGlobal(view().host()->mapToGlobal(in_view));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&frame(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&frame(), &dropped);
  }
  // The model as a save would write it.
  std::string model_text() const {
    std::string text;
    xview().WriteTrunkTreeText(xview().root, &text, 1, 1);
    return text;
  }
  int trunks_named(const char* name) const {
    int count = 0;
    for (int i = 1; i < xview().trunk_count; ++i) {
      const XTrunk* trunk = xview().GetTrunk(i);
      const char* own = trunk != nullptr ? trunk->head_record().name.get() : nullptr;
      if (own != nullptr && str_compare_nocase(own, name) == 0) ++count;
    }
    return count;
  }
};

TEST_F(DroppedNames, ANameThatIsNotUtf8IsPlacedAsAPlainOneIs) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  const std::string names[] = {"plain.fig", "a\xFF.fig", "caf\xE9 \x82\xa0.fig"};
  int placed = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string host = temp.write("dropped/" + name, "trunk,name=Dropped\r\nbox,name=d\r\n").string();
    drop(file_uri(host) + "\r\n");
    EXPECT_EQ(trunks_named("Dropped"), ++placed);
  }
  EXPECT_STREQ(xview().model_file_name, "block.fig") << "placed, not opened";
}

TEST_F(DroppedNames, ANameThatNamesNoFileIsToldAndPlacesNothing) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  const int trunks = xview().trunk_count;
  const std::string folder = temp.path().string() + "/";
  prompts.expect(kOpenCaption, kNotFound, platform::kIdOk);
  drop(file_uri(folder + "gone\xFF.fig") + "\r\n");
  // A NUL escaped in the URI names no file any host could hold.
  temp.write("ab.fig", "trunk,name=Dropped\r\n");
  prompts.expect(kOpenCaption, kNameUnusable, platform::kIdOk);
  drop("file://" + folder + "a%00b.fig\r\n");
  EXPECT_EQ(xview().trunk_count, trunks);
}

// A name holding a line feed or a carriage return, which no line of the
// model can hold, is refused where it would be written into one: a part
// placed, a part replaced with Ctrl, a picture put on a face. A plain name
// beside them is placed (the control).
TEST_F(DroppedNames, ANameNoLineCanHoldIsToldAndLeavesTheModelAsItWas) {
  // A part in the middle of the view, which Ctrl replaces.
  const std::string model = platform::stored_place(
      temp.write("m/model.fig", "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,part,,R;;part.fig\r\n"));
  temp.write("m/part.fig", "trunk,name=p\r\nbox,-150,-150,-150,,,,,,0,,,,300,300,300\r\n");
  ASSERT_EQ(start({model}), 1);
  const std::string kLineBreak = platform::utf8_to_cp932("改行");
  const std::string part = "trunk,name=Dropped\r\nbox,name=d\r\n";
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  const struct {
    std::string name;
    std::string bytes;
    Qt::KeyboardModifiers keys;
  } refused[] = {
      {"l\nf.fig", part, Qt::NoModifier},
      {"c\rr.fig", part, Qt::NoModifier},
      {"l\nf.fig", part, Qt::ShiftModifier},
      {"c\rr.fig", part, Qt::ControlModifier},
      {"p\nq.png", png, Qt::NoModifier},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const int trunks = xview().trunk_count;
    const std::string saved_text = model_text();
    const std::string host = temp.write("in/" + c.name, c.bytes).string();
    prompts.expect(kOpenCaption, kLineBreak, platform::kIdOk);
    drop(file_uri(host) + "\r\n", c.keys);
    EXPECT_EQ(xview().trunk_count, trunks);
    EXPECT_EQ(xview().root->modified, 0);
    EXPECT_EQ(model_text(), saved_text);
  }
  const std::string plain = temp.write("in/plain.fig", part).string();
  drop(file_uri(plain) + "\r\n");
  EXPECT_EQ(trunks_named("Dropped"), 1);
}

}  // namespace
