#include "platform/ini/ini_file.h"

#include "platform/ini/utf8_or_gb18030.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <SimpleIni.h>

#include <string>

namespace hc {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString shownPath(const QString& path) {
  return QDir::toNativeSeparators(path);
}

void setError(QString* error, const QString& text) {
  if (error)
    *error = text;
}

QString oneLine(const QString& text) {
  QString flat = text;
  flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
  flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return flat;
}

}  // namespace

struct IniFile::Data {
  QString path;
  CSimpleIniA ini;
  bool hadBom = false;
  bool crlf = false;  // files from Windows tools keep their line ends

  explicit Data(QString p) : path(std::move(p)) {
    ini.SetUnicode(true);  // the bytes handed over are always UTF-8
    ini.SetSpaces(false);  // "值=网络版", the way Windows tools write it
  }

  void reset() {
    ini.Reset();
    hadBom = false;
    crlf = false;
  }
};

IniFile::IniFile(QString path) : d(std::make_unique<Data>(std::move(path))) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

const QString& IniFile::path() const {
  return d->path;
}

bool IniFile::load(QString* error) {
  d->reset();
  const QFileInfo info(d->path);
  if (!info.exists())
    return true;
  if (info.isDir()) {
    setError(error, QStringLiteral("无法读取配置文件“%1”：这是一个文件夹。").arg(shownPath(d->path)));
    return false;
  }
  QFile file(d->path);
  if (!file.open(QIODevice::ReadOnly)) {
    // QFile reports a refused open as a plain open error, so ask for the permission.
    const QString reason = info.isReadable() ? QStringLiteral("文件无法打开")
                                             : QStringLiteral("没有读取权限");
    setError(error, QStringLiteral("无法读取配置文件“%1”：%2。").arg(shownPath(d->path), reason));
    return false;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    setError(error, QStringLiteral("读取配置文件“%1”时出错。").arg(shownPath(d->path)));
    return false;
  }
  if (bytes.startsWith(kUtf8Bom)) {
    d->hadBom = true;
    bytes.remove(0, kUtf8Bom.size());
  }
  const QByteArray utf8 = utf8FromUtf8OrGb18030(bytes);
  d->crlf = utf8.contains("\r\n");
  if (d->ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) < 0) {
    d->reset();
    setError(error, QStringLiteral("配置文件“%1”无法解析。").arg(shownPath(d->path)));
    return false;
  }
  return true;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
  const char* found =
      d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
  return found ? QString::fromUtf8(found) : fallback;
}

bool IniFile::contains(const QString& section, const QString& key) const {
  return d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) !=
         nullptr;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  // Trimmed here as a reload would trim it, so value() agrees before and after save().
  const QByteArray text = oneLine(value).trimmed().toUtf8();
  d->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), text.constData());
}

bool IniFile::save(QString* error) {
  std::string text;
  if (d->ini.Save(text, d->hadBom) < 0) {
    setError(error, QStringLiteral("无法生成配置文件“%1”的内容。").arg(shownPath(d->path)));
    return false;
  }
  QByteArray bytes = QByteArray::fromStdString(text);
  // The library separates sections by two blank lines; one is the usual look.
  while (bytes.contains("\n\n\n"))
    bytes.replace("\n\n\n", "\n\n");
  if (d->crlf)
    bytes.replace("\n", "\r\n");  // values are single lines, so every \n is a line end

  QSaveFile file(d->path);
  if (!file.open(QIODevice::WriteOnly)) {
    setError(error, QStringLiteral("无法保存配置文件“%1”：所在文件夹不存在或没有写入权限。")
                        .arg(shownPath(d->path)));
    return false;
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    setError(error, QStringLiteral("保存配置文件“%1”时写入失败，原文件未改动。")
                        .arg(shownPath(d->path)));
    return false;
  }
  return true;
}

}  // namespace hc
