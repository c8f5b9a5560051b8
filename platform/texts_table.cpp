// SPDX-License-Identifier: MIT
// The texts table: one row a text, Russian and English.
#include "platform/texts_table.h"

#include <cstddef>

#include "platform/cp866.h"

// Read afresh by each call of Text(id) and TextCp866, so a change shows at the next call, while a
// pointer fetched earlier still leads to the old language's text. The starting value is a
// constant, set before any code runs, so a text asked for before the command line is read comes
// out in Russian. It is a plain variable without a lock, which is why reads and writes belong on
// one thread.
Language InterfaceLanguage = Language::Russian;

namespace {

// One text in both languages. The id is not needed for the lookup, which goes by position; it is
// there so that RowsInOrder can compare each row's position with the enumerator it was written
// for.
struct Row {
  TextId id;
  // UTF-8, as is the English column. Where a text holds %s, both columns hold the same number of
  // them in the same order: ArgumentNotCp866 has three in each. A caller picks the text by id and
  // passes the same arguments whatever the language, so a translation must not add, drop or
  // reorder them.
  const char* russian;
  // Filled in for every row: a row written with one text would still compile and leave a null
  // pointer here, as the check below looks at ids only.
  const char* english;
};

// With a third language this table would become gettext catalogues.
constexpr Row Rows[] = {
    {TextId::EditorName, "Редактор", "Editor"},
    {TextId::FieldLinesName, "Силовые линии", "Field lines"},
    {TextId::EquipotentialsName, "Эквипотенциальные линии", "Equipotential lines"},
    {TextId::LeaveName, "Выход", "Exit"},
    {TextId::MenuLabel, "МЕНЮ", "MENU"},
    {TextId::PasswordLabel, "Пароль: ", "Password: "},
    {TextId::TitleLine1, "Электростатическое", "Electrostatic field"},
    {TextId::TitleLine2, "поле зарядов", "of charges"},
    {TextId::CreditLine1, "Курс общей физики", "General physics"},
    {TextId::CreditLine2, "Электростатика", "Electrostatics"},
    {TextId::CreditLine3, "1993 год", "1993"},

    {TextId::HintTitle, "Нажмите Enter, чтобы начать.", "Press Enter to begin."},
    {TextId::HintEditor, "Щелчок по узлу: левая кнопка - заряд к минусу, правая - к плюсу. МЕНЮ - меню.",
     "Click a node: left button towards -, right towards +. MENU opens the menu."},
    {TextId::HintMenu, "Выберите пункт меню левой кнопкой.", "Pick an item of the menu with the left button."},
    {TextId::HintPassword, "Наберите пароль один раз, без Enter. Неверная клавиша - сирена.",
     "Type the password once, without Enter. A wrong key sounds the siren."},
    {TextId::HintFieldLines, "Щелчок рисует силовую линию через точку. МЕНЮ - меню.",
     "Click to draw a field line through the point. MENU: menu."},
    {TextId::HintEquipotentials, "Щелчок рисует эквипотенциальную линию через точку. МЕНЮ - меню.",
     "Click to draw an equipotential line through the point. MENU: menu."},
    {TextId::HintDrawing, "Рисую линии, подождите...", "Drawing the lines, please wait..."},
    {TextId::HintNoCharges, "Зарядов нет: сначала поставьте их в Редакторе. Выберите пункт меню.",
     "No charges yet: place some in the Editor first. Pick an item of the menu."},
    {TextId::HintWrongPassword, "Пароль неверен, режим не открыт. Выберите пункт меню.",
     "Wrong password: the mode stays closed. Pick an item of the menu."},

    {TextId::ControlOpen, "Открыть", "Open"},
    {TextId::ControlSave, "Сохранить", "Save"},
    {TextId::ControlPicture, "Картинка", "Picture"},
    {TextId::ControlLanguage, "English", "Русский"},
    {TextId::ControlHelp, "Справка", "Help"},
    {TextId::ControlHide, "Скрыть", "Hide"},
    {TextId::ReadoutNode, "узел", "node"},
    {TextId::ReadoutEmpty, "пуст", "empty"},
    {TextId::ReadoutCharge, "заряд", "charge"},
    {TextId::ReadoutOnCharge, "на заряде", "on a charge"},
    {TextId::ReadoutOutside, "Указатель вне картинки.", "The pointer is off the picture."},

    {TextId::HelpPage,
     "СПРАВКА                                       (щелчок или F1 закрывает)\n"
     "\n"
     "Программа рисует поле точечных зарядов на сетке: силовые линии (белые)\n"
     "и эквипотенциальные линии (жёлтые).\n"
     "\n"
     "Редактор: каждый щелчок по узлу меняет его заряд на единицу, от -4 до +4:\n"
     "  левая кнопка - к минусу, правая или средняя - к плюсу; 0 убирает заряд.\n"
     "МЕНЮ (белая кнопка справа внизу) открывает меню; пункт выбирают левой\n"
     "  кнопкой. Без зарядов режимы рисования не открываются.\n"
     "Силовые линии: веер линий от каждого заряда, затем щелчок рисует линию\n"
     "  через точку. Эквипотенциальные линии: щелчок рисует линию через точку.\n"
     "\n"
     "Пароль (если задан при запуске) спрашивается при каждом входе в режим\n"
     "  рисования. Наберите его один раз: Enter не нужен, а лишний Enter\n"
     "  остаётся и станет неверной первой клавишей следующего запроса.\n"
     "  Неверная клавиша включает сирену (около 6 секунд) и возвращает в меню.\n"
     "  Ctrl+Break во время запроса завершает программу.\n"
     "\n"
     "Полоса под картинкой: файлы учителя (Открыть, Сохранить, Картинка), язык,\n"
     "  справка, подсказка и поле под указателем: точка сетки (x/20, y/18),\n"
     "  узел, потенциал V = сумма q/r и напряжённость |E| в единицах сетки.\n"
     "Клавиши окна: F1 справка, F2 скрыть или показать полосу,\n"
     "  F11 или Alt+Enter полный экран, Ctrl+Break прервать программу.",
     "HELP                                           (a click or F1 closes it)\n"
     "\n"
     "The program draws the field of point charges on a grid: field lines (white)\n"
     "and equipotential lines (yellow).\n"
     "\n"
     "Editor: each click on a node changes its charge by one, from -4 to +4:\n"
     "  the left button towards -, the right or middle towards +; 0 removes it.\n"
     "MENU (the white button at the bottom right) opens the menu; pick an item\n"
     "  with the left button. Without charges the drawing modes do not open.\n"
     "Field lines: a fan of lines leaves every charge, then a click draws a line\n"
     "  through the point. Equipotential lines: a click draws one through it.\n"
     "\n"
     "The password (if one was given at start) is asked at every entry into a\n"
     "  drawing mode. Type it once: no Enter is needed, and an extra Enter stays\n"
     "  and becomes the wrong first key of the next prompt.\n"
     "  A wrong key sounds the siren (about 6 seconds) and goes back to the menu.\n"
     "  Ctrl+Break while the prompt waits ends the program.\n"
     "\n"
     "The strip below the picture: the teacher's files (Open, Save, Picture), the\n"
     "  language, help, the hint and the field under the pointer: the grid point\n"
     "  (x/20, y/18), the node, potential V = sum of q/r and |E| in grid units.\n"
     "Window keys: F1 help, F2 hides or shows the strip,\n"
     "  F11 or Alt+Enter full screen, Ctrl+Break ends the program."},

    {TextId::WindowUsage,
     "Использование: fieldlines [ПАРАМЕТР]... [--] [ПАРОЛЬ]\n"
     "               fieldlines --open [РАССТАНОВКА]\n"
     "Электростатическое поле зарядов: силовые и эквипотенциальные линии поля\n"
     "точечных зарядов. Пароль, если он задан, охраняет оба режима рисования.\n"
     "\n",
     "Usage: fieldlines [OPTION]... [--] [PASSWORD]\n"
     "       fieldlines --open [SETUP]\n"
     "The electrostatic field of point charges: field lines and equipotential\n"
     "lines. A password, when given, guards both drawing modes.\n"
     "\n"},
    {TextId::WindowNotes,
     "\n"
     "Пароль, который начинается с «-», пишется после «--»: fieldlines -- -пароль.\n"
     "\n"
     "В окне: F1 — справка, F2 — скрыть или показать полосу под картинкой,\n"
     "F11 или Alt+Enter — полный экран, Ctrl+Break — прервать,\n"
     "F12 — сохранить расстановку, Shift+F12 — сохранить картинку (PNG, SVG, PDF),\n"
     "Ctrl+F12 или файл, брошенный в окно, — открыть расстановку.\n",
     "\n"
     "A password that starts with '-' goes after '--': fieldlines -- -password.\n"
     "\n"
     "In the window: F1 help, F2 hides or shows the strip below the picture,\n"
     "F11 or Alt+Enter full screen, Ctrl+Break ends the program,\n"
     "F12 saves the setup, Shift+F12 the picture (PNG, SVG, PDF),\n"
     "Ctrl+F12 or a file dropped on the window opens a setup.\n"},
    {TextId::WindowTryHelp, "Подробнее: fieldlines --help; пароль, начинающийся с «-», пишется после «--».",
     "Try 'fieldlines --help'; a password that starts with '-' goes after '--'."},
    {TextId::OptionLang, "язык программы: ru (русский, по умолчанию) или en",
     "the program's language: ru (Russian, the default) or en"},
    {TextId::OptionLoad, "начать с зарядами из файла расстановки (.fieldlines)",
     "start with the charges of a setup file (.fieldlines)"},
    {TextId::OptionOpen, "то же для файлового менеджера: файл, если он есть, без пароля",
     "the same for a file manager: the file if there is one, no password"},
    {TextId::OptionHelp, "эта справка", "this help"},
    {TextId::OptionVersion, "версия и лицензия программы", "the version and the licence"},
    {TextId::FileValue, "ФАЙЛ", "FILE"},
    {TextId::UnknownOption, "неизвестный параметр '%s'", "unknown option '%s'"},
    {TextId::AmbiguousOption, "неоднозначный параметр '%s'", "ambiguous option '%s'"},
    {TextId::OptionNeedsValue, "параметру --%s нужно значение", "option --%s needs a value"},
    {TextId::OptionTakesNoValue, "параметр --%s не принимает значения", "option --%s takes no value"},
    {TextId::WindowTitleText, "Электростатическое поле зарядов", "Electrostatic field of charges"},
    {TextId::BadLanguage, "язык должен быть ru или en, а не", "the language must be ru or en, not"},
    {TextId::ArgumentPassword, "пароль", "the password"},
    {TextId::ArgumentOther, "аргумент", "the argument"},
    {TextId::ArgumentNotUtf8, "%s '%s' не в кодировке UTF-8", "%s '%s' is not valid UTF-8"},
    {TextId::OpenTakesOneFile, "--open: один файл расстановки и никакого пароля",
     "--open takes one setup file and no password"},
    {TextId::ArgumentNotCp866, "%s '%s' содержит %s, которого нет в кодовой странице 866",
     "%s '%s' contains %s, which code page 866 cannot hold"},
    {TextId::NoticeSaved, "Сохранено:", "Saved:"},
    {TextId::NoticeNotSaved, "Не сохранено:", "Not saved:"},
    {TextId::NoticePictureSaved, "Картинка сохранена:", "Picture saved:"},
    {TextId::NoticePictureNotSaved, "Картинка не сохранена:", "Picture not saved:"},
    {TextId::NoticeOpened, "Открыто:", "Opened:"},
    {TextId::NoticeNotOpened, "Не открыто:", "Not opened:"},
    {TextId::NoticeNoChooser, "Нет окна выбора файла: перетащите файл расстановки (.fieldlines) в окно",
     "No file chooser: drop a setup file (.fieldlines) on the window"},
    {TextId::ChooserTitle, "Открыть расстановку зарядов", "Open a setup of charges"},
    {TextId::ChooserSetups, "Расстановки", "Setups"},
    {TextId::ChooserAllFiles, "Все файлы", "All files"},
};

// Runs at compile time, which the constexpr table allows, so it costs the program nothing. It
// proves that row i belongs to the enumerator with value i, the one thing RowOf relies on. The
// wording and the match between the two columns are outside its reach.
constexpr bool RowsInOrder() {
  // A row left out, doubled or swapped shows at the first place that is off. Without the HintMenu
  // row, for example, Rows[13] would hold HintPassword, whose value is 14, and the check gives
  // false.
  for (size_t i = 0; i < sizeof Rows / sizeof Rows[0]; ++i)
    if (static_cast<size_t>(Rows[i].id) != i) return false;
  // The loop alone would pass a table that merely stops early. Count stands last in the
  // enumeration and so equals the number of texts, now 62; with the ChooserAllFiles row missing,
  // all 61 remaining rows are in order, but 61 is not 62.
  return sizeof Rows / sizeof Rows[0] == static_cast<size_t>(TextId::Count);
}
// A new text needs its enumerator before Count and its row at the same place in the table; doing
// only one of the two stops the build here.
static_assert(RowsInOrder(), "one row a text, in the order of TextId");

// A plain index with no search and no range check: id must be a real text, below Count, since
// Count itself would point one past the last row. The reference is to the constant table and stays
// valid for the whole run.
const Row& RowOf(TextId id) { return Rows[static_cast<size_t>(id)]; }

}  // namespace

