// SPDX-License-Identifier: MIT
// What the program writes when it ends with run-time error 203.
#pragma once

#include <string>

// "Runtime error 203 at SSSS:OOOO." and a line break, with hexadecimal digits.
inline bool IsRuntimeError203(const std::string& text) {
  const std::string head = "Runtime error 203 at ";
  if (text.size() != head.size() + 11 || text.compare(0, head.size(), head) != 0) return false;
  const std::string address = text.substr(head.size());
  for (int i = 0; i < 9; ++i) {
    const char c = address[i];
    if (i == 4 ? c != ':' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return address.substr(9) == ".\n";
}
