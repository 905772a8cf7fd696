#include "figure2d/core/engine_utils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/text/free_swap.h"
#include "platform/input_state.h"

int round_int(double value) {
  if (value >= 0.0) {
    const double v = value + 0.5;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
  }
  const double v = value - 0.5;
  if (!(v > -2147483648.0)) return INT32_MIN;  // also NaN
  return static_cast<int>(v);
}

int sjis_char_class(const char* text, int pos) {
  if (pos < 0) return -1;
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c == 0) return 0;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xDF)) return 1;
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return 2;
  if (c < 0x20) return 3;
  return 4;
}

void cut_at_line_end(char* line) {
  for (int i = 0; i < 32000 && line[i] != '\0'; ++i) {
    if (line[i] == '\r' || line[i] == '\n') {
      line[i] = '\0';
      return;
    }
  }
}

namespace {
int g_poll_interval = 1;
int g_poll_counter = 0;
}  // namespace

int escape_pressed(int interval) {
  if (interval > 0) {
    g_poll_interval = interval;
    g_poll_counter = 0;
    return 0;
  }
  if (++g_poll_counter < g_poll_interval) return 0;
  g_poll_counter = 0;
  // The key state is recorded by the event filter, so reading it never
  // waits; a press counts once the poll sees it held.
  return platform::key_down(platform::kVkEscape) ? 1 : 0;
}

void* safe_free(void* block) {
  if (block != nullptr && reinterpret_cast<std::uintptr_t>(block) != 0xCDCDCDCDu) std::free(block);
  return nullptr;
}

void* renew_zeroed(void* block, int size) {
  safe_free(block);
  if (size < 1) return nullptr;
  return std::calloc(static_cast<std::size_t>(size), 1);
}

char* dyn_string_set(char* block, const char* text, const char* tail, int size) {
  if (text == nullptr) {
    if (size < 1) return free_null(block);
    char* grown = static_cast<char*>(std::realloc(block, static_cast<std::size_t>(size)));
    if (grown == nullptr) return block;
    std::memset(grown, 0, static_cast<std::size_t>(size));
    return grown;
  }
  if (block != text) {
    const std::size_t n = std::strlen(text);
    // The text may lie inside the block: copy it out before resizing.
    char* fresh = static_cast<char*>(std::malloc(n + 1));
    if (fresh == nullptr) return block;
    std::memcpy(fresh, text, n + 1);
    std::free(block);
    block = fresh;
  }
  if (tail != nullptr && tail[0] != '\0') {
    const std::size_t n = std::strlen(block);
    const std::size_t m = std::strlen(tail);
    if (tail >= block && tail <= block + n) {
      // Appending the block to itself: keep a copy of the tail first.
      char* copy = static_cast<char*>(std::malloc(m + 1));
      if (copy == nullptr) return block;
      std::memcpy(copy, tail, m + 1);
      char* grown = static_cast<char*>(std::realloc(block, n + m + 1));
      if (grown != nullptr) std::memcpy(grown + n, copy, m + 1);
      std::free(copy);
      return grown != nullptr ? grown : block;
    }
    char* grown = static_cast<char*>(std::realloc(block, n + m + 1));
    if (grown == nullptr) return block;
    std::memcpy(grown + n, tail, m + 1);
    block = grown;
  }
  return block;
}

double vector_length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

int extend_segment(double x1, double y1, double x2, double y2, double* nx1, double* ny1, double* nx2, double* ny2,
                   double distance) {
  if (distance == 0.0) return 1;
  const double len = vector_length(x2 - x1, y2 - y1);
  if (len == 0.0) return 0;
  const double ux = (x2 - x1) / len;
  const double uy = (y2 - y1) / len;
  *nx1 = x1 - distance * ux;
  *ny1 = y1 - distance * uy;
  *nx2 = x2 + distance * ux;
  *ny2 = y2 + distance * uy;
  return 1;
}

void rotate_vector(double x, double y, double angle_deg, double* rx, double* ry) {
  const double a = angle_deg / 180.0 * 3.141592653589793;
  *rx = x * std::cos(a) + y * std::sin(a);
  *ry = -x * std::sin(a) + y * std::cos(a);
}

double normalize_degrees(double angle) {
  if (!std::isfinite(angle)) return angle;
  if (angle > 360.0) {
    angle = std::fmod(angle, 360.0);
    if (angle == 0.0) angle = 360.0;
  }
  if (angle < 0.0) {
    angle = std::fmod(angle, 360.0);
    if (angle < 0.0) angle += 360.0;
  }
  return angle;
}

namespace {
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool ascii_istarts_with(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (ascii_lower(text[i]) != ascii_lower(prefix[i])) return false;
  return true;
}

bool ascii_iequals(std::string_view a, std::string_view b) { return a.size() == b.size() && ascii_istarts_with(a, b); }

int copy_sjis_bounded(char* dest, int dest_size, std::string_view src) {
  if (dest == nullptr || dest_size < 1) return 0;
  std::size_t n = 0;
  while (n < src.size()) {
    const std::size_t step = sjis_char_class(src.data(), static_cast<int>(n)) == 2 && n + 1 < src.size() ? 2 : 1;
    if (n + step > static_cast<std::size_t>(dest_size - 1)) break;
    n += step;
  }
  std::memcpy(dest, src.data(), n);
  dest[n] = '\0';
  return static_cast<int>(n);
}
