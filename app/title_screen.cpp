// Start-up: the graphics mode, the mode names and the title screen with its credits.
#include "app/title_screen.h"

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/text.h"

std::string ModeNames[5];

namespace {

// The graphics driver and mode handed to InitGraph (which may write them back).
int16_t GraphDriver = 0;
int16_t GraphMode = 0;

// The program's texts are written here in UTF-8 and used as code page 866 bytes.
std::string Cp866(const char* utf8) { return Utf8ToCp866(utf8).value(); }

// The title, over two lines, and the credits inside the frame.
const char* const TitleLines[2] = {"Электростатическое", "поле зарядов"};
const char* const CreditLines[3] = {"Курс общей физики", "Электростатика", "1993 год"};

}  // namespace

void DrawCreditsFrame() {
  // Ten rings: the outer six light blue, the inner four blue.
  for (int i = 0; i <= 9; ++i) {
    SetColor(i < 6 ? 9 : 1);
    Rectangle(i, i, 639 - i, 349 - i);
  }
  SetColor(15);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(440, 280, Cp866(CreditLines[0]));
  OutTextXY(440, 295, Cp866(CreditLines[1]));
  OutTextXY(440, 310, Cp866(CreditLines[2]));
}

void ShowTitleScreen() {
  GraphDriver = VGA;
  GraphMode = VGAMed;

  ModeNames[1] = Cp866("Редактор");
  ModeNames[2] = Cp866("Силовые линии");
  ModeNames[3] = Cp866("Эквипотенциальные линии");
  ModeNames[4] = Cp866("Выход");

  // The outcome is not tested: without graphics the first drawing call ends the program.
  InitGraph(GraphDriver, GraphMode, "");
  DrawCreditsFrame();

  SetColor(14);
  SetTextStyle(TriplexFont, HorizDir, 4);
  OutTextXY(64, 100, Cp866(TitleLines[0]));
  OutTextXY(266, 135, Cp866(TitleLines[1]));

  // Enter ends the title screen; whatever was typed before it is discarded.
  ReadLine();

  // The pointer appears only from here on.
  MouseReset();
  MouseShow();
}
