/*
 * Runs the HTTP service on cpp-httplib. WebServer owns an Impl holding the settings, a TryLimiter,
 * a FailureLog and the httplib server, whose routes setup registers. Each worker thread reads
 * through its own database connection. Both /account (form POST, HTML) and /api/v1/account (GET,
 * JSON) go through lookup, which applies the try limits, queries the household and returns one
 * Outcome. Each handler maps that Outcome to a status and body. bind must succeed before run,
 * which blocks until stop.
 */
#include "web/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <QUrlQuery>

#include "engine/lookup/household_lookup.h"
#include "platform/db/db_error.h"
#include "web/account_json.h"
#include "web/html.h"
#include "web/web_pages.h"

namespace hc::web {
namespace {

// Longer inputs are never looked up, but they still use up a try (see lookup).
constexpr qsizetype kLongestAddress = 200;
constexpr qsizetype kLongestCode = 40;

const char* const kHtml = "text/html; charset=utf-8";
const char* const kJson = "application/json; charset=utf-8";

QString text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string bytes(const QString& s) { return s.toStdString(); }
std::string bytes(const QByteArray& s) { return s.toStdString(); }

// Headers of every answer. Nothing is worth caching: the pages are small and
// an account page must not stay in a shared browser or proxy.
httplib::Headers securityHeaders() {
  // With default-src 'none' and style-src 'self', a page can load only /style.css: no scripts,
  // images or inline styles. Forms may post only to this origin, and no page can be framed.
  return {{"Content-Security-Policy",
           "default-src 'none'; style-src 'self'; form-action 'self'; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"X-Frame-Options", "DENY"},
          {"Cache-Control", "no-store"}};
}

// A form body (application/x-www-form-urlencoded): '+' is a space there.
QUrlQuery formBody(const std::string& body) {
  // '+' is replaced before decoding, so a real plus sent as %2B survives. For example,
  // "code=1234+5678" reads as "1234 5678".
  QByteArray raw = QByteArray::fromStdString(body);
  raw.replace('+', ' ');
  return QUrlQuery(QString::fromLatin1(raw));
}

QString formValue(const QUrlQuery& q, const QString& name) {
  // Trimmed so stray spaces around the address or code do not cause a miss.
  return q.queryItemValue(name, QUrl::FullyDecoded).trimmed();
}

QString param(const httplib::Request& req, const char* name) {
  // A missing parameter reads as empty, which lookup reports as Missing.
  return req.has_param(name) ? text(req.get_param_value(name)).trimmed() : QString();
}

// This worker thread's connection and the server it belongs to.
struct ThreadConnection {
  // The Impl that opened db, so a thread that later serves another server instance reopens its
  // connection.
  const void* owner = nullptr;
  std::unique_ptr<Database> db;
};
// Each pool thread keeps one connection across requests, so there are at most as many connections
// as threads.
thread_local ThreadConnection threadConnection;

}  // namespace

QString clientAddress(const QString& peer, const QString& forwardedFor, const QStringList& trustedProxies) {
  // The header is believed only when the peer is a listed proxy; from anyone else the peer address
  // is the client.
  if (forwardedFor.isEmpty() || !trustedProxies.contains(peer)) return peer;
  const QStringList hops = forwardedFor.split(u',', Qt::SkipEmptyParts);
  const QString last = hops.isEmpty() ? QString() : hops.last().trimmed();
  return last.isEmpty() ? peer : last;
}

struct WebServer::Impl {
  enum class Outcome { Found, NoMatch, TooMany, Missing, Unavailable };
  struct Lookup {
    // NoMatch is the default, so returning without an account means a miss.
    Outcome outcome = Outcome::NoMatch;
    HouseholdAccount account;
    qint64 waitSeconds = 0;
  };

  WebConfig config;
  TryLimiter limiter;
  FailureLog log;
  httplib::Server server;
  int listenSocket = -1;
  int boundPort = 0;

  Impl(WebConfig c, TryLimiter::Rule rule, FailureLog::Sink sink)
      : config(std::move(c)), limiter(rule), log(60, std::move(sink)) {
    setup();
  }

  // Opened on the thread's first request, and again after a failure.
  Database& database() {
    ThreadConnection& t = threadConnection;
    // Reopens when the connection was dropped after an error or was opened by another Impl.
    // Database::open may throw, and the caller's handler deals with it.
    if (t.owner != this || !t.db) {
      t.db.reset();
      t.db = Database::open(config.database);
      t.owner = this;
    }
    return *t.db;
  }
  // Drops only this thread's connection; its next request reopens one.
  void dropDatabase() { threadConnection.db.reset(); }

