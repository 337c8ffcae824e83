/*
 * Runs chromedriver as a child process and talks to it over HTTP. start launches the driver, polls
 * its status until it is ready and opens one phone-sized browser session. After that, each command
 * goes through call as a request under /session/<id>, and its JSON reply is reduced to its value
 * member. start must succeed before any command is sent, and the destructor ends the session
 * before stopping the driver.
 */
#include "web_driver.h"

#include <QFileInfo>
#include <thread>

namespace hc::test {
namespace {

// Key under which the WebDriver protocol returns an element reference.
const QString kElementKey = u"element-6066-11e4-a52e-4f735466cecf"_qs;

QJsonValue valueOf(const httplib::Result& r) {
  // A failed request gives an undefined value, and so does a body that is not a JSON object, so
  // callers read empty text or false.
  if (!r) return {};
  return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object().value(u"value"_qs);
}

}  // namespace

bool WebDriver::start(int driverPort, QString* error) {
  for (const char* program : {kDriver, kBrowser})
    if (!QFileInfo(QString::fromLatin1(program)).isExecutable()) {
      *error = u"%1 is missing: scripts/deps.sh installs chromium and chromium-driver"_qs.arg(
          QString::fromLatin1(program));
      return false;
    }
  driver_.start(QString::fromLatin1(kDriver), {u"--port=%1"_qs.arg(driverPort)});
  if (!driver_.waitForStarted()) {
    *error = u"chromedriver did not start"_qs;
    return false;
  }
  http_ = std::make_unique<httplib::Client>("127.0.0.1", driverPort);
  http_->set_read_timeout(60);
  bool ready = false;
  // Up to 100 polls 100 ms apart, about ten seconds, for the driver to answer that it is ready.
  for (int i = 0; i < 100 && !ready; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ready = valueOf(http_->Get("/status"))[u"ready"_qs].toBool();
  }
  if (!ready) {
    *error = u"chromedriver did not get ready"_qs;
    return false;
  }
  // As root (CI) the browser's sandbox cannot start.
  const QJsonArray args{u"--headless=new"_qs, u"--no-sandbox"_qs, u"--disable-dev-shm-usage"_qs,
                        u"--disable-gpu"_qs, u"--window-size=390,844"_qs, u"--hide-scrollbars"_qs,
                        u"--user-data-dir="_qs + profile_.path()};
  // The window size and the device metrics both give 390 x 844, the viewport width that the
  // browser test checks.
  const QJsonObject capabilities{
      {u"alwaysMatch"_qs,
       QJsonObject{// A click that submits a form returns before the next page is in: a search
                   // waits for its element instead of failing on the page being left.
                   {u"timeouts"_qs, QJsonObject{{u"implicit"_qs, 15000}, {u"pageLoad"_qs, 30000}}},
                   {u"goog:chromeOptions"_qs,
                    QJsonObject{{u"binary"_qs, QString::fromLatin1(kBrowser)},
                                {u"args"_qs, args},
                                // A desktop window is at least 500 wide; a phone's viewport is not.
                                {u"mobileEmulation"_qs,
                                 QJsonObject{{u"deviceMetrics"_qs, QJsonObject{{u"width"_qs, 390},
                                                                              {u"height"_qs, 844},
                                                                              {u"pixelRatio"_qs, 1},
                                                                              {u"touch"_qs, true}}}}}}}}}};
  const QByteArray body = QJsonDocument(QJsonObject{{u"capabilities"_qs, capabilities}}).toJson();
  const QJsonValue session = valueOf(http_->Post("/session", body.toStdString(), "application/json"));
  // An error reply has no sessionId, so session_ stays empty and the reply's value is shown
  // instead.
  session_ = session[u"sessionId"_qs].toString();
  if (session_.isEmpty()) {
    *error = u"no browser session: "_qs + QString::fromUtf8(QJsonDocument(session.toObject()).toJson());
    return false;
  }
  return true;
}

WebDriver::~WebDriver() {
  if (http_ && !session_.isEmpty()) http_->Delete(("/session/" + session_).toStdString());
  if (driver_.state() != QProcess::NotRunning) {
    driver_.terminate();
    // The driver gets five seconds to exit after terminate and is then killed; the second wait
    // reaps it.
    if (!driver_.waitForFinished(5000)) driver_.kill();
    driver_.waitForFinished();
  }
}

QString WebDriver::find(const QString& using_, const QString& value) {
  // Because of the implicit timeout, a missing element is searched for up to 15 s. The error reply
  // that follows has no element key in its value, so the result is empty text.
  return call("POST", "/element", {{u"using"_qs, using_}, {u"value"_qs, value}})[kElementKey].toString();
}

QJsonValue WebDriver::call(const char* method, const QString& path, const QJsonObject& body) {
  const std::string url = ("/session/" + session_ + path).toStdString();
  // Any method other than GET is sent as a POST with the JSON body.
  if (QByteArray(method) == "GET") return valueOf(http_->Get(url));
  return valueOf(http_->Post(url, QJsonDocument(body).toJson().toStdString(), "application/json"));
}

}  // namespace hc::test
