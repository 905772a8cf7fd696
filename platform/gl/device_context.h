#pragma once
// Device contexts that OpenGL draws into. Every target is a pbuffer of the
// one EGL configuration: a window target has the window's client size (the
// pbuffer is made again when that size changes) and keeps the last frame it
// was given for whoever presents it; a bitmap target is a memory device
// context with a 24-bit bottom-up DIB selected, into which the picture is
// read back when drawing on it ends. Pixel formats are requested as the
// program always did; every request OpenGL can serve maps to the one
// configuration (24-bit colour, 24-bit depth, 8-bit stencil).

#include "platform/gl/egl_context.h"
#include "platform/window/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::gl {

class RenderingContext;

// Pixel-format flags, with the values stored requests carry.
enum PixelFormatFlag : std::uint32_t {
  pf_double_buffer = 0x1,
  pf_draw_to_window = 0x4,
  pf_draw_to_bitmap = 0x8,
  pf_support_opengl = 0x20,
};

struct PixelFormat {
  std::uint32_t flags = 0;
  int color_bits = 0;
  int alpha_bits = 0;
  int depth_bits = 0;
  int stencil_bits = 0;
};

class DeviceContext {
 public:
  virtual ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  virtual int width() const = 0;
  virtual int height() const = 0;

  // 1 (the one format) when the request can be served on this target, else
  // 0: OpenGL support is required, and a bitmap cannot be drawn to as a
  // window (nor a window as a bitmap).
  int choose_pixel_format(const PixelFormat& request) const;
  // A target's format is set once; setting the same format again succeeds.
  bool set_pixel_format(int index);
  int pixel_format() const { return format_; }
  // What the configuration gives: depth 24 and stencil 8 whatever was asked.
  bool describe_pixel_format(int index, PixelFormat& out) const;

  // The pbuffer to draw on, made (again) at the target's present size; null
  // on failure.
  Surface* surface();

 protected:
  DeviceContext() = default;
  virtual bool is_bitmap() const = 0;
  // Called with the target's surface current when a frame on it is done.
  virtual void take_frame() = 0;

 private:
  friend bool make_current(DeviceContext* dc, RenderingContext* rc);
  friend bool swap_buffers(DeviceContext& dc);
  std::unique_ptr<Surface> surface_;
  int format_ = 0;
};

// The client area of a window (none: the screen, one pixel).
class WindowTarget : public DeviceContext {
 public:
  explicit WindowTarget(WindowHandle window) : window_(window) {}
  ~WindowTarget() override;
  int width() const override;
  int height() const override;
  WindowHandle window() const { return window_; }
  // The last frame presented with swap_buffers as a packed 24-bit DIB
  // (empty before the first), and how many frames were presented.
  const std::vector<std::uint8_t>& last_frame() const { return frame_; }
  std::uint64_t frame_count() const { return frames_; }
  // Shows a picture made without OpenGL as the next frame: 24-bit bottom-up
  // rows of the given size (padded to 4 bytes) land with their top-left
  // corner at (x, y) of the client area; the rest keeps the last frame
  // (black before the first) and what falls outside is cut off.
  void present(const std::uint8_t* bits, int width, int height, int x, int y);
  // Told of every new frame, on the thread that made it, so that whoever
  // shows the window takes it then and there: no one looks for frames.
  // `direct` marks a picture laid straight onto the window, whose code may
  // process no events for a while. One hook for all windows; an empty one
  // removes it.
  using FrameHook = std::function<void(const WindowTarget& target, bool direct)>;
  static void set_frame_hook(FrameHook hook);

 protected:
  bool is_bitmap() const override { return false; }
  void take_frame() override;

 private:
  WindowHandle window_;
  std::vector<std::uint8_t> frame_;
  std::uint64_t frames_ = 0;
};

// A memory device context holding a 24-bit DIB section of the given size.
class BitmapTarget : public DeviceContext {
 public:
  BitmapTarget(int width, int height);
  ~BitmapTarget() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  // The DIB section's pixels: bottom-up rows of blue, green, red, each
  // padded to 4 bytes.
  const std::uint8_t* bits() const;
  std::size_t bits_size() const;

 protected:
  bool is_bitmap() const override { return true; }
  void take_frame() override;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> dib_;
};

// A rendering context made for a device context whose pixel format is set.
class RenderingContext {
 public:
  // Null when the target has no pixel format or EGL refuses the context.
  // Given `share`, the new context shares its objects (buffers, textures)
  // with it, as wglShareLists would.
  static std::unique_ptr<RenderingContext> create(DeviceContext& dc, const RenderingContext* share = nullptr);
  ~RenderingContext();
  RenderingContext(const RenderingContext&) = delete;
  RenderingContext& operator=(const RenderingContext&) = delete;

 private:
  friend bool make_current(DeviceContext* dc, RenderingContext* rc);
  explicit RenderingContext(std::unique_ptr<Context> context) : context_(std::move(context)) {}
  std::unique_ptr<Context> context_;
};

// Makes rc current on dc for the calling thread; a null rc (or dc) leaves
// no context current. A bitmap target that stops being drawn on receives
// its picture first. False when the pair cannot be made current (nothing
// is current then).
bool make_current(DeviceContext* dc, RenderingContext* rc);
// The device context of the calling thread's current rendering context.
DeviceContext* current_dc();
RenderingContext* current_context();
// Ends a frame on dc (its context current): a window target keeps the
// frame, a bitmap target receives it.
bool swap_buffers(DeviceContext& dc);

}  // namespace platform::gl
