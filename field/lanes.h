// SPDX-License-Identifier: MIT
// Several doubles side by side, each lane computed with the same IEEE operation as
// the scalar code would, so every lane's result is the scalar result bit for bit.
// This header hides the instruction set: a source that defines FIELDLINES_LANES_AVX2
// before including it gets 4 lanes of AVX2 with FMA (in functions marked for them,
// so the rest of that source still runs on any x86-64), otherwise x86-64 gets 2 lanes of
// SSE2, WebAssembly 2 lanes of its SIMD (both with Dekker's exact product) and every
// other processor 2 lanes of portable code (with std::fma). Each flavour lives in a
// namespace of its own (LANES_NS), so the flavours never stand in for each other.
//
// The 40-bit rounding of the stored values is done on the bits, halves away from
// zero, as a Real6 store does it (store_rounding).
#pragma once

#include <cmath>
#include <cstdint>

#include "numbers/bit_cast.h"
#include "numbers/real6.h"

#if defined(FIELDLINES_LANES_AVX2)
#include <immintrin.h>
#define LANES_NS lanes_avx2
#define LANES_INLINE [[gnu::always_inline, gnu::target("avx2,fma")]] inline
#define LANES_TARGET [[gnu::target("avx2,fma")]]
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define LANES_NS lanes_wasm
#define LANES_INLINE [[gnu::always_inline]] inline
// The step a function of its own, called for every step: the engine optimises a
// function only for its later calls, and so it does while the first fan is drawn.
#define LANES_TARGET [[gnu::noinline]]
#elif defined(__SSE2__)
#include <emmintrin.h>
#define LANES_NS lanes_sse2
#define LANES_INLINE [[gnu::always_inline]] inline
#define LANES_TARGET
#else
#define LANES_NS lanes_portable
#define LANES_INLINE [[gnu::always_inline]] inline
#define LANES_TARGET
#endif

