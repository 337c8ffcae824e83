#include <QFile>
#include <QTcpServer>

#include "web_driver.h"
#include "web_fixture.h"

namespace hc {
namespace {

class WebBrowserTest : public test::WebServerTest {};

int freePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// A household on a phone: picks its address step by step, types its code as
// the receipt prints it, and reads what it owes.
TEST_P(WebBrowserTest, PhoneFindsTheHouseholdsArrears) {
  const QString code = codeFor(kHome);
  startServer();
  test::WebDriver browser;
  QString error;
  ASSERT_TRUE(browser.start(freePort(), &error)) << error.toStdString();

  browser.open(u"http://127.0.0.1:%1/"_qs.arg(port()));
  EXPECT_EQ(browser.script(u"return window.innerWidth"_qs).toInt(), 390);
  for (const QString& step : {u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs, u"1单元"_qs, u"101"_qs}) {
    const QString link = browser.find(u"link text"_qs, step);
    ASSERT_FALSE(link.isEmpty()) << step.toStdString();
    browser.click(link);
  }
  const QString codeField = browser.find(u"css selector"_qs, u"#code"_qs);
  ASSERT_FALSE(codeField.isEmpty());
  // As printed: in groups of four.
  browser.type(codeField, code.left(4) + u' ' + code.mid(4, 4) + u' ' + code.mid(8));
  browser.click(browser.find(u"css selector"_qs, u"#lookup"_qs));

  const QString total = browser.find(u"css selector"_qs, u"#total"_qs);
  ASSERT_FALSE(total.isEmpty()) << browser.script(u"return document.body.innerText"_qs).toString().toStdString();
  EXPECT_EQ(browser.text(total), u"750.00 元"_qs);
  // Nothing wider than the phone: no sideways scrolling.
  EXPECT_TRUE(browser.script(u"return document.documentElement.scrollWidth <= window.innerWidth"_qs).toBool());

  if (const QString path = qEnvironmentVariable("HEATCHARGE_WEB_SCREENSHOT"); !path.isEmpty()) {
    QFile png(path);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(browser.screenshotPng());
  }
}

HC_ON_BOTH_ENGINES(WebBrowserTest);

}  // namespace
}  // namespace hc
