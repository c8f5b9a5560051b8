// SPDX-License-Identifier: MIT
// How many threads compute traces ahead of their drawing: the fan's traces and the
// two of a click. The Line calls are the same on any number of threads.
#pragma once

// 0 for every usable core, 1 to trace one after the other on the caller's thread.
extern int TraceThreads;

// The threads TraceThreads asks for: at least 1.
int TraceThreadCount();
