/*
 * Shows Qt's open or save file dialog unless a test handler is set for that kind; a set handler
 * gets the request and its answer is returned as is. The save dialog keeps its default suffix in
 * step with the chosen filter and reports that filter as an index into the request's filters.
 */
#include "app/file_dialog.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

std::function<QString(const FileDialogRequest&)>& Handler() {
  static std::function<QString(const FileDialogRequest&)> handler;
  return handler;
}

std::function<SaveFileChoice(const FileDialogRequest&)>& SaveHandler() {
  static std::function<SaveFileChoice(const FileDialogRequest&)> handler;
  return handler;
}

// The extension of a name filter's first pattern: "csv" for "CSV file (*.csv)", "" for
// "All Files (*.*)" or a filter without a pattern.
QString FilterSuffix(const QString& filter) {
  // Captures the word characters after the first "(*."; "All Files (*.*)" has none there, so its
  // suffix is empty and no extension is added.
  static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
  return pattern.match(filter).captured(1);
}

}  // namespace

QString ShowOpenFileDialog(QWidget* parent, const QStringList& nameFilters) {
  const FileDialogRequest request{parent, nameFilters, QString(), QString()};
  if (Handler()) return Handler()(request);
  QFileDialog dialog(request.parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(request.nameFilters);
  // A cancel and an empty selection both read as an empty path.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

void SetFileDialogHandler(std::function<QString(const FileDialogRequest&)> handler) {
  Handler() = std::move(handler);
}

SaveFileChoice ShowSaveFileDialog(QWidget* parent, const QString& caption,
                                  const QStringList& nameFilters, const QString& fileName) {
  const FileDialogRequest request{parent, nameFilters, caption, fileName};
  if (SaveHandler()) return SaveHandler()(request);
  QFileDialog dialog(request.parent, request.caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.nameFilters);
  // value(0) gives an empty string when there are no filters, so no default suffix is set.
  dialog.setDefaultSuffix(FilterSuffix(request.nameFilters.value(0)));
  // The extension that a name typed without one gets follows the type chosen.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // indexOf gives -1 when the selected filter is not in the request's list; max turns that into 0,
  // the first type.
  return {dialog.selectedFiles().constFirst(),
          std::max(0, static_cast<int>(request.nameFilters.indexOf(dialog.selectedNameFilter())))};
}

void SetSaveFileDialogHandler(std::function<SaveFileChoice(const FileDialogRequest&)> handler) {
  SaveHandler() = std::move(handler);
}
