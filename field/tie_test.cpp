// SPDX-License-Identifier: MIT
#include "field/tie_test.h"

#include <cmath>

#include "numbers/real6.h"

namespace fast_step {

// Both offsets are widened before any arithmetic, so squares, sum and root all stay in Extended
// and the one rounding to 40 bits happens in Real6.
[[gnu::flatten]] double ExactDistance(double a, double b) {
  const Extended la = a, lb = b;
  return Real6(Sqrt(la * la + lb * lb)).AsDouble();
}
[[gnu::flatten]] double ExactCube(double d) {
  const Extended ld = d;
  return Real6(ld * ld * ld).AsDouble();
}
[[gnu::flatten]] double ExactReciprocal(double c) { return Real6(Extended(1) / Extended(c)).AsDouble(); }
// The product joins the sum in Extended; storing it as a Real6 first would round twice and could
// change the last bit.
[[gnu::flatten]] double ExactAccumulate(double sum, double q, double a, double w) {
  return Real6(Extended(sum) + Extended(q) * Extended(a) * Extended(w)).AsDouble();
}
[[gnu::flatten]] double ExactQuotient(double a, double m) { return Real6(Extended(a) / Extended(m)).AsDouble(); }
[[gnu::flatten]] double ExactAdvance(double x, double h, double u) {
  return Real6(Extended(x) + Extended(h) * Extended(u)).AsDouble();
}

}  // namespace fast_step
