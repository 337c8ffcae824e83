#include "engine/core/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace hc {

DataFolder DataFolder::resolve(const QStringList& arguments) {
  const qsizetype i = arguments.indexOf(u"--data"_qs);
  if (i >= 0 && i + 1 < arguments.size()) return DataFolder(QDir(arguments[i + 1]).absolutePath());
  const QString home = qEnvironmentVariable("HEATCHARGE_HOME");
  if (!home.isEmpty()) return DataFolder(QDir(home).absolutePath());
  return DataFolder(QDir::home().filePath(u".local/share/heatcharge"_qs));
}

QString DataFolder::file(const QString& name) const { return QDir(path_).filePath(name); }

bool DataFolder::prepare(QString* error) const {
  if (!QDir().mkpath(path_)) {
    if (error) *error = u"无法创建数据文件夹 %1，请检查文件夹权限或用 --data 指定其他文件夹。"_qs.arg(path_);
    return false;
  }
  QTemporaryFile probe(QDir(path_).filePath(u"写入检查_XXXXXX"_qs));
  if (!probe.open()) {
    if (error) *error = u"数据文件夹 %1 不能写入，请检查文件夹权限或用 --data 指定其他文件夹。"_qs.arg(path_);
    return false;
  }
  return true;
}

QString resourceFolder() {
  const QString fromEnv = qEnvironmentVariable("HEATCHARGE_RESOURCES");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QDir(QCoreApplication::applicationDirPath()).filePath(u"resources"_qs);
}

}  // namespace hc
