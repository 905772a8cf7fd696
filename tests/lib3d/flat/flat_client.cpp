// A program of its own that sees only the public headers of the 3D library
// and links only libkobu3d.so: it drives the flat interface from opening
// models to drawing, picking and a saved file read back. Prints every
// failed check and exits 1 when there was one.
//
// Usage: lib3d_flat_client <writable directory>

#include "kobu3d/o3dx.h"
#include "kobu3d/offscreen_dc.h"

#include <cstdio>
#include <string>

namespace {

// Decides the exit status at the end of main.
int g_failures = 0;

// Reports a failure and carries on, so one run lists all failed checks. Code that cannot go on
// without a result has to test it itself, as main does for the device context.
void check(bool ok, const char* what) {
  if (ok) return;
  ++g_failures;
  std::printf("FAILED: %s\n", what);
}

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Looking along +y at the middle of a 2-unit square column standing on the origin.
const double kCamera[10] = {0, -12, 1, 0, 0, 1, 30, 1, 100, double(kWidth) / kHeight};

// Compares the channels with each other and not with fixed values, because lighting may change the
// brightness of the material. Green has to lead both other channels by more than 60 of 255.
bool greenish(const unsigned char rgb[3]) { return rgb[1] > rgb[0] + 60 && rgb[1] > rgb[2] + 60; }
// The background is set to pure blue, so close absolute limits are enough here.
bool blue(const unsigned char rgb[3]) { return rgb[2] > 200 && rgb[0] < 30 && rgb[1] < 30; }

// Draws handle on dc and reads the centre pixel and a corner pixel.
void draw_and_read(long handle, O3duDC& dc, unsigned char centre[3], unsigned char corner[3]) {
  check(O3dxDrawModel(handle, dc) == 1, "drawing an open model returns 1");
  check(Kobu3dOffscreenPixel(dc, kWidth / 2, kHeight / 2, centre) == 1, "the centre pixel can be read");
  check(Kobu3dOffscreenPixel(dc, 1, 1, corner) == 1, "the corner pixel can be read");
}

void invalid_handles_do_nothing(O3duDC& dc) {
  // The geometry is valid, so only the handle can be the reason for a refusal.
  const double outline[6] = {0, 0, 1, 0, 0, 1};
  const double a[3] = {0, 0, 0};
  const double b[3] = {0, 0, 1};
  double camera[10] = {};
  // Handles run from 0 to 15; these two lie just outside either end.
  for (long bad : {-1L, 16L}) {
    check(O3dxDrawModel(bad, dc) == 0, "drawing an invalid handle returns 0");
    check(O3dxAddExtruded(bad, outline, 3, a, b) == nullptr, "adding to an invalid handle returns null");
    check(O3dxGetCamera(bad, camera) == 0 && camera[0] == 0.0, "an invalid handle leaves the camera array");
    check(O3dxAddPrimitive(bad) == nullptr, "an invalid handle adds no primitive");
  }
}

}  // namespace