  void answerHtml(httplib::Response& res, int status, const QString& title, const QString& body) {
    res.status = status;
    res.set_content(bytes(htmlPage(config.branding, title, body)), kHtml);
  }
  void answerJson(httplib::Response& res, int status, const QByteArray& body) {
    res.status = status;
    res.set_content(bytes(body), kJson);
  }

  void setup();
  void home(const httplib::Request& req, httplib::Response& res);
  void accountPage(const httplib::Request& req, httplib::Response& res);
  void accountApi(const httplib::Request& req, httplib::Response& res);
  Lookup lookup(const QString& address, const QString& code, const httplib::Request& req);
};

void WebServer::Impl::setup() {
  const int threads = config.threads;
  // Each pool thread holds its own connection, so threads also bounds the database connections.
  server.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  server.set_default_headers(securityHeaders());
  // One request per connection: the reverse proxy opens one per request anyway,
  // and an idle connection held open would tie up a worker and its connection.
  server.set_keep_alive_max_count(1);
  // Timeouts are in seconds. Bodies over 8192 bytes are refused by the library and reach the error
  // handler.
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  server.set_payload_max_length(8192);
  // Records the socket the library passes in so bind can re-listen on it with a larger backlog.
  server.set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket = sock;
  });

  server.Get("/style.css", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(styleSheet().toStdString(), "text/css; charset=utf-8");
  });
  server.Get("/", [this](const httplib::Request& req, httplib::Response& res) { home(req, res); });
  server.Get("/code", [this](const httplib::Request& req, httplib::Response& res) {
    answerHtml(res, 200, u"输入查询码"_qs, codeFormBody(param(req, "address")));
  });
  server.Post("/account", [this](const httplib::Request& req, httplib::Response& res) { accountPage(req, res); });
  server.Get("/api/v1/account", [this](const httplib::Request& req, httplib::Response& res) { accountApi(req, res); });

  // Pages of the server's own refusals (no route, too large a body); an answer
  // a handler already wrote is left as it is.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request&, httplib::Response& res) {
        // A non-empty body means a handler already answered, such as the 404 form of a miss, so it
        // is kept.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const QString why = res.status == 404 ? u"没有这个页面。"_qs : u"请求无法处理。"_qs;
        answerHtml(res, res.status, u"住户欠费查询"_qs, messageBody(why));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    // Other exceptions than DbError land here; the connection is dropped in case it is left in a
    // bad state.
    dropDatabase();
    answerHtml(res, 503, u"住户欠费查询"_qs, messageBody(kUnavailable));
  });
}

void WebServer::Impl::home(const httplib::Request& req, httplib::Response& res) {
  PickerStep step;
  step.chosen = {param(req, "station"), param(req, "district"), param(req, "building"), param(req, "unit")};
  // A later part without the earlier ones is no choice at all.
  if (step.chosen.station.isEmpty()) step.chosen.district.clear();
  if (step.chosen.district.isEmpty()) step.chosen.building.clear();
  if (step.chosen.building.isEmpty()) step.chosen.unit.clear();
  try {
    // Without a unit, the choices for the next part are loaded; with all four parts, the rooms
    // are.
    if (step.chosen.unit.isEmpty())
      step.choices = lookupAddressChoices(database(), step.chosen);
    else
      step.rooms = lookupRooms(database(), step.chosen);
  } catch (const DbError&) {
    dropDatabase();
    answerHtml(res, 503, u"住户欠费查询"_qs, messageBody(kUnavailable));
    return;
  }
  answerHtml(res, 200, u"住户欠费查询"_qs, homeBody(step));
}

WebServer::Impl::Lookup WebServer::Impl::lookup(const QString& address, const QString& code,
                                                const httplib::Request& req) {
  Lookup out;
  // Checked before the limiter, so an empty submission does not use up a try.
  if (address.isEmpty() || code.isEmpty()) {
    out.outcome = Outcome::Missing;
    return out;
  }
  const QString client = clientAddress(text(req.remote_addr), text(req.get_header_value("X-Forwarded-For")),
                                       config.trustedProxies);
  // Two keys slow a guesser both per address and per client; the prefixes keep an address and a
  // client from sharing an entry.
  const QStringList keys{u"地址 "_qs + address, u"客户端 "_qs + client};
  const auto now = TryLimiter::Clock::now();
  // A refusal recorded no try; only the failure is logged.
  if (const auto wait = limiter.take(keys, now)) {
    log.failure(u"尝试过多"_qs, address, client, now);
    out.outcome = Outcome::TooMany;
    out.waitSeconds = wait->count();
    return out;
  }
  std::optional<HouseholdAccount> account;
  // Too long to be an address or a code: a miss like any other.
  if (address.size() <= kLongestAddress && code.size() <= kLongestCode) {
    try {
      account = lookupHouseholdAccount(database(), address, code, QDateTime::currentDateTime());
    } catch (const DbError&) {
      dropDatabase();
      limiter.giveBack(keys);  // the server failed, the client did not guess
      out.outcome = Outcome::Unavailable;
      return out;
    }
  }
  if (!account) {
    log.failure(u"地址或查询码不符"_qs, address, client, now);
    // The try stays taken; outcome is still the default NoMatch.
    return out;
  }
  // A hit gives back the try it took, but nothing older.
  limiter.giveBack(keys);
  out.outcome = Outcome::Found;
  out.account = std::move(*account);
  return out;
}

