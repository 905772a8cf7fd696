// The texts of picture entries on the faces of items, in a model kept in a
// home folder several folders down or on a mapped drive, and in its parts
// on a mapped share and drive. Open, save, open, save: the file name of an
// image names the same file at both opens; a name without an extension,
// which the reader keeps as it stands, reads back as stored; the two saves
// write the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

// "@" stands for the test folder's stored form (rooted, "\tmp\...").
const char* const kEntries[] = {
    "\\\\srv\\share\\pics\\a.png", "S:\\pics\\b.png", "@pics\\c.png", "pics\\d.png", ".\\pics\\..\\pics\\e.png",
    "..\\pics\\f.png",             "\\\\srv\\share\\pics\\a", "S:\\pics\\b", "@pics\\c", "pics\\d", ".\\pics\\..\\e",
    "..\\pics\\f",                 "\\\\srsha\\.\\",       "\\\\srv\\share\\.\\pics\\..\\g",
};

const char* const kModels[] = {"home/me/w/x/y/z/main.fig", "d/m/main.fig"};

class PicturePaths : public xview_test::SavingViewFixture {
 protected:
  void SetUp() override {
    SavingViewFixture::SetUp();
    platform::path_map().clear();
    rooted = platform::stored_place(dir.path()) + "\\";
    platform::path_map().map_unc("\\\\srv\\share", dir.path() / "mnt/share");
    platform::path_map().map_drive('S', dir.path() / "mnt/s");
    platform::path_map().map_drive('D', dir.path() / "d");
  }
  std::string Expanded(const char* text) const {
    const std::string t = text;
    return t.starts_with("@") ? rooted + t.substr(1) : t;
  }
  // A line of an item named name carrying every entry.
  std::string Item(const std::string& name) const {
    std::string line = "box" + std::string(29, ',') + name + ",,";
    for (const char* entry : kEntries) line += "A;1-6;" + Expanded(entry) + ";;;;;;;;;;;|";
    return line + "\r\n";
  }
  // The model with its items and references to a part on the share and a
  // part on the drive S:, each holding such items; the model's host path.
  fs::path WriteModel(const char* model) {
    dir.write("mnt/share/parts/ps.fig", "trunk,name=in_share\r\n" + Item("share_item"));
    dir.write("mnt/s/parts/pd.fig", "trunk,name=in_drive\r\n" + Item("drive_item"));
    return dir.write(model, "trunk,name=own\r\n" + Item("model_item") +
                                xview_test::Refer("share_part", "\\\\srv\\share\\parts\\ps.fig") +
                                xview_test::Refer("drive_part", "S:\\parts\\pd.fig"));
  }
  // What each entry names, by item: the host file of an image's name, the
  // text itself for a name without an extension.
  std::map<std::string, std::vector<std::string>> EntriesNamed() const {
    std::map<std::string, std::vector<std::string>> named;
    for (int i = 0; i < view.trunk_count; ++i) {
      XTrunk* trunk = view.GetTrunk(i);
      for (int k = 0; k < trunk->item_count(); ++k) {
        const COBJECTA& record = trunk->item(k)->record();
        std::vector<std::string>& texts = named[record.name.get() != nullptr ? record.name.get() : ""];
        for (int e = 0; e < record.paste_count; ++e) {
          const PasteItem& entry = record.paste_items[e];
          const std::string text = entry.text != nullptr ? entry.text : "";
          const auto host = entry.kind == 2 ? platform::host_form(text) : std::nullopt;
          texts.push_back(host ? host->lexically_normal().string() : text);
        }
      }
    }
    return named;
  }
  std::vector<std::string> Save(const std::string& model) {
    for (const char* part : {"share_part", "drive_part"}) Named(part)->modified = 1;
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel(model.c_str(), 0), 1);
    std::vector<std::string> files;
    for (const char* file : {"mnt/share/parts/ps.fig", "mnt/s/parts/pd.fig"}) files.push_back(Read(file));
    return files;
  }
  std::string rooted;
};

TEST_F(PicturePaths, EveryEntryNamesWhatItNamedThroughTwoSaves) {
  for (const char* place : kModels) {
    SCOPED_TRACE(place);
    const fs::path host = WriteModel(place);
    const std::string model = platform::stored_place(host);
    ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
    const auto named = EntriesNamed();
    for (const char* item : {"model_item", "share_item", "drive_item"}) {
      ASSERT_EQ(named.count(item), 1u) << item;
      const std::vector<std::string>& texts = named.at(item);
      ASSERT_EQ(texts.size(), std::size(kEntries)) << item;
      // Names without an extension as stored.
      for (std::size_t e = 6; e < std::size(kEntries); ++e) EXPECT_EQ(texts[e], Expanded(kEntries[e])) << item;
    }
    std::vector<std::string> first = Save(model);
    first.push_back(platform::read_file(host).value_or(""));
    ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
    EXPECT_EQ(EntriesNamed(), named);
    std::vector<std::string> second = Save(model);
    second.push_back(platform::read_file(host).value_or(""));
    EXPECT_EQ(second, first);
  }
}

}  // namespace
