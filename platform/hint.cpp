// SPDX-License-Identifier: MIT
// The program's state for the hint line.
#include "platform/hint.h"

#include "platform/backend.h"

namespace {

// Holds the one current hint and passes changes on to the installed backend. TellHint stores a new
// state and notifies; HintName and HintText are plain lookups that do not depend on the stored
// state.
Hint current = Hint::None;

}  // namespace

void TellHint(Hint hint) {
  // Telling the same state again is silent, so the backend hears of changes only.
  if (hint == current) return;
  // Stored before the call, so CurrentHint already gives the new state inside hintChanged.
  current = hint;
  InstalledBackend().hintChanged(hint);
}

Hint CurrentHint() { return current; }

// The backend is not notified.
void ResetHint() { current = Hint::None; }

const char* HintName(Hint hint) {
  switch (hint) {
    case Hint::None: return "none";
    case Hint::Title: return "title";
    case Hint::Editor: return "editor";
    case Hint::Menu: return "menu";
    case Hint::Password: return "password";
    case Hint::FieldLines: return "field-lines";
    case Hint::Equipotentials: return "equipotentials";
    case Hint::Drawing: return "drawing";
    case Hint::NoCharges: return "no-charges";
    case Hint::WrongPassword: return "wrong-password";
  }
  // Reached only by a value outside the enumeration.
  return "none";
}

const char* HintText(Hint hint) {
  switch (hint) {
    case Hint::None: return "";
    case Hint::Title: return Text(TextId::HintTitle);
    case Hint::Editor: return Text(TextId::HintEditor);
    case Hint::Menu: return Text(TextId::HintMenu);
    case Hint::Password: return Text(TextId::HintPassword);
    case Hint::FieldLines: return Text(TextId::HintFieldLines);
    case Hint::Equipotentials: return Text(TextId::HintEquipotentials);
    case Hint::Drawing: return Text(TextId::HintDrawing);
    case Hint::NoCharges: return Text(TextId::HintNoCharges);
    case Hint::WrongPassword: return Text(TextId::HintWrongPassword);
  }
  return "";
}
