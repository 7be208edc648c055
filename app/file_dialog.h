// The one seam through which the window asks the user for a file, to open or to save, so
// that tests can give the path (and file type) the user "chose". User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

struct FileDialogRequest {
  QWidget* parent;
  QStringList nameFilters;  // "Caption (*.ext)", the first one selected
  QString caption;          // the save dialog's title; empty for the open dialog
  QString fileName;         // the name the save dialog suggests; empty for the open dialog
};

// Shows the file-open dialog for one existing file; returns its full path, or an empty text
// when the user cancelled.
QString ShowOpenFileDialog(QWidget* parent, const QStringList& nameFilters);

// Replaces the dialog by `handler` (for tests); an empty handler restores it.
void SetFileDialogHandler(std::function<QString(const FileDialogRequest&)> handler);

// What the user chose in the file-save dialog.
struct SaveFileChoice {
  QString path;    // the file's full path; empty when the user cancelled
  int filter = 0;  // the file type chosen: its index in the request's nameFilters
};

// Shows the file-save dialog titled `caption`, suggesting `fileName`, with the file types
// `nameFilters` ("CSV file (*.csv)"; the first one chosen at first). A name typed without an
// extension gets the chosen type's; an existing file is replaced only when the user agrees.
SaveFileChoice ShowSaveFileDialog(QWidget* parent, const QString& caption,
                                  const QStringList& nameFilters, const QString& fileName);

// Replaces the save dialog by `handler` (for tests); an empty handler restores it.
void SetSaveFileDialogHandler(std::function<SaveFileChoice(const FileDialogRequest&)> handler);
