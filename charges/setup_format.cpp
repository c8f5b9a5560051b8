// SPDX-License-Identifier: MIT
// The setup format, read and written: the file form and the address form share
// the checks that a charge table takes.
#include "charges/setup_format.h"

#include <cstdio>

#include "charges/charge_table.h"
#include "platform/cp866.h"

namespace {

// Turns lists of charges into text and back, in a form of lines behind a header line and a form of
// items joined by ';'. Both parsers split their text into words or fields, pass three at a time to
// AcceptCharge, and collect the charges in a local list. That list replaces the caller's setup
// only once the whole text has passed. The formatters check nothing, and the two table functions
// copy between such a list and the global ChargeTable, whose entries start at 1.
constexpr const char* HeaderWord = "fieldlines-setup";

// A whole number: an optional sign and at most nine digits.
bool ParseInteger(const std::string& word, int& value) {
  size_t i = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
  // A lone sign or an empty word has no digits and is refused. Nine digits reach at most
  // 999999999, so neither v nor the int can overflow; leading zeros count toward the nine. value
  // is written only on success.
  if (i == word.size() || word.size() - i > 9) return false;
  long v = 0;
  for (size_t k = i; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return false;
    v = 10 * v + (word[k] - '0');
  }
  value = static_cast<int>(word[0] == '-' ? -v : v);
  return true;
}

std::string Ordinal(int n) {
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in every hundred, while 31 ends in 1 and gives "31st".
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    else if (n % 10 == 2) suffix = "nd";
    else if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

// Parses the three numbers of one charge and checks it against the table so far;
// where[i] tells where charge i was given, for the message about a repeated node.
bool AcceptCharge(const std::string& c, const std::string& r, const std::string& q, ChargeSetup& setup,
               const std::vector<std::string>& where, std::string& problem) {
  SetupCharge charge{};
  if (!ParseInteger(c, charge.column)) {
    problem = "malformed column '" + c + "'";
    return false;
  }
  if (!ParseInteger(r, charge.row)) {
    problem = "malformed row '" + r + "'";
    return false;
  }
  if (!ParseInteger(q, charge.q)) {
    problem = "malformed strength '" + q + "'";
    return false;
  }
  if (charge.column < MinColumn || charge.column > MaxColumn) {
    problem = "column " + c + " out of range " + std::to_string(MinColumn) + ".." + std::to_string(MaxColumn);
    return false;
  }
  if (charge.row < MinRow || charge.row > MaxRow) {
    problem = "row " + r + " out of range " + std::to_string(MinRow) + ".." + std::to_string(MaxRow);
    return false;
  }
  if (charge.q == 0 || charge.q < -MaxStrength || charge.q > MaxStrength) {
    problem = "strength " + q + " out of range -" + std::to_string(MaxStrength) + "..-1 or 1.." +
              std::to_string(MaxStrength);
    return false;
  }
  // where[i] belongs to setup[i] only because both callers append to where right after each
  // accepted charge; a caller that skipped this would make the message read past its end.
  for (size_t i = 0; i < setup.size(); ++i) {
    if (setup[i].column == charge.column && setup[i].row == charge.row) {
      problem = "node " + std::to_string(charge.column) + " " + std::to_string(charge.row) +
                " already holds a charge (" + where[i] + ")";
      return false;
    }
  }
  // Tested after the search for a repeated node, so a 31st charge on an occupied node is reported
  // as a repeat, not as one too many.
  if (static_cast<int>(setup.size()) == MaxCharges) {
    problem = "a " + Ordinal(MaxCharges + 1) + " charge: a table holds at most " + std::to_string(MaxCharges);
    return false;
  }
  setup.push_back(charge);
  return true;
}

// The words of a line up to a word that starts a comment.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t position = 0;
  for (;;) {
    const size_t start = line.find_first_not_of(" \t", position);
    // '#' counts only at the start of a word: "charge 5 6 2 #x" gives four words, but in "charge 5
    // 6 2#x" the last word is "2#x", which fails as a strength.
    if (start == std::string::npos || line[start] == '#') return words;
    const size_t end = line.find_first_of(" \t", start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return words;
    position = end;
  }
}

// What makes a line not text: malformed UTF-8 or a control character other than a tab.
bool CheckText(const std::string& line, std::string& problem) {
  // The whole line is checked, comments included. problem stays untouched when the line passes,
  // which ParseSetupAddress relies on when it tests problem for being empty.
  const auto codePoints = DecodeUtf8(line);
  if (!codePoints) {
    problem = "not UTF-8 text";
    return false;
  }
  for (char32_t c : *codePoints) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(c));
      problem = std::string("not text: control character 0x") + code;
      return false;
    }
  }
  return true;
}

