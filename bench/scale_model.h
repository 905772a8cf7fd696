#pragma once
// Generated building-like models for the scale benchmarks: boxes, balls
// and cylinders in three levels of nested trunks (ten trunks of ten trunks
// of ten items per top trunk), laid out on a square grid on the ground.
// Also the plain floors of reading and building such a model: the text
// cut into lines and fields, and triangle arrays made straight from the
// item lines with no scene model in between.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace bench::scale {

inline constexpr double kPitch = 300.0;
inline constexpr int kDivisions = 8;

// The item lines and the trunk lines around them, CR LF separated.
inline std::string generate(int items) {
  std::string text;
  text.reserve(static_cast<std::size_t>(items) * 64);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(items))));
  char line[160];
  int made = 0;
  for (int a = 0; made < items; ++a) {
    std::snprintf(line, sizeof line, "trunk,name=building%d\r\n{\r\n", a);
    text += line;
    for (int b = 0; b < 10 && made < items; ++b) {
      std::snprintf(line, sizeof line, "trunk,name=floor%d-%d\r\n{\r\n", a, b);
      text += line;
      for (int c = 0; c < 10 && made < items; ++c) {
        std::snprintf(line, sizeof line, "trunk,name=room%d-%d-%d\r\n", a, b, c);
        text += line;
        for (int i = 0; i < 10 && made < items; ++i, ++made) {
          const double x = (made % side) * kPitch;
          const double y = (made / side) * kPitch;
          const double h = 100 + 20 * (made % 7);
          switch (made % 3) {
            case 0:
              std::snprintf(line, sizeof line, "box,%.0f,%.0f,0,,,,,,,,,,200,150,%.0f,,,,,,1,200,180,150\r\n", x, y,
                            h);
              break;
            case 1:
              std::snprintf(line, sizeof line, "ball,%.0f,%.0f,100,,,,,,,,,,200,200,200,,,%d,,,1,90,140,220\r\n", x,
                            y, kDivisions);
              break;
            default:
              std::snprintf(line, sizeof line, "cylinder,%.0f,%.0f,0,,,,,,,,,,160,160,%.0f,,,%d,,,1,120,200,90\r\n",
                            x, y, h, kDivisions);
              break;
          }
          text += line;
        }
      }
      text += "}\r\n";
    }
    text += "}\r\n";
  }
  return text;
}

inline bool is_item_line(std::string_view line) {
  return line.starts_with("box,") || line.starts_with("ball,") || line.starts_with("cylinder,") ||
         line.starts_with("box\t") || line.starts_with("ball\t") || line.starts_with("cylinder\t");
}

inline int count_item_lines(std::string_view text) {
  int count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    if (is_item_line(text.substr(at, end - at))) ++count;
    at = end + 1;
  }
  return count;
}

// The floor of reading: every line cut at CR or LF and every field at a
// tab or a comma; returns the number of fields.
inline long split_fields(std::string_view text, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::size_t field = at;
    for (std::size_t i = at; i <= end; ++i) {
      if (i == end || text[i] == ',' || text[i] == '\t') {
        fields.push_back(text.substr(field, i - field));
        field = i + 1;
      }
    }
    at = end + 1;
  }
  return static_cast<long>(fields.size());
}

// A triangle soup: 18 floats a triangle (position and normal of three corners).
struct Soup {
  std::vector<float> data;
  long triangles() const { return static_cast<long>(data.size() / 18); }
  void add(const double (&a)[3], const double (&b)[3], const double (&c)[3]) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0)
      for (double& x : n) x /= l;
    for (const double* p : {a, b, c}) {
      for (int k = 0; k < 3; ++k) data.push_back(static_cast<float>(p[k]));
      for (int k = 0; k < 3; ++k) data.push_back(static_cast<float>(n[k]));
    }
  }
  void quad(const double (&a)[3], const double (&b)[3], const double (&c)[3], const double (&d)[3]) {
    add(a, b, c);
    add(a, c, d);
  }
};

// The floor of building: triangles made straight from the item lines of
// the generated model (position, size and divisions), as plain arrays.
inline void build_plain(const std::vector<std::string_view>& fields, Soup& soup) {
  soup.data.clear();
  auto number = [&](std::size_t i) { return i < fields.size() ? std::atof(std::string(fields[i]).c_str()) : 0.0; };
  constexpr double kPi = 3.14159265358979323846;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::string_view kind = fields[f];
    const bool box = kind == "box", ball = kind == "ball", cylinder = kind == "cylinder";
    if (!box && !ball && !cylinder) continue;
    const double x = number(f + 1), y = number(f + 2), z = number(f + 3);
    const double sx = number(f + 13) / 2, sy = number(f + 14) / 2, sz = number(f + 15);
    const int n = static_cast<int>(number(f + 18));
    if (box) {
      double c[8][3];
      for (int i = 0; i < 8; ++i) {
        c[i][0] = x + ((i & 1) ? sx : -sx);
        c[i][1] = y + ((i & 2) ? sy : -sy);
        c[i][2] = z + ((i & 4) ? sz : 0);
      }
      soup.quad(c[0], c[2], c[3], c[1]);
      soup.quad(c[4], c[5], c[7], c[6]);
      soup.quad(c[0], c[1], c[5], c[4]);
      soup.quad(c[2], c[6], c[7], c[3]);
      soup.quad(c[0], c[4], c[6], c[2]);
      soup.quad(c[1], c[3], c[7], c[5]);
    } else if (ball) {
      const int bands = n / 2;
      auto at = [&](int i, int j, double (&p)[3]) {
        const double lon = 2 * kPi * i / n, lat = -kPi / 2 + kPi * j / bands;
        p[0] = x + sx * std::cos(lat) * std::cos(lon);
        p[1] = y + sy * std::cos(lat) * std::sin(lon);
        p[2] = z + sz / 2 * std::sin(lat);
      };
      for (int j = 0; j < bands; ++j)
        for (int i = 0; i < n; ++i) {
          double a[3], b[3], c[3], d[3];
          at(i, j, a), at(i + 1, j, b), at(i + 1, j + 1, c), at(i, j + 1, d);
          if (j == 0) soup.add(a, c, d);
          else if (j == bands - 1) soup.add(a, b, c);
          else soup.quad(a, b, c, d);
        }
    } else {
      double bottom[64][3], top[64][3];
      for (int i = 0; i < n && i < 64; ++i) {
        const double t = 2 * kPi * i / n;
        bottom[i][0] = top[i][0] = x + sx * std::cos(t);
        bottom[i][1] = top[i][1] = y + sy * std::sin(t);
        bottom[i][2] = z;
        top[i][2] = z + sz;
      }
      for (int i = 0; i < n; ++i) soup.quad(bottom[i], bottom[(i + 1) % n], top[(i + 1) % n], top[i]);
      for (int i = 1; i + 1 < n; ++i) {
        soup.add(top[0], top[i], top[i + 1]);
        soup.add(bottom[0], bottom[i + 1], bottom[i]);
      }
    }
  }
}

}  // namespace bench::scale
