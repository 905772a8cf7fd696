// A save of many parts in one folder lists that folder for a killed save's
// leftovers once, not once a file: a model of thousands of parts would
// otherwise list its folder thousands of times.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/xview/document/saving_view_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kParts = 40;

class SaveListings : public xview_test::SavingViewFixture {
 protected:
  void TearDown() override {
    platform::set_folder_listing_hook({});
    SavingViewFixture::TearDown();
  }
  // How many of the listings were of the folder.
  int ListingsOf(const std::string& folder) const {
    int count = 0;
    for (const fs::path& listed : listings) count += fs::equivalent(listed, dir.path() / folder) ? 1 : 0;
    return count;
  }
  std::vector<fs::path> listings;
};

TEST_F(SaveListings, ASaveOfFortyEditedPartsListsTheirFolderOnce) {
  std::string model = "trunk,name=floor\r\n";
  for (int n = 0; n < kParts; ++n) {
    const std::string name = "p" + std::to_string(n);
    dir.write("m/parts/" + name + ".fig", "trunk,name=Q" + name + "Z\r\nbox,name=b\r\n");
    model += xview_test::Refer("Part" + std::to_string(n), "parts\\" + name + ".fig");
  }
  dir.write("m/main.fig", model);
  ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
  for (int n = 0; n < kParts; ++n) {
    const std::string reading = "Part" + std::to_string(n);
    ASSERT_NE(InReading(reading.c_str()), nullptr) << reading;
    EditRow(InReading(reading.c_str()), "part_edit" + std::to_string(n));
  }
  EditRow(Named("floor"), "floor_edit");
  platform::set_folder_listing_hook([this](const fs::path& folder) { listings.push_back(folder); });

  EXPECT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
  EXPECT_TRUE(prompts.shown.empty()) << prompts.shown[0];
  for (int n = 0; n < kParts; ++n)
    EXPECT_NE(Read("m/parts/p" + std::to_string(n) + ".fig").find("part_edit" + std::to_string(n)), std::string::npos)
        << n;
  EXPECT_NE(Read("m/main.fig").find("floor_edit"), std::string::npos);
  EXPECT_EQ(ListingsOf("m/parts"), 1);
  EXPECT_EQ(ListingsOf("m"), 1);
  EXPECT_EQ(listings.size(), 2u);
}

}  // namespace
