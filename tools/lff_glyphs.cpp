/*
 * Turns the text of a stroke font into line segments grouped by two-byte character code. The
 * reader goes line by line and carries two things along: the code from the latest JIS comment and
 * the glyph being filled. A '[' line joins them, so a comment must stand before its glyph. The
 * lines that follow are split into vertices and added as segments until an empty line closes the
 * glyph.
 */
#include "lff_glyphs.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// "# JIS    : 30 6c" gives 0x306c; a comment with one byte or none gives
// nothing.
std::optional<unsigned> jis_comment(const std::string& line) {
  if (line.rfind("# JIS", 0) != 0) return std::nullopt;
  const auto colon = line.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::istringstream bytes(line.substr(colon + 1));
  std::vector<unsigned> values;
  std::string word;
  while (bytes >> word) values.push_back(static_cast<unsigned>(std::stoul(word, nullptr, 16)));
  if (values.size() != 2 || values[0] > 0xFF || values[1] > 0xFF) return std::nullopt;
  return values[0] << 8 | values[1];
}

struct Vertex {
  double x, y;
};

// One vertex "x,y" or "x,y,A<bulge>".
Vertex read_vertex(const std::string& text, int line_number) {
  const char* p = text.c_str();
  char* end = nullptr;
  const double x = std::strtod(p, &end);
  if (end == p || *end != ',') throw std::runtime_error("line " + std::to_string(line_number) + ": bad vertex");
  p = end + 1;
  const double y = std::strtod(p, &end);
  // Text after a second comma is not looked at: "1,2,A0.5" gives the vertex (1, 2).
  if (end == p || (*end != '\0' && *end != ','))
    throw std::runtime_error("line " + std::to_string(line_number) + ": bad vertex");
  return {x, y};
}

void append_polyline(const std::string& line, int line_number, std::vector<LffSegment>& out) {
  std::vector<Vertex> vertices;
  std::istringstream parts(line);
  std::string part;
  while (std::getline(parts, part, ';'))
    if (!part.empty()) vertices.push_back(read_vertex(part, line_number));
  // Each vertex is joined to the one before it, so three vertices give two segments and a single
  // one gives none.
  for (std::size_t i = 1; i < vertices.size(); ++i)
    out.push_back({vertices[i - 1].x, vertices[i - 1].y, vertices[i].x, vertices[i].y});
}

}  // namespace

std::map<unsigned, std::vector<LffSegment>> read_lff_jis_glyphs(std::istream& in) {
  std::map<unsigned, std::vector<LffSegment>> glyphs;
  std::optional<unsigned> pending;       // code of the comment before the next glyph
  std::vector<LffSegment>* current = nullptr;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // With a '\r' left on, a blank line would not count as empty and the glyph would stay open.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      current = nullptr;
    } else if (line[0] == '#') {
      if (line.rfind("# JIS", 0) == 0) pending = jis_comment(line);
    } else if (line[0] == '[') {
      // Map entries stay in place as others are added, so the pointer holds; a repeated code adds
      // to the same glyph.
      current = pending ? &glyphs[*pending] : nullptr;
      pending.reset();
    } else if (current != nullptr) {
      if (line[0] == 'C') throw std::runtime_error("line " + std::to_string(number) + ": glyph references are not read");
      append_polyline(line, number, *current);
    }
  }
  return glyphs;
}
