// The program's main routine, the main menu and the two drawing modes.
#pragma once

#include "field/trace_line.h"

// The whole program: start-up, title screen, editor, then the menu until item 4.
void RunProgram();
// Pops up the menu until item 4 ends the program.
[[noreturn]] void RunMainMenu();
// Pops up the menu and returns the picked item (1..4, or a number that picks nothing).
int ChooseMenuItem();
void RunFieldLineMode();
void RunEquipotentialMode();
// Traces through a clicked pixel both ways, with StepLength and then its inverse.
void TraceThroughPoint(int x, int y, TraceKind kind);
