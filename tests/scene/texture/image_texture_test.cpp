/*
 * Follows image files on their way from disk to numbered textures. LoadImageFile decodes a file
 * into a DIB block, LoadImageTexture gives a bitmap whose sides are powers of two, and
 * GetFileTexture keeps one numbered texture for a path and can reload it when the file's stamp has
 * changed. take and Dib turn a block into pixels that can be compared. The last test follows the
 * upload request that new and reloaded textures raise and that the next Draw serves.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/scramble/peg_scramble.h"
#include "platform/dib.h"
#include "platform/gl/device_context.h"
#include "platform/memory_blocks.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "tests/scene/texture/texture_files.h"

namespace {

using texture_test::gradient;
using texture_test::ImageFolder;

// A DIB block read back: header and pixel (x, y from the top) as blue,
// green, red, alpha (alpha 255 for 24 bits).
struct Dib {
  platform::DibHeader header;
  // Holds the whole block, the 40-byte header included, and stays empty when there was no block to
  // read.
  std::vector<std::uint8_t> bytes;
  std::array<int, 4> pixel(int x, int y) const {
    const int step = header.bit_count / 8;
    // Rows are padded, so the stride can exceed width times step: five 24-bit pixels take 15 bytes
    // but a row takes 16. Rows also run bottom-up, so in an image three rows high y = 0 is stored
    // row 2.
    const std::size_t stride = platform::dib_stride(header.width, header.bit_count);
    const std::uint8_t* p = bytes.data() + 40 + stride * static_cast<std::size_t>(header.height - 1 - y) + step * x;
    return {p[0], p[1], p[2], step == 4 ? p[3] : 255};
  }
};

// Takes over the block: its bytes are copied and it is freed, so the handle is dead afterwards. If
// the lock gives null, the result has no bytes and its header must not be relied on.
Dib take(platform::MemHandle block) {
  Dib dib;
  const void* data = platform::mem_lock(block);
  if (data == nullptr) return dib;
  dib.bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + platform::mem_size(block));
  platform::mem_unlock(block);
  platform::mem_free(block);
  std::memcpy(&dib.header, dib.bytes.data(), 40);
  return dib;
}

// Puts a colour into the order of Dib::pixel, so the two can be compared directly.
std::array<int, 4> bgra(const QColor& c) { return {c.blue(), c.green(), c.red(), c.alpha()}; }

TEST(ImageFile, KeepsTheFilesOwnPixelKind) {
  ImageFolder folder;
  const QImage colours = gradient(5, 3, QImage::Format_RGB32);
  QImage translucent = gradient(5, 3, QImage::Format_ARGB32);
  // Four different values show the channel order as well as the alpha: 10, 20, 30, 77 comes back
  // as 30, 20, 10, 77.
  translucent.setPixelColor(1, 2, QColor(10, 20, 30, 77));

  const Dib png24 = take(CBusMDL::LoadImageFile(folder.save(colours, "rgb.png").c_str()));
  EXPECT_EQ(png24.header.bit_count, 24);
  EXPECT_EQ(png24.pixel(4, 2), bgra(colours.pixelColor(4, 2)));

  const Dib png32 = take(CBusMDL::LoadImageFile(folder.save(translucent, "argb.png").c_str()));
  ASSERT_EQ(png32.header.bit_count, 32);
  EXPECT_EQ(png32.pixel(1, 2), (std::array<int, 4>{30, 20, 10, 77}));
  EXPECT_EQ(png32.pixel(0, 0)[3], 255);

  // JPEG is lossy, so depth and size are compared but no pixel values.
  const Dib jpeg = take(CBusMDL::LoadImageFile(folder.save(colours, "a.jpg").c_str()));
  EXPECT_EQ(jpeg.header.bit_count, 24);
  EXPECT_EQ(jpeg.header.width, 5);
  EXPECT_EQ(jpeg.header.height, 3);

  const Dib bmp = take(CBusMDL::LoadImageFile(folder.save(colours, "a.bmp").c_str()));
  EXPECT_EQ(bmp.header.bit_count, 24);
  EXPECT_EQ(bmp.pixel(3, 1), bgra(colours.pixelColor(3, 1)));
}

TEST(ImageFile, PaletteAndGreyImagesAreDrawnOverMagenta) {
  ImageFolder folder;
  const Dib gif = take(CBusMDL::LoadImageFile(folder.write("t.gif", texture_test::two_by_two_gif()).c_str()));
  ASSERT_EQ(gif.header.bit_count, 24);
  EXPECT_EQ(gif.pixel(0, 0), (std::array<int, 4>{0, 0, 255, 255}));    // red
  EXPECT_EQ(gif.pixel(1, 0), (std::array<int, 4>{255, 0, 255, 255}));  // transparent: magenta
  EXPECT_EQ(gif.pixel(0, 1), (std::array<int, 4>{255, 0, 0, 255}));    // blue
  EXPECT_EQ(gif.pixel(1, 1), (std::array<int, 4>{0, 255, 0, 255}));    // green

  // Grey has nothing transparent for the magenta to show through; each pixel just becomes three
  // equal channels.
  QImage grey(4, 4, QImage::Format_Grayscale8);
  grey.fill(100);
  const Dib grey_png = take(CBusMDL::LoadImageFile(folder.save(grey, "g.png").c_str()));
  EXPECT_EQ(grey_png.header.bit_count, 24);
  EXPECT_EQ(grey_png.pixel(2, 2), (std::array<int, 4>{100, 100, 100, 255}));
}

TEST(ImageFile, ScrambledFileLoadsLikeThePlainOne) {
  ImageFolder folder;
  const std::string plain_path = folder.save(gradient(6, 4, QImage::Format_RGB32), "p.png");
  std::string bytes;
  {
    QFile file(QString::fromStdString(plain_path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    bytes.assign(all.constData(), static_cast<std::size_t>(all.size()));
  }
  // Scrambling works in place and makes the data kPegHeaderSize longer, so the buffer gets that
  // room beforehand and one byte to spare.
  std::string buffer = bytes + std::string(kPegHeaderSize + 1, '\0');
  const int length = peg_scramble(buffer.data(), static_cast<int>(bytes.size()), static_cast<int>(buffer.size()));
  ASSERT_EQ(length, static_cast<int>(bytes.size()) + kPegHeaderSize);
  // Drops the spare byte, so the file holds exactly the scrambled data.
  buffer.resize(static_cast<std::size_t>(length));
  const std::string scrambled_path = folder.write("s.png", buffer);
  const Dib plain = take(CBusMDL::LoadImageFile(plain_path.c_str()));
  const Dib scrambled = take(CBusMDL::LoadImageFile(scrambled_path.c_str()));
  // Two failed loads would both be empty and compare equal, so the plain one must have loaded.
  ASSERT_FALSE(plain.bytes.empty());
  EXPECT_EQ(scrambled.bytes, plain.bytes);
  // Nothing is left beside the files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(ImageFile, TruncatedCorruptAndHugeFilesGiveNothing) {
  ImageFolder folder;
  const QImage colours = gradient(40, 30, QImage::Format_RGB32);
  for (const char* name : {"c.png", "c.jpg", "c.bmp", "c.tif"}) {
    const std::string path = folder.save(colours, name);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    // Thirty bytes end a BMP inside its 54 bytes of headers, while half the file leaves those
    // headers whole and cuts into the pixels.
    for (const qsizetype keep : {qsizetype{30}, all.size() / 2}) {
      const std::string head(all.constData(), static_cast<std::size_t>(keep));
      const std::string cut = folder.write(std::string("cut_") + name, head);
      EXPECT_EQ(CBusMDL::LoadImageFile(cut.c_str()), nullptr) << name << " cut to " << keep;
    }
  }
  EXPECT_EQ(CBusMDL::LoadImageFile(folder.write("junk.png", std::string(100, 'x')).c_str()), nullptr);
  EXPECT_EQ(CBusMDL::LoadImageFile(folder.write("empty.gif", "").c_str()), nullptr);
  EXPECT_EQ(CBusMDL::LoadImageFile(folder.file("missing.png").c_str()), nullptr);
  // One past the largest accepted side; 16384 still loads below. One bit per pixel keeps such long
  // images small.
  EXPECT_EQ(CBusMDL::LoadImageFile(folder.save(QImage(16385, 1, QImage::Format_Mono), "wide.png").c_str()), nullptr);
  const Dib widest = take(CBusMDL::LoadImageFile(folder.save(QImage(1, 16384, QImage::Format_Mono), "tall.png").c_str()));
  EXPECT_EQ(widest.header.height, 16384);
  std::string gif = texture_test::two_by_two_gif();
  gif.resize(gif.size() - 8);  // inside the pixel data
  CBusMDL bridge;
  // Here a failure is 0, which no texture can have, as the numbers start at 1.
  EXPECT_EQ(bridge.GetFileTexture(folder.write("cut.gif", gif).c_str(), 0), 0);
  EXPECT_EQ(bridge.GetFileTexture(folder.file("missing.png").c_str(), 0), 0);
}

TEST(ImageTexture, SidesBecomePowersOfTwoByNearestPixels) {
  ImageFolder folder;
  QImage halves(300, 200, QImage::Format_RGB32);
  // Red above and blue below, so a picture stored upside down would be noticed.
  halves.fill(QColor(255, 0, 0));
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 300; ++x) halves.setPixelColor(x, y, QColor(0, 0, 255));
  _OfuBitmap bitmap;
  ASSERT_EQ(CBusMDL().LoadImageTexture(folder.save(halves, "h.bmp").c_str(), bitmap), 1);
  // 300 goes up to 512, and 200 to 256.
  EXPECT_EQ(bitmap.infoHeader.biWidth, 512);
  EXPECT_EQ(bitmap.infoHeader.biHeight, 256);
  EXPECT_EQ(bitmap.infoHeader.biBitCount, 24);
  ASSERT_EQ(bitmap.pixels.GetSize(), 512 * 256 * 3);
  // Bottom-up rows: row 0 is the blue bottom half, the last row red.
  EXPECT_EQ(bitmap.pixels[0], 255);
  EXPECT_EQ(bitmap.pixels[2], 0);
  EXPECT_EQ(bitmap.pixels[255 * 512 * 3 + 2], 255);
  // Rows 127 and 128 meet at the middle of the picture. Taking the nearest pixel keeps pure blue
  // next to pure red, where blending would mix them.
  EXPECT_EQ(bitmap.pixels[127 * 512 * 3], 255);
  EXPECT_EQ(bitmap.pixels[128 * 512 * 3 + 2], 255);

  _OfuBitmap long_one;
  ASSERT_EQ(CBusMDL().LoadImageTexture(folder.save(gradient(5000, 10, QImage::Format_RGB32), "l.png").c_str(), long_one), 1);
  // 5000 goes down to 4096 and not up to 8192, while the height of 10 goes up to 16.
  EXPECT_EQ(long_one.infoHeader.biWidth, 4096);
  EXPECT_EQ(long_one.infoHeader.biHeight, 16);
  _OfuBitmap small;
  ASSERT_EQ(CBusMDL().LoadImageTexture(folder.save(gradient(3, 3, QImage::Format_RGB32), "s.png").c_str(), small), 1);
  EXPECT_EQ(small.infoHeader.biWidth, 4);
  EXPECT_EQ(small.infoHeader.biHeight, 4);
  _OfuBitmap untouched;
  // A file that can't be loaded gives -1 and leaves the caller's bitmap as it was.
  EXPECT_EQ(CBusMDL().LoadImageTexture(folder.file("none.png").c_str(), untouched), -1);
  EXPECT_EQ(untouched.infoHeader.biWidth, 0);
}

TEST(FileTexture, OnePathOneTextureAndReloadByStamp) {
  ImageFolder folder;
  const std::string a = folder.save(gradient(8, 8, QImage::Format_RGB32), "a.png");
  const std::string b = folder.save(gradient(4, 4, QImage::Format_RGB32), "b.png");
  CBusMDL bridge;
  const int first = bridge.GetFileTexture(a.c_str(), 0);
  // Texture numbers start at 1, but Textures().At and the container's GetTexture count from 0, so
  // number 1 is entry 0 in both.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(bridge.GetFileTexture(b.c_str(), 0), 2);
  EXPECT_EQ(bridge.Textures().At(0).name, a);
  // The second call for a path finds the existing entry; the counts below stay at two.
  EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 0), first);
  EXPECT_EQ(bridge.Textures().Count(), 2);
  EXPECT_EQ(bridge.Textures().At(0).name, a);
  EXPECT_EQ(bridge.Modelar()->GetTexCount(), 2);

  // Unchanged stamp: nothing replaced, even where the pixels changed.
  const std::uint32_t stamp = bridge.Textures().At(0).stamp;
  EXPECT_NE(stamp, 0u);
  const auto loaded_time = std::filesystem::last_write_time(a);
  folder.save(gradient(32, 32, QImage::Format_RGB32), "a.png");
  // Saving moved the file's time, so it is set back to make the stamp match. The new side of 32
  // would give a reload away, as the held bitmap is still 8 wide.
  std::filesystem::last_write_time(a, loaded_time);
  EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 1), first);
  _OfuBitmap held;
  bridge.Modelar()->GetTexture(0, held);
  EXPECT_EQ(held.infoHeader.biWidth, 8);

  // A changed file under a new stamp replaces the bitmap, same number.
  folder.save(gradient(16, 16, QImage::Format_RGB32), "a.png");
  // Five seconds on top make the stamp differ however quickly the saves follow each other.
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
  // With 0 as second argument a known path returns its number and the changed stamp has no effect;
  // 1 asks for the reload.
  EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 0), first);  // no reload asked
  bridge.Modelar()->GetTexture(0, held);
  EXPECT_EQ(held.infoHeader.biWidth, 8);
  EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 1), first);
  bridge.Modelar()->GetTexture(0, held);
  EXPECT_EQ(held.infoHeader.biWidth, 16);
  EXPECT_NE(bridge.Textures().At(0).stamp, stamp);
  EXPECT_EQ(bridge.Modelar()->GetTexCount(), 2);

  // A replacement the container refuses keeps the old stamp for the next try.
  const std::uint32_t loaded = bridge.Textures().At(0).stamp;
  folder.write("a.png", "not an image");
  std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(10));
  // The number stays valid although the new content can't be decoded.
  EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 1), first);
  EXPECT_EQ(bridge.Textures().At(0).stamp, loaded);

  bridge.RemoveAll();
  // RemoveAll has to empty the path table and the container together, because the entries of one
  // stand for those of the other.
  EXPECT_EQ(bridge.Textures().Count(), 0);
  EXPECT_EQ(bridge.Modelar()->GetTexCount(), 0);
}

// New and replaced textures reach the container only through the upload
// that the next draw makes on request.
TEST(FileTexture, NewAndReloadedTexturesAskForAnUpload) {
  ImageFolder folder;
  const std::string a = folder.save(gradient(8, 8, QImage::Format_RGB32), "a.png");
  platform::WindowDesc desc;
  desc.rect = {0, 0, 32, 32};
  const platform::WindowHandle window = platform::create_window(desc);
  {
    // The inner scope ends the bridge first and then the target, both before the window they draw
    // to is destroyed.
    platform::gl::WindowTarget target(window);
    CBusMDL bridge(nullptr, &target);
    // Tells whether an upload was asked for and then draws. The flag is read before Draw because
    // the draw serves the request and clears it.
    const auto uploaded = [&] {
      const bool asked = bridge.ReinitializeRequested();
      bridge.Draw(&target);
      return asked;
    };
    // Clears whatever request the set-up left, so the checks below see just those made by the
    // texture calls.
    uploaded();
    ASSERT_FALSE(bridge.ReinitializeRequested());

    EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 0), 1);
    EXPECT_TRUE(uploaded());
    EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 1), 1);  // same stamp
    EXPECT_FALSE(uploaded());
    folder.save(gradient(16, 16, QImage::Format_RGB32), "a.png");
    // The later time changes the stamp, without which the call would do as little as the one
    // before it.
    std::filesystem::last_write_time(a, std::filesystem::last_write_time(a) + std::chrono::seconds(5));
    EXPECT_EQ(bridge.GetFileTexture(a.c_str(), 1), 1);
    EXPECT_TRUE(uploaded());

    // Every one of the program's pictures; a second use of a name
    // replaces its bitmap without an upload of its own.
    const char* pictures[] = {
        "JCOM_DISP_MAX", "JCOM_DISP_REDRAW", "JCOM_DISP_TRANCEPARENT", "JCOM_DISP_WIRE", "JCOM_MLX",
        "JCOM_MLXY",     "JCOM_MLY",         "JCOM_MLZ",               "JCOM_MTX",       "JCOM_MTXY",
        "JCOM_MTY",      "JCOM_MTZ",         "JCOM_PLAY_STOP",         "JCOM_RLX",       "JCOM_RLY",
        "JCOM_RLZ",      "JCOM_RTX",         "JCOM_RTY",               "JCOM_RTZ",       "JCOM_VIEW_AROUND",
        "JCOM_VIEW_CENTER", "JCOM_VIEW_HEAD", "JCOM_VIEW_TSUBAME",     "JCOM_VIEW_WALK"};
    // The image file already holds number 1, so the 24 pictures take 2 to 25 in the order of the
    // list.
    int number = 1;
    for (const char* name : pictures) {
      EXPECT_EQ(bridge.GetResourceTexture(name), ++number) << name;
      EXPECT_TRUE(uploaded()) << name;
    }
    // JCOM_MLX is fifth in the list and so keeps number 6.
    EXPECT_EQ(bridge.GetResourceTexture("JCOM_MLX"), 6);
    EXPECT_FALSE(uploaded());
    // An unknown name gives -1 and adds nothing, so the container stays at 25 textures.
    EXPECT_EQ(bridge.GetResourceTexture("JCOM_NONE"), -1);
    EXPECT_EQ(bridge.Modelar()->GetTexCount(), 25);

    // A text texture comes after the 25 and asks for an upload as well.
    EXPECT_GT(bridge.MakeTextTexture("[text=0:AB:0:0:100"), 25);
    EXPECT_TRUE(uploaded());
    bridge.RemoveAll();
  }
  platform::destroy_window(window);
}

}  // namespace
