#pragma once

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace hc::test {

// A headless Chromium driven through chromedriver's WebDriver protocol (JSON
// over HTTP on 127.0.0.1), with the window of a phone: 390 x 844.
class WebDriver {
 public:
  static constexpr const char* kDriver = "/usr/bin/chromedriver";
  static constexpr const char* kBrowser = "/usr/bin/chromium";

  // Starts the driver and a browser session; false with `error` set otherwise.
  bool start(int driverPort, QString* error);
  ~WebDriver();

  void open(const QString& url) { call("POST", "/url", {{u"url"_qs, url}}); }
  // The element's id, or an empty text when there is none.
  QString find(const QString& using_, const QString& value);
  void click(const QString& element) { call("POST", "/element/" + element + "/click", {}); }
  void type(const QString& element, const QString& text) {
    call("POST", "/element/" + element + "/value", {{u"text"_qs, text}});
  }
  QString text(const QString& element) { return call("GET", "/element/" + element + "/text").toString(); }
  QJsonValue script(const QString& body) {
    return call("POST", "/execute/sync", {{u"script"_qs, body}, {u"args"_qs, QJsonArray()}});
  }
  QByteArray screenshotPng() { return QByteArray::fromBase64(call("GET", "/screenshot").toString().toLatin1()); }

 private:
  // A command of the session; its "value".
  QJsonValue call(const char* method, const QString& path, const QJsonObject& body = {});

  QProcess driver_;
  QTemporaryDir profile_;
  std::unique_ptr<httplib::Client> http_;
  QString session_;
};

}  // namespace hc::test
