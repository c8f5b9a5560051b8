// SPDX-License-Identifier: MIT
// Every text of the program in its two interface languages: the picture's texts,
// the hints, the strip beside the picture, the help page and the command line's
// messages. Russian is the original; one language is shown at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class Language : uint8_t { Russian, English };

// The language of every text from its next redraw on. Written by the command line
// at start and by the window's language control, on the program's thread.
extern Language InterfaceLanguage;

// "ru" or "en" to a language; false for anything else.
bool ParseLanguage(std::string_view code, Language& language);
// The language's code, "ru" or "en".
const char* LanguageCode(Language language);

enum class TextId : uint8_t {
  // In the picture.
  EditorName,
  FieldLinesName,
  EquipotentialsName,
  LeaveName,
  MenuLabel,
  PasswordLabel,
  TitleLine1,
  TitleLine2,
  CreditLine1,
  CreditLine2,
  CreditLine3,
  // The hints, one a program state (see platform/hint.h).
  HintTitle,
  HintEditor,
  HintMenu,
  HintPassword,
  HintFieldLines,
  HintEquipotentials,
  HintDrawing,
  HintNoCharges,
  HintWrongPassword,
  // The strip's controls and the readout's words.
  ControlOpen,
  ControlSave,
  ControlPicture,
  ControlLanguage,
  ControlHelp,
  ControlHide,
  ReadoutNode,
  ReadoutEmpty,
  ReadoutCharge,
  ReadoutOnCharge,
  ReadoutOutside,
  // The help page, one text a line.
  HelpPage,
  // The command line.
  WindowUsage,
  WindowNotes,
  WindowTryHelp,
  OptionLang,
  OptionLoad,
  OptionOpen,
  OptionHelp,
  OptionVersion,
  FileValue,
  UnknownOption,
  AmbiguousOption,
  OptionNeedsValue,
  OptionTakesNoValue,
  WindowTitleText,
  BadLanguage,
  ArgumentPassword,
  ArgumentOther,
  ArgumentNotUtf8,
  OpenTakesOneFile,
  ArgumentNotCp866,
  // The window's messages about files, after the title, and its file chooser.
  NoticeSaved,
  NoticeNotSaved,
  NoticePictureSaved,
  NoticePictureNotSaved,
  NoticeOpened,
  NoticeNotOpened,
  NoticeNoChooser,
  ChooserTitle,
  ChooserSetups,
  ChooserAllFiles,
  Count
};

// The text in the interface language (UTF-8).
const char* Text(TextId id);
// The text in a given language (UTF-8).
const char* Text(TextId id, Language language);
// The text in the interface language as code page 866 bytes, as the screen draws it.
std::string TextCp866(TextId id);
