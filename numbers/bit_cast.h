// SPDX-License-Identifier: MIT
// The bits of a value as another type of the same size (std::bit_cast, which not
// every C++ library of ours has yet).
#pragma once

#include <cstring>
#include <type_traits>

template <typename To, typename From>
inline To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast between types of different sizes");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}
