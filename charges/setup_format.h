// SPDX-License-Identifier: MIT
// The setup format: a charge table as text, in a file ("fieldlines-setup 1" and
// one "charge C R Q" a line) or in an address ("10,9,2;20,9,-2").
#pragma once

#include <string>
#include <vector>

// The file name ending and the MIME type of setup files.
inline constexpr const char* SetupFileEnding = ".fieldlines";
inline constexpr const char* SetupMimeType = "application/x-fieldlines-setup";
// The version of the format that this program reads and writes.
constexpr int SetupFormatVersion = 1;

struct SetupCharge {
  int column;  // MinColumn..MaxColumn
  int row;     // MinRow..MaxRow
  int q;       // -MaxStrength..-1 or 1..MaxStrength
  bool operator==(const SetupCharge&) const = default;
};
// The charges in table order, at most MaxCharges, each node at most once.
using ChargeSetup = std::vector<SetupCharge>;

// Parses the text of a setup file; name is the file name used in messages. On
// anything wrong gives false and "NAME:LINE: what is wrong", leaving setup alone.
bool ParseSetupText(const std::string& text, const std::string& name, ChargeSetup& setup,
                    std::string& error);
// The text of a setup file holding setup, which ParseSetupText reads back as it is.
std::string FormatSetupText(const ChargeSetup& setup);

// Parses the address form: "C,R,Q" items separated by ';' (spaces around the
// numbers allowed, an empty text is an empty table), with the file's checks. On
// anything wrong gives false and "charge N: what is wrong", leaving setup alone.
bool ParseSetupAddress(const std::string& text, ChargeSetup& setup, std::string& error);
// The address form of setup, which ParseSetupAddress reads back as it is.
std::string FormatSetupAddress(const ChargeSetup& setup);

// The charges of the table now, in its order.
ChargeSetup SetupFromChargeTable();
// Empties the table and adds the setup's charges in order, as the editor would.
void PutSetupInChargeTable(const ChargeSetup& setup);
