#include "gui/journal/journal_verification.h"

#include <QByteArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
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

// What a verification found, in one line for the tab and the settings.
QString Outcome(const journal::ChainCheck& check) {
  if (!check.walked) {
    return JournalVerification::tr("could not be read: %1").arg(Text(check.problem));
  }
  if (check.faults.empty()) {
    return JournalVerification::tr("the chain is whole (%1)").arg(Text(check.summary));
  }
  return check.faults.size() == 1 ? JournalVerification::tr("1 fault")
                                  : JournalVerification::tr("%1 faults")
                                        .arg(static_cast<qulonglong>(check.faults.size()));
}

}  // namespace

JournalVerification::JournalVerification(JournalWorker& worker, QString shop,
                                         std::function<std::string()> till,
                                         std::function<void(const JournalFacts&)> taken,
                                         QWidget* parent)
    : QWidget(parent),
      worker_(worker),
      // One key a shop folder; the folder's path, made safe for a key, names it.
      settingsKey_(QStringLiteral("journal/verified-") +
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
  const QString last = UserSettings().value(settingsKey_).toString();
  last_->setText(last.isEmpty() ? tr("The chain has not been verified here yet.")
                                : tr("Last verified %1.").arg(last));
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
  if (!facts.readable && !shown.walked && shown.problem.empty()) {
    shown.problem = facts.problem;
  }
  const QString when =
      Text(journal::FormatLocalDate(journal::LocalDateOf(journal::NowUtcMillis())) + " " +
           journal::FormatLocalClock(journal::NowUtcMillis()));
  const QString outcome = Outcome(shown);
  if (shown.walked) {
    UserSettings().setValue(settingsKey_, when + QStringLiteral(": ") + outcome);
  }
  last_->setText(tr("Verified %1: %2.").arg(when, outcome));
  QStringList faults;
  for (const std::string& fault : shown.faults) {
    faults.append(Text(fault));
  }
  faults_->setPlainText(faults.join(QChar('\n')));
  faults_->setVisible(!faults.isEmpty());
}

}  // namespace tillview
