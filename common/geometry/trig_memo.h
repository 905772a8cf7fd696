#pragma once
// Cosine and sine remembered by angle. Generators and face frames ask for
// the same few angles item after item (every ball of one division count,
// every box face), and a look-up costs a fraction of the library call. The
// values are the library's own, bit for bit; each thread keeps its own table.

struct CosSin {
  double cos;
  double sin;
};

CosSin cos_sin(double radians);
