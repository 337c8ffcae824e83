/*
 * Reads and writes the database settings in kf.ini and turns them into a connection, each setting
 * a section of its own under one shared key. readKfIni stops after the run mode in standalone
 * mode, else reads the server fields and unscrambles the password. writeKfIni scrambles it back,
 * and mainConnection picks SQLite on the main database file or PostgreSQL with the server text
 * split into host and port.
 */
#include "engine/core/kf_settings.h"

#include <QStringDecoder>

#include "engine/core/data_folder.h"
#include "engine/core/scrambler.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

const QString kKey = u"值"_qs;
const QString kMissing = u"default"_qs;

// A key that is absent comes back as kMissing, not as empty text.
QString read(const IniFile& ini, const QString& section) { return ini.value(section, kKey, kMissing); }

// A server text is a socket folder ("/run/postgresql"), "host:port" or a host.
void splitServer(const QString& server, ConnectionSettings& c) {
  c.host = server;
  const qsizetype colon = server.lastIndexOf(u':');
  // A socket folder, or a text whose only colon is at its start or absent, stays whole as host;
  // "db:5433" gives host "db" and port 5433, while "db:x" keeps "db:x" as host.
  if (server.startsWith(u'/') || colon <= 0) return;
  bool ok = false;
  const int port = server.mid(colon + 1).toInt(&ok);
  if (ok) {
    c.host = server.left(colon);
    c.port = port;
  }
}

}  // namespace

KfReadResult readKfIni(const QString& path) {
  KfReadResult out;
  IniFile ini(path);
  QString error;
  if (!ini.load(&error)) {
    out.error = error + u"\n请运行数据库设置程序 heatcharge-setup 重新设置。"_qs;
    return out;
  }
  const QString mode = read(ini, u"运行模式"_qs);
  // An empty or absent mode falls back to standalone.
  out.settings.runMode = (mode.isEmpty() || mode == kMissing) ? u"单机版"_qs : mode;
  if (!out.settings.isNetwork()) return out;

  out.settings.server = read(ini, u"服务器"_qs);
  out.settings.user = read(ini, u"用户名"_qs);
  out.settings.database = read(ini, u"数据库名"_qs);
  // No password key means no password, not the decoded fallback text.
  const QString scrambled = ini.contains(u"密码"_qs, kKey) ? ini.value(u"密码"_qs, kKey, QString()) : QString();
  const QByteArray decoded = jiemiBytes(scrambled);
  QStringDecoder utf8(QStringDecoder::Utf8);
  out.settings.password = utf8.decode(decoded);
  // Invalid UTF-8 after unscrambling sets an error, yet the settings read so far are still
  // returned.
  if (utf8.hasError())
    out.error = u"kf.ini 中的数据库密码无法解码，请运行数据库设置程序 heatcharge-setup 重新设置。"_qs;
  return out;
}

bool writeKfIni(const QString& path, const KfSettings& s, QString* error) {
  IniFile ini(path);
  if (!ini.load(error)) return false;
  ini.setValue(u"运行模式"_qs, kKey, s.runMode);
  ini.setValue(u"服务器"_qs, kKey, s.server);
  ini.setValue(u"用户名"_qs, kKey, s.user);
  ini.setValue(u"密码"_qs, kKey, jiami(s.password));
  ini.setValue(u"数据库名"_qs, kKey, s.database);
  createPrivateFile(path);  // it holds the server password; saving keeps the mode
  return ini.save(error);
}

ConnectionSettings mainConnection(const KfSettings& s, const QString& mainDatabaseFile) {
  ConnectionSettings c;
  if (!s.isNetwork()) {
    c.engine = DbEngine::SQLite;
    c.file = mainDatabaseFile;
    return c;
  }
  c.engine = DbEngine::PostgreSQL;
  splitServer(s.server, c);
  c.user = s.user;
  c.password = s.password;
  c.database = s.database;
  return c;
}

}  // namespace hc
