#pragma once

#include <QIdentityProxyModel>

namespace hc {

// Put between Qt's file dialog and its file list: the size and the date
// columns are written in the program's locale (Chinese) instead of the
// desktop's, which may be C or English ("KiB", "13 Dec 2026").
class FileDialogColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace hc
