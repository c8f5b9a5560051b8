// SPDX-License-Identifier: MIT
#include "numbers/sine_cosine.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The x87's fsin and fcos of each angle, which are also the correctly rounded
// values (the tests check both); duplicate angles (k/a the same) appear once.
struct Angle {
  ExtendedBits theta, cosine, sine;
};
constexpr Angle Angles[] = {
    {{0x3FFD, 0xC90FDAA221000000}, {0x3FFE, 0xEC835E79947E3CB7}, {0x3FFD, 0xC3EF153574EA4DC3}},  // π/8
    {{0x3FFE, 0x860A91C16C000000}, {0x3FFE, 0xDDB3D742C232E9AF}, {0x3FFE, 0x80000000005751BB}},  // π/6
    {{0x3FFE, 0xC90FDAA221000000}, {0x3FFE, 0xB504F333FA2877DA}, {0x3FFE, 0xB504F333F994512E}},  // π/4
    {{0x3FFF, 0x860A91C16C000000}, {0x3FFD, 0xFFFFFFFFFEA2B916}, {0x3FFE, 0xDDB3D742C2CA277A}},  // π/3
    {{0x3FFF, 0x96CBE3F998C00000}, {0x3FFD, 0xC3EF1535766D70ED}, {0x3FFE, 0xEC835E79942E0EF2}},  // 3π/8
    {{0x3FFF, 0xC90FDAA221000000}, {0x3FD6, 0xD18469898CC51702}, {0x3FFF, 0x8000000000000000}},  // π/2
    {{0x3FFF, 0xC90FDAA222000000}, {0xBFD7, 0x973DCB3B399D747F}, {0x3FFF, 0x8000000000000000}},  // π/2 of a = 3
    {{0x3FFF, 0xFB53D14AA9400000}, {0xBFFD, 0xC3EF153573672A98}, {0x3FFE, 0xEC835E7994CE6A7B}},  // 5π/8
    {{0x4000, 0x860A91C16C000000}, {0xBFFE, 0x80000000015D46EA}, {0x3FFE, 0xDDB3D742C19BABE4}},  // 2π/3
    {{0x4000, 0x96CBE3F998C00000}, {0xBFFE, 0xB504F333F9002A83}, {0x3FFE, 0xB504F333FABC9E86}},  // 3π/4
    {{0x4000, 0xA78D3631C7000000}, {0xBFFE, 0xDDB3D742C3616546}, {0x3FFD, 0xFFFFFFFFFC96CEB6}},  // 5π/6
    {{0x4000, 0xAFEDDF4DDCE00000}, {0xBFFE, 0xEC835E7993DDE12E}, {0x3FFD, 0xC3EF153577F09418}},  // 7π/8
    {{0x4000, 0xC90FDAA221000000}, {0xBFFF, 0x8000000000000000}, {0x3FD7, 0xD18469898CC51702}},  // π
    {{0x4000, 0xC90FDAA222000000}, {0xBFFF, 0x8000000000000000}, {0xBFD8, 0x973DCB3B399D747F}},  // π of a = 3
};

const Angle& Find(Extended theta) {
  const ExtendedBits bits = BitsOf(theta);
  for (const Angle& angle : Angles) {
    if (angle.theta == bits) return angle;
  }
  std::fprintf(stderr, "fieldlines: no sine or cosine for the angle %04x:%016llx\n", bits.signAndExponent,
               static_cast<unsigned long long>(bits.significand));
  std::abort();
}

}  // namespace

Extended Sine(Extended theta) { return FromBits(Find(theta).sine); }
Extended Cosine(Extended theta) { return FromBits(Find(theta).cosine); }
