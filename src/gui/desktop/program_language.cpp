#include "gui/desktop/program_language.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <filesystem>
#include <string>
#include <system_error>

#include "words/money_text.h"
#include "words/own_words.h"

namespace tillview {
namespace {

QTranslator& ProgramCatalogue() {
  static QTranslator catalogue;
  return catalogue;
}

QTranslator& QtCatalogue() {
  static QTranslator catalogue;
  return catalogue;
}

// The catalogues lie in share/tillview/translations beside the program's bin folder, in the
// build tree as in the installed one; the program is found through /proc, since no application
// exists yet to ask.
QString CatalogueFolder() {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    return {};
  }
  const std::filesystem::path folder =
      program.parent_path().parent_path() / "share" / "tillview" / "translations";
  return QString::fromStdString(folder.string());
}

// As gettext has it: the C locale (LC_ALL, else LC_MESSAGES, else LANG) says the program's own
// words, whatever LANGUAGE lists. Qt would take LANGUAGE alone.
bool AskedForTheCLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray value = qgetenv(variable);
    if (!value.isEmpty()) {
      return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
  }
  return true;
}

std::string TranslateWords(const char* group, const char* english) {
  return ProgramCatalogue().translate(group, english).toStdString();
}

}  // namespace

void LoadProgramLanguage() {
  QTranslator& catalogue = ProgramCatalogue();
  if (AskedForTheCLocale() || !catalogue.load(QLocale::system(), QStringLiteral("tillview"),
                                              QStringLiteral("_"), CatalogueFolder())) {
    return;
  }
  InstallWordsTranslator(&TranslateWords);
  InstallWordsLanguage(catalogue.language().startsWith(QStringLiteral("it")) ? Language::kItalian
                                                                             : Language::kEnglish);
  // Qt's own texts only with ours, in the language ours were found in: a user who prefers a
  // language Tillview lacks gets English throughout, not English words on foreign buttons.
  (void)QtCatalogue().load(QStringLiteral("qtbase_") + catalogue.language(),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void InstallProgramLanguage() {
  for (QTranslator* catalogue : {&QtCatalogue(), &ProgramCatalogue()}) {
    if (!catalogue->isEmpty()) {
      QCoreApplication::installTranslator(catalogue);
    }
  }
}

}  // namespace tillview
