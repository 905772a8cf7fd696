// Reads a DXF file with dxflib and prints what it found, one item a line:
//   LAYER name | LTYPE name dashes | LIMMIN x y | LIMMAX x y
//   LINE layer colour linetype x1 y1 x2 y2
//   CIRCLE layer colour linetype cx cy r
//   ARC layer colour linetype cx cy r start end
//   TEXT layer colour x y ax ay height xscale hjust vjust angle style text
// Exit status 2 when dxflib cannot read the file.

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class Printer : public DL_CreationAdapter {
 public:
  void addLayer(const DL_LayerData& d) override { std::printf("LAYER %s\n", d.name.c_str()); }
  void addLinetype(const DL_LinetypeData& d) override {
    std::printf("LTYPE %s %d\n", d.name.c_str(), d.numberOfDashes);
  }
  void addLine(const DL_LineData& d) override {
    head("LINE");
    std::printf(" %.6f %.6f %.6f %.6f\n", d.x1, d.y1, d.x2, d.y2);
  }
  void addCircle(const DL_CircleData& d) override {
    head("CIRCLE");
    std::printf(" %.6f %.6f %.6f\n", d.cx, d.cy, d.radius);
  }
  void addArc(const DL_ArcData& d) override {
    head("ARC");
    std::printf(" %.6f %.6f %.6f %.6f %.6f\n", d.cx, d.cy, d.radius, d.angle1, d.angle2);
  }
  void addText(const DL_TextData& d) override {
    std::printf("TEXT %s %d %.6f %.6f %.6f %.6f %.6f %.6f %d %d %.6f %s %s\n", attributes.getLayer().c_str(),
                attributes.getColor(), d.ipx, d.ipy, d.apx, d.apy, d.height, d.xScaleFactor, d.hJustification,
                d.vJustification, d.angle * 180.0 / M_PI, d.style.c_str(), d.text.c_str());
  }
  void setVariableVector(const std::string& key, double v1, double v2, double, int) override {
    if (key == "$LIMMIN" || key == "$LIMMAX") std::printf("%s %.6f %.6f\n", key.c_str() + 1, v1, v2);
  }

 private:
  void head(const char* name) {
    std::printf("%s %s %d %s", name, attributes.getLayer().c_str(), attributes.getColor(),
                attributes.getLinetype().c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Printer printer;
  DL_Dxf reader;
  if (!reader.in(argv[1], &printer)) return 2;
  return 0;
}
