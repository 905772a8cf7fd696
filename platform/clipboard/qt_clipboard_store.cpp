/*
 * Maps numeric clipboard formats to MIME types on the desktop's clipboard and back. A put rebuilds
 * the whole MIME object from the types already there and the new data, adding text or an image
 * that other programs can read where the format allows it. A take prefers the bytes under the
 * format's own type and otherwise converts the desktop's text or image. mime_for and format_of
 * must stay in step, since formats lists through one what take looks up through the other.
 * DesktopClipboard installs this store for its lifetime.
 */
#include "platform/clipboard/qt_clipboard_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/dc/dib_image.h"
#include "platform/dc/metafile.h"
#include "platform/dc/raster_dc.h"
#include "platform/text_codec.h"
#include "platform/window/registered_names.h"

namespace platform {
namespace {

const QString kSjisMime = QStringLiteral("application/x-kobu-cp932-text");
const QString kDibMime = QStringLiteral("application/x-kobu-dib");
const QString kFormatPrefix = QStringLiteral("application/x-kobu-format-");
// Registered numbers differ from run to run and program to program; their
// names do not, so other programs meet them by name.
const QString kRegisteredPrefix = QStringLiteral("application/x-kobu-registered-");

QString mime_for(unsigned format) {
  if (format == kClipText) return kSjisMime;
  if (format == kClipDib) return kDibMime;
  if (const auto name = registered_name(format)) {
    // A name that is itself a media type ("image/x-wmf") is what other
    // programs look for.
    if (name->find('/') != std::string::npos) return QString::fromStdString(*name);
    // Hex keeps characters that do not belong in a MIME type out of it: the name "Ab c" becomes
    // 41622063, which format_of decodes.
    return kRegisteredPrefix + QString::fromLatin1(QByteArray::fromStdString(*name).toHex());
  }
  return kFormatPrefix + QString::number(format);
}

// The format a clipboard type stands for in this run; 0 for none.
unsigned format_of(const QString& type) {
  bool ok = false;
  // The private types have one slash too, so they are kept out of this lookup and decoded below.
  if (type.count(QLatin1Char('/')) == 1 && !type.startsWith(QStringLiteral("application/x-kobu-"))) {
    const QByteArray name = type.toLatin1();
    if (const unsigned id = registered_number(std::string_view(name.constData(), static_cast<std::size_t>(name.size()))))
      return id;
  }
  if (type.startsWith(kRegisteredPrefix)) {
    const QByteArray name = QByteArray::fromHex(type.mid(kRegisteredPrefix.size()).toLatin1());
    return register_name(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
  }
  if (type.startsWith(kFormatPrefix)) {
    const unsigned id = type.mid(kFormatPrefix.size()).toUInt(&ok);
    return ok ? id : 0;
  }
  // The private text and DIB types end here as 0; formats() reports them by its own tests.
  return 0;
}

QByteArray to_bytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A stored picture drawn for programs that take images: its extents are
// hundredths of a millimetre, drawn at 96 pixels per inch.
QImage render_picture(const std::vector<std::uint8_t>& bytes) {
  MetafilePicture picture;
  if (bytes.size() < sizeof picture) return {};
  std::memcpy(&picture, bytes.data(), sizeof picture);
  // An extent of 2540, one inch, gives 96 pixels; 100 gives 3.78, cut to 3. Zero and negative
  // extents become 0 and yield no image, and the cap of 4096 bounds the size of the canvas.
  const int width = static_cast<int>(std::clamp(picture.x_ext * 96.0 / 2540.0, 0.0, 4096.0));
  const int height = static_cast<int>(std::clamp(picture.y_ext * 96.0 / 2540.0, 0.0, 4096.0));
  if (width < 1 || height < 1) return {};
  RasterDc dc(width, height);
  dc.image().fill(Qt::white);
  dc.set_map_mode(kMapAnisotropic);
  // The window spans the full extents even where the pixel size was capped, so a huge picture is
  // shrunk to fit, not cut off.
  dc.set_window_ext(picture.x_ext, picture.y_ext);
  dc.set_viewport_ext(width, height);
  Metafile(std::vector<std::uint8_t>(bytes.begin() + sizeof picture, bytes.end())).play(dc);
  return dc.image();
}

std::vector<std::uint8_t> from_bytes(const QByteArray& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Text up to its first NUL.
std::string_view until_nul(const std::vector<std::uint8_t>& bytes) {
  const auto* chars = reinterpret_cast<const char*>(bytes.data());
  // Without a NUL the whole block is the text, and nothing past its end is read. The view points
  // into `bytes` and must not outlive it.
  return std::string_view(chars, strnlen(chars, bytes.size()));
}

class QtStore : public ClipboardStore {
 public:
  void clear() override { QGuiApplication::clipboard()->clear(); }

  bool put(unsigned format, const std::vector<std::uint8_t>& bytes) override {
    // The new contents are gathered apart and reach the clipboard only at the end, so a refused
    // DIB leaves it unchanged.
    auto mime = std::make_unique<QMimeData>();
    // Keep what is there already: the caller empties first when it wants.
    if (const QMimeData* current = QGuiApplication::clipboard()->mimeData())
      for (const QString& type : current->formats()) mime->setData(type, current->data(type));
    switch (format) {
      case kClipText:
        mime->setData(kSjisMime, to_bytes(bytes));
        mime->setText(QString::fromStdString(cp932_to_utf8(until_nul(bytes))));
        break;
      case kClipUnicodeText: {
        // An odd last byte is dropped: 7 bytes give 3 units. The text then stops at its first zero
        // unit, or keeps its full length if it has none.
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        mime->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
        break;
      }
      case kClipDib: {
        const QImage image = image_from_dib(bytes.data(), bytes.size());
        if (image.isNull()) return false;
        mime->setData(kDibMime, to_bytes(bytes));
        mime->setImageData(image);
        break;
      }
      case kClipMetafilePicture: {
        mime->setData(mime_for(format), to_bytes(bytes));
        const QImage image = render_picture(bytes);
        // The drawing gives way to an image already there, such as that of a DIB put earlier; a
        // DIB put later replaces the drawing.
        if (!image.isNull() && !mime->hasImage()) mime->setImageData(image);
        break;
      }
      default: mime->setData(mime_for(format), to_bytes(bytes));
    }
    // The clipboard takes ownership of the object, hence the release.
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
  }

  std::optional<std::vector<std::uint8_t>> take(unsigned format) const override {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) return std::nullopt;
    if (mime->hasFormat(mime_for(format))) {
      std::vector<std::uint8_t> bytes = from_bytes(mime->data(mime_for(format)));
      // The stored bytes need not end in a NUL, so one is added; a block that already had one
      // comes back a byte longer.
      if (format == kClipText) bytes.push_back(0);
      return bytes;
    }
    if ((format == kClipText || format == kClipUnicodeText) && mime->hasText()) {
      const std::string utf8 = mime->text().toStdString();
      std::vector<std::uint8_t> bytes;
      if (format == kClipText) {
        const std::string sjis = utf8_to_cp932(utf8);
        bytes.assign(sjis.begin(), sjis.end());
        bytes.push_back(0);
      } else {
        const std::u16string wide = utf8_to_utf16(utf8);
        // The extra unit, zeroed by resize, is the terminator: two units of text give 6 bytes.
        bytes.resize((wide.size() + 1) * 2, 0);
        std::memcpy(bytes.data(), wide.data(), wide.size() * 2);
      }
      return bytes;
    }
    // Without private DIB bytes the image is converted, so a picture's drawing can be taken as a
    // DIB as well.
    if (format == kClipDib && mime->hasImage()) {
      const QImage image = qvariant_cast<QImage>(mime->imageData());
      if (!image.isNull()) return dib_from_image(image);
    }
    return std::nullopt;
  }

  std::vector<unsigned> formats() const override {
    std::vector<unsigned> out;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr) return out;
    if (mime->hasText() || mime->hasFormat(kSjisMime)) out.insert(out.end(), {kClipText, kClipUnicodeText});
    if (mime->hasImage() || mime->hasFormat(kDibMime)) out.push_back(kClipDib);
    for (const QString& type : mime->formats())
      if (const unsigned id = format_of(type)) out.push_back(id);
    return out;
  }
};

}  // namespace

std::unique_ptr<ClipboardStore> make_qt_clipboard_store() { return std::make_unique<QtStore>(); }

DesktopClipboard::DesktopClipboard() : previous_(set_clipboard_store(make_qt_clipboard_store())) {}

// The swap hands back the Qt store, which is destroyed here, and frees the blocks still handed
// out.
DesktopClipboard::~DesktopClipboard() { set_clipboard_store(std::move(previous_)); }

}  // namespace platform
