/*
 * Entry point of the web service. It parses the command line, reads the data folder's settings,
 * and refuses to start on a database connection that could write. It then binds and runs the
 * server until SIGTERM or SIGINT stops it. Exit codes: 2 for a bad command line, 3 for a settings,
 * connection or bind failure, 1 for a writable connection, 0 otherwise.
 */
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

#include "engine/core/data_folder.h"
#include "engine/core/program_version.h"
#include "platform/db/db_error.h"
#include "web/read_only_role.h"
#include "web/web_config.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace {

void say(FILE* to, const QString& text) {
  std::fputs((text + u'\n').toUtf8().constData(), to);
  std::fflush(to);
}

// Lets the signal handler reach the server; it is set only from after bind until run returns.
hc::web::WebServer* running = nullptr;

void stopOnSignal(int) {
  if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("heatcharge-web"));
  const hc::web::WebOptions options = hc::web::parseWebOptions(app.arguments());
  if (!options.ok()) {
    say(stderr, options.error);
    say(stderr, u"heatcharge-web --help 说明用法"_qs);
    return 2;
  }
  if (options.help) {
    say(stdout, hc::web::webHelp());
    return 0;
  }
  if (options.version) {
    say(stdout, u"heatcharge-web "_qs + hc::programVersion());
    return 0;
  }

  // DataFolder::resolve handles --data from the same arguments; parseWebOptions only skips over
  // its value.
  const hc::DataFolder folder = hc::DataFolder::resolve(app.arguments());
  hc::web::WebConfig config = hc::web::readWebConfig(folder.path());
  if (!config.ok()) {
    say(stderr, config.error);
    return 3;
  }
  // parseWebOptions already refused a --listen that parseListenAddress rejects, so the optional
  // holds a value here. The kf.ini host fills in for ":PORT".
  if (options.listen) config.listen = *hc::web::parseListenAddress(*options.listen, config.listen.host);
  try {
    // This connection serves only the check and closes at the end of the try block; the worker
    // threads open their own.
    const std::unique_ptr<hc::Database> db = hc::Database::open(config.database);
    if (const auto refusal = hc::web::refusalForWritingConnection(*db)) {
      say(stderr, *refusal);
      return 1;
    }
  } catch (const hc::DbError& e) {
    say(stderr, u"无法连接数据库："_qs + e.message());
    return 3;
  }

  hc::web::WebServer server(config);
  QString error;
  if (!server.bind(&error)) {
    say(stderr, error);
    return 3;
  }
  running = &server;
  std::signal(SIGTERM, stopOnSignal);
  std::signal(SIGINT, stopOnSignal);
  say(stderr, u"住户查询网页已启动：http://%1:%2/"_qs.arg(config.listen.host).arg(server.port()));
  server.run();
  running = nullptr;
  return 0;
}
