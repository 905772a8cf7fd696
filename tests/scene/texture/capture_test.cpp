/*
 * Checks how CBusMDL renders a picture and saves it as BMP or PNG. sample_dib builds a small
 * picture with known pixels, and as_image decodes such a block for comparison with what a saved
 * file holds. Ownership differs between the two savers: a successful SaveDibAsBmp frees the block,
 * while SaveDibAsPng leaves it with the caller, and after the failed writes tested here the caller
 * still has it. RenderingHost takes the view's place for the render test and notes the background
 * in force while the picture is made.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/dc/dib_image.h"
#include "platform/dib.h"
#include "platform/memory_blocks.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/support/fake_host.h"
#include "tests/scene/texture/texture_files.h"

namespace {

using texture_test::ImageFolder;

// A 3 x 2 24-bit DIB: white, red, white over blue, white, green (top row
// first as seen).
platform::MemHandle sample_dib() {
  // The pixels start after a 40-byte header. A row of three pixels takes 9 bytes and is padded to
  // 12, which is why the second row is copied to 40 + 12.
  std::vector<std::uint8_t> packed = platform::make_dib24(3, 2);
  // DIB rows are stored bottom first with each pixel as blue, green, red, so 255, 0, 0 is blue.
  const std::uint8_t bottom[] = {255, 0, 0, 255, 255, 255, 0, 255, 0};
  const std::uint8_t top[] = {255, 255, 255, 0, 0, 255, 255, 255, 255};
  std::memcpy(packed.data() + 40, bottom, 9);
  std::memcpy(packed.data() + 40 + 12, top, 9);
  platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable, packed.size());
  // A moveable block has no fixed address; the pointer from mem_lock may be used just until
  // mem_unlock.
  std::memcpy(platform::mem_lock(block), packed.data(), packed.size());
  platform::mem_unlock(block);
  return block;
}

QImage as_image(platform::MemHandle dib) {
  const auto* data = static_cast<const std::uint8_t*>(platform::mem_lock(dib));
  QImage image = platform::image_from_dib(data, platform::mem_size(dib));
  platform::mem_unlock(dib);
  return image;
}

TEST(Capture, BmpFileHasItsHeadersAndDecodesEqual) {
  ImageFolder folder;
  CBusMDL bridge;
  platform::MemHandle dib = sample_dib();
  // Has to be read before the save, because a successful SaveDibAsBmp frees the block.
  const QImage expected = as_image(dib);
  const std::string path = folder.file("shot.bmp");
  ASSERT_EQ(bridge.SaveDibAsBmp(path.c_str(), dib), 1);
  EXPECT_EQ(platform::mem_lock(dib), nullptr);  // the DIB was freed
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 54);
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  // The file size sits at byte 2 and the pixel offset at byte 10 of a BMP file. memcpy is used
  // because those positions need not be aligned for a 32-bit read.
  std::memcpy(&size, bytes.constData() + 2, 4);
  std::memcpy(&offset, bytes.constData() + 10, 4);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  // Two padded rows of 12 bytes, after a file header of 14 and an info header of 40.
  EXPECT_EQ(size, 24u + 54u);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(bytes.size(), 78);
  const QImage decoded(QString::fromStdString(path));
  ASSERT_FALSE(decoded.isNull());
  // Both sides go to one format first, since images of different formats don't compare equal.
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

TEST(Capture, PngMakesExactlyTheGivenColourTransparent) {
  ImageFolder folder;
  CBusMDL bridge;
  platform::MemHandle dib = sample_dib();
  const std::string path = folder.file("shot.png");
  ASSERT_EQ(bridge.SaveDibAsPng(path.c_str(), dib, 0xFFFFFF), 1);
  const QImage decoded = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(decoded.size(), QSize(3, 2));
  // Zero where the sample is white; red, blue and green stay opaque.
  const int alpha[2][3] = {{0, 255, 0}, {255, 0, 255}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(qAlpha(decoded.pixel(x, y)), alpha[y][x]) << x << "," << y;
  EXPECT_EQ(decoded.pixel(1, 0), qRgb(255, 0, 0));

  const std::string opaque = folder.file("opaque.png");
  // With -1 no colour is made transparent, so the white pixels stay opaque. The same block can be
  // saved again because the PNG saver doesn't free it.
  ASSERT_EQ(bridge.SaveDibAsPng(opaque.c_str(), dib, -1), 1);
  const QImage whole = QImage(QString::fromStdString(opaque)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(whole.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(qAlpha(whole.pixel(x, y)), 255);
  EXPECT_EQ(whole.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_NE(platform::mem_lock(dib), nullptr);  // still the caller's
  platform::mem_unlock(dib);
  platform::mem_free(dib);
}

// A picture of a model takes the model file's mode, over an older picture
// or as a new one.
TEST(Capture, APngOfAModelTakesTheModelsMode) {
  ImageFolder folder;
  CBusMDL bridge;
  platform::MemHandle dib = sample_dib();
  const std::string model = folder.file("room.fig");
  std::ofstream(model) << "trunk\r\n";
  // Owner read and write alone differs from the 0644 set on the picture below, so an inherited
  // mode can be told from a kept one.
  std::filesystem::permissions(model, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string png = folder.file("room.png");
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(bridge.SaveDibAsPng(png.c_str(), dib, -1, model.c_str()), 1);
    EXPECT_EQ(std::filesystem::status(png).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << (round == 0 ? "new" : "replaced");
    // Gives the existing picture another mode, so the second round shows that replacing it applies
    // the model's mode again.
    std::filesystem::permissions(png, std::filesystem::perms(0644));
  }
  platform::mem_free(dib);
}

TEST(Capture, FailedWritesReportZeroAndLeaveNoFile) {
  ImageFolder folder;
  CBusMDL bridge;
  platform::MemHandle dib = sample_dib();
  const std::filesystem::path missing = folder.path() / "no" / "such";
  EXPECT_EQ(bridge.SaveDibAsPng((missing / "a.png").string().c_str(), dib, -1), 0);
  EXPECT_EQ(bridge.SaveDibAsBmp(folder.file("b.bmp").c_str(), nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("b.bmp")));

  const std::filesystem::path locked = folder.path() / "ro";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Some users, such as root, may write in a read-only folder. The probe finds out, and where it
  // succeeds it leaves a file behind, so the count of entries below is checked just when the mode
  // is enforced.
  const bool enforced = !std::ofstream(locked / "probe").is_open();
  if (enforced) {
    EXPECT_EQ(bridge.SaveDibAsPng((locked / "a.png").string().c_str(), dib, -1), 0);
  }
  // Where the mode isn't enforced the missing folder is used instead, so the write fails either
  // way.
  EXPECT_EQ(bridge.SaveDibAsBmp((enforced ? locked : missing).string().append("/a.bmp").c_str(), dib), 0);
  if (enforced) {
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  // The failed writes left the picture with its owner.
  EXPECT_NE(platform::mem_lock(dib), nullptr);
  platform::mem_unlock(dib);
  platform::mem_free(dib);
}

// Remembers the container's background while the view renders.
class RenderingHost : public scene_test::FakeHost {
 public:
  platform::MemHandle RenderToDib(int width, int height) override {
    // The base class records the call that the test looks up in calls.
    FakeHost::RenderToDib(width, height);
    // The colour is read here because RenderImage puts the old background back before it returns.
    // bridge must be set before the first render.
    bridge->Modelar()->GetBkColor(seen);
    return sample_dib();
  }
  OfuColorValue seen{};
};

TEST(Capture, RenderImageUsesTheGivenBackgroundForThisPictureOnly) {
  RenderingHost host;
  CBusMDL bridge(&host);
  host.bridge = &bridge;
  host.background_colour = 0x0000ff;  // red
  host.light_level = 0.5;
  platform::MemHandle dib = bridge.RenderImage(30, 20, 0x00ff00);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(host.calls.back(), "RenderToDib 30x20");
  // The given 0x00ff00 reaches the view at full strength, not halved by the light level of 0.5.
  EXPECT_FLOAT_EQ(host.seen.g, 1.0f);
  EXPECT_FLOAT_EQ(host.seen.r, 0.0f);
  OfuColorValue after{};
  bridge.Modelar()->GetBkColor(after);
  // The host's full red times the light level 0.5.
  EXPECT_FLOAT_EQ(after.r, 0.5f);
  EXPECT_FLOAT_EQ(after.g, 0.0f);
  EXPECT_FLOAT_EQ(after.a, 1.0f);
  platform::mem_free(dib);

  // -1 keeps the container's background as it is.
  bridge.Modelar()->SetBkColor({0.1f, 0.2f, 0.3f, 1.0f});
  platform::mem_free(bridge.RenderImage(30, 20, -1));
  EXPECT_FLOAT_EQ(host.seen.b, 0.3f);
  bridge.Modelar()->GetBkColor(after);
  EXPECT_FLOAT_EQ(after.b, 0.3f);
  // The bridge is declared after the host and so destroyed first; the host must not keep a pointer
  // to it.
  host.bridge = nullptr;
}

}  // namespace
