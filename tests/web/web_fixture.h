/*
 * Builds the lookup service's test world on each engine. SetUp fills a fresh schema with one
 * charging year, two households owing their fee and one payment. The tests then start a WebServer
 * over that database on its own thread. Requests go through short-lived httplib clients, shaped
 * either as the page's form or as the JSON API. The server's log lines are gathered under a mutex
 * because the server's threads write them, and TearDown stops the server so a test need not.
 */
#pragma once

#include <httplib.h>

#include <QString>
#include <QUrl>
#include <mutex>
#include <memory>
#include <thread>

#include "engine/lookup/lookup_codes.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"
#include "web/web_server.h"

namespace hc::test {

// A company of two households in one building on the engine of the test, and
// the lookup service running over it on a free port of 127.0.0.1.
class WebServerTest : public SchemaTest {
 protected:
  static constexpr const char* kYear = "2026";
  const QString kHome = u"一区幸福小区1号楼1单元101"_qs;
  const QString kNeighbour = u"一区幸福小区1号楼1单元102"_qs;

  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped or failed base set-up leaves no database to fill.
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(QString::fromLatin1(kYear));
    db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values (:y,'2026-12-31')"_qs, {{u"y"_qs, QString::fromLatin1(kYear)}});
    addHousehold(kHome, u"张三丰"_qs, u"101"_qs, "1000");
    addHousehold(kNeighbour, u"李四"_qs, u"102"_qs, "800");
    // kHome owes 1000 less this 250, the 750.00 元 the phone test reads; kNeighbour keeps its full
    // 800.
    addPayment(kHome, "250", u"2026-11-02"_qs, u"000017"_qs);
  }

  void TearDown() override {
    // The server and its thread are gone before the base fixture tears down the database.
    stopServer();
    SchemaTest::TearDown();
  }

  // Decimal text goes through Money, so amounts are bound in Money's variant form.
  static QVariant raw(const char* amount) { return Money::fromText(QString::fromUtf8(amount)).toVariant(); }

  // A household in use owing its heating fee for the current year.
  void addHousehold(const QString& address, const QString& name, const QString& room, const char* fee,
                    const QString& feeName = u"供暖年费"_qs) {
    // The customer row and its arrears row both carry the whole fee as owed, with nothing paid
    // yet.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,联系电话,身份证号,手工编码,当前状态,热费金额,开户费,优惠金额,"
              "减免金额,已缴费用,是否欠费,客户地区,小区名称,大楼名称,单元,房间号,供热面积,供热标准,优惠比例) "
              "values (:a,:n,'13900001111','110101199001011234','K-0001','使用',:f,0,0,0,0,'是','一区','幸福小区',"
              "'1号楼','1单元',:r,:area,0,0)"_qs,
              {{u"a"_qs, address}, {u"n"_qs, name}, {u"f"_qs, raw(fee)}, {u"r"_qs, room}, {u"area"_qs, raw("100")}});
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,客户地区,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,"
              "滞纳金,上次收取滞纳金,小区名称) values (:a,:n,'一区',:y,:fn,:f,:f,0,0,0,0,'幸福小区')"_qs,
              {{u"a"_qs, address},
               {u"n"_qs, name},
               {u"y"_qs, QString::fromLatin1(kYear)},
               {u"fn"_qs, feeName},
               {u"f"_qs, raw(fee)}});
  }

  void addPayment(const QString& address, const char* amount, const QString& date, const QString& serial) {
    // Next serial after the largest one present, or 1 on an empty table.
    const qint64 serial2 = db().scalar(u"select coalesce(max(流水号2),0)+1 from 交费明细表"_qs).toLongLong();
    db().exec(u"insert into 交费明细表 (联系地址,客户姓名,联系电话,客户地区,小区名称,交费年度,费用名称,交费金额,交费日期,"
              "操作员,流水号,流水号2,红字反冲,现金,银行卡,转账,汇款,支票) values (:a,'张三丰','13900001111','一区',"
              "'幸福小区',:y,'供暖年费',:m,:d,'收费员甲',:s,:s2,'否',:m,0,0,0,0)"_qs,
              {{u"a"_qs, address},
               {u"y"_qs, QString::fromLatin1(kYear)},
               {u"m"_qs, raw(amount)},
               {u"d"_qs, date},
               {u"s"_qs, serial},
               {u"s2"_qs, serial2}});
  }

  QString codeFor(const QString& address) {
    QString error;
    const auto code = renewLookupCode(db(), address, &error);
    // A failed renewal records a failure but lets the test go on with an empty code.
    EXPECT_TRUE(code) << error.toStdString();
    return code.value_or(QString());
  }

  web::WebConfig config() {
    web::WebConfig c;
    // Port 0 lets the server take a free port; port() reads the real one back once bound.
    c.listen = {u"127.0.0.1"_qs, 0};
    c.threads = 4;
    c.database = testDatabase().settings();
    c.database.readOnly = true;  // SQLite; PostgreSQL ignores it
    c.branding = {u"岚泰热力有限公司"_qs, u"幸福路 8 号收费大厅"_qs, u"0471-1234567"_qs};
    return c;
  }

  void startServer(web::WebConfig c, web::TryLimiter::Rule rule = {}) {
    // The log callback runs on the server's threads, hence the lock.
    server_ = std::make_unique<web::WebServer>(std::move(c), rule, [this](const QString& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      logLines_ << line;
    });
    QString error;
    // On a failed bind the assertion returns before any thread starts.
    ASSERT_TRUE(server_->bind(&error)) << error.toStdString();
    thread_ = std::thread([this] { server_->run(); });
    // Up to 200 checks 10 ms apart, about two seconds, for run to be serving.
    for (int i = 0; i < 200 && !server_->isRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(server_->isRunning());
  }
  void startServer() { startServer(config()); }

  void stopServer() {
    if (!server_) return;
    server_->stop();
    // stop comes first so that run returns and the join can end; the server is freed only after
    // its thread has finished.
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }

  int port() const { return server_->port(); }

  std::unique_ptr<httplib::Client> client() {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    c->set_read_timeout(10);
    return c;
  }

  // The form of the page, as a browser posts it.
  static std::string form(const QString& address, const QString& code) {
    // Percent-encoding keeps the Chinese address and any spaces typed into a code intact.
    return "address=" + QUrl::toPercentEncoding(address).toStdString() +
           "&code=" + QUrl::toPercentEncoding(code).toStdString();
  }
  httplib::Result postAccount(const QString& address, const QString& code, const httplib::Headers& headers = {}) {
    return client()->Post("/account", headers, form(address, code), "application/x-www-form-urlencoded");
  }
  httplib::Result getApi(const QString& address, const QString& code, const httplib::Headers& headers = {}) {
    return client()->Get(("/api/v1/account?" + form(address, code)).c_str(), headers);
  }
  // Empty text when the request got no response.
  static QString body(const httplib::Result& r) { return r ? QString::fromStdString(r->body) : QString(); }

  QStringList logLines() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return logLines_;
  }

 private:
  std::unique_ptr<web::WebServer> server_;
  std::thread thread_;
  std::mutex logMutex_;
  QStringList logLines_;
};

}  // namespace hc::test
