// The model_open target as the fuzzer runs it: a save that reads back as
// another tree than the input read as aborts it, whatever the model's size
// below its read limit, and its saves leave no preview picture (a picture
// rendered at every save made each input take seconds). Writer faults are
// planted in the bytes each save wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "fuzz/model_places.h"
#include "fuzz/round_trip.h"
#include "platform/clock.h"
#include "platform/path_map.h"

namespace {

// A part the save does not write, holding a trunk without a name: each
// open names it anew from the clock.
constexpr std::string_view kModelWithUnnamedPartTrunk =
    "trunk,name=a\r\n"
    "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,S,,R;;r1.fig\r\n"
    "\f"
    "trunk\r\n";

// A trunk hung on an item of its parent, an item hung on another, a pose
// of an item, a comment line and an item's comment.
const std::string kTrunkOnAnItemOfItsParent =
    "trunk\tname=p\r\n"
    "box\tname=arm\tcamera=4\r\n"
    "box\tname=foot\telder=arm\tcomment=note\r\n"
    "pose3\t0\t1\t0\twave\tarm\t7\t0\t0\t0\t0\t0\t[p]\r\n"
    "{\r\n"
    "// legs\r\n"
    "trunk\tname=c\telder=arm\r\n"
    "box,0\r\n"
    "}\r\n";

// A model referring to a part on the mapped share, which the part refers
// to again.
const std::string kModelWithPartOnTheShare =
    "trunk\tname=t\r\n"
    "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,unc,,R;;\\\\srv\\share\\r1.fig\r\n"
    "\f"
    "trunk\tname=in1\r\n"
    "box,0\r\n"
    "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,back,,R;;\\\\srv\\share\\r2.fig\r\n"
    "\f"
    "trunk\tname=in2\r\n"
    "box,0\r\n";

// A model referring by its host path, rooted without a drive, to a part in
// the folder D: names: a save from a folder rooted on the host writes it
// climbing from there, a save from D: as it stands.
std::string ModelWithPartByItsHostPath() {
  std::string folder = platform::host_to_stored(fuzz::scratch_folder() + "d");
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return "trunk\tname=t\r\n"
         "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,host,,R;;" + folder + "\\r1.fig\r\n"
         "\f"
         "trunk\tname=in\r\n"
         "box,0\r\n";
}

// A trunk whose name holds a double quote, with its boxes.
std::string QuotedNameWithBoxes(int boxes) {
  std::string model = "trunk,,,,,,,,,,,,,,,,,,,,,,,,,,,,,a\"b,c\r\n";
  for (int i = 0; i < boxes; ++i) model += "box,0\r\n";
  return model;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void RunTarget(std::string_view input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// A clock one second further on at every reading, so that no two opens
// name a trunk alike.
class RunningClock : public platform::Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return start_ + std::chrono::seconds(++reads_); }
  std::int64_t counter() const override { return reads_; }
  std::int64_t counter_frequency() const override { return 1; }

 private:
  std::chrono::system_clock::time_point start_ = std::chrono::system_clock::now();
  mutable std::int64_t reads_ = 0;
};

TEST(ModelOpenTarget, PassesAModelWhoseSavesAgree) {
  RunTarget(kModelWithUnnamedPartTrunk);
  for (const fuzz::ModelFolder& folder : fuzz::model_folders()) {
    EXPECT_TRUE(std::filesystem::exists(folder.host / "model.fig")) << folder.stored;
    EXPECT_FALSE(std::filesystem::exists(folder.host / "model.png")) << folder.stored;
  }
}

TEST(ModelOpenTarget, PassesALargeModelWhoseSavesAgree) { RunTarget(QuotedNameWithBoxes(1101)); }

TEST(ModelOpenTarget, PassesAModelOfEveryKindOfText) { RunTarget(kTrunkOnAnItemOfItsParent); }

TEST(ModelOpenTarget, PassesAModelWithAPartOnTheShare) { RunTarget(kModelWithPartOnTheShare); }

// The limit cuts the read, which a save would then write shorter: no
// comparison, whatever the writer does.
TEST(ModelOpenTarget, LetsPassAReadItsLimitCut) {
  fuzz::plant_writer_fault([](std::string& bytes) { ReplaceAll(bytes, "\"\"", "\""); });
  RunTarget(QuotedNameWithBoxes(1300));
  fuzz::plant_writer_fault({});
}

TEST(ModelOpenTargetDeathTest, AbortsOnAWriterFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* model;
    std::string input;
    const char* from;
    const char* to;
  } cases[] = {
      {"an attribute value", "trunk,name=t\r\nbox,0\r\natr\tw\tv1\r\n", "v1", "v2"},
      {"a name's quotes undoubled, 998 boxes", QuotedNameWithBoxes(998), "\"\"", "\""},
      {"a name's quotes undoubled, 1,101 boxes", QuotedNameWithBoxes(1101), "\"\"", "\""},
      {"a trunk's elder name", kTrunkOnAnItemOfItsParent, "\tc\tarm\t", "\tc\t\t"},
      {"an item's elder name", kTrunkOnAnItemOfItsParent, "\tfoot\tarm\t", "\tfoot\tleg\t"},
      {"an item's comment", kTrunkOnAnItemOfItsParent, "note", "nope"},
      {"a pose entry's item name", kTrunkOnAnItemOfItsParent, "\twave\tarm\t", "\twave\tfoot\t"},
      {"a comment line", kTrunkOnAnItemOfItsParent, "// legs", "// arms"},
      // As a save climbing from the model's folder to the host's root wrote it.
      {"a share's path written relative", kModelWithPartOnTheShare, "\"\\\\srv\\share\\r1.fig\"",
       "\"..\\..\\..\\..\\..\\..\\..\\..\\\\srv\\share\\r1.fig\""},
      // Only a model opened from a folder no drive names writes it so.
      {"a host path written relative from a host folder", ModelWithPartByItsHostPath(), "..\\d\\r1.fig",
       "..\\e\\r1.fig"},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(
        {
          fuzz::plant_writer_fault([&](std::string& bytes) { ReplaceAll(bytes, c.from, c.to); });
          RunTarget(c.input);
        },
        "the tree differs after a save")
        << c.model;
  }
}

TEST(ModelOpenTargetDeathTest, AbortsWhenTheSecondOpenNamesATrunkOtherwise) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RunTarget(kModelWithUnnamedPartTrunk);  // stops the clock once and for all
        const RunningClock running;
        platform::set_clock(&running);
        RunTarget(kModelWithUnnamedPartTrunk);
      },
      "the tree differs after a save");
}

}  // namespace
