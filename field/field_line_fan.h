// The fan of field lines leaving every charge, 4|q| directions each.
#pragma once

// Draws the fan of every charge in table order, then the glyphs on top.
void DrawFieldLineFan();

// How many threads compute the fan's traces: 0 for every usable core, 1 to trace
// one after the other. The Line calls are the same either way.
extern int FanThreads;
