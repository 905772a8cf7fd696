// References to shares, drives, "file:" names and host paths from models
// kept where users keep them: in a home folder several folders down, in a
// share and on a drive that the [drives] map names. Open, save, open, save:
// every part read at the first open is read at the second, each reference
// reads as it did, the two saves write the same bytes, and each reference
// is written as the place its model lies in calls for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

// Where the model lies; the folder of main.fig below the test's folder.
enum Place { kHome, kShare, kDrive };

// Where a reference's part is read.
enum Reads { kAlways, kWhereMapped, kNever };

struct Reference {
  const char* name;  // the refer trunk's; its part's trunk is "P_" + name
  const char* part;  // the part's file below the test's folder
  Reads reads;       // kWhereMapped: only through the [drives] map
  // The stored text, then the text a save writes with the model in each
  // place (the map in force); "@" stands for the test folder's stored form
  // (rooted, "\tmp\...").
  const char* stored;
  const char* written[3];
};

const Reference kReferences[] = {
    {"unc", "mnt/share/p.fig", kWhereMapped, "\\\\srv\\share\\p.fig",
     {"\\\\srv\\share\\p.fig", "..\\p.fig", "\\\\srv\\share\\p.fig"}},
    {"slashes", "mnt/share/models/r.fig", kWhereMapped, "//srv/share/models/r.fig",
     {"\\\\srv\\share\\models\\r.fig", "r.fig", "\\\\srv\\share\\models\\r.fig"}},
    {"file_unc", "mnt/share/f.fig", kWhereMapped, "file://srv/share/f.fig",
     {"\\\\srv\\share\\f.fig", "..\\f.fig", "\\\\srv\\share\\f.fig"}},
    {"file_drive", "mnt/c/x/c.fig", kWhereMapped, "file:///C:/x/c.fig", {"C:\\x\\c.fig", "C:\\x\\c.fig", "C:\\x\\c.fig"}},
    {"verbatim", "mnt/c/long/v.fig", kWhereMapped, "\\\\?\\C:\\long\\v.fig",
     {"\\\\?\\C:\\long\\v.fig", "\\\\?\\C:\\long\\v.fig", "\\\\?\\C:\\long\\v.fig"}},
    {"drive", "mnt/s/q.fig", kWhereMapped, "S:\\q.fig", {"S:\\q.fig", "S:\\q.fig", "..\\q.fig"}},
    {"rooted", "opt/o.fig", kAlways, "@opt\\o.fig", {"..\\..\\..\\..\\..\\..\\opt\\o.fig", "@opt\\o.fig", "@opt\\o.fig"}},
    {"relative", "", kAlways, "parts\\l.fig", {"parts\\l.fig", "parts\\l.fig", "parts\\l.fig"}},
    // Written as stored: a "file:" name of a "file:" name names no file,
    // and the device prefix names the file its path names.
    {"file_file", "unread/x.fig", kNever, "file:file:x", {"file:file:x", "file:file:x", "file:file:x"}},
    {"device_drive", "mnt/s/d.fig", kWhereMapped, "\\\\.\\S:\\d.fig",
     {"\\\\.\\S:\\d.fig", "\\\\.\\S:\\d.fig", "\\\\.\\S:\\d.fig"}},
    {"device_unc", "mnt/share/v.fig", kWhereMapped, "\\\\.\\UNC\\srv\\share\\v.fig",
     {"\\\\.\\UNC\\srv\\share\\v.fig", "\\\\.\\UNC\\srv\\share\\v.fig", "\\\\.\\UNC\\srv\\share\\v.fig"}},
    // "file:" with one, four and five slashes (two and three above), the
    // verbatim prefix of a share and a share named by its address.
    {"file_one", "mnt/s/f1.fig", kWhereMapped, "file:/S:/f1.fig", {"S:\\f1.fig", "S:\\f1.fig", "..\\f1.fig"}},
    {"file_four", "mnt/share/f4.fig", kWhereMapped, "file:////srv/share/f4.fig",
     {"\\\\srv\\share\\f4.fig", "..\\f4.fig", "\\\\srv\\share\\f4.fig"}},
    {"file_five", "mnt/share/f5.fig", kWhereMapped, "file://///srv/share/f5.fig",
     {"\\\\srv\\share\\f5.fig", "..\\f5.fig", "\\\\srv\\share\\f5.fig"}},
    {"verbatim_unc", "mnt/share/u.fig", kWhereMapped, "\\\\?\\UNC\\srv\\share\\u.fig",
     {"\\\\?\\UNC\\srv\\share\\u.fig", "\\\\?\\UNC\\srv\\share\\u.fig", "\\\\?\\UNC\\srv\\share\\u.fig"}},
    {"address", "mnt/ip/ip.fig", kWhereMapped, "\\\\192.0.2.7\\pub\\ip.fig",
     {"\\\\192.0.2.7\\pub\\ip.fig", "\\\\192.0.2.7\\pub\\ip.fig", "\\\\192.0.2.7\\pub\\ip.fig"}},
};

const char* const kModelFolders[] = {"home/me/w/x/y/z/", "mnt/share/models/", "mnt/s/m/"};

