/*
 * Fills a company entirely with set-based SQL whose values derive from each row's index through
 * spread and padded expressions, so nothing is drawn on the client. Generator binds one shared
 * parameter map in its constructor, and run executes the inserts in a fixed order: the area tree,
 * types, years, customers, archive copies, historic arrears, current items and payments. Later
 * steps select from 客户资料 or join 客户类型, so that order matters. A function-local flag, set while a
 * KeepGeneratedCompany lives, makes generateCompany skip all of it.
 */
#include "company_generator.h"

#include <QDate>

#include <algorithm>

#include "bench_sql.h"
#include "engine/core/schema.h"
#include "generated_values.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

struct CustomerType {
  const char16_t* name;
  // Shares across the table add up to 100 (78 + 10 + 8 + 4), so choiceByShare covers every code
  // from 0 to 99.
  int sharePercent;
  // For example, 26'0000 is 26.0000 yuan per m².
  qint64 standard;       // 热费标准, ten-thousandths per m²
  qint64 openingPrice;   // 开户费单价
  qint64 propertyPrice;  // 物业费标准
};

const CustomerType kCustomerTypes[] = {
    {u"居民", 78, 26'0000, 30'0000, 1'2000},
    {u"单位", 10, 32'0000, 40'0000, 1'5000},
    {u"商业", 8, 38'0000, 50'0000, 2'0000},
    {u"低保户", 4, 20'0000, 0, 8000},
};

struct Status {
  const char16_t* name;
  int sharePercent;
};

// Most households heat; the rest are spread over the other statuses.
const Status kStatuses[] = {
    {u"使用", 86}, {u"停供", 7}, {u"未联网", 2}, {u"撤网户", 2}, {u"占用", 1}, {u"仅开户", 1}, {u"未签协议", 1},
};
// The index of "使用" in kStatuses; it must stay in step with that table's order.
constexpr int kInUse = 0;

// Share of in-use customers who paid in full, and who paid half, this season.
constexpr int kPaidInFullPercent = 62;
// Payment codes below 62 pay in full, codes 62 to 76 pay half, and codes 77 to 99 pay nothing.
constexpr int kPaidHalfPercent = 15;
// Share of in-use customers who still owe for the last archived year; halved
// for each year before it.
constexpr int kLatestArrearsPercent = 6;

// A household's floor is 户序 / 4 + 1 and its room is 户序 % 4 + 1, so 户序 9 lives in room "302".
constexpr int kRoomsPerFloor = 4;
// Collectors are named 收费员1 to 收费员4.
constexpr int kOperators = 4;
constexpr auto kSurnames = u"王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹";
constexpr auto kGivenNames = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华玉萍红玲芬燕彬鹏辉建国志文利";

// One INSERT ... VALUES statement for a few reference rows, every value bound.
void insertValues(Database& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  // Placeholders are named v<row>_<column>, so two rows of three columns give (:v0_0, :v0_1,
  // :v0_2), (:v1_0, :v1_1, :v1_2). Each row needs at least as many values as there are columns.
  QStringList tuples;
  QVariantMap params;
  for (int r = 0; r < rows.size(); ++r) {
    QStringList names;
    for (int c = 0; c < columns.size(); ++c) {
      const QString name = QStringLiteral("v%1_%2").arg(r).arg(c);
      names.append(u':' + name);
      params.insert(name, rows[r][c]);
    }
    tuples.append(u'(' + names.join(QStringLiteral(", ")) + u')');
  }
  db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
              .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
          params);
}

// CASE over a 0..99 code choosing the bound names by their cumulative shares.
template <typename Choice>
QString choiceByShare(const QString& code, const Choice& choices, const QString& prefix) {
  // For the statuses this yields CASE WHEN code < 86 THEN :状态0 WHEN code < 93 THEN :状态1 … WHEN
  // code < 100 THEN :状态6 END, so code 90 picks 停供.
  QString sql = QStringLiteral("CASE");
  int bound = 0;
  int index = 0;
  for (const auto& choice : choices) {
    bound += choice.sharePercent;
    sql += QStringLiteral(" WHEN %1 < %2 THEN :%3%4").arg(code).arg(bound).arg(prefix).arg(index++);
  }
  return sql + QStringLiteral(" END");
}

template <typename Choice>
void bindChoiceNames(QVariantMap& params, const Choice& choices, const QString& prefix) {
  // Binds the same prefix-and-index names the CASE refers to, so both must be called with the same
  // prefix and table.
  int index = 0;
  for (const auto& choice : choices) params.insert(prefix + QString::number(index++), QString::fromUtf16(choice.name));
}

// One character of a bound text, chosen by a 0-based index expression.
QString characterOf(const QString& textParameter, const QString& index) {
  // substr counts from 1, so index 0 picks the first character.
  return QStringLiteral("substr(:%1, CAST(%2 AS INTEGER) + 1, 1)").arg(textParameter, index);
}

// Half of a fee, in whole yuan (money is ten-thousandths).
QString halfInWholeYuan(const QString& fee) { return QStringLiteral("(%1 / 20000 * 10000)").arg(fee); }

// The column names are returned and the expressions are written to *values in the same order, so
// an INSERT column list and its SELECT list line up.
QString columnsAndValues(const QList<QPair<QString, QString>>& pairs, QString* values) {
  QStringList columns, expressions;
  for (const auto& [column, expression] : pairs) {
    columns.append(column);
    expressions.append(expression);
  }
  *values = expressions.join(QStringLiteral(",\n  "));
  return columns.join(QStringLiteral(", "));
}

class Generator {
 public:
  Generator(Database& db, const CompanyShape& shape)
      : db_(db), shape_(shape), places_(shape), params_(generatorParameters(shape)) {
    bindChoiceNames(params_, kStatuses, QStringLiteral("状态"));
    bindChoiceNames(params_, kCustomerTypes, QStringLiteral("类型"));
    params_.insert(QStringLiteral("年度"), shape.currentYear);
    params_.insert(QStringLiteral("费用名称"), heatingFeeName());
    params_.insert(QStringLiteral("使用"), QString::fromUtf16(kStatuses[kInUse].name));
    params_.insert(QStringLiteral("是"), QStringLiteral("是"));
    params_.insert(QStringLiteral("否"), QStringLiteral("否"));
    params_.insert(QStringLiteral("姓"), QString::fromUtf16(kSurnames));
    params_.insert(QStringLiteral("名"), QString::fromUtf16(kGivenNames));
    const QDate seasonStart = collectionStart(shape.currentYear);
    params_.insert(QStringLiteral("季初"), isoDate(seasonStart));
    // Counts the collection season inclusively: for 2024, 1 October 2024 to 15 March 2025 is 165
    // days apart, giving 166 possible payment days.
    params_.insert(QStringLiteral("季天数"), seasonStart.daysTo(heatingEnd(shape.currentYear)) + 1);
    const QDate firstOpening(2000, 1, 1);
    QString earliest = shape.currentYear;
    // Comparing the text works because shapeProblem only admits four-digit years.
    for (const QString& y : shape.archivedYears) earliest = std::min(earliest, y);
    params_.insert(QStringLiteral("开户起始"), isoDate(firstOpening));
    // Opening dates are spread from 2000-01-01 up to the collection start of the earliest year;
    // the range is kept at least one day long.
    params_.insert(QStringLiteral("开户天数"), std::max<qint64>(1, firstOpening.daysTo(collectionStart(earliest))));
  }

  void run() {
    {
      // The commit is reached only after every insert, so an exception skips it.
      Transaction tx(db_);
      insertAreaTree();
      insertCustomerTypes();
      insertChargeYears();
      insertCustomers();
      for (const QString& year : shape_.archivedYears) archiveYear(year);
      // The archive is copied before any items or payments are written, and none of the later
      // steps change 客户资料.
      for (int k = 0; k < shape_.archivedYears.size(); ++k) insertHistoricArrears(k);
      insertCurrentItems();
      insertPayments();
      tx.commit();
    }
    // No statistics of the bench's own: the scenarios meet the company as the
    // program leaves it, so a plan that needs statistics shows here.
  }

 private:
  // The label names the year heating starts; money is collected from October on.
  static QDate collectionStart(const QString& year) { return QDate(year.toInt(), 10, 1); }
  static QDate heatingStart(const QString& year) { return QDate(year.toInt(), 11, 15); }
  // Heating runs from 15 November of the labelled year to 15 March of the next one.
  static QDate heatingEnd(const QString& year) { return QDate(year.toInt() + 1, 3, 15); }
  static QDate paymentDeadline(const QString& year) { return QDate(year.toInt(), 12, 31); }

  void exec(const QString& sql, const QVariantMap& extra = {}) {
    // The extra parameters are laid over a copy of the shared map, replacing same-named entries,
    // so params_ itself never changes.
    QVariantMap p = params_;
    p.insert(extra);
    db_.exec(sql, p);
  }

  // Fills one level of the area tree from a sequence over its global indexes.
  void insertLevel(const QString& table, int count, const QList<QPair<QString, QString>>& columns) {
    QString values;
    const QString names = columnsAndValues(columns, &values);
    // The statement selects from n, the number sequence written under the name 行数 and bound to
    // count, so each level gets exactly count rows.
    exec(numberSequence(QStringLiteral("行数")) +
             QStringLiteral(" INSERT INTO %1 (%2) SELECT %3 FROM n").arg(table, names, values),
         {{QStringLiteral("行数"), count}});
  }

  void insertAreaTree() {
    // Zero-based global index; every level derives its parent names from its own index through
    // PlaceNames, so the levels agree without joins.
    const QString index = QStringLiteral("(i - 1)");
    const PlaceNames& p = places_;
    insertLevel(QStringLiteral("区域"), shape_.regions,
                {{u"区域"_qs, p.regionName(index)}, {u"排序编号"_qs, QStringLiteral("i")}});
    insertLevel(QStringLiteral("小区信息"), shape_.districts(),
                {{u"供热站"_qs, p.regionName(p.regionOfDistrict(index))}, {u"小区名称"_qs, p.districtName(index)}});
    const QString district = p.districtOfBuilding(index);
    insertLevel(QStringLiteral("大楼信息"), shape_.buildings(),
                {{u"供热站"_qs, p.regionName(p.regionOfDistrict(district))},
                 {u"小区名称"_qs, p.districtName(district)},
                 {u"大楼名称"_qs, p.buildingName(index)}});
    const QString building = p.buildingOfUnit(index);
    insertLevel(QStringLiteral("单元信息"), shape_.units(),
                {{u"供热站"_qs, p.regionName(p.regionOfDistrict(p.districtOfBuilding(building)))},
                 {u"小区名称"_qs, p.districtName(p.districtOfBuilding(building))},
                 {u"大楼名称"_qs, p.buildingName(building)},
                 {u"单元名称"_qs, p.unitName(index)}});
  }

  void insertCustomerTypes() {
    QList<QVariantList> rows;
    for (const CustomerType& t : kCustomerTypes)
      rows.append({QString::fromUtf16(t.name), t.standard, t.openingPrice, t.propertyPrice});
    insertValues(db_, QStringLiteral("客户类型"), {u"客户类型"_qs, u"热费标准"_qs, u"开户费单价"_qs, u"物业费标准"_qs},
                 rows);
    // The general standard is set to the first type's 26.0000.
    exec(QStringLiteral("UPDATE 供热标准 SET 供热标准 = :标准"),
         {{QStringLiteral("标准"), kCustomerTypes[0].standard}});
  }

  void insertChargeYears() {
    QList<QVariantList> rows;
    // One row per charge year: the deadline is 31 December, heating runs from 15 November to 15
    // March, and the property year runs from 1 January to 31 December.
    for (const QString& y : shape_.years())
      rows.append({y, isoDate(paymentDeadline(y)), isoDate(heatingStart(y)), isoDate(heatingEnd(y)),
                   isoDate(QDate(y.toInt(), 1, 1)), isoDate(QDate(y.toInt(), 12, 31))});
    insertValues(db_, QStringLiteral("收费年度"),
                 {u"收费年度"_qs, u"收费截止日期"_qs, u"开始供暖时间"_qs, u"结束供暖时间"_qs, u"物业收费开始日期"_qs,
                  u"物业收费结束日期"_qs},
                 rows);
    exec(QStringLiteral("UPDATE 当前收费年度 SET 当前收费年度 = :年度"));
  }

  void insertCustomers() {
    const Dialect& d = db_.dialect();
    const PlaceNames& p = places_;
    const QString i = QStringLiteral("s.i");
    const QString building = p.buildingOfUnit(QStringLiteral("s.单元序"));
    const QString district = p.districtOfBuilding(building);
    // Floor 3, room 2 gives "302".
    const QString room = QStringLiteral("CAST(s.楼层号 * 100 + s.房号 AS TEXT)");
    // The number is "13", three spread digits and the last six digits of i, eleven digits in all.
    const QString mobile = QStringLiteral("('13' || %1 || %2)")
                               .arg(padded(spread(i, Stream::Mobile, 1000), 3), padded(i + u" % 1000000"_qs, 6));
    const int givenCount = int(QStringView(kGivenNames).size());
    // Drawn from ten times the given-name count, so values below six times it (about 60%) add a
    // third character, indexed by the value modulo that count.
    const QString second = spread(i, Stream::SecondGiven, 10 * givenCount);
    const QString name = QStringLiteral("(%1 || %2 || CASE WHEN %3 < %4 THEN %5 ELSE '' END)")
                             .arg(characterOf(u"姓"_qs, spread(i, Stream::Surname, int(QStringView(kSurnames).size()))),
                                  characterOf(u"名"_qs, spread(i, Stream::GivenName, givenCount)), second,
                                  QString::number(6 * givenCount),
                                  characterOf(u"名"_qs, QStringLiteral("%1 % %2").arg(second, QString::number(givenCount))));
    // The identity is 210102, a birth year from 1940 to 1999, seven digits of i and a final digit
    // i % 10: 18 characters.
    const QString identity = QStringLiteral("('210102' || CAST(1940 + %1 AS TEXT) || %2 || CAST(%3 % 10 AS TEXT))")
                                 .arg(spread(i, Stream::BirthYear, 60), padded(i + u" % 10000000"_qs, 7), i);
    // Built from district, building, unit and room, so it differs per household; checkCompany
    // relies on that.
    const QString address = QStringLiteral("(%1 || ' ' || %2 || '-' || %3 || '-' || %4)")
                                .arg(p.districtName(district), p.buildingName(building),
                                     p.unitName(QStringLiteral("s.单元序")), room);
    const QString zero = QStringLiteral("0"), empty = QStringLiteral("''"), no = QStringLiteral(":否");

    QString values;
    const QString columns = columnsAndValues(
        {
            {u"Id"_qs, i},
            {u"客户类型"_qs, u"s.类型"_qs},
            {u"客户地区"_qs, p.regionName(p.regionOfDistrict(district))},
            {u"联系电话"_qs, mobile},
            {u"客户姓名"_qs, name},
            {u"客户单位"_qs, empty},
            {u"身份证号"_qs, identity},
            {u"联系地址"_qs, address},
            {u"小区域"_qs, empty},
            {u"备用1"_qs, empty},
            {u"供热面积"_qs, u"s.面积"_qs},
            {u"供热标准"_qs, u"s.热费标准"_qs},
            {u"热费金额"_qs, u"s.热费"_qs},
            {u"小区名称"_qs, p.districtName(district)},
            {u"大楼名称"_qs, p.buildingName(building)},
            {u"当前状态"_qs, u"s.状态"_qs},
            {u"单元"_qs, p.unitName(QStringLiteral("s.单元序"))},
            {u"楼层"_qs, u"CAST(s.楼层号 AS TEXT)"_qs},
            {u"房间号"_qs, room},
            {u"是否欠费"_qs, u"CASE WHEN s.状态 = :使用 AND s.已缴 < s.热费 THEN :是 ELSE :否 END"_qs},
            {u"新开户"_qs, no},
            {u"开户日期"_qs, isoDatePlusDays(d, u":开户起始"_qs, spread(i, Stream::OpeningDate, u":开户天数"_qs))},
            {u"优惠比例"_qs, zero},
            {u"开户费"_qs, zero},
            {u"是否欠开户费"_qs, no},
            {u"建筑面积"_qs, u"s.面积"_qs},
            {u"建筑换算供热比例"_qs, u"10000"_qs},
            {u"应收停供费"_qs, zero},
            {u"应收撤网费"_qs, zero},
            {u"应收占网费"_qs, zero},
            {u"优惠金额"_qs, zero},
            {u"减免金额"_qs, zero},
            {u"其他信息"_qs, empty},
            {u"手工编码"_qs, padded(i, 8)},
            {u"最后缴纳日期"_qs, QStringLiteral("CASE WHEN s.已缴 > 0 THEN %1 END")
                                      .arg(isoDatePlusDays(d, u":季初"_qs, u"s.付日"_qs))},
            {u"已缴费用"_qs, u"s.已缴"_qs},
            {u"手机号码"_qs, mobile},
            {u"开户减免"_qs, zero},
            {u"滞纳金"_qs, zero},
            {u"开户滞纳金"_qs, zero},
            {u"物业费减免"_qs, zero},
            {u"物业费单价"_qs, u"s.物业费标准"_qs},
            {u"物业费总额"_qs, d.multiplyMoney(u"s.面积"_qs, u"s.物业费标准"_qs, 2)},
            {u"物业费已收"_qs, zero},
        },
        &values);

    // Areas run from 50.00 to 150.00 m² in steps of 0.01. This season's payment
    // of each customer is decided here, so the customer, its open item and its
    // payment are written once each and agree without later updates.
    const QString sql = numberSequence(QStringLiteral("户数")) + QStringLiteral(R"(,
p AS (SELECT i, (i - 1) / :每单元户数 AS 单元序, (i - 1) % :每单元户数 AS 户序,
             %1 AS 状态码, %2 AS 类型码, 500000 + %3 * 100 AS 面积, %4 AS 付码, %5 AS 付日 FROM n),
q AS (SELECT p.*, %6 AS 状态, %7 AS 类型, 户序 / %8 + 1 AS 楼层号, 户序 % %8 + 1 AS 房号 FROM p),
r AS (SELECT q.*, t.热费标准, t.物业费标准, %9 AS 热费 FROM q JOIN 客户类型 t ON t.客户类型 = q.类型),
s AS (SELECT r.*, CASE WHEN 状态 <> :使用 THEN 0 WHEN 付码 < %10 THEN 热费 WHEN 付码 < %11 THEN %12 ELSE 0 END AS 已缴
      FROM r)
INSERT INTO 客户资料 (%13)
SELECT %14
FROM s)")
                            .arg(spread(u"i"_qs, Stream::Status, 100), spread(u"i"_qs, Stream::CustomerType, 100),
                                 spread(u"i"_qs, Stream::Area, 10001), spread(u"i"_qs, Stream::PaymentKind, 100),
                                 spread(u"i"_qs, Stream::PaymentDay, u":季天数"_qs),
                                 choiceByShare(u"状态码"_qs, kStatuses, u"状态"_qs),
                                 choiceByShare(u"类型码"_qs, kCustomerTypes, u"类型"_qs),
                                 QString::number(kRoomsPerFloor), d.multiplyMoney(u"q.面积"_qs, u"t.热费标准"_qs, 2),
                                 QString::number(kPaidInFullPercent),
                                 QString::number(kPaidInFullPercent + kPaidHalfPercent),
                                 halfInWholeYuan(u"热费"_qs), columns, values);
    // The chain runs p, q, r, s. p draws the codes per index, q turns them into status, type,
    // floor and room, r joins the type to price the fee, and s decides the amount paid. Areas are
    // 500,000 + k × 100 raw for k from 0 to 10,000, that is 50.0000 to 150.0000 m². Customers not
    // in use pay 0.
    exec(sql, {{QStringLiteral("户数"), shape_.customers}});
    // The keys were given explicitly; later inserts must continue after them.
    const QString sync = syncKeyGenerator(d, u"客户资料"_qs, u"Id"_qs);
    // SQLite gets an empty statement and runs nothing here.
    if (!sync.isEmpty()) exec(sync);
  }

  void archiveYear(const QString& year) {
    QStringList columns;
    // Every archive column except 年度 is copied by name from 客户资料, so each one must also exist
    // there.
    for (const ColumnDef& c : findTable(u"历史客户资料"_qs)->columns)
      if (c.name != u"年度") columns.append(c.name);
    const QString list = columns.join(QStringLiteral(", "));
    exec(QStringLiteral("INSERT INTO 历史客户资料 (%1, 年度) SELECT %1, :存档年度 FROM 客户资料").arg(list),
         {{QStringLiteral("存档年度"), year}});
  }

  // Items of an archived year that are still open: a few customers owe the
  // whole fee, as many owe half of it.
  void insertHistoricArrears(int k) {
    const int age = int(shape_.archivedYears.size()) - 1 - k;
    // The last archived year has age 0 and 6%, then 3%, then 1%, and then 0, which writes nothing.
    // The shift is capped so it stays defined for large ages.
    const int percent = kLatestArrearsPercent >> std::min(age, 30);
    if (percent == 0) return;
    // Mixing in the year's index gives each year its own draw: with 3 archived years, Id 5 in year
    // 1 uses 16.
    const QString draw = QStringLiteral("Id * %1 + %2").arg(shape_.archivedYears.size()).arg(k);
    exec(QStringLiteral(R"(INSERT INTO 欠费明细表 (联系地址, 客户姓名, 客户地区, 小区名称, 客户类型, 交费年度, 费用名称,
  费用金额, 欠费金额, 供热面积, 供热标准, 滞纳金, 上次收取滞纳金, 减免金额, 优惠金额, 优惠比例)
SELECT 联系地址, 客户姓名, 客户地区, 小区名称, 客户类型, :存档年度, :费用名称,
  热费金额, CASE WHEN %1 = 0 THEN 热费金额 ELSE %2 END, 供热面积, 供热标准, 0, 0, 0, 0, 0
FROM 客户资料 WHERE 当前状态 = :使用 AND %3 < %4)")
             .arg(spread(draw, Stream::HistoricAmount, 2), halfInWholeYuan(u"热费金额"_qs),
                  spread(draw, Stream::HistoricArrears, 100), QString::number(percent)),
         {{QStringLiteral("存档年度"), shape_.archivedYears[k]}});
  }

  // The current year's heating fee of every customer in use, as the year change
  // makes it; items paid off are gone, part-paid ones owe the rest.
  void insertCurrentItems() {
    // Customers who paid in full get no item, half payers owe the rest, and non-payers owe the
    // whole fee, matching the balance rule in checkCompany.
    exec(QStringLiteral(R"(INSERT INTO 欠费明细表 (联系地址, 客户姓名, 客户地区, 小区名称, 客户类型, 交费年度, 费用名称,
  费用金额, 欠费金额, 供热面积, 供热标准, 滞纳金, 上次收取滞纳金, 减免金额, 优惠金额, 优惠比例)
SELECT 联系地址, 客户姓名, 客户地区, 小区名称, 客户类型, :年度, :费用名称,
  热费金额, 热费金额 - 已缴费用, 供热面积, 供热标准, 0, 0, 0, 0, 0
FROM 客户资料 WHERE 当前状态 = :使用 AND 热费金额 > 已缴费用)"));
  }

  // One payment per paying customer, numbered in date order.
  void insertPayments() {
    // Rows are numbered by payment date and then Id. 序 supplies the 8-digit 发票号, the 7-digit 流水号
    // and 流水号2 itself, so 流水号2 runs from 1 to the payment count.
    exec(QStringLiteral(R"(INSERT INTO 交费明细表 (联系地址, 客户姓名, 联系电话, 客户地区, 小区名称,
  大楼名称, 客户类型, 交费年度, 费用名称, 交费金额, 交费日期, 费用金额, 欠费金额, 供热面积, 供热标准, 优惠比例,
  优惠金额, 减免金额, 滞纳罚金, 收费备注, 操作员, 收费员, 发票号, 流水号, 流水号2, 红字反冲, 现金, 银行卡, 转账,
  汇款, 支票, 协议增加, 计量退减)
SELECT 联系地址, 客户姓名, 联系电话 || ' ' || 手机号码, 客户地区, 小区名称, 大楼名称, 客户类型, :年度, :费用名称,
  已缴费用, 最后缴纳日期, 热费金额, 热费金额, 供热面积, 供热标准, 0, 0, 0, 0, '', 操作员, 操作员, %1, %2, 序, '',
  已缴费用, 0, 0, 0, 0, 0, 0
FROM (SELECT 联系地址, 客户姓名, 联系电话, 手机号码, 客户地区, 小区名称, 大楼名称, 客户类型, 已缴费用, 最后缴纳日期,
        热费金额, 供热面积, 供热标准, '收费员' || CAST(%3 + 1 AS TEXT) AS 操作员,
        ROW_NUMBER() OVER (ORDER BY 最后缴纳日期, Id) AS 序
      FROM 客户资料 WHERE 已缴费用 > 0) x)")
             .arg(padded(u"序"_qs, 8), padded(u"序"_qs, 7), spread(u"Id"_qs, Stream::Operator, kOperators)));
  }

  Database& db_;
  // Held by reference, so the caller's shape must outlive the generator.
  const CompanyShape& shape_;
  PlaceNames places_;
  QVariantMap params_;
};

}  // namespace

QString heatingFeeName() { return QStringLiteral("供暖年费"); }

namespace {
bool& kept() {
  // The constructor of KeepGeneratedCompany sets the flag and its destructor clears it.
  static bool company = false;
  return company;
}
}  // namespace

KeepGeneratedCompany::KeepGeneratedCompany() { kept() = true; }
KeepGeneratedCompany::~KeepGeneratedCompany() { kept() = false; }
bool keepingGeneratedCompany() { return kept(); }

// The tables the generator fills with rows.
QStringList generatedTables() {
  return {u"区域"_qs,     u"小区信息"_qs, u"大楼信息"_qs,     u"单元信息"_qs,   u"客户类型"_qs,
          u"收费年度"_qs, u"客户资料"_qs, u"历史客户资料"_qs, u"欠费明细表"_qs, u"交费明细表"_qs};
}

void generateCompany(Database& db, const CompanyShape& shape) {
  // While the flag is set, the database is left as it is and its existing company is used.
  if (!keepingGeneratedCompany()) Generator(db, shape).run();
}

}  // namespace hc::bench
