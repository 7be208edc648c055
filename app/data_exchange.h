// The steps that the window's data exchange takes alike in CConfigDlg and in each of its views:
// loading a value into an edit, and a validation that fails. User-interface thread only.
#pragma once

#include <QLineEdit>
#include <QString>

// Sets `text` only when it differs, so that a load of unchanged values neither moves the
// cursor nor reports a change.
void SetTextIfChanged(QLineEdit* edit, const QString& text);

// A value that breaks its rule: shows `message` (a warning, over the edit's window), then puts
// the focus on `edit` with its text selected.
void FailValidation(QLineEdit* edit, const QString& message);
