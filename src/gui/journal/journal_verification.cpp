/*
 * The Verification tab. Verify asks the JournalWorker to walk the journal's hash chain, and
 * ShowCheck shows what came back. When the chain could be walked, the time and the number of
 * faults are saved in the user's settings. They are kept under a key made from the shop folder, so
 * each shop folder has its own result. ShowLast reads that saved result when the tab is built and
 * words it in the current language.
 */
#include "gui/journal/journal_verification.h"

#include <QByteArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariant>
#include <utility>

#include "gui/desktop/application_look.h"
#include "journal/journal_time.h"

namespace tillview {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The settings file: ~/.config/Tillview/Tillview.conf ($XDG_CONFIG_HOME).
QSettings UserSettings() {
  const QString name = QString::fromLatin1(kApplicationName);
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, name, name);
}

// When a verification walked the chain and how many faults it found, kept as numbers and worded
// when shown: a result saved in one language is read in the language of the day it is shown.
struct KeptVerification {
  // Milliseconds since the epoch, in UTC; it is turned into local date and time only when shown.
  journal::UtcMillis at = 0;
  qulonglong faults = 0;
};

QString WhenWords(journal::UtcMillis at) {
  return Text(journal::FormatLocalDate(journal::LocalDateOf(at)) + " " +
              journal::FormatLocalClock(at));
}

QString FaultWords(qulonglong faults) {
  // One fault gets the singular wording; any other count, including zero, gets the plural one.
  return faults == 1 ? JournalVerification::tr("1 fault")
                     : JournalVerification::tr("%1 faults").arg(faults);
}

// What a verification found, in one line for the tab.
QString Outcome(const journal::ChainCheck& check) {
  // Three outcomes: not walked, with the problem; a whole chain, with its summary; or the number
  // of faults.
  if (!check.walked) {
    return JournalVerification::tr("could not be read: %1").arg(Text(check.problem));
  }
  if (check.faults.empty()) {
    return JournalVerification::tr("the chain is whole (%1)").arg(Text(check.summary));
  }
  return FaultWords(check.faults.size());
}

QString KeptOutcome(const KeptVerification& kept) {
  // Only the count is kept, so a saved result has no summary to show.
  return kept.faults == 0 ? JournalVerification::tr("the chain is whole") : FaultWords(kept.faults);
}

}  // namespace

// The URL-safe form of base64 writes '/' as '_', so the path adds no extra group levels to the
// QSettings key.
JournalVerification::JournalVerification(JournalWorker& worker, QString shop,
                                         std::function<std::string()> till,
                                         std::function<void(const JournalFacts&)> taken,
                                         QWidget* parent)
    : QWidget(parent),
      worker_(worker),
      // One group of keys a shop folder; the folder's path, made safe for a key, names it.
      settingsKey_(QStringLiteral("journal/verification-") +
                   QString::fromLatin1(shop.toUtf8().toBase64(QByteArray::Base64UrlEncoding))),
      till_(std::move(till)),
      taken_(std::move(taken)) {
  auto* verify = new QPushButton(tr("Verify"));
  verify->setObjectName(QStringLiteral("VerifyChain"));
  connect(verify, &QPushButton::clicked, this, [this] { Verify(); });
  auto* explanation = new QLabel(
      tr("Each line and key the journal keeps carries a hash of itself and of the row before it. "
         "Verify walks the whole chain and the rows' numbers, and lists every row changed, missing "
         "or put in since it was written. The chain cannot show a journal whose every hash was "
         "written again from its first row: a journal server's copy of the hashes can."));
  explanation->setWordWrap(true);
  last_ = new QLabel();
  last_->setObjectName(QStringLiteral("ChainVerified"));
  last_->setWordWrap(true);
  faults_ = new QPlainTextEdit();
  faults_->setObjectName(QStringLiteral("ChainFaults"));
  faults_->setReadOnly(true);
  // Hidden until a check finds at least one fault.
  faults_->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explanation);
  layout->addWidget(verify, 0, Qt::AlignLeft);
  layout->addWidget(last_);
  layout->addWidget(faults_, 1);
  layout->addStretch(0);
  ShowLast();
}

void JournalVerification::ShowLast() {
  QSettings settings = UserSettings();
  const QVariant at = settings.value(settingsKey_ + QStringLiteral("/at"));
  // With no saved time, this shop folder has never had a check that walked the chain.
  if (!at.isValid()) {
    last_->setText(tr("The chain has not been verified here yet."));
    return;
  }
  const KeptVerification kept{
      at.toLongLong(), settings.value(settingsKey_ + QStringLiteral("/faults")).toULongLong()};
  last_->setText(
      tr("Last verified %1.").arg(WhenWords(kept.at) + QStringLiteral(": ") + KeptOutcome(kept)));
}

void JournalVerification::Verify() {
  last_->setText(tr("Verifying the chain…"));
  faults_->clear();
  faults_->setVisible(false);
  worker_.Ask<journal::ChainCheck>(
      JournalWorker::Kind::kVerify, till_(),
      [](journal::JournalSource& journal) { return journal.VerifyChain(); },
      [this](const journal::ChainCheck& check, const JournalFacts& facts) {
        ShowCheck(check, facts);
      });
}

void JournalVerification::ShowCheck(const journal::ChainCheck& check, const JournalFacts& facts) {
  taken_(facts);
  journal::ChainCheck shown = check;
  // A check that was not walked and gave no reason takes the journal's own problem, so the line
  // never ends with an empty reason.
  if (!facts.readable && !shown.walked && shown.problem.empty()) {
    shown.problem = facts.problem;
  }
  const journal::UtcMillis now = journal::NowUtcMillis();
  // Only a walked chain is saved; a failed read is shown but leaves the saved result as it was.
  if (shown.walked) {
    QSettings settings = UserSettings();
    settings.setValue(settingsKey_ + QStringLiteral("/at"), QVariant::fromValue(now));
    settings.setValue(settingsKey_ + QStringLiteral("/faults"),
                      QVariant::fromValue(static_cast<qulonglong>(shown.faults.size())));
  }
  last_->setText(tr("Verified %1: %2.").arg(WhenWords(now), Outcome(shown)));
  QStringList faults;
  for (const std::string& fault : shown.faults) {
    faults.append(Text(fault));
  }
  faults_->setPlainText(faults.join(QChar('\n')));
  // An empty list hides the box again, so a whole chain shows only the one line.
  faults_->setVisible(!faults.isEmpty());
}

}  // namespace tillview
