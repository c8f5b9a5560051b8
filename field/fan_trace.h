// SPDX-License-Identifier: MIT
// What the fan's lanes work on: a trace of the fan, where the lanes take their
// traces from, and what one step of the lanes leaves to the caller.
#pragma once

#include <cstddef>

#include "numbers/real6.h"

// One trace of the fan: its seed and the step it runs with.
struct FanTrace {
  Real6 x;
  Real6 y;
  Real6 h;
};

// Where the lanes take their traces from, and say when one is computed.
class FanTraceSource {
 public:
  // The index of the next trace to compute; false when none may be taken now.
  virtual bool Take(size_t& trace) = 0;
  // Trace i is computed: paths[i] and failures[i] are written.
  virtual void Done(size_t trace) = 0;
  // Called between the steps of the lanes (and between traces taken one at a time),
  // so that the thread that draws can draw what is done without leaving its lanes.
  virtual void Between() {}

 protected:
  ~FanTraceSource() = default;
};

// What one step of the lanes leaves to the caller: bit i for lane i.
struct LanesStepped {
  unsigned scalar;      // the lanes to step again by the scalar step
  unsigned nearCharge;  // the lanes whose next point may lie in a charge's box
};
