// SPDX-License-Identifier: MIT
// The PC keyboard's codes as the keyboard buffer holds them: a key's character, or
// for a key without one 0 and then its scan code. The backends and the runner's
// script name keys by these.
#pragma once

#include <cstdint>

namespace pc_key {

// Characters.
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Escape = 27;
constexpr uint8_t Space = 32;

// Scan codes of keys without a character.
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t F1 = 59;  // F1..F10 are 59..68
constexpr uint8_t F10 = 68;
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PageUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PageDown = 81;
constexpr uint8_t Insert = 82;
constexpr uint8_t Delete = 83;

}  // namespace pc_key
