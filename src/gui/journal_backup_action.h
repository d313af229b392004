#pragma once

#include <filesystem>

class QWidget;

namespace tillview {

// "Back up journal…": asks where the copy goes (a USB stick, say) and copies the shop's journal
// there while the register goes on, then says whether it worked and why not.
void BackUpJournalFromMenu(QWidget* parent, const std::filesystem::path& shopFolder);

}  // namespace tillview
