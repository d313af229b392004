#pragma once

#include <filesystem>

class QString;
class QWidget;

namespace tillview {

// "Back up journal…": asks where the copy goes (a USB stick, say) and copies the shop's journal
// there while the register goes on, then says whether it worked and why not.
void BackUpJournalFromMenu(QWidget* parent, const std::filesystem::path& shopFolder);

class JournalWindow;

// A journal window on a copy of the journal, opened for reading alone: nothing of the till goes
// into it. (A copy made by an older Tillview is brought up to this version first, as the shop's
// own journal would be.) The window goes when it is closed.
JournalWindow* OpenJournalBackupWindow(const QString& file, QWidget* parent);

// "Open journal backup…": asks for the copy, then opens the window on it.
void OpenJournalBackupFromMenu(QWidget* parent);

}  // namespace tillview
