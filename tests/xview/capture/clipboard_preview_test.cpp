// The clipboard picture and the preview a save leaves beside the model,
// decoded by Qt's BMP and PNG readers.
#include <QImage>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clipboard/clipboard.h"
#include "platform/dib.h"
#include "tests/xview/capture/capture_view.h"

namespace {

using namespace capture_test;
namespace fs = std::filesystem;

using ClipboardImageTest = CaptureView;

TEST_F(ClipboardImageTest, DecodesToTheWindowsLastFrame) {
  auto previous = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  box({0, 0, 0}, 400, kRed);
  view.Redraw(0);
  ASSERT_EQ(view.CopyImageToClipboard(), 1);
  ASSERT_TRUE(platform::clipboard_open());
  platform::MemHandle block = platform::clipboard_get_data(platform::kClipDib);
  ASSERT_NE(block, nullptr);
  const auto* data = static_cast<const char*>(platform::mem_lock(block));
  std::string file = "BM" + std::string(12, '\0') + std::string(data, platform::mem_size(block));
  platform::mem_unlock(block);
  platform::clipboard_close();
  file[10] = 54;  // the pixels' offset in the file
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP");
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.width(), kWidth);
  ASSERT_EQ(image.height(), kHeight);
  int differing = 0;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) {
      const QRgb q = image.pixel(x, y);
      differing += Rgb{qRed(q), qGreen(q), qBlue(q)} != window_pixel(x, y) ? 1 : 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(reddish(window_pixel(kWidth / 2, kHeight / 2)));
  platform::set_clipboard_store(std::move(previous));
}

class PreviewTest : public CaptureView {
 protected:
  int save() {
    const double corner[3] = {-200, -200, -200};
    view.CreateBoxTrunk(corner, 400, 400, 400, 0, kRed);
    view.Redraw(0);
    view.SetRootModified();
    return view.SaveModel(path("room.fig").c_str(), 1);
  }
};

TEST_F(PreviewTest, SaveWritesThePreviewBesideTheModelOverAnOlderOne) {
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(path("room.png")), "PNG");
  ASSERT_EQ(save(), 1);
  const QImage preview(QString::fromStdString(path("room.png")), "PNG");
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.width(), 100);
  EXPECT_EQ(preview.height(), 250);
  // The box in the middle; the background colour is the transparent one.
  const QRgb middle = preview.pixel(50, 125);
  EXPECT_TRUE(reddish({qRed(middle), qGreen(middle), qBlue(middle)}));
  EXPECT_EQ(qAlpha(middle), 255);
  EXPECT_EQ(qAlpha(preview.pixel(1, 1)), 0);
  EXPECT_FALSE(fs::exists(folder.path() / "room"));
}

// Peak resident memory of the process so far, in KiB.
long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The preview is a thumbnail of at most 1,024 pixels on its longer side,
// aspect kept, at any size the settings allow: 8,192 x 6,144 once took
// hundreds of megabytes for every save.
TEST_F(PreviewTest, LargeSizesAreScaledDownToAThumbnail) {
  // A thumbnail larger than the window is rendered off screen: the largest
  // one starts that renderer first, whose own start-up is not the preview's.
  view.m_image_width = 1024;
  view.m_image_height = 1024;
  ASSERT_EQ(save(), 1);
  const long before = peak_kib();
  struct Case {
    int width, height, png_width, png_height;
  };
  const Case cases[] = {{8192, 6144, 1024, 768}, {16, 8192, 2, 1024}, {1025, 1024, 1024, 1023}, {1024, 1024, 1024, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    view.m_image_width = c.width;
    view.m_image_height = c.height;
    ASSERT_EQ(save(), 1);
    const QImage preview(QString::fromStdString(path("room.png")), "PNG");
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.width(), c.png_width);
    EXPECT_EQ(preview.height(), c.png_height);
  }
  EXPECT_LT(peak_kib() - before, 128 * 1024);
}

// A model only its owner may read keeps its mode through a save, and its
// preview, new or written over a more open one, shows no more than it.
TEST_F(PreviewTest, APrivateModelAndItsPreviewStayPrivate) {
  const mode_t umask_before = ::umask(022);
  const auto mode_of = [](const std::string& file) {
    return static_cast<unsigned>(fs::status(file).permissions() & fs::perms::mask);
  };
  // Written once: the second save goes over the file the first one wrote,
  // which a rewrite by another hand would turn into a question.
  std::ofstream(path("room.fig")) << "trunk\r\n";
  fs::permissions(path("room.fig"), fs::perms(0600));
  for (const bool older_preview : {false, true}) {
    SCOPED_TRACE(older_preview ? "over an older preview" : "a new preview");
    fs::remove(path("room.png"));
    if (older_preview) QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(path("room.png")), "PNG");
    ASSERT_EQ(save(), 1);
    EXPECT_EQ(mode_of(path("room.fig")), 0600u);
    ASSERT_TRUE(fs::exists(path("room.png")));
    EXPECT_EQ(mode_of(path("room.png")), 0600u);
  }
  ::umask(umask_before);
}

TEST_F(PreviewTest, SwitchOffWritesNoPreview) {
  view.m_image_make_sw = 0;
  ASSERT_EQ(save(), 1);
  EXPECT_TRUE(fs::exists(path("room.fig")));
  EXPECT_FALSE(fs::exists(path("room.png")));
}

}  // namespace
