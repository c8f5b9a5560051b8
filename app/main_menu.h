// SPDX-License-Identifier: MIT
// The program's main routine and the main menu.
#pragma once

// The whole program: start-up, title screen, editor, then the menu until item 4.
void RunProgram();
// Pops up the menu until item 4 ends the program.
[[noreturn]] void RunMainMenu();
// Pops up the menu and returns the picked item (1..4, or a number that picks nothing).
int ChooseMenuItem();
