// SPDX-License-Identifier: MIT
// Fuzz target: the setup format, in its file form and its address form.
//
// Whatever the text, each parser either accepts it, giving a table the editor
// could make (nodes in range, strengths -4..-1 or 1..4, no node twice, at most 30
// charges) that reads back the same from what the writer makes of it, or refuses it
// with a message naming a line of the file ("NAME:LINE: ") or a charge of the
// address ("charge N: ") and leaves the caller's table as it was. An address that
// is accepted gives the same table as the file that lists its charges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charges/charge_table.h"
#include "charges/setup_format.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckTable(const ChargeSetup& setup) {
  Check(setup.size() <= static_cast<size_t>(MaxCharges));
  for (size_t i = 0; i < setup.size(); ++i) {
    const SetupCharge& c = setup[i];
    Check(c.column >= MinColumn && c.column <= MaxColumn && c.row >= MinRow && c.row <= MaxRow);
    Check(c.q != 0 && c.q >= -MaxStrength && c.q <= MaxStrength);
    for (size_t j = 0; j < i; ++j) Check(setup[j].column != c.column || setup[j].row != c.row);
  }
}

// The number that follows prefix at the start of error and ends with ": ".
long NumberAfter(const std::string& error, const std::string& prefix) {
  Check(error.compare(0, prefix.size(), prefix) == 0);
  size_t i = prefix.size();
  long n = 0;
  Check(i < error.size() && error[i] >= '1' && error[i] <= '9');
  while (i < error.size() && error[i] >= '0' && error[i] <= '9') n = 10 * n + (error[i++] - '0');
  Check(error.compare(i, 2, ": ") == 0 && error.size() > i + 2);
  return n;
}

const ChargeSetup Untouched{{7, 7, 3}};

void CheckFile(const std::string& text) {
  ChargeSetup setup = Untouched;
  std::string error;
  if (!ParseSetupText(text, "f", setup, error)) {
    Check(setup == Untouched);
    long lines = 0;
    for (char c : text) lines += c == '\n';
    if (text.empty() || text.back() != '\n') ++lines;
    const long line = NumberAfter(error, "f:");
    Check(line <= (lines < 1 ? 1 : lines));
    return;
  }
  CheckTable(setup);
  ChargeSetup again;
  Check(ParseSetupText(FormatSetupText(setup), "g", again, error) && again == setup);
  Check(ParseSetupAddress(FormatSetupAddress(setup), again, error) && again == setup);
}

void CheckAddress(const std::string& text) {
  ChargeSetup setup = Untouched;
  std::string error;
  if (!ParseSetupAddress(text, setup, error)) {
    Check(setup == Untouched);
    long items = 1;
    for (char c : text) items += c == ';';
    Check(NumberAfter(error, "charge ") <= items);
    return;
  }
  CheckTable(setup);
  ChargeSetup again;
  Check(ParseSetupAddress(FormatSetupAddress(setup), again, error) && again == setup);
  // The same charges as a file: each item becomes a charge line (an accepted
  // address holds only numbers, signs, blanks and separators).
  std::string file = "fieldlines-setup 1\n";
  if (text.find_first_not_of(" \t") != std::string::npos) {
    std::string item = "charge ";
    for (char c : text) {
      if (c == ';') file += item + "\n", item = "charge ";
      else item += c == ',' ? ' ' : c;
    }
    file += item + "\n";
  }
  Check(ParseSetupText(file, "a", again, error) && again == setup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckFile(text);
  CheckAddress(text);
  return 0;
}
