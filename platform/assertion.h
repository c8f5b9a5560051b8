// SPDX-License-Identifier: MIT
// FIELDLINES_ASSERT(condition): what the code takes for granted, checked. Only for
// programmer errors (a charge index out of the table, a hide count below its floor,
// a saved rectangle given back twice); bad input has its own clear messages.
//
// Active in the sanitizer build and wherever SetAssertionsActive(true) was called
// (every test program and fieldlines-replay, which the tests and the soak run);
// elsewhere the condition is evaluated and ignored, and the program behaves as it
// always did.
#pragma once

#define FIELDLINES_ASSERT(condition) \
  ((condition) || !AssertionsActive() ? void(0) : AssertionFailed(#condition, __FILE__, __LINE__))

// Whether a failed FIELDLINES_ASSERT stops the program.
bool AssertionsActive();
void SetAssertionsActive(bool active);
// Writes the failed condition with its place on stderr and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);
