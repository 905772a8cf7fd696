/*
 * Holds the fixed place table and finds the row for a pair of coordinates. Row numbers double as
 * positions in the window's drop-down, which is filled in table order.
 */
#include "panels/lights/light_places.h"

#include <array>

namespace {

constexpr std::array<LightPlace, 19> kPlaces = {{
    {"指定なし", 0, 0},
    {"札幌市", 43.0619, 141.3544},
    {"秋田市", 39.72, 140.1222},
    {"仙台市", 38.2681, 140.8697},
    {"東京都", 35.6894, 139.6917},
    {"静岡市", 34.9717, 138.3861},
    {"新潟市", 37.9167, 139.0167},
    {"名古屋市", 35.1811, 136.9061},
    {"京都市", 35.0117, 135.7683},
    {"大阪市", 34.6939, 135.5022},
    {"明石市", 34.6467, 134.9975},
    {"広島市", 34.3853, 132.4553},
    {"北九州市", 33.88, 130.8775},
    {"福岡市", 33.59, 130.4017},
    {"高松港", 34.3614, 134.0517},
    {"熊本市", 32.7983, 130.7764},
    {"阿蘇市", 33.0236, 131.0472},
    {"那覇市", 26.2133, 127.6739},
    {"石垣市", 24.3719, 124.2308},
}};

}  // namespace

std::span<const LightPlace> light_places() { return kPlaces; }

int light_place_row(double latitude, double longitude) {
  for (std::size_t row = 1; row < kPlaces.size(); ++row) {
    // Exact comparison works for a chosen place because PlaceChosen copies these same doubles into
    // the view. A slightly different latitude gives row 0.
    if (kPlaces[row].latitude == latitude && kPlaces[row].longitude == longitude) return static_cast<int>(row);
  }
  return 0;
}
