#include "engine/sms/sms_http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace hc {
namespace {

// Qt's own error text names the URL, so the reason is worded here.
QString failureText(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError: return u"无法连接短信网关（连接被拒绝）"_qs;
    case QNetworkReply::RemoteHostClosedError: return u"短信网关中断了连接"_qs;
    case QNetworkReply::HostNotFoundError: return u"找不到短信网关主机"_qs;
    case QNetworkReply::TimeoutError: return u"网关无应答（超时）"_qs;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError: return u"网络不通"_qs;
    default: return u"网络错误（代码%1）"_qs.arg(int(error));
  }
}

}  // namespace

void fetchGatewayPage(QNetworkAccessManager& network, const QUrl& url, std::chrono::milliseconds timeout,
                      QObject* context, std::function<void(GatewayPage)> done) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  QNetworkReply* reply = network.get(request);
  auto timedOut = std::make_shared<bool>(false);
  auto* timer = new QTimer(reply);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
    *timedOut = true;
    reply->abort();
  });
  timer->start(timeout);
  QObject::connect(reply, &QNetworkReply::finished, context, [reply, timedOut, done = std::move(done)] {
    reply->deleteLater();
    GatewayPage page;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*timedOut)
      page.failure = u"网关无应答（超时）"_qs;
    else if (reply->error() != QNetworkReply::NoError && status == 0)
      page.failure = failureText(reply->error());
    else if (status != 200)
      page.failure = u"短信网关返回HTTP状态%1"_qs.arg(status);
    else
      page.body = reply->readAll();
    done(page);
  });
}

}  // namespace hc
