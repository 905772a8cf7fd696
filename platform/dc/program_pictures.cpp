/*
 * Looks up a picture name in a fixed table, loads the matching bitmap from the resources built
 * into the program and converts it to a packed DIB. An unknown name and a picture that fails to
 * load both come back as an empty vector.
 */
#include "platform/dc/program_pictures.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/dc/dib_image.h"

namespace platform {

namespace {

constexpr std::array<std::string_view, 24> kPictures = {
    "JCOM_DISP_MAX", "JCOM_DISP_REDRAW", "JCOM_DISP_TRANCEPARENT", "JCOM_DISP_WIRE", "JCOM_MLX",
    "JCOM_MLXY",     "JCOM_MLY",         "JCOM_MLZ",               "JCOM_MTX",       "JCOM_MTXY",
    "JCOM_MTY",      "JCOM_MTZ",         "JCOM_PLAY_STOP",         "JCOM_RLX",       "JCOM_RLY",
    "JCOM_RLZ",      "JCOM_RTX",         "JCOM_RTY",               "JCOM_RTZ",       "JCOM_VIEW_AROUND",
    "JCOM_VIEW_CENTER", "JCOM_VIEW_HEAD", "JCOM_VIEW_TSUBAME",     "JCOM_VIEW_WALK",
};

bool same_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters because toupper is undefined for negative values, which a plain char
           // above 0x7F can be.
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::uint8_t> program_picture_dib(std::string_view name) {
  const auto hit = std::find_if(kPictures.begin(), kPictures.end(), [&](std::string_view p) { return same_nocase(p, name); });
  if (hit == kPictures.end()) return {};
  // The path takes the table's spelling, so "jcom_mlx" still opens JCOM_MLX.bmp.
  const QImage image(QStringLiteral(":/pictures/") + QString::fromLatin1(hit->data(), static_cast<qsizetype>(hit->size())) +
                     QStringLiteral(".bmp"));
  if (image.isNull()) return {};
  return dib_from_image(image);
}

}  // namespace platform