class SharePaths : public xview_test::SavingViewFixture {
 protected:
  void SetUp() override {
    SavingViewFixture::SetUp();
    platform::path_map().clear();  // no drive K: here: the test's folder is the host's
    rooted = platform::stored_place(dir.path()) + "\\";
  }
  void MapDrives() {
    platform::path_map().map_unc("\\\\srv\\share", dir.path() / "mnt/share");
    platform::path_map().map_drive('S', dir.path() / "mnt/s");
    platform::path_map().map_drive('C', dir.path() / "mnt/c");
    platform::path_map().map_unc("\\\\192.0.2.7\\pub", dir.path() / "mnt/ip");
  }
  std::string Expanded(const char* text) const {
    const std::string t = text;
    return t.starts_with("@") ? rooted + t.substr(1) : t;
  }
  // Writes the model into its folder with a file for every part; its path.
  fs::path WriteModel(Place place) {
    const std::string folder = kModelFolders[place];
    std::string model;
    for (const Reference& r : kReferences) {
      model += xview_test::Refer(r.name, Expanded(r.stored));
      const std::string part = *r.part != '\0' ? r.part : folder + "parts/l.fig";
      dir.write(part, "trunk,name=P_" + std::string(r.name) + "\r\nbox,0,0,0,,,,,,0,,,,10,10,10\r\n");
    }
    return dir.write(folder + "main.fig", model);
  }
  // The names of the references whose part was read.
  std::set<std::string> Read() const {
    std::set<std::string> read;
    for (const Reference& r : kReferences)
      if (Named("P_" + std::string(r.name)) != nullptr) read.insert(r.name);
    return read;
  }
  std::vector<std::string> References() const {
    std::vector<std::string> texts;
    for (const Reference& r : kReferences) {
      const XTrunk* refer = Named(r.name);
      texts.push_back(refer != nullptr && refer->head_record().frefer != nullptr ? refer->head_record().frefer : "(none)");
    }
    return texts;
  }
  std::string Save(const std::string& model, const fs::path& host) {
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel(model.c_str(), 0), 1);
    return platform::read_file(host).value_or("");
  }
  // The path a saved refer line of that name holds.
  static std::string Written(const std::string& saved, const std::string& name) {
    const std::string head = "\t" + name + "\t\tR;;\"";
    const std::size_t at = saved.find(head);
    if (at == std::string::npos) return "(no line)";
    const std::size_t from = at + head.size();
    return saved.substr(from, saved.find('"', from) - from);
  }
  std::string rooted;
};

TEST_F(SharePaths, EveryReferenceKeepsItsPlaceAndTextThroughTwoSaves) {
  for (const bool mapped : {true, false}) {
    for (const Place place : {kHome, kShare, kDrive}) {
      if (!mapped && place == kDrive) continue;  // S: names nothing without the map
      SCOPED_TRACE(std::string(kModelFolders[place]) + (mapped ? ", with the map" : ", without the map"));
      platform::path_map().clear();
      if (mapped) MapDrives();
      const fs::path host = WriteModel(place);
      // As the program names a file it is given: by its share or drive.
      const std::string model = platform::stored_place(host);
      ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
      const std::set<std::string> read = Read();
      for (const Reference& r : kReferences)
        EXPECT_EQ(read.count(r.name), r.reads == kAlways || (mapped && r.reads == kWhereMapped) ? 1u : 0u)
            << r.name << " read at the first open";
      const std::vector<std::string> references = References();

      const std::string first = Save(model, host);
      if (mapped) {
        for (const Reference& r : kReferences) EXPECT_EQ(Written(first, r.name), Expanded(r.written[place])) << r.name;
      }
      ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
      EXPECT_EQ(Read(), read);
      EXPECT_EQ(References(), references);
      EXPECT_EQ(Save(model, host), first);
    }
  }
}

// A file of the mapped share dropped onto a model in a home folder is
// referred to by its share path, and read again from it.
TEST_F(SharePaths, AFileOfTheShareDroppedOntoAModelInAHomeFolderIsNamedByTheShare) {
  MapDrives();
  const fs::path host = dir.write("home/me/w/x/y/z/main.fig", "trunk,name=base\r\nbox,-500,-500,-10,,,,,,0,,,,1000,1000,10\r\n");
  const fs::path dropped = dir.write("mnt/share/parts/d.fig", "trunk,name=dropped\r\nbox,0,0,0,,,,,,0,,,,10,10,10\r\n");
  const std::string model = platform::stored_place(host);
  ASSERT_EQ(model, rooted + "home\\me\\w\\x\\y\\z\\main.fig");
  ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
  ASSERT_EQ(view.PasteCadFile(platform::stored_place(dropped).c_str(), 0), 1);
  ASSERT_NE(Named("dropped"), nullptr);
  const std::string saved = Save(model, host);
  EXPECT_EQ(Written(saved, "PasteF d"), "\\\\srv\\share\\parts\\d.fig") << saved;
  ASSERT_EQ(view.OpenModelAndShow(model.c_str()), 1);
  EXPECT_NE(Named("dropped"), nullptr);
  EXPECT_EQ(Save(model, host), saved);
}

}  // namespace
