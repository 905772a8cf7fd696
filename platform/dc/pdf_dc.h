#pragma once
// Printer target: pages of a PDF file. Shapes and text are drawn as
// vectors in device pixels at the page resolution; raster operations other
// than plain colours do not apply to paper and draw as copies.

#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <string>

#include "platform/dc/drawing_dc.h"

namespace platform {

class PdfDc : public DrawingDc {
 public:
  // A4 portrait at `dpi` unless `page_mm` gives another size.
  PdfDc(const std::string& path, int dpi = 300, QSizeF page_mm = QSizeF(210, 297));
  // Pages of a paged device set up by its owner (a printer), who keeps it.
  PdfDc(QPagedPaintDevice& device, int dpi);
  ~PdfDc() override;

  bool ok() const { return painter_ && painter_->isActive(); }
  bool new_page();
  // Closes the document; true when it was written.
  bool finish();

 protected:
  DcSize device_size() const override;
  int device_dpi() const override { return dpi_; }
  void dev_polyline(const std::vector<DcPoint>& points, bool closed) override;
  void dev_rectangle(DcRect rect) override;
  void dev_ellipse(DcRect rect) override;
  void dev_arc(DcRect rect, DcPoint start, DcPoint end) override;
  void dev_polygon(const std::vector<DcPoint>& points) override;
  bool dev_flood_fill(DcPoint seed, ColorRef color, int type) override;
  void dev_set_pixel(DcPoint p, ColorRef color) override;
  ColorRef dev_get_pixel(DcPoint p) const override;
  void dev_text(DcPoint origin, const LogFont& font, std::string_view text) override;
  int dev_dib(DcRect dest, DcRect src, const DibHeader& header, const std::uint8_t* bits) override;

 private:
  // Sets pen and brush for a shape; false when the raster operation
  // leaves the page unchanged.
  bool prepare(bool with_brush);
  std::optional<QColor> ink(ColorRef color) const;

  int dpi_;
  std::unique_ptr<QPdfWriter> writer_;  // null on a device of another owner
  QPagedPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace platform