namespace LANES_NS {

#if defined(FIELDLINES_LANES_AVX2)

constexpr int Width = 4;
using D = __m256d;
LANES_INLINE D Set(double v) { return _mm256_set1_pd(v); }
LANES_INLINE D Load(const double* p) { return _mm256_loadu_pd(p); }
LANES_INLINE void Store(double* p, D v) { _mm256_storeu_pd(p, v); }
LANES_INLINE D Add(D a, D b) { return _mm256_add_pd(a, b); }
LANES_INLINE D Sub(D a, D b) { return _mm256_sub_pd(a, b); }
LANES_INLINE D Mul(D a, D b) { return _mm256_mul_pd(a, b); }
LANES_INLINE D Div(D a, D b) { return _mm256_div_pd(a, b); }
LANES_INLINE D Sqrt(D a) { return _mm256_sqrt_pd(a); }
LANES_INLINE D Min(D a, D b) { return _mm256_min_pd(a, b); }
LANES_INLINE D Max(D a, D b) { return _mm256_max_pd(a, b); }
LANES_INLINE D Abs(D a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
// a b - p exactly, for p the rounded product a b: the fused operation rounds once,
// and that residual is a double.
LANES_INLINE D Residual(D a, D b, D p) { return _mm256_fmsub_pd(a, b, p); }
// s + a b rounded once.
LANES_INLINE D MulAdd(D a, D b, D s) { return _mm256_fmadd_pd(a, b, s); }
#define LANES_FUSED 1
// Masks: all bits set in the lanes where a condition holds (false for NaN).
using M = __m256d;
LANES_INLINE M Less(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
LANES_INLINE M LessEqual(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
LANES_INLINE M Equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
LANES_INLINE M Or(M a, M b) { return _mm256_or_pd(a, b); }
LANES_INLINE M And(M a, M b) { return _mm256_and_pd(a, b); }
LANES_INLINE M AndNot(M a, M b) { return _mm256_andnot_pd(b, a); }  // a and not b
LANES_INLINE M Not(M a) { return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(-1))); }
LANES_INLINE bool Any(M a) { return !_mm256_testz_pd(a, a); }
LANES_INLINE bool All(M a) { return _mm256_movemask_pd(a) == 0xF; }
// The lanes of a mask as bits, bit i for lane i.
LANES_INLINE unsigned Lanes(M a) { return static_cast<unsigned>(_mm256_movemask_pd(a)); }
// Each lane rounded to 40 significant bits, halves away from zero.
LANES_INLINE D Rounded(D r) {
  const __m256i b = _mm256_add_epi64(_mm256_castpd_si256(r), _mm256_set1_epi64x(store_rounding::Half));
  return _mm256_castsi256_pd(_mm256_and_si256(b, _mm256_set1_epi64x(~store_rounding::Dropped)));
}
// RoundedClearOfTie (below) with each lane's window as WindowMove and WindowBound make
// it. The mask is of the lanes clear of the tie, not of those near it: a compare
// against a constant the other way round costs GCC a second instruction.
LANES_INLINE D RoundedClearOfTie(D r, D moveBy, D bound, M& clear) {
  const __m256i moved = _mm256_add_epi64(_mm256_castpd_si256(r), _mm256_castpd_si256(moveBy));
  const __m256i low = _mm256_and_si256(moved, _mm256_set1_epi64x(store_rounding::Dropped));
  clear = _mm256_castsi256_pd(_mm256_cmpgt_epi64(low, _mm256_castpd_si256(bound)));
  return _mm256_castsi256_pd(_mm256_andnot_si256(_mm256_set1_epi64x(store_rounding::Dropped), moved));
}
// yes in the lanes of m, no in the others.
LANES_INLINE D Select(M m, D yes, D no) { return _mm256_blendv_pd(no, yes, m); }

#elif defined(__wasm_simd128__)

// WebAssembly SIMD, two lanes, with the residual of a product by Dekker's exact
// product (below). The engines run 64-bit integer compares slowly, so the tie tests
// compare 32-bit halves.
constexpr int Width = 2;
using D = v128_t;
LANES_INLINE D Set(double v) { return wasm_f64x2_splat(v); }
LANES_INLINE D Load(const double* p) { return wasm_v128_load(p); }
LANES_INLINE void Store(double* p, D v) { wasm_v128_store(p, v); }
LANES_INLINE D Add(D a, D b) { return wasm_f64x2_add(a, b); }
LANES_INLINE D Sub(D a, D b) { return wasm_f64x2_sub(a, b); }
LANES_INLINE D Mul(D a, D b) { return wasm_f64x2_mul(a, b); }
LANES_INLINE D Div(D a, D b) { return wasm_f64x2_div(a, b); }
LANES_INLINE D Sqrt(D a) { return wasm_f64x2_sqrt(a); }
// As the SSE2 minimum: the second operand where either is NaN or both are 0.
LANES_INLINE D Min(D a, D b) { return wasm_f64x2_pmin(b, a); }
LANES_INLINE D Max(D a, D b) { return wasm_f64x2_pmax(b, a); }
LANES_INLINE D Abs(D a) { return wasm_f64x2_abs(a); }
using M = v128_t;
LANES_INLINE M Less(D a, D b) { return wasm_f64x2_lt(a, b); }
LANES_INLINE M LessEqual(D a, D b) { return wasm_f64x2_le(a, b); }
LANES_INLINE M Equal(D a, D b) { return wasm_f64x2_eq(a, b); }
LANES_INLINE M Or(M a, M b) { return wasm_v128_or(a, b); }
LANES_INLINE M And(M a, M b) { return wasm_v128_and(a, b); }
LANES_INLINE M AndNot(M a, M b) { return wasm_v128_andnot(a, b); }
LANES_INLINE M Not(M a) { return wasm_v128_not(a); }
LANES_INLINE unsigned Lanes(M a) { return wasm_i64x2_bitmask(a); }
LANES_INLINE bool Any(M a) { return wasm_v128_any_true(a); }
LANES_INLINE bool All(M a) { return Lanes(a) == 3; }
LANES_INLINE D Rounded(D r) {
  return wasm_v128_and(wasm_i64x2_add(r, wasm_i64x2_splat(store_rounding::Half)),
                       wasm_i64x2_splat(~store_rounding::Dropped));
}
LANES_INLINE D RoundedClearOfTie(D r, D moveBy, D bound, M& clear) {
  const D moved = wasm_i64x2_add(r, moveBy);
  const D low = wasm_v128_and(moved, wasm_i64x2_splat(store_rounding::Dropped));
  clear = wasm_i32x4_gt(wasm_i32x4_shuffle(low, low, 0, 0, 2, 2), wasm_i32x4_shuffle(bound, bound, 0, 0, 2, 2));
  return wasm_v128_andnot(moved, wasm_i64x2_splat(store_rounding::Dropped));
}
LANES_INLINE D Select(M m, D yes, D no) { return wasm_v128_bitselect(yes, no, m); }

#define LANES_DEKKER_RESIDUAL 1

#elif defined(__SSE2__)

constexpr int Width = 2;
using D = __m128d;
LANES_INLINE D Set(double v) { return _mm_set1_pd(v); }
LANES_INLINE D Load(const double* p) { return _mm_loadu_pd(p); }
LANES_INLINE void Store(double* p, D v) { _mm_storeu_pd(p, v); }
LANES_INLINE D Add(D a, D b) { return _mm_add_pd(a, b); }
LANES_INLINE D Sub(D a, D b) { return _mm_sub_pd(a, b); }
LANES_INLINE D Mul(D a, D b) { return _mm_mul_pd(a, b); }
LANES_INLINE D Div(D a, D b) { return _mm_div_pd(a, b); }
LANES_INLINE D Sqrt(D a) { return _mm_sqrt_pd(a); }
LANES_INLINE D Min(D a, D b) { return _mm_min_pd(a, b); }
LANES_INLINE D Max(D a, D b) { return _mm_max_pd(a, b); }
LANES_INLINE D Abs(D a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
using M = __m128d;
LANES_INLINE M Less(D a, D b) { return _mm_cmplt_pd(a, b); }
LANES_INLINE M LessEqual(D a, D b) { return _mm_cmple_pd(a, b); }
LANES_INLINE M Equal(D a, D b) { return _mm_cmpeq_pd(a, b); }
LANES_INLINE M Or(M a, M b) { return _mm_or_pd(a, b); }
LANES_INLINE M And(M a, M b) { return _mm_and_pd(a, b); }
LANES_INLINE M AndNot(M a, M b) { return _mm_andnot_pd(b, a); }
LANES_INLINE M Not(M a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_set1_epi64x(-1))); }
LANES_INLINE unsigned Lanes(M a) { return static_cast<unsigned>(_mm_movemask_pd(a)); }
LANES_INLINE bool Any(M a) { return Lanes(a) != 0; }
LANES_INLINE bool All(M a) { return Lanes(a) == (1u << Width) - 1; }
LANES_INLINE D Rounded(D r) {
  const __m128i b = _mm_add_epi64(_mm_castpd_si128(r), _mm_set1_epi64x(store_rounding::Half));
  return _mm_castsi128_pd(_mm_and_si128(b, _mm_set1_epi64x(~store_rounding::Dropped)));
}
// The high half of each lane's low bits is 0, so a 32-bit compare sees the whole
// value; its result in each lane's low half is copied to the high half.
LANES_INLINE D RoundedClearOfTie(D r, D moveBy, D bound, M& clear) {
  const __m128i moved = _mm_add_epi64(_mm_castpd_si128(r), _mm_castpd_si128(moveBy));
  const __m128i low = _mm_and_si128(moved, _mm_set1_epi64x(store_rounding::Dropped));
  clear = _mm_castsi128_pd(
      _mm_shuffle_epi32(_mm_cmpgt_epi32(low, _mm_castpd_si128(bound)), _MM_SHUFFLE(2, 2, 0, 0)));
  return _mm_castsi128_pd(_mm_andnot_si128(_mm_set1_epi64x(store_rounding::Dropped), moved));
}
LANES_INLINE D Select(M m, D yes, D no) { return _mm_or_pd(_mm_and_pd(m, yes), _mm_andnot_pd(m, no)); }

#define LANES_DEKKER_RESIDUAL 1

#else

constexpr int Width = 2;
struct D {
  double v[Width];
};
#define LANES_EACH(expression)                      \
  D out;                                            \
  for (int i = 0; i < Width; ++i) out.v[i] = (expression); \
  return out
#define LANES_MASK(condition)                                         \
  unsigned mask = 0;                                                  \
  for (int i = 0; i < Width; ++i) mask |= (condition) ? 1u << i : 0u; \
  return mask
LANES_INLINE D Set(double v) { LANES_EACH(v); }
LANES_INLINE D Load(const double* p) { LANES_EACH(p[i]); }
LANES_INLINE void Store(double* p, D v) {
  for (int i = 0; i < Width; ++i) p[i] = v.v[i];
}
LANES_INLINE D Add(D a, D b) { LANES_EACH(a.v[i] + b.v[i]); }
LANES_INLINE D Sub(D a, D b) { LANES_EACH(a.v[i] - b.v[i]); }
LANES_INLINE D Mul(D a, D b) { LANES_EACH(a.v[i] * b.v[i]); }
LANES_INLINE D Div(D a, D b) { LANES_EACH(a.v[i] / b.v[i]); }
LANES_INLINE D Sqrt(D a) { LANES_EACH(std::sqrt(a.v[i])); }
// As the SSE2 minimum: the second operand where either is NaN or both are 0.
LANES_INLINE D Min(D a, D b) { LANES_EACH(a.v[i] < b.v[i] ? a.v[i] : b.v[i]); }
LANES_INLINE D Max(D a, D b) { LANES_EACH(a.v[i] > b.v[i] ? a.v[i] : b.v[i]); }
// a b - p exactly, for p the rounded product a b: a fused operation rounds once.
LANES_INLINE D Residual(D a, D b, D p) { LANES_EACH(std::fma(a.v[i], b.v[i], -p.v[i])); }
// s + a b rounded once.
LANES_INLINE D MulAdd(D a, D b, D s) { LANES_EACH(std::fma(a.v[i], b.v[i], s.v[i])); }
#define LANES_FUSED 1
LANES_INLINE D Abs(D a) { LANES_EACH(std::fabs(a.v[i])); }
// Masks are the lanes' bits, bit i for lane i.
using M = unsigned;
LANES_INLINE M Less(D a, D b) { LANES_MASK(a.v[i] < b.v[i]); }
LANES_INLINE M LessEqual(D a, D b) { LANES_MASK(a.v[i] <= b.v[i]); }
LANES_INLINE M Equal(D a, D b) { LANES_MASK(a.v[i] == b.v[i]); }
LANES_INLINE M Or(M a, M b) { return a | b; }
LANES_INLINE M And(M a, M b) { return a & b; }
LANES_INLINE M AndNot(M a, M b) { return a & ~b; }
LANES_INLINE M Not(M a) { return ~a & ((1u << Width) - 1); }
LANES_INLINE unsigned Lanes(M a) { return a; }
LANES_INLINE bool Any(M a) { return a != 0; }
LANES_INLINE bool All(M a) { return a == (1u << Width) - 1; }
LANES_INLINE D Rounded(D r) {
  LANES_EACH(BitCast<double>(store_rounding::RoundedBits(BitCast<uint64_t>(r.v[i]))));
}
LANES_INLINE D RoundedClearOfTie(D r, D moveBy, D, M& clear) {
  clear = 0;
  for (int i = 0; i < Width; ++i) {
    const uint64_t window = BitCast<uint64_t>(moveBy.v[i]) - store_rounding::Half;
    clear |= store_rounding::NearTie(BitCast<uint64_t>(r.v[i]), window) ? 0u : 1u << i;
  }
  return Rounded(r);
}
LANES_INLINE D Select(M m, D yes, D no) { LANES_EACH(m >> i & 1 ? yes.v[i] : no.v[i]); }
#undef LANES_EACH
#undef LANES_MASK

#endif

#if defined(LANES_DEKKER_RESIDUAL)
// a b - p exactly, for p the rounded product a b, without a fused operation:
// Dekker's exact product, from halves of 26 bits of a and b. It is exact while the
// product and its parts stay far from the ends of the double range, as every term
// and step of the lanes does (a lane outside them is given up on anyway).
LANES_INLINE D Residual(D a, D b, D p) {
  const D split = Set(0x1p27 + 1);
  const D sa = Mul(split, a), sb = Mul(split, b);
  const D ah = Sub(sa, Sub(sa, a)), bh = Sub(sb, Sub(sb, b));
  const D al = Sub(a, ah), bl = Sub(b, bh);
  return Add(Add(Add(Sub(Mul(ah, bh), p), Mul(ah, bl)), Mul(al, bh)), Mul(al, bl));
}
#undef LANES_DEKKER_RESIDUAL
#endif

// The bits RoundedClearOfTie takes for a window: what the bits are moved by, and
// the bound above which the moved low bits lie clear of the window.
LANES_INLINE D WindowMove(int64_t window) { return Set(BitCast<double>(window + int64_t{store_rounding::Half})); }
LANES_INLINE D WindowBound(int64_t window) { return Set(BitCast<double>(2 * window)); }

// Rounded(r), with ClearOfTie(r, window) in clear, sharing one addition: the bits
// plus half and the window carry into the 40th bit just where r + half alone does,
// but for the lanes near the tie, whose rounded value is then not to be used.
LANES_INLINE D RoundedClearOfTie(D r, int64_t window, M& clear) {
  return RoundedClearOfTie(r, WindowMove(window), WindowBound(window), clear);
}

// The lanes whose bits below the 40th lie more than window units from the tie (0x1000).
LANES_INLINE M ClearOfTie(D r, int64_t window) {
  M clear;
  RoundedClearOfTie(r, window, clear);
  return clear;
}

}  // namespace LANES_NS
