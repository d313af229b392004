#pragma once

class QDialog;

namespace tillview {

// Opened beside the panel, without a loop of its own and without holding the panel's keys, and
// deleted once closed. The small windows of the panel's menu open so and return at once: the
// register's lines go on arriving while one is open, and it is gone when it is closed.
void OpenBeside(QDialog* dialog, const char* objectName);

}  // namespace tillview
