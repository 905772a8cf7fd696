/*
 * Runs the clipboard through its free functions over a replaceable store: an in-memory one and one
 * backed by Qt's clipboard. The fixture swaps in a fresh store, counts the live memory blocks and
 * expects the same count after the old store is back, so a leaked block fails the test that made
 * it. Behaviour common to both stores is tested with a parameter; the exchange with other programs
 * is tested on the Qt store alone, by reading and writing QGuiApplication's clipboard directly.
 * Data can be set or fetched only between open and close, and a fetched block must not be used
 * after the close.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstring>
#include <string>

#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/qt_clipboard_store.h"
#include "platform/dc/metafile_dc.h"
#include "platform/dc/raster_dc.h"
#include "platform/dib.h"
#include "platform/window/registered_names.h"

#include <QMimeData>

#include <algorithm>

namespace platform {
namespace {

// Copies the bytes into a new movable block, the form clipboard_set_data takes. A successful set
// hands the block to the clipboard; after a refusal the caller still has to free it.
MemHandle block_of(const void* bytes, std::size_t size) {
  MemHandle h = mem_alloc(kMemMoveable | kMemZeroInit, size);
  std::memcpy(mem_lock(h), bytes, size);
  mem_unlock(h);
  return h;
}

// Reads up to the first NUL, so the block must hold a terminated text. A block that cannot be
// locked gives an empty string.
std::string text_of(MemHandle h) {
  const char* p = static_cast<const char*>(mem_lock(h));
  std::string s = p ? std::string(p) : std::string();
  mem_unlock(h);
  return s;
}

const char kNihongo[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語 in CP932

// Runs on a fresh store and puts the previous one back afterwards.
class ClipboardFixture : public ::testing::Test {
 protected:
  // Empties the new store before counting, since the Qt store may start with content left on the
  // application's clipboard. The block count taken here is the baseline for TearDown.
  void use(bool qt) {
    previous_ = set_clipboard_store(qt ? make_qt_clipboard_store() : make_memory_clipboard_store());
    ASSERT_TRUE(clipboard_open());
    clipboard_empty();
    clipboard_close();
    blocks_ = mem_live_blocks();
  }
  void TearDown() override {
    // A test may end with the clipboard open, or stop early at a failed ASSERT, so the session is
    // closed here before the stores are swapped. The blocks are counted last, once the test's
    // store has been replaced.
    clipboard_close();
    set_clipboard_store(std::move(previous_));
    EXPECT_EQ(mem_live_blocks(), blocks_);
  }
  std::unique_ptr<ClipboardStore> previous_;
  std::size_t blocks_ = 0;
};

// The parameter picks the store: false for the memory one, true for Qt's.
class ClipboardTest : public ClipboardFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { use(GetParam()); }
};

TEST_P(ClipboardTest, OpenIsExclusiveAndDataNeedItOpen) {
  MemHandle text = block_of("abc", 4);
  EXPECT_FALSE(clipboard_set_data(kClipText, text));  // closed: caller keeps it
  EXPECT_EQ(mem_free(text), nullptr);
  EXPECT_EQ(clipboard_get_data(kClipText), nullptr);
  EXPECT_TRUE(clipboard_open());
  // A second open is refused even to the same caller. Opens do not nest, so one close ends the
  // session and the next close fails.
  EXPECT_FALSE(clipboard_open());
  EXPECT_TRUE(clipboard_close());
  EXPECT_FALSE(clipboard_close());
}

TEST_P(ClipboardTest, FormatsStayTogetherUntilEmptied) {
  ASSERT_TRUE(clipboard_open());
  // The sizeof counts the closing NUL, which text_of relies on when the block is read back.
  EXPECT_TRUE(clipboard_set_data(kClipText, block_of(kNihongo, sizeof kNihongo)));
  // Setting a second format must not drop the first: both are read back below, and both go only
  // with clipboard_empty in the next session.
  EXPECT_TRUE(clipboard_set_data(0xC123, block_of("\x01\x02\x03", 3)));
  MemHandle got = clipboard_get_data(kClipText);
  EXPECT_EQ(text_of(got), kNihongo);
  MemHandle custom = clipboard_get_data(0xC123);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(std::memcmp(mem_lock(custom), "\x01\x02\x03", 3), 0);
  mem_unlock(custom);
  EXPECT_TRUE(clipboard_has_format(0xC123));
  EXPECT_TRUE(clipboard_close());
  EXPECT_EQ(mem_lock(got), nullptr);  // handed-out blocks end with the session

  ASSERT_TRUE(clipboard_open());
  EXPECT_TRUE(clipboard_empty());
  EXPECT_FALSE(clipboard_has_format(kClipText));
  EXPECT_FALSE(clipboard_has_format(0xC123));
  EXPECT_EQ(clipboard_get_data(kClipText), nullptr);
}

// Follows a metafile through its changes of owner: registered here, taken over by the clipboard on
// set, handed out under a handle that works while the session lasts, and dead after the close.
TEST_P(ClipboardTest, MetafilePictureTravelsWithItsRecords) {
  MetafileDc recorder;
  recorder.set_map_mode(kMapAnisotropic);
  recorder.set_window_ext(2540, 2540);
  // Maps 2540 logical units onto 96 pixels, so the rectangle up to x = 1270 covers pixels 0 to 47.
  // That is why x = 10 must be black and x = 80 white in the checks below.
  recorder.set_viewport_ext(96, 96);
  recorder.select_object(stock_object(kStockBlackBrush));
  recorder.rectangle(0, 0, 1270, 2540);
  recorder.select_object(stock_object(kStockWhiteBrush));
  const MetafileHandle handle = metafile_register(recorder.close());
  MetafilePicture picture;
  picture.x_ext = 2540;  // one inch square
  picture.y_ext = 2540;
  picture.metafile = reinterpret_cast<std::uintptr_t>(handle);

  ASSERT_TRUE(clipboard_open());
  ASSERT_TRUE(clipboard_set_data(kClipMetafilePicture, block_of(&picture, sizeof picture)));
  EXPECT_EQ(metafile_get(handle), nullptr);  // the clipboard took it over
  // A picture naming no live metafile is refused; the caller keeps it.
  MemHandle stale = block_of(&picture, sizeof picture);
  // The picture still holds the first handle, which no longer names a metafile, so the set must
  // fail and leave the block to be freed here.
  EXPECT_FALSE(clipboard_set_data(kClipMetafilePicture, stale));
  mem_free(stale);

  MemHandle got = clipboard_get_data(kClipMetafilePicture);
  ASSERT_NE(got, nullptr);
  MetafilePicture back;
  std::memcpy(&back, mem_lock(got), sizeof back);
  mem_unlock(got);
  EXPECT_EQ(back.map_mode, kMapAnisotropic);
  EXPECT_EQ(back.x_ext, 2540);
  // The handle is taken from the returned picture, not from the first registration, whose handle
  // ended when the clipboard took the metafile.
  const auto metafile = metafile_get(reinterpret_cast<MetafileHandle>(static_cast<std::uintptr_t>(back.metafile)));
  ASSERT_NE(metafile, nullptr);
  RasterDc dc(96, 96);
  dc.image().fill(Qt::white);
  EXPECT_TRUE(metafile->play(dc));
  EXPECT_EQ(dc.get_pixel(10, 50), 0u);
  EXPECT_EQ(dc.get_pixel(80, 50), rgb(255, 255, 255));
  clipboard_close();
  // The handle given out with the picture ends with the session, as the memory blocks do.
  EXPECT_EQ(metafile_get(reinterpret_cast<MetafileHandle>(static_cast<std::uintptr_t>(back.metafile))), nullptr);

  if (GetParam()) {
    // Other programs get the picture drawn at 96 pixels per inch.
    const QImage image = QGuiApplication::clipboard()->image();
    // The extents are in hundredths of a millimetre, so 2540 is one inch and the image must be 96
    // pixels each way.
    ASSERT_EQ(image.size(), QSize(96, 96));
    EXPECT_EQ(image.pixel(10, 50) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(80, 50) & 0xFFFFFF, 0xFFFFFFu);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ClipboardTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Qt" : "Memory"; });

class QtClipboardTest : public ClipboardFixture {
 protected:
  void SetUp() override { use(true); }
};

TEST_F(QtClipboardTest, ShiftJisTextReachesOtherProgramsAsUnicode) {
  ASSERT_TRUE(clipboard_open());
  clipboard_empty();
  // The block holds CP932 bytes, while Qt's clipboard must offer the same text as Unicode.
  ASSERT_TRUE(clipboard_set_data(kClipText, block_of(kNihongo, sizeof kNihongo)));
  clipboard_close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("日本語"));

  // Text another program put there reads back in both text formats.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("表A"));
  ASSERT_TRUE(clipboard_open());
  // The first character is 95 5C in CP932, and its second byte is also the ASCII backslash, so a
  // conversion working byte by byte would spoil it. The literal is split because A is a hex digit
  // and would otherwise join the escape before it.
  EXPECT_EQ(text_of(clipboard_get_data(kClipText)), "\x95\x5c" "A");
  MemHandle wide = clipboard_get_data(kClipUnicodeText);
  ASSERT_NE(wide, nullptr);
  const auto* units = static_cast<const char16_t*>(mem_lock(wide));
  EXPECT_EQ(std::u16string(units), u"表A");
  mem_unlock(wide);
  clipboard_close();
}

TEST_F(QtClipboardTest, DibTravelsAsAnImage) {
  std::vector<std::uint8_t> dib = make_dib24(2, 2);
  // Bottom row: red, green; top row: blue, white (bytes are blue, green, red).
  const std::uint8_t bottom[6] = {0, 0, 255, 0, 255, 0};
  const std::uint8_t top[6] = {255, 0, 0, 255, 255, 255};
  std::memcpy(dib.data() + 40, bottom, 6);
  // The pixels follow a 40-byte header. A row of two 24-bit pixels is 6 bytes padded to 8, so the
  // upper row starts at 48.
  std::memcpy(dib.data() + 48, top, 6);
  ASSERT_TRUE(clipboard_open());
  clipboard_empty();
  ASSERT_TRUE(clipboard_set_data(kClipDib, block_of(dib.data(), dib.size())));
  clipboard_close();
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.size(), QSize(2, 2));
  // Image rows count from the top while the DIB's count from the bottom, so y = 0 must show the
  // blue and white row stored second.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);

  // A picture from elsewhere comes back as a DIB.
  QImage other(3, 1, QImage::Format_RGB32);
  other.fill(QColor(10, 20, 30));
  QGuiApplication::clipboard()->setImage(other);
  ASSERT_TRUE(clipboard_open());
  MemHandle got = clipboard_get_data(kClipDib);
  ASSERT_NE(got, nullptr);
  const auto* bytes = static_cast<const std::uint8_t*>(mem_lock(got));
  DibHeader h;
  std::memcpy(&h, bytes, sizeof h);
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, 1);
  // The first pixel follows the header in blue, green, red order: QColor(10, 20, 30) gives 30 at
  // byte 40 and 10 at byte 42.
  EXPECT_EQ(bytes[40], 30);
  EXPECT_EQ(bytes[42], 10);
  mem_unlock(got);
  clipboard_close();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(QtClipboardTest, RegisteredFormatsTravelByName) {
  const unsigned format = register_name("exeldata-7");
  ASSERT_NE(format, 0u);
  ASSERT_TRUE(clipboard_open());
  clipboard_empty();
  // The 9 bytes are the 8 letters and their NUL; the data must come back through the MIME type
  // with the NUL included.
  ASSERT_TRUE(clipboard_set_data(format, block_of("ExelData", 9)));
  clipboard_close();

  // Another program finds it under the name, whatever number it got here.
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  // The type spells the registered name in hex after a fixed prefix, so it does not depend on the
  // number register_name returned.
  const QString type = QStringLiteral("application/x-kobu-registered-") +
                       QString::fromLatin1(QByteArray("exeldata-7").toHex());
  EXPECT_TRUE(mime->hasFormat(type));
  EXPECT_EQ(mime->data(type), QByteArray("ExelData", 9));

  ASSERT_TRUE(clipboard_open());
  const auto formats = clipboard_formats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end());
  EXPECT_EQ(text_of(clipboard_get_data(format)), "ExelData");
  clipboard_close();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A registered name that is itself a media type is offered under that very name, without the
// prefix and hex used for other names.
TEST_F(QtClipboardTest, RegisteredMediaTypesAreOfferedAsThemselves) {
  const unsigned wmf = register_name("image/x-wmf");
  ASSERT_TRUE(clipboard_open());
  clipboard_empty();
  ASSERT_TRUE(clipboard_set_data(wmf, block_of("\xD7\xCD\xC6\x9A", 4)));
  clipboard_close();
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/x-wmf")), QByteArray("\xD7\xCD\xC6\x9A", 4));
  ASSERT_TRUE(clipboard_open());
  EXPECT_TRUE(clipboard_has_format(wmf));
  clipboard_close();
  // A media type nobody registered here does not become a format.
  EXPECT_EQ(registered_number("image/x-unheard-of"), 0u);
}

}  // namespace
}  // namespace platform
