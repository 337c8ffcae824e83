/*
 * Builds the page bodies that htmlPage wraps. The address picker drills down station, district,
 * building and unit through links that carry the choices so far in the query string, then lists
 * rooms that lead to the code form. The code form posts to /account. The account page shows the
 * total, the tables and payments. Outside values are escaped here; notice texts are the one
 * exception and are passed in already as HTML.
 */
#include "web/web_pages.h"

#include <QDateTime>

#include "web/html.h"

namespace hc::web {
namespace {

QString money(Money m) { return escapeHtml(m.toFixed(2)); }

// The query string that leads to the picker with `parts` chosen.
QString pickerLink(const QStringList& names, const QStringList& values) {
  QStringList pairs;
  // Pairs only as many entries as both lists have; values are percent-encoded, and the names are
  // fixed ASCII.
  for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) pairs << names[i] + u'=' + urlValue(values[i]);
  return u"/?"_qs + pairs.join(u'&');
}

// Order and position matter: the names match the query parameters home() reads, and kPartLabels[i]
// labels part i.
const QStringList kPartNames{u"station"_qs, u"district"_qs, u"building"_qs, u"unit"_qs};
const QStringList kPartLabels{u"地区"_qs, u"小区"_qs, u"楼"_qs, u"单元"_qs};

QStringList chosenValues(const LookupAddressParts& p) {
  QStringList v;
  for (const QString& part : {p.station, p.district, p.building, p.unit}) {
    // Stops at the first empty part, so a later part never counts without the earlier ones. For
    // example, station "A", district "" and building "5" give ["A"].
    if (part.isEmpty()) break;
    v << part;
  }
  return v;
}

QString pickerSection(const PickerStep& step) {
  const QStringList chosen = chosenValues(step.chosen);
  QString html = u"<section><h2>按地址逐级选择</h2>"_qs;
  if (!chosen.isEmpty()) {
    html += u"<p class=\"path\"><a href=\"/\">全部</a>"_qs;
    // Each crumb links to the picker with the parts up to and including it; with [A,B,C], the
    // third links to /?station=A&district=B&building=C. The link is HTML-escaped after URL
    // encoding so its & becomes &amp; in the attribute.
    for (qsizetype i = 0; i < chosen.size(); ++i)
      html += u" › <a href=\"%1\">%2</a>"_qs.arg(escapeHtml(pickerLink(kPartNames, chosen.mid(0, i + 1))),
                                                 escapeHtml(chosen[i]));
    html += u"</p>"_qs;
  }
  // With all four parts chosen, rooms are listed. Otherwise chosen.size() is 0 to 3 and indexes
  // the label of the next part.
  if (chosen.size() == kPartNames.size()) {
    html += u"<p>请选择房间：</p><ul class=\"choices\">"_qs;
    for (const LookupRoom& r : step.rooms)
      html += u"<li><a href=\"/code?address=%1\">%2</a></li>"_qs.arg(escapeHtml(urlValue(r.address)),
                                                                     escapeHtml(r.room));
    html += u"</ul>"_qs;
    if (step.rooms.isEmpty()) html += u"<p>这里没有住户。</p>"_qs;
  } else {
    html += u"<p>请选择%1：</p><ul class=\"choices\">"_qs.arg(kPartLabels[chosen.size()]);
    for (const QString& c : step.choices)
      html += u"<li><a href=\"%1\">%2</a></li>"_qs.arg(escapeHtml(pickerLink(kPartNames, QStringList(chosen) << c)),
                                                       escapeHtml(c));
    html += u"</ul>"_qs;
    if (step.choices.isEmpty()) html += u"<p>这里没有住户。</p>"_qs;
  }
  return html + u"</section>"_qs;
}

QString addressField(const QString& address) {
  return u"<label for=\"address\">地址（与收据上的地址相同）</label>"
         u"<input type=\"text\" id=\"address\" name=\"address\" value=\"%1\" autocomplete=\"off\">"_qs.arg(
             escapeHtml(address));
}

QString codeForm(const QString& address) {
  // The code travels only in the POST body, never in a link.
  return u"<form method=\"post\" action=\"/account\">"_qs + addressField(address) +
         u"<label for=\"code\">查询码（印在收费收据和欠费通知单上）</label>"
         u"<input type=\"text\" id=\"code\" name=\"code\" inputmode=\"numeric\" autocomplete=\"off\" "
         u"placeholder=\"1234 5678 9012\"><button type=\"submit\" id=\"lookup\">查询</button></form>"_qs;
}

// withYear adds the year column, which the earlier-years table uses.
QString itemsTable(const QList<AccountItem>& items, bool withYear) {
  QString html = u"<table><tr>"_qs + (withYear ? u"<th>年度</th>"_qs : QString()) +
                 u"<th>费用名称</th><th class=\"money\">欠费（元）</th><th class=\"money\">其中滞纳金</th></tr>"_qs;
  for (const AccountItem& i : items)
    html += u"<tr>"_qs + (withYear ? u"<td>"_qs + escapeHtml(i.year) + u"</td>"_qs : QString()) +
            u"<td>%1</td><td class=\"money\">%2</td><td class=\"money\">%3</td></tr>"_qs.arg(
                escapeHtml(i.feeName), money(i.arrears), money(i.lateFee));
  return html + u"</table>"_qs;
}

QString paymentsTable(const QList<AccountPayment>& payments) {
  // An empty list gives a sentence instead of an empty table.
  if (payments.isEmpty()) return u"<p>近三年没有交费记录。</p>"_qs;
  QString html = u"<table><tr><th>日期</th><th class=\"money\">金额（元）</th><th>流水号</th><th>方式</th></tr>"_qs;
  for (const AccountPayment& p : payments)
    html += u"<tr><td>%1</td><td class=\"money\">%2</td><td>%3</td><td>%4</td></tr>"_qs.arg(
        escapeHtml(p.date), money(p.amount), escapeHtml(p.serial), escapeHtml(p.howPaid));
  return html + u"</table>"_qs;
}

// Only arrears are summed; the late-fee column is labelled as part of the arrears.
Money totalOf(const QList<AccountItem>& a, const QList<AccountItem>& b) {
  Money sum;
  for (const AccountItem& i : a) sum += i.arrears;
  for (const AccountItem& i : b) sum += i.arrears;
  return sum;
}

}  // namespace

