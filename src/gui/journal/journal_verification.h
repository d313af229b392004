#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "gui/journal/journal_worker.h"

class QLabel;
class QPlainTextEdit;

namespace tillview {

// The journal window's Verify tab: when the journal's chain of hashes was last verified and how
// it stood, and Verify, which walks it on the window's reading thread. The last verification is
// kept in the user's settings, one for each shop folder, so that the tab says it after a restart:
// as its time and number of faults, worded when shown, in the language of the day.
class JournalVerification : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(JournalVerification)

 public:
  // `shop` names the journal's shop folder; `till` the till chosen (empty: every till); `taken`
  // hears what the journal said of itself with the answer.
  JournalVerification(JournalWorker& worker, QString shop, std::function<std::string()> till,
                      std::function<void(const JournalFacts&)> taken, QWidget* parent = nullptr);

  // Walks the chain now.
  void Verify();

 private:
  void ShowCheck(const journal::ChainCheck& check, const JournalFacts& facts);
  void ShowLast();

  JournalWorker& worker_;
  QString settingsKey_;
  std::function<std::string()> till_;
  std::function<void(const JournalFacts&)> taken_;
  QLabel* last_ = nullptr;
  QPlainTextEdit* faults_ = nullptr;
};

}  // namespace tillview