void WebServer::Impl::accountPage(const httplib::Request& req, httplib::Response& res) {
  // The code comes from the body only: a code in the URL would land in logs.
  if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
    answerHtml(res, 400, u"住户欠费查询"_qs, messageBody(kMissingInput));
    return;
  }
  const QUrlQuery form = formBody(req.body);
  const QString address = formValue(form, u"address"_qs);
  const Lookup r = lookup(address, formValue(form, u"code"_qs), req);
  switch (r.outcome) {
    case Outcome::Found:
      answerHtml(res, 200, u"本户欠费和交费"_qs, accountBody(r.account));
      return;
    case Outcome::NoMatch:
      // The form comes back filled with the address; the notice is escaped because codeFormBody
      // inserts it as is.
      answerHtml(res, 404, u"输入查询码"_qs, codeFormBody(address, escapeHtml(kNoMatch)));
      return;
    case Outcome::TooMany:
      // Whole seconds, taken from take's rounded-up wait.
      res.set_header("Retry-After", std::to_string(r.waitSeconds));
      answerHtml(res, 429, u"请稍后再试"_qs, messageBody(tooManyTriesText(r.waitSeconds)));
      return;
    case Outcome::Missing:
      answerHtml(res, 400, u"输入查询码"_qs, codeFormBody(address, escapeHtml(kMissingInput)));
      return;
    case Outcome::Unavailable:
      answerHtml(res, 503, u"住户欠费查询"_qs, messageBody(kUnavailable));
      return;
  }
}

void WebServer::Impl::accountApi(const httplib::Request& req, httplib::Response& res) {
  // Address and code come from the query string; the limits and outcomes are the same as for the
  // form.
  const Lookup r = lookup(param(req, "address"), param(req, "code"), req);
  switch (r.outcome) {
    case Outcome::Found:
      answerJson(res, 200, accountJson(r.account));
      return;
    case Outcome::NoMatch:
      answerJson(res, 404, errorJson(kNoMatch));
      return;
    case Outcome::TooMany:
      res.set_header("Retry-After", std::to_string(r.waitSeconds));
      answerJson(res, 429, tooManyTriesJson(tooManyTriesText(r.waitSeconds), r.waitSeconds));
      return;
    case Outcome::Missing:
      answerJson(res, 400, errorJson(kMissingInput));
      return;
    case Outcome::Unavailable:
      answerJson(res, 503, errorJson(kUnavailable));
      return;
  }
}

WebServer::WebServer(WebConfig config, TryLimiter::Rule rule, FailureLog::Sink logSink)
    : d(std::make_unique<Impl>(std::move(config), rule, std::move(logSink))) {}

// Stops the server if it is still running.
WebServer::~WebServer() { stop(); }

bool WebServer::bind(QString* error) {
  const ListenAddress& a = d->config.listen;
  const std::string host = bytes(a.host);
  // Port 0 lets the library pick a free port and returns it; otherwise the result is the asked
  // port or -1.
  d->boundPort = a.port == 0 ? d->server.bind_to_any_port(host) : (d->server.bind_to_port(host, a.port) ? a.port : -1);
  if (d->boundPort <= 0) {
    if (error) *error = u"无法在 %1:%2 上监听（地址不可用或端口已被占用）"_qs.arg(a.host).arg(a.port);
    return false;
  }
  // The library listens with a backlog of 5; many phones at once need more.
  if (d->listenSocket >= 0) ::listen(d->listenSocket, SOMAXCONN);
  return true;
}

int WebServer::port() const { return d->boundPort; }
// Blocks serving requests until stop().
void WebServer::run() { d->server.listen_after_bind(); }
void WebServer::stop() { d->server.stop(); }
bool WebServer::isRunning() const { return d->server.is_running(); }

}  // namespace hc::web
