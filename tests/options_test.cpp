// SPDX-License-Identifier: MIT
// The programs' command lines: long options from a table by getopt_long, the
// refusals, --help and --version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/extended.h"
#include "programs/options.h"

namespace {

// What one run of the parser left behind: its outcome, what the option callbacks stored, the
// operands and the text captured from both streams.
struct Parsed {
  ParseOutcome outcome;
  std::string file;
  bool quiet = false;
  std::vector<std::string> operands;
  std::string out, err;
};

// A program with an option with a value, one without, --help and --version.
Parsed Parse(std::vector<std::string> arguments, bool optionsFirst = false) {
  // Declared before the command line because the callbacks below hold a reference to it and fill
  // it in during the parse.
  Parsed p{};
  const CommandLine line{
      "prog",
      "usage: prog [OPTION]... [--] [WORD]...\n",
      {
          {"file", "PATH", "read PATH",
           [&](const std::string& value) {
             // A callback answers with an empty string to accept the value; other text refuses it
             // and is printed after "prog: ".
             if (value.empty()) return std::string("--file needs a path");
             p.file = value;
             return std::string();
           }},
          {"quiet", nullptr, "say nothing",
           [&](const std::string&) {
             p.quiet = true;
             return std::string();
           }},
          {"quieter", nullptr, "say less", [&](const std::string&) { return std::string(); }},
          {"help", nullptr, "this help", nullptr},
          {"version", nullptr, "the version", nullptr},
      },
      "notes\n",
      "Try 'prog --help'.",
      optionsFirst,
  };
  // The parser expects the program's name in argv[0]. It has to go in before the pointers are
  // taken, since inserting moves the strings and would leave the pointers dangling.
  arguments.insert(arguments.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  // Ends argv with a null pointer as main's does; the count passed below leaves it out.
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  p.outcome = ParseCommandLine(line, static_cast<int>(arguments.size()), argv.data(), p.operands);
  p.out = ::testing::internal::GetCapturedStdout();
  p.err = ::testing::internal::GetCapturedStderr();
  return p;
}

using Words = std::vector<std::string>;

TEST(Options, ValuesAndOperandsInEveryForm) {
  struct Case {
    Words arguments;
    bool optionsFirst;
    const char* file;
    bool quiet;
    Words operands;
  };
  // A value may follow "=" or be the next word, even one that starts with a dash. "--" ends the
  // options and is itself dropped. With optionsFirst the first operand ends them too, so
  // "--file=x" after "secret" stays an operand and file stays empty.
  const Case cases[] = {
      {{"--file=a.txt"}, false, "a.txt", false, {}},
      {{"--file", "a.txt", "secret"}, false, "a.txt", false, {"secret"}},
      {{"--file=-dash"}, false, "-dash", false, {}},
      {{"--file", "-dash"}, false, "-dash", false, {}},
      {{"--fi=a", "--quiet"}, false, "a", true, {}},  // a prefix of one option
      {{"secret", "--quiet"}, false, "", true, {"secret"}},
      {{"--", "-secret", "--quiet"}, false, "", false, {"-secret", "--quiet"}},
      {{"one", "--", "-two"}, false, "", false, {"one", "-two"}},
      // Options first: the operands are another program's command line.
      {{"--quiet", "secret", "--file=x", "-y"}, true, "", true, {"secret", "--file=x", "-y"}},
      {{"--file", "f", "--", "--quiet"}, true, "f", false, {"--quiet"}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.arguments, c.optionsFirst);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(p.outcome, ParseOutcome::Run) << p.err;
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.quiet, c.quiet);
    EXPECT_EQ(p.operands, c.operands);
    // A successful parse prints nothing on either stream.
    EXPECT_EQ(p.out + p.err, "");
  }
}

TEST(Options, WrongOptionsAreRefusedByName) {
  struct Case {
    Words arguments;
    const char* message;
  };
  // An unknown option is named without its value, as "--flie" shows, and a word with a single dash
  // is quoted whole. "--qu" fits both quiet and quieter, while "--fi" fits one option and is
  // reported by its full name. "--file=" does have a value, an empty one, so the refusal comes
  // from the callback.
  const Case cases[] = {
      {{"--flie=a"}, "prog: unknown option '--flie'\n"},
      {{"secret", "--hepl"}, "prog: unknown option '--hepl'\n"},
      {{"-secret"}, "prog: unknown option '-secret'\n"},
      {{"-"}, "prog: unknown option '-'\n"},
      {{"-q"}, "prog: unknown option '-q'\n"},
      {{"--qu"}, "prog: ambiguous option '--qu'\n"},
      {{"--file"}, "prog: option --file needs a value\n"},
      {{"--fi"}, "prog: option --file needs a value\n"},
      {{"--quiet=yes"}, "prog: option --quiet takes no value\n"},
      {{"--file="}, "prog: --file needs a path\n"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(p.outcome, ParseOutcome::Refused);
    // The hint given in the command line follows each message on a line of its own.
    EXPECT_EQ(p.err, std::string(c.message) + "Try 'prog --help'.\n");
    EXPECT_EQ(p.out, "");
  }
}

TEST(Options, HelpAndVersionPrintOnStandardOutput) {
  const Parsed help = Parse({"--quiet", "--help", "secret"});
  EXPECT_EQ(help.outcome, ParseOutcome::Exit);
  // The descriptions start two columns after the longest option: "--file=PATH" takes 11 columns,
  // so "--quiet", with 7, is followed by 6 spaces.
  EXPECT_EQ(help.out,
            "usage: prog [OPTION]... [--] [WORD]...\n"
            "  --file=PATH  read PATH\n"
            "  --quiet      say nothing\n"
            "  --quieter    say less\n"
            "  --help       this help\n"
            "  --version    the version\n"
            "notes\n");
  EXPECT_EQ(help.err, "");

  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.outcome, ParseOutcome::Exit);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(version.out.rfind("prog ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("Licence: MIT"), std::string::npos) << version.out;
  // The name of the arithmetic depends on the build, so it is taken from the constant.
  EXPECT_NE(version.out.find(std::string(" (") + ExtendedArithmetic + " extended arithmetic)\n"), std::string::npos)
      << version.out;
  EXPECT_NE(version.out.find("The fieldlines developers"), std::string::npos) << version.out;
  // A wrong option wins over --help: nothing is printed on standard output.
  EXPECT_EQ(Parse({"--help", "--bogus"}).outcome, ParseOutcome::Refused);
}

TEST(Options, HelpAlignsOptionsWrittenInCyrillic) {
  // The padding must count characters, not bytes: in UTF-8 "ФАЙЛ" is 4 letters but 8 bytes, and
  // padding by bytes would put the two descriptions 4 columns apart. The empty usage and notes add
  // no lines.
  const CommandLine line{"p", "", {{"load", "ФАЙЛ", "загрузить", nullptr}, {"help", nullptr, "справка", nullptr}},
                         "", "", false};
  EXPECT_EQ(HelpText(line),
            "  --load=ФАЙЛ  загрузить\n"
            "  --help       справка\n");
}

}  // namespace
