/*
 * Rewrites two columns of a file-system model for display: file sizes as traditional data sizes
 * with two decimals, and modification times in short form, both in the default locale; every other
 * cell passes through unchanged.
 */
#include "gui/widgets/file_dialog_columns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace hc {
namespace {

// Columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

}  // namespace

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Only display text from a file-system source is rewritten; other roles, other sources and
  // invalid indexes keep the source's data.
  if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  const QLocale locale;  // the program's, set at start-up
  // Directories keep the source's own text in the size column.
  if (index.column() == kSizeColumn && !files->isDir(source))
    return locale.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
  if (index.column() == kDateColumn) return locale.toString(files->lastModified(source), QLocale::ShortFormat);
  return QIdentityProxyModel::data(index, role);
}

}  // namespace hc
