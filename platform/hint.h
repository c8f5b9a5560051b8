// SPDX-License-Identifier: MIT
// The hint: one short line that says what the user can do now. The program tells
// where it is with TellHint; that is no drawing call and not in the draw log, and
// it reaches the backend through BackendHintChanged.
#pragma once

#include <cstdint>

#include "platform/texts_table.h"

enum class Hint : uint8_t {
  None,            // before the title screen and after the end
  Title,           // the title screen waits for Enter
  Editor,          // the editor waits for a press
  Menu,            // the menu waits for a pick
  Password,        // the password prompt reads keys
  FieldLines,      // field-line mode waits for a click
  Equipotentials,  // equipotential mode waits for a click
  Drawing,         // a fan or a line is being drawn: the readout waits too
  NoCharges,       // the menu, after a drawing mode was refused for want of charges
  WrongPassword,   // the menu, after a wrong password
};

// Tells the platform (and through it the backend) the program's state.
void TellHint(Hint hint);
// The state last told.
Hint CurrentHint();
// The hint's short name, as the runner reports it: "title", "editor", ...
const char* HintName(Hint hint);
// The hint's text in the interface language (UTF-8); empty for None.
const char* HintText(Hint hint);
// Puts the hint back to None, for tests.
void ResetHint();
