#pragma once

namespace tillview {

// The program's own words in the language of the desktop (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// loads the catalogue of the first of the user's languages that Tillview has, and Qt's own texts
// in the same language (the standard buttons, the file dialog), and installs the translator of
// the plain C++ folders' words. In any other language, and when no catalogue is found, the words
// stay English. Called first thing in main, before anything is said: the command line's words
// are translated before the window toolkit starts.
void LoadProgramLanguage();

// Hands the catalogues loaded to the application's tr(), once the application exists.
void InstallProgramLanguage();

}  // namespace tillview