// The match is exact and case-sensitive: "RU", "en_US" and an empty code all give false.
bool ParseLanguage(std::string_view code, Language& language) {
  if (code == "ru") {
    language = Language::Russian;
    return true;
  }
  if (code == "en") {
    language = Language::English;
    return true;
  }
  // The output is left as it was, so a caller that passes a variable holding a default keeps that
  // default.
  return false;
}

// The reverse of ParseLanguage: the code given here parses back to the same language. A third
// language would need a branch in both functions, and in Text below, where anything but English
// counts as Russian.
const char* LanguageCode(Language language) { return language == Language::English ? "en" : "ru"; }

// The result points to a string literal, so nobody frees it and it outlives any redraw. The strip
// and the help page use this form, passing the language they were given instead of reading
// InterfaceLanguage.
const char* Text(TextId id, Language language) {
  const Row& row = RowOf(id);
  return language == Language::English ? row.english : row.russian;
}

const char* Text(TextId id) { return Text(id, InterfaceLanguage); }

// The screen's fonts are indexed by byte, one glyph a byte, so UTF-8 must be converted before
// drawing or measuring. "МЕНЮ" is 8 bytes in UTF-8 but 4 here, which makes it 32 pixels wide in
// the default font at size 1 and not 64. When the conversion gives no value, a single "?" stands
// for the whole text, not for one character. The string is built anew at each call and belongs to
// the caller.
std::string TextCp866(TextId id) { return Utf8ToCp866(Text(id)).value_or("?"); }
