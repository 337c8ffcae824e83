#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace hc::web {

// A host and port to listen on.
struct ListenAddress {
  QString host;
  int port = 0;
};

// "HOST:PORT", "[v6]:PORT" or ":PORT" (the default host); nullopt when the text is not one.
std::optional<ListenAddress> parseListenAddress(const QString& text, const QString& defaultHost);

// The command line of heatcharge-web, checked without the database.
struct WebOptions {
  bool help = false;
  bool version = false;
  std::optional<QString> listen;  // --listen HOST:PORT, over kf.ini
  QString error;                  // why the command line is refused, in Chinese

  bool ok() const { return error.isEmpty(); }
};

// `arguments` as QCoreApplication::arguments() gives them (program first);
// --data is left to DataFolder::resolve.
WebOptions parseWebOptions(const QStringList& arguments);

// The text of --help.
QString webHelp();

}  // namespace hc::web
