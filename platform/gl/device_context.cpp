/*
 * Gives window and bitmap targets a pbuffer to draw on and copies finished pictures into DIB
 * memory. Two thread-local pointers record the current pair, and the make_current that takes
 * pointers keeps them in step with EGL. A caller sets the pixel format, creates a
 * RenderingContext, makes the pair current, draws and calls swap_buffers, which ends in the
 * target's take_frame. A window then counts the frame and tells the hook; a bitmap is also read
 * back when it stops being current.
 */
#include "platform/gl/device_context.h"

#include "platform/dib.h"
#include "platform/gl/read_back.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::gl {
namespace {

// The configuration every format maps to.
constexpr PixelFormat kConfigFormat{pf_draw_to_window | pf_draw_to_bitmap | pf_support_opengl | pf_double_buffer,
                                    24, 8, 24, 8};

// Both pointers are set or both are null. They own nothing, so the destructors of targets and
// contexts release a pair that is current on their thread.
thread_local DeviceContext* t_current_dc = nullptr;
thread_local RenderingContext* t_current_rc = nullptr;

WindowTarget::FrameHook& frame_hook() {
  static WindowTarget::FrameHook hook;
  return hook;
}

}  // namespace

DeviceContext::~DeviceContext() = default;

int DeviceContext::choose_pixel_format(const PixelFormat& request) const {
  if ((request.flags & pf_support_opengl) == 0) return 0;
  // A bitmap refuses a request with pf_draw_to_window even if pf_draw_to_bitmap is set too; a
  // request with neither flag suits both kinds.
  if (is_bitmap() ? (request.flags & pf_draw_to_window) != 0 : (request.flags & pf_draw_to_bitmap) != 0) return 0;
  return 1;
}

bool DeviceContext::set_pixel_format(int index) {
  if (index != 1 || (format_ != 0 && format_ != index)) return false;
  format_ = index;
  return true;
}

bool DeviceContext::describe_pixel_format(int index, PixelFormat& out) const {
  if (index != 1) return false;
  out = kConfigFormat;
  out.flags = pf_support_opengl | (is_bitmap() ? pf_draw_to_bitmap : pf_draw_to_window | pf_double_buffer);
  return true;
}

Surface* DeviceContext::surface() {
  const int w = std::max(width(), 1);
  const int h = std::max(height(), 1);
  if (!surface_ || surface_->width() != w || surface_->height() != h) {
    // Acts only when surface() is called directly, since make_current clears the pointer before it
    // comes here. Afterwards nothing is current, and the caller must make its pair current again.
    if (t_current_dc == this) make_current(nullptr, nullptr);
    surface_.reset();
    surface_ = Surface::create(w, h);
  }
  return surface_.get();
}

WindowTarget::~WindowTarget() {
  // Done here and not in the base destructor, because make_current calls the virtual is_bitmap on
  // the target it leaves.
  if (t_current_dc == this) make_current(nullptr, nullptr);
}

int WindowTarget::width() const { return window_rect(window_).width; }

int WindowTarget::height() const { return window_rect(window_).height; }

void WindowTarget::take_frame() {
  frame_ = read_dib24(std::max(width(), 1), std::max(height(), 1));
  ++frames_;
  if (frame_hook()) frame_hook()(*this, false);
}

void WindowTarget::present(const std::uint8_t* bits, int width, int height, int x, int y) {
  const int w = std::max(this->width(), 1);
  const int h = std::max(this->height(), 1);
  DibHeader header;
  // Earlier content survives only while the window keeps its size; otherwise a fresh frame takes
  // its place.
  if (!read_dib_header(frame_, header) || header.width != w || header.height != h) frame_ = make_dib24(w, h);
  if (bits != nullptr && width > 0 && height > 0) {
    const std::size_t source_stride = dib_stride(width, 24);
    const std::size_t target_stride = dib_stride(w, 24);
    // Source columns first to last - 1 fall inside the window. For a window 100 wide and a picture
    // 50 wide, x = -10 gives 10 and 50, x = 80 gives 0 and 20.
    const int first = std::max(0, -x);
    const int last = std::min(width, w - x);
    for (int row = 0; row < height && first < last; ++row) {
      const int target_row = y + row;  // from the top
      if (target_row < 0 || target_row >= h) continue;
      // Both buffers hold the bottom row first, so a row counted from the top is turned round in
      // each: row 0 of a picture 20 high is stored row 19.
      const std::uint8_t* from = bits + static_cast<std::size_t>(height - 1 - row) * source_stride + 3 * first;
      std::uint8_t* to = frame_.data() + sizeof(DibHeader) +
                         static_cast<std::size_t>(h - 1 - target_row) * target_stride + 3 * (x + first);
      std::memcpy(to, from, 3 * static_cast<std::size_t>(last - first));
    }
  }
  // A null picture or one wholly cut off still counts as a frame and reaches the hook.
  ++frames_;
  if (frame_hook()) frame_hook()(*this, true);
}

void WindowTarget::set_frame_hook(FrameHook hook) { frame_hook() = std::move(hook); }

BitmapTarget::BitmapTarget(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), dib_(make_dib24(width_, height_)) {}

BitmapTarget::~BitmapTarget() {
  if (t_current_dc == this) make_current(nullptr, nullptr);
}

// The pointer holds only until the next read-back, which replaces dib_.
const std::uint8_t* BitmapTarget::bits() const { return dib_.data() + sizeof(DibHeader); }

std::size_t BitmapTarget::bits_size() const { return dib_.size() - sizeof(DibHeader); }

void BitmapTarget::take_frame() {
  if (width_ == 0 || height_ == 0) return;
  glFinish();
  dib_ = read_dib24(width_, height_);
}

std::unique_ptr<RenderingContext> RenderingContext::create(DeviceContext& dc, const RenderingContext* share) {
  if (dc.pixel_format() == 0) return nullptr;
  std::unique_ptr<Context> context = Context::create(share != nullptr ? share->context_.get() : nullptr);
  if (!context) return nullptr;
  return std::unique_ptr<RenderingContext>(new RenderingContext(std::move(context)));
}

RenderingContext::~RenderingContext() {
  // Runs while context_ still exists, so a bitmap can receive what this context drew.
  if (t_current_rc == this) make_current(nullptr, nullptr);
}

bool make_current(DeviceContext* dc, RenderingContext* rc) {
  // A bitmap stops being drawn on: it receives what was drawn.
  if (t_current_dc != nullptr && t_current_rc != nullptr && t_current_dc->is_bitmap() &&
      (dc != t_current_dc || rc != t_current_rc)) {
    // Has to come before the pointers and the EGL pair change, as the read-back needs the old
    // surface current. Naming the same pair again reads nothing back.
    t_current_dc->take_frame();
  }
  t_current_dc = nullptr;
  t_current_rc = nullptr;
  if (dc == nullptr || rc == nullptr) {
    release_current();
    return true;
  }
  Surface* surface = dc->surface();
  if (surface == nullptr || !gl::make_current(*rc->context_, *surface)) {
    release_current();
    return false;
  }
  t_current_dc = dc;
  t_current_rc = rc;
  return true;
}

DeviceContext* current_dc() { return t_current_dc; }

RenderingContext* current_context() { return t_current_rc; }

bool swap_buffers(DeviceContext& dc) {
  if (t_current_dc != &dc) return false;
  glFlush();
  // The pbuffer's buffers are not swapped; the frame leaves through this copy.
  dc.take_frame();
  return true;
}

}  // namespace platform::gl
