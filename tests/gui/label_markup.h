#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace tillview::testing {

// The labels under `root` that show an accelerator's "&" as a character: a plain label takes its
// "&" as the mark of the letter Alt presses only when it has a buddy to take the keyboard to;
// without one the "&" is drawn ("Copies &folder:"). "&&" is a real ampersand, and a rich-text
// label writes one as "&amp;".
inline QStringList LabelsShowingAmpersands(const QWidget& root) {
  QStringList shown;
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QString marks = text;
    marks.remove(QStringLiteral("&&"));
    if (!rich && label->buddy() == nullptr && marks.contains(QLatin1Char('&'))) {
      shown << text;
    }
  }
  return shown;
}

}  // namespace tillview::testing
