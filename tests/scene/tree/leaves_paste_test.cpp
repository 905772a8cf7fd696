/*
 * Checks how an item finds the paste that covers a face number, and what the paste then supplies:
 * a colour, a size, fixed origins or a texture. SetPastes gives the item's record a list of
 * one-range pastes, and the lookups write their results, such as the texture id and effective
 * size, back into those same entries. The tests therefore keep the list pointer and look at the
 * entries after each call. Textures need a bridge on the host; without one the id stays 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/rules/paste_item.h"
#include "platform/dib.h"
#include "platform/memory_blocks.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

// Holds one scene with one item, whose paste list each test fills anew.
class LeavesPaste : public ::testing::Test {
 protected:
  struct Entry {
    int kind;
    const char* text;
    int start;
    int end;
    int colour;
  };

  // Replaces the record's paste list by one paste for each entry, each with a single range that
  // includes both ends. The list belongs to the record, so the returned pointer is only borrowed
  // and ends with the next call. Filling starts at index 0 because ClearPasteList has reset the
  // count.
  PasteItem* SetPastes(std::initializer_list<Entry> entries) {
    COBJECTA& r = item->record();
    r.ClearPasteList();
    r.paste_items = new PasteItem[entries.size()];
    for (const Entry& e : entries) {
      PasteItem& p = r.paste_items[r.paste_count++];
      p.kind = e.kind;
      p.text = str_set(nullptr, e.text);
      p.range_count = 1;
      p.range_starts = static_cast<int*>(std::malloc(sizeof(int)));
      p.range_ends = static_cast<int*>(std::malloc(sizeof(int)));
      p.range_starts[0] = e.start;
      p.range_ends[0] = e.end;
      p.colour = e.colour;
      // The first two numbers are the width and height, read back below as the effective size.
      p.numbers[0] = 40;
      p.numbers[1] = 30;
    }
    return r.paste_items;
  }

  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
};

TEST_F(LeavesPaste, TheFirstRangeHoldingTheFaceWins) {
  PasteItem* list = SetPastes({{2, "C:\\img\\a.png", 1000, 1999, -1},
                               {3, "clear", 2000, 2000, -1},
                               {2, "C:\\img\\b.png", 2000, 2999, -1}});
  // Starts at a value the call does not return, so that a written 0 can be told from an untouched
  // variable.
  int clear = -1;
  EXPECT_EQ(item->FindPasteItem(1500, &clear), &list[0]);
  EXPECT_EQ(clear, 0);
  EXPECT_EQ(list[0].texture_id, 0);  // no bridge
  EXPECT_EQ(list[0].effective_width, 40);
  EXPECT_EQ(s.host.StringAt(list[0].string_index), std::string("C:\\img\\a.png"));
  // Face 2000 lies in the second and the third range; the earlier entry wins, and its text "clear"
  // sets the flag.
  EXPECT_EQ(item->FindPasteItem(2000, &clear), &list[1]);
  EXPECT_EQ(clear, 1);
  EXPECT_EQ(item->FindPasteItem(2001, &clear), &list[2]);
  EXPECT_EQ(clear, 0);
  EXPECT_EQ(item->FindPasteItem(999, &clear), nullptr);

  // With a bridge a missing image file has no texture.
  CBusMDL bridge;
  s.host.bridge = &bridge;
  // Set beforehand to show that a new lookup drops an origin fixed earlier.
  list[0].fixed_u_set = 1;
  item->FindPasteItem(1000, nullptr);
  EXPECT_EQ(list[0].texture_id, -1);
  EXPECT_EQ(list[0].fixed_u_set, 0);
  EXPECT_EQ(item->AddStrokeTexts(), 0);
  // The bridge ends with this test body, before the fixture's scene does, so the host must not
  // keep pointing to it.
  s.host.bridge = nullptr;
  EXPECT_EQ(item->AddStrokeTexts(), -1);
}

TEST_F(LeavesPaste, FaceColoursComeFromColourPastes) {
  item->record().colour.rgb = 0x111111;
  item->record().colour.trans = 0.25;
  PasteItem* list = SetPastes({{2, "C:\\a.png", 1000, 1002, 0x00FF00}, {2, "C:\\b.png", 2000, 2999, -1}});
  MaterialColor colour{};
  PasteItem* paste = nullptr;
  // In the range 1000 to 1002 the result is 1 on the first face, 0 between and 2 on the last. A
  // result of 0 therefore does not mean that there is no paste.
  EXPECT_EQ(item->GetFaceColour(item->record(), 1000, &colour, &paste), 1);
  EXPECT_EQ(colour.rgb, 0x00FF00);
  // The paste supplies only the colour; transparency still comes from the record.
  EXPECT_EQ(colour.trans, 0.25);
  EXPECT_EQ(paste, &list[0]);
  EXPECT_EQ(item->GetFaceColour(item->record(), 1001, &colour, nullptr), 0);
  EXPECT_EQ(item->GetFaceColour(item->record(), 1002, &colour, nullptr), 2);
  EXPECT_EQ(item->GetFaceColour(item->record(), 2500, &colour, &paste), 0);
  // A paste colour of -1 means none, so the record's colour is used although the paste itself is
  // returned.
  EXPECT_EQ(colour.rgb, 0x111111);
  EXPECT_EQ(paste, &list[1]);
  EXPECT_EQ(item->GetFaceColour(item->record(), 5000, &colour, &paste), 0);
  // With no paste on the face the pointer is set to null, not left at the one found before.
  EXPECT_EQ(paste, nullptr);
}

TEST_F(LeavesPaste, WrappedPastesFixTheirOrigins) {
  PasteItem* list = SetPastes({{3, "[text=abc]", 5000, 5999, -1}});
  // A width of 0 takes the width passed in, 300, while the height keeps its own 30 instead of the
  // 200 passed in.
  list[0].numbers[0] = 0;
  // The number before the last argument is the wanted kind: the paste covers the face but is of
  // kind 3, so asking for 2 finds nothing.
  EXPECT_EQ(item->FindWrappedPasteItem(5001, 300, 200, 12, 1, 7, 2, nullptr), nullptr);
  PasteItem* wrapped = item->FindWrappedPasteItem(5001, 300, 200, 12, 1, 7, 3, nullptr);
  ASSERT_EQ(wrapped, &list[0]);
  EXPECT_EQ(wrapped->effective_width, 300);
  EXPECT_EQ(wrapped->effective_height, 30);
  EXPECT_EQ(wrapped->fixed_u_set, 1);
  EXPECT_EQ(wrapped->fixed_u, 12);
  EXPECT_EQ(wrapped->fixed_v_set, 1);
  EXPECT_EQ(wrapped->fixed_v, 7);
  EXPECT_EQ(item->FindWrappedPasteItem(4000, 300, 200, 12, 1, 7, 3, nullptr), nullptr);
}

TEST(PasteUV, TurnsAboutTheCentreThenScales) {
  PasteItem p{};
  p.numbers[4] = 90;  // turn
  p.numbers[5] = 10;  // centre
  p.numbers[6] = 0;
  p.place_width = 20;
  p.place_height = 10;
  double uv[] = {20, 0, 10, 0};
  XLeaves::TransformPasteUV(uv, 2, p);
  // Turning (20, 0) by 90 about (10, 0) gives (10, 10), which is then divided by the place size 20
  // x 10. The second point is the centre itself and does not move, so it ends at (0.5, 0).
  EXPECT_NEAR(uv[0], 10.0 / 20, 1e-12);
  EXPECT_NEAR(uv[1], 10.0 / 10, 1e-12);
  EXPECT_NEAR(uv[2], 10.0 / 20, 1e-12);
  EXPECT_NEAR(uv[3], 0, 1e-12);
  p.place_width = 0;  // no extent: no spread instead of a division by zero
  double flat[] = {5, 5};
  XLeaves::TransformPasteUV(flat, 1, p);
  EXPECT_EQ(flat[0], 0);
}

TEST_F(LeavesPaste, ImageAndTextPastesGetCachedTextures) {
  CBusMDL bridge(&s.host);
  s.host.bridge = &bridge;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kobu_paste_textures";
  std::filesystem::create_directories(folder);
  const std::vector<std::uint8_t> packed = platform::make_dib24(6, 3);
  platform::MemHandle dib = platform::mem_alloc(platform::kMemMoveable, packed.size());
  std::memcpy(platform::mem_lock(dib), packed.data(), packed.size());
  platform::mem_unlock(dib);
  const std::string image = (folder / "p.bmp").string();
  ASSERT_EQ(bridge.SaveDibAsBmp(image.c_str(), dib), 1);

  // The relative name "p.bmp" is looked up in this folder, so the file has to be written before
  // the first lookup.
  s.host.model_folder = folder.string() + "/";
  // Each entry covers one face, so face k picks list[k - 1].
  PasteItem* list = SetPastes({{2, "p.bmp", 1, 1, -1},
                               {3, "[text=0:AB:0:0:100", 2, 2, -1},
                               {3, "[text=0:AB:0:0:100", 3, 3, -1},
                               {2, "none.bmp", 4, 4, -1},
                               {4, "[loadimage=JCOM_VIEW_WALK:1]", 5, 5, -1},
                               {4, "<loadimage=jcom_view_walk>", 6, 6, -1},
                               {4, "[loadimage=../../etc/passwd]", 7, 7, -1}});
  item->FindPasteItem(1, nullptr);
  item->FindPasteItem(2, nullptr);
  item->FindPasteItem(3, nullptr);
  item->FindPasteItem(4, nullptr);
  item->FindPasteItem(5, nullptr);
  item->FindPasteItem(6, nullptr);
  item->FindPasteItem(7, nullptr);
  // Ids count up from 1 in the order of first use. Equal texts share one texture, and a missing
  // file gets -1 without using up an id, so the first command picture gets 3.
  EXPECT_EQ(list[0].texture_id, 1);
  EXPECT_EQ(list[1].texture_id, 2);
  EXPECT_EQ(list[2].texture_id, 2);
  EXPECT_EQ(list[3].texture_id, -1);
  // Command pictures by name only; a second use replaces the bitmap.
  EXPECT_EQ(list[4].texture_id, 3);
  EXPECT_EQ(list[6].texture_id, -1);
  EXPECT_EQ(bridge.Textures().Count(), 4);
  EXPECT_EQ(bridge.Modelar()->GetTexCount(), 4);  // "jcom_view_walk" is a key of its own
  EXPECT_EQ(list[5].texture_id, 4);
  // The second lookup of the same picture keeps id 3 and adds no texture.
  item->FindPasteItem(5, nullptr);
  EXPECT_EQ(list[4].texture_id, 3);
  EXPECT_EQ(bridge.Modelar()->GetTexCount(), 4);
  _OfuBitmap picture;
  bridge.Modelar()->GetTexture(2, picture);
  EXPECT_EQ(picture.infoHeader.biWidth, 32);
  EXPECT_EQ(picture.infoHeader.biHeight, 32);
  s.host.bridge = nullptr;
  std::filesystem::remove_all(folder);
}

}  // namespace
