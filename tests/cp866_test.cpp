// SPDX-License-Identifier: MIT
// Code page 866 both ways, and the command line that the host hands over in UTF-8.
#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/cp866.h"

namespace {

// The round trip also proves that no two bytes share a character: if two decoded to the same text,
// both would encode to one byte and one comparison would fail.
TEST(Cp866, EveryByteRoundTripsAndNoTwoBytesShareACharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const auto back = Utf8ToCp866(Cp866ToUtf8(byte));
    // The assertion stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, byte) << b;
  }
}

TEST(Cp866, CyrillicLetters) {
  struct Case {
    const char* utf8;
    int byte;
  };
  // Lower case is split in this code page: а to п end at 0xAF, р to я start at 0xE0, with graphics
  // such as ░ and ▀ between, so both sides of the gap are checked. The Cyrillic А (0x80) and the
  // Latin A (0x41) look alike but must stay apart.
  const Case cases[] = {{"А", 0x80}, {"Я", 0x9F}, {"а", 0xA0}, {"п", 0xAF}, {"р", 0xE0},
                        {"я", 0xEF}, {"Ё", 0xF0}, {"ё", 0xF1}, {"№", 0xFC}, {"░", 0xB0},
                        {"▀", 0xDF}, {"A", 0x41}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp866(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(Cp866ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  EXPECT_EQ(Utf8ToCp866("Меню"), std::string("\x8C\xA5\xAD\xEE"));
}

TEST(Cp866, RefusesWhatItCannotHoldAndMalformedUtf8) {
  // The first two are valid UTF-8 with a character outside the page. The rest are malformed: an
  // overlong zero, a surrogate, a lead byte without its continuation, a byte UTF-8 never uses, a
  // value above U+10FFFF and an overlong slash.
  const char* bad[] = {"€", "abc✓", "\xC0\x80", "\xED\xA0\x80", "\xD0", "\xFF", "\xF4\x90\x80\x80",
                       "\xE0\x80\xAF"};
  for (const char* text : bad) EXPECT_FALSE(Utf8ToCp866(text).has_value()) << text;
}

TEST(CommandLine, ArgumentsAreRunsOfCharactersAboveCode32) {
  struct Case {
    std::vector<std::string> host;
    std::vector<std::string> arguments;
  };
  // The last literal is split after \xA0 because the b would otherwise be read as another hex
  // digit.
  const Case cases[] = {
      {{}, {}},
      {{"secret"}, {"secret"}},
      {{"a b", "", "  c  "}, {"a", "b", "c"}},
      {{"x\ty\nz"}, {"x", "y", "z"}},
      {{"пароль"}, {"\xAF\xA0\xE0\xAE\xAB\xEC"}},
      {{"a\xC2\xA0" "b"}, {"a\xFF" "b"}},  // no-break space is above 32: part of the argument
  };
  for (const Case& c : cases) {
    // The old entry must vanish, even for an empty host line: results replace the vector's
    // contents and are not appended.
    std::vector<std::string> arguments{"left over"};
    std::string error;
    ASSERT_TRUE(ConvertCommandLine(c.host, arguments, error)) << error;
    EXPECT_EQ(arguments, c.arguments);
  }
}

TEST(CommandLine, RefusesAPasswordCodePage866CannotHoldAndNamesTheCharacter) {
  std::vector<std::string> arguments;
  std::string error;
  EXPECT_FALSE(ConvertCommandLine({"пар✓оль"}, arguments, error));
  EXPECT_NE(error.find("password"), std::string::npos) << error;
  EXPECT_NE(error.find("'✓'"), std::string::npos) << error;
  EXPECT_NE(error.find("U+2713"), std::string::npos) << error;
  // One bad host string refuses the whole line, although the first converts.
  EXPECT_FALSE(ConvertCommandLine({"ok", "\xD0"}, arguments, error));
  EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
}

TEST(CommandLine, InstallHandsTheArgumentsToTheProgram) {
  ResetConsole();
  ASSERT_TRUE(InstallCommandLine("test", {"  ключ  второй"}));
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), *Utf8ToCp866("ключ"));
  EXPECT_EQ(ParamStr(2), *Utf8ToCp866("второй"));
  // Arguments count from 1; index 0 and indexes past the count give an empty string.
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_FALSE(InstallCommandLine("test", {"€"}));
  EXPECT_EQ(ParamCount(), 2) << "a refused command line changes nothing";
  ResetConsole();
}

}  // namespace