// Returns 0 when all checks passed, 1 when one failed or no device context opened, and 2 on wrong
// usage. The models share one device context, so they are deleted before it is closed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: %s <directory>\n", argv[0]);
    return 2;
  }
  const std::string file = std::string(argv[1]) + "/flat_client.om3";

  O3dxCreate();
  O3duDC dc = Kobu3dOpenOffscreenDC(kWidth, kHeight);
  check(dc != nullptr, "an offscreen device context opens");
  if (dc == nullptr) return 1;

  // Takes all sixteen handles and keeps them open, so the next call meets a full table and the
  // later steps can use models 0, 1 and 2 without opening them.
  for (long expected = 0; expected < 16; ++expected) {
    check(O3dxOpen(dc) == expected, "handles are handed out from 0 upwards");
  }
  check(O3dxOpen(dc) == -1, "the seventeenth model is refused with -1");
  invalid_handles_do_nothing(dc);
  // Adding works from the primitive last taken with O3dxGetPrimitive, and none has been taken yet.
  check(O3dxAddPrimitive(0) == nullptr, "nothing to add before a primitive is taken");

  const long model = 0;
  const double square[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const double bottom[3] = {0, 0, 0};
  const double top[3] = {0, 0, 2};
  // The column reaches from z = 0 to z = 2, so its middle lies at z = 1, where kCamera looks. That
  // puts it under the centre pixel and leaves the corner pixel to the background.
  _OfuPosition* column = O3dxAddExtruded(model, square, 4, bottom, top);
  check(column != nullptr, "an extruded square is added");

  double light[21] = {};
  light[0] = 0.5;  // anything but exactly 0 is directional
  for (int i = 1; i <= 4; ++i) light[i] = 1.0;      // diffuse white
  for (int i = 5; i <= 8; ++i) light[i] = 1.0;      // ambient white
  for (int i = 9; i <= 11; ++i) light[i] = 0.0;     // no specular
  light[12] = 1.0;
  light[16] = 0;
  light[17] = 1;
  light[18] = 0;
  light[19] = 1.9;  // on, truncated to 1
  light[20] = 0.0001;
  check(O3dxSetLight(model, 0, light) == 1, "the light is set");
  double back[21] = {};
  // A value the call can't return here, so the check below proves that the type was really
  // written.
  back[0] = 7;
  check(O3dxGetLight(model, 0, back) == 1, "the light is read");
  check(back[0] == 1.0, "a type of 0.5 makes a directional light");
  check(back[19] == 1.0, "an on value of 1.9 becomes 1");
  check(back[1] == 1.0 && back[5] == 1.0 && back[9] == 0.0, "the light's colours come back");

  const double green[5] = {0.1, 0.8, 0.2, 1.0, 1.0};
  // The two factors of 1.0 keep the full colour for ambient and diffuse light, and 0.0 switches
  // the highlight off, so the centre pixel stays clearly green.
  check(O3dxSetMaterial(model, column, green, 1.0, 1.0, 0.0, 10) == 1, "the material is set");
  const double background[3] = {0, 0, 1};
  check(O3dxSetBkColor(model, background) == 1, "the background is set");
  check(O3dxSetCamera(model, kCamera) == 1, "the camera is set");
  double camera[10] = {};
  O3dxGetCamera(model, camera);
  check(camera[1] == -12 && camera[5] == 1 && camera[6] == 30, "the camera comes back as set");

  unsigned char centre[3] = {};
  unsigned char corner[3] = {};
  draw_and_read(model, dc, centre, corner);
  check(greenish(centre), "the column is drawn in its material's green");
  check(blue(corner), "around it the background is blue");

  // The hit test returns the same position pointer that adding the column returned, so callers can
  // compare pointers to identify a shape.
  check(O3dxHitTest(model, kWidth / 2, kHeight / 2, dc) == column, "the column is hit at the centre");
  check(O3dxHitTest(model, 1, 1, dc) == nullptr, "nothing is hit in the corner");

  check(O3dxWrite(model, file.c_str()) == 1, "the model is written as an OM3 file");
  // Handle 1 was opened in the loop above and is still empty, so whatever it draws comes from the
  // file.
  const long reader = 1;
  _OfuPosition* read = O3dxRead(reader, file.c_str());
  check(read != nullptr, "the OM3 file is read back as one shape");
  // Only the background is set again; the camera is left as the file gave it, which the next check
  // depends on.
  O3dxSetBkColor(reader, background);
  draw_and_read(reader, dc, centre, corner);
  check(greenish(centre), "the read model draws the green column with the saved camera");
  check(O3dxHitTest(reader, kWidth / 2, kHeight / 2, dc) == read, "the read shape is hit at the centre");

  // The taken primitive is not tied to a model: it is taken from model 1 and added to model 2.
  check(O3dxGetPrimitive(reader, read) == 1, "the read shape's primitive is taken");
  check(O3dxAddPrimitive(2) != nullptr, "and added to another model");

  // Closes every model at once, so old handles are refused and numbering starts again at 0.
  O3dxDelete();
  check(O3dxDrawModel(model, dc) == 0, "after O3dxDelete no handle is open");
  check(O3dxOpen(dc) == 0, "after O3dxDelete the next model gets handle 0");
  O3dxDelete();
  Kobu3dCloseOffscreenDC(dc);
  std::remove(file.c_str());
  if (g_failures == 0) std::printf("all checks passed\n");
  return g_failures == 0 ? 0 : 1;
}