std::string Trim(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  // Blank text has to leave here, since substr throws when it starts at npos.
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

bool ParseSetupText(const std::string& text, const std::string& name, ChargeSetup& setup,
                    std::string& error) {
  ChargeSetup parsed;
  std::vector<std::string> where;
  int headerLine = 0;
  int lineNumber = 0;
  size_t position = 0;
  // A byte-order mark, as some editors write, is not part of the first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) position = 3;
  // Gives false so that each check can set the message and leave the parser in one return
  // statement.
  auto fail = [&](int line, const std::string& problem) {
    error = name + ":" + std::to_string(line) + ": " + problem;
    return false;
  };
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    // A last line without a newline ends at the text's end; position then passes the size and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    ++lineNumber;
    std::string line = text.substr(position, end - position);
    position = end + 1;
    // Lines ending in CR LF lose the CR here; otherwise CheckText would refuse it as control
    // character 0x0D.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string problem;
    if (!CheckText(line, problem)) return fail(lineNumber, problem);
    const std::vector<std::string> words = Words(line);
    // Blank and comment lines may stand anywhere, even before the header, and still count in
    // lineNumber.
    if (words.empty()) continue;

    const std::string& word = words[0];
    if (word == HeaderWord) {
      if (headerLine != 0) {
        return fail(lineNumber, std::string("a second '") + HeaderWord + "' line (the first is line " +
                                    std::to_string(headerLine) + ")");
      }
      int version = 0;
      // ParseInteger takes a sign, so "+1" is refused separately and "-1" falls to the test for
      // less than 1. The word count comes first because words[1] may not exist.
      if (words.size() != 2 || !ParseInteger(words[1], version) || words[1][0] == '+' || version < 1) {
        return fail(lineNumber, std::string("expected '") + HeaderWord + " " +
                                    std::to_string(SetupFormatVersion) + "'");
      }
      if (version > SetupFormatVersion) {
        return fail(lineNumber, "version " + words[1] + " is newer than this program reads (" +
                                    std::to_string(SetupFormatVersion) + ")");
      }
      headerLine = lineNumber;
    } else if (headerLine == 0) {
      return fail(lineNumber, std::string("not a setup file: expected '") + HeaderWord + " " +
                                  std::to_string(SetupFormatVersion) + "' first");
    } else if (word == "charge") {
      if (words.size() != 4) return fail(lineNumber, "expected 'charge C R Q'");
      if (!AcceptCharge(words[1], words[2], words[3], parsed, where, problem)) return fail(lineNumber, problem);
      where.push_back("line " + std::to_string(lineNumber));
    } else {
      return fail(lineNumber, "unknown word '" + word + "'");
    }
  }
  if (headerLine == 0) {
    return fail(lineNumber == 0 ? 1 : lineNumber,
                std::string("not a setup file: no '") + HeaderWord + " " + std::to_string(SetupFormatVersion) + "' line");
  }
  setup = std::move(parsed);
  return true;
}

// The opening comment line is skipped on reading, and the '+' before a positive strength is
// accepted by ParseInteger: {10, 9, 2} becomes "charge 10 9 +2".
std::string FormatSetupText(const ChargeSetup& setup) {
  std::string text = "# fieldlines: " + std::to_string(setup.size()) +
                     (setup.size() == 1 ? " charge" : " charges") + ", column row strength\n";
  text += std::string(HeaderWord) + " " + std::to_string(SetupFormatVersion) + "\n";
  for (const SetupCharge& c : setup) {
    text += "charge " + std::to_string(c.column) + " " + std::to_string(c.row) + " " +
            (c.q > 0 ? "+" : "") + std::to_string(c.q) + "\n";
  }
  return text;
}

bool ParseSetupAddress(const std::string& text, ChargeSetup& setup, std::string& error) {
  ChargeSetup parsed;
  std::vector<std::string> where;
  // Only a wholly blank text means no charges. Once there are items, an empty one is an error:
  // "10,9,2;" fails at charge 2.
  if (!Trim(text).empty()) {
    size_t position = 0;
    for (int item = 1;; ++item) {
      const size_t end = text.find(';', position);
      const std::string part = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
      std::vector<std::string> fields;
      size_t from = 0;
      for (;;) {
        const size_t comma = part.find(',', from);
        // Empty fields are kept, so "10,,2" has three fields and fails on its row, while "10,9,2,"
        // has four and fails on the count.
        fields.push_back(Trim(part.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      std::string problem;
      if (CheckText(part, problem) && fields.size() != 3) problem = "expected 'C,R,Q', not '" + Trim(part) + "'";
      // The test of problem must come first: it stops AcceptCharge from reading fields[1] and
      // fields[2] when there are fewer than three.
      if (!problem.empty() || !AcceptCharge(fields[0], fields[1], fields[2], parsed, where, problem)) {
        error = "charge " + std::to_string(item) + ": " + problem;
        return false;
      }
      where.push_back("charge " + std::to_string(item));
      if (end == std::string::npos) break;
      position = end + 1;
    }
  }
  setup = std::move(parsed);
  return true;
}

std::string FormatSetupAddress(const ChargeSetup& setup) {
  std::string text;
  for (const SetupCharge& c : setup) {
    // A separator goes only between items, because the parser would take a trailing ';' as the
    // start of an empty charge.
    if (!text.empty()) text += ';';
    text += std::to_string(c.column) + "," + std::to_string(c.row) + "," + std::to_string(c.q);
  }
  return text;
}

ChargeSetup SetupFromChargeTable() {
  ChargeSetup setup;
  // Table entry 1 becomes setup[0], and so on in order.
  for (int i = 1; i <= ChargeCount; ++i) setup.push_back({ChargeTable.X[i], ChargeTable.Y[i], ChargeTable.Q[i]});
  return setup;
}

void PutSetupInChargeTable(const ChargeSetup& setup) {
  // The old charges go first, even for an empty setup. The setup must already satisfy the parsers'
  // checks, as the result of AddCharge is not looked at.
  ResetChargeTable();
  for (const SetupCharge& c : setup) AddCharge(c.column, c.row, c.q);
}