QString tooManyTriesText(qint64 waitSeconds) {
  // Wall-clock time plus the wait, and minutes rounded up: 61 s gives 2 minutes, 60 s gives 1.
  const QString when = QDateTime::currentDateTime().addSecs(waitSeconds).toString(u"HH:mm"_qs);
  return u"查询码输错次数过多，请在 %1 之后（约 %2 分钟后）再试。"_qs.arg(when).arg((waitSeconds + 59) / 60);
}

QString homeBody(const PickerStep& step) {
  return pickerSection(step) + u"<section><h2>或直接输入地址</h2>"_qs + codeForm(QString()) +
         u"</section>"_qs;
}

QString codeFormBody(const QString& address, const QString& notice) {
  QString html;
  // notice is inserted unescaped; callers escape it.
  if (!notice.isEmpty()) html += u"<p class=\"notice\">"_qs + notice + u"</p>"_qs;
  return html + u"<section>"_qs + codeForm(address) + u"</section>"_qs;
}

QString accountBody(const HouseholdAccount& a) {
  QString html = u"<section><dl><dt>户主</dt><dd>%1</dd><dt>供热面积</dt><dd>%2 平方米</dd>"
                 u"<dt>收费年度</dt><dd>%3</dd><dt>收费截止日期</dt><dd>%4</dd></dl></section>"_qs.arg(
                     escapeHtml(a.maskedName), money(a.heatingArea), escapeHtml(a.currentYear),
                     escapeHtml(a.deadline));
  html += u"<section><h2>欠费合计</h2><p class=\"total\" id=\"total\">%1 元</p></section>"_qs.arg(
      money(totalOf(a.currentItems, a.earlierItems)));
  // The current-year section always appears, with a sentence when it is empty; the earlier-years
  // section appears only when it has rows.
  html += u"<section><h2>本年度欠费</h2>"_qs +
          (a.currentItems.isEmpty() ? u"<p>本年度没有欠费。</p>"_qs : itemsTable(a.currentItems, false)) +
          u"</section>"_qs;
  if (!a.earlierItems.isEmpty())
    html += u"<section><h2>往年欠费</h2>"_qs + itemsTable(a.earlierItems, true) + u"</section>"_qs;
  html += u"<section><h2>近三年交费记录</h2>"_qs + paymentsTable(a.payments) + u"</section>"_qs;
  return html + u"<p><a href=\"/\">返回首页</a></p>"_qs;
}

QString messageBody(const QString& text) {
  return u"<p class=\"notice\">%1</p><p><a href=\"/\">返回首页</a></p>"_qs.arg(escapeHtml(text));
}

}  // namespace hc::web
