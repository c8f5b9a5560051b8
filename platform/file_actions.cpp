// SPDX-License-Identifier: MIT
// Saving the setup and the picture from the window: dated names, written whole.
#include "platform/file_actions.h"

#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/png_snapshot.h"
#include "platform/setup_actions.h"
#include "platform/texts_table.h"
#include "platform/user_folders.h"
#include "platform/vector_picture.h"

// Each save asks for a free dated stem in one of the user's folders, adds the ending and hands the
// full path to a writer. The bool result tells whether message holds the place of the save or the
// writer's reason for failing.
bool SaveSetupToDocuments(std::string& message) {
  const std::string path = FreeDatedStem(UserFolder("DOCUMENTS"), std::time(nullptr), {".fieldlines"}) + ".fieldlines";
  std::string error;
  if (!SaveSetup(path, false, error)) {
    message = std::string(Text(TextId::NoticeNotSaved)) + " " + error;
    return false;
  }
  message = std::string(Text(TextId::NoticeSaved)) + " " + path;
  return true;
}

bool SavePictureToPictures(std::string& message) {
  const std::vector<std::string> endings(std::begin(PictureEndings), std::end(PictureEndings));
  // The search gets all four endings, since one stem has to serve the whole set.
  const std::string stem = FreeDatedStem(UserFolder("PICTURES"), std::time(nullptr), endings);
  std::string error;
  std::vector<std::string> written;
  bool ok = true;
  for (const std::string& ending : endings) {
    const std::string path = stem + ending;
    // The last branch takes every other ending as PDF, so a new entry in PictureEndings needs its
    // own case here.
    if (ending == ".png") ok = WriteScreenPng(path, false, error);
    else if (ending == "-slide.png") ok = WriteSlidePng(path, false, error);
    else ok = WriteVectorPicture(path, ending == ".svg" ? VectorFormat::Svg : VectorFormat::Pdf, false, error);
    if (!ok) {
      error = path + ": " + error;
      break;
    }
    // Listed only after success: if .svg fails, .png and -slide.png are the ones removed below.
    written.push_back(path);
  }
  if (!ok) {
    // The four belong together: a part of them is taken back.
    for (const std::string& path : written) unlink(path.c_str());
    message = std::string(Text(TextId::NoticePictureNotSaved)) + " " + error;
    return false;
  }
  // These endings are spelled out by hand and must match PictureEndings.
  message = std::string(Text(TextId::NoticePictureSaved)) + " " + stem + ".png, -slide.png, .svg, .pdf";
  return true;
}
