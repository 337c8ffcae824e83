/*
 * Turns the text of the two customer workbooks into checked rows for import: the current-year
 * sheet (A–Z) and the history sheet (A–V). Each reader walks the sheet from its second row and
 * stops at the first row whose address marks the end. It parses the number cells through
 * NumberCells, checks text lengths against the widths in the schema's table definitions, and
 * rejects an address already seen in the same workbook. A row with any fault goes to refusals
 * instead of rows, with the text the clerk reads. The refusal texts and the notices shown before
 * the file dialog are built here too.
 */
#include "engine/customerlist/customer_workbook.h"

#include <QRegularExpression>
#include <QSet>

#include "engine/core/schema.h"
#include "engine/customers/fee_rounding.h"
#include "engine/customers/fee_rules.h"
#include "platform/workbook/sheet_text.h"

namespace hc {
namespace {

// Column letters as 0-based indexes.
enum Col { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z };

// These headings name the cells in refusal texts and are indexed by the Col letter. There are 26
// entries, one per column A–Z, so every index up to Z has a heading.
const QStringList kCurrentYearHeadings = u"客户姓名,联系电话,供热站,联系地址,客户单位,身份证号,客户类型,备用1,供热面积,"
                                         "供热标准,热费金额,当前状态,小区名称,大楼名称,单元,楼层,房间号,建筑面积,"
                                         "建筑换算供热比例,缴费卡号,其他信息,新开户,开户费,手机号码,物业费单价,物业费总额"_qs
                                             .split(u',');
// The 22 headings of columns A–V of the history workbook, indexed by the same Col letters.
const QStringList kHistoryHeadings = u"客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,供热面积,"
                                     "供热标准,热费金额,当前状态,小区名称,大楼名称,单元,楼层,房间号,建筑面积,"
                                     "建筑换算供热比例,年度,手工编码,其他信息"_qs.split(u',');

// sheetRow is the 1-based row the clerk sees; the reason follows the colon.
QString rowError(int sheetRow, const QString& why) { return u"第%1行信息错误："_qs.arg(sheetRow) + why; }

// Reads the number cells of one row; the first fault is kept as a refusal.
class NumberCells {
 public:
  // Holds references to the row's cells and headings, so both must outlive the object; in the
  // readers they are the loop's locals.
  NumberCells(const QStringList& cells, const QStringList& headings, int sheetRow)
      : cells_(cells), headings_(headings), sheetRow_(sheetRow) {}

  // Empty is 0.
  Money operator()(int column) {
    const QString& text = cells_[column];
    if (text.isEmpty()) return Money();
    if (const std::optional<Money> m = Money::parse(text)) return *m;
    if (fault_.isEmpty())
      fault_ = rowError(sheetRow_, u"%1“%2”不是有效的数字"_qs.arg(headings_[column], text));
    return Money();
  }
  const QString& fault() const { return fault_; }

 private:
  const QStringList& cells_;
  const QStringList& headings_;
  int sheetRow_;
  // Stays empty while every cell read so far has parsed.
  QString fault_;
};

// A text cell and the column of 客户资料 / 历史客户资料 it is written to.
struct TextCell {
  int column;
  // The target column name as a UTF-16 literal, turned into a QString with fromUtf16 when the
  // schema is consulted.
  const char16_t* target;
};

// Column D is not in this list because the composed address is checked on its own against 联系地址.
const QList<TextCell> kCurrentYearTexts{{A, u"客户姓名"}, {B, u"联系电话"}, {C, u"客户地区"}, {E, u"客户单位"},
                                        {F, u"身份证号"}, {G, u"客户类型"}, {H, u"备用1"},   {L, u"当前状态"},
                                        {M, u"小区名称"}, {N, u"大楼名称"}, {O, u"单元"},    {P, u"楼层"},
                                        {Q, u"房间号"},   {T, u"手工编码"}, {U, u"其他信息"}, {V, u"新开户"},
                                        {X, u"手机号码"}};
const QList<TextCell> kHistoryTexts{{A, u"客户姓名"}, {B, u"联系电话"}, {C, u"客户地区"}, {D, u"联系地址"},
                                    {E, u"客户单位"}, {F, u"身份证号"}, {G, u"客户类型"}, {H, u"备用1"},
                                    {L, u"当前状态"}, {M, u"小区名称"}, {N, u"大楼名称"}, {O, u"单元"},
                                    {P, u"楼层"},     {Q, u"房间号"},   {U, u"手工编码"}, {V, u"其他信息"}};

// Returns empty when the table or column is not in the schema or has no positive width, so such
// columns have no limit. The refusal quotes only the first ten characters of the text followed by
// "…".
QString tooLong(int sheetRow, const QString& heading, const QString& text, const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  const ColumnDef* c = t ? t->column(column) : nullptr;
  if (!c || c->width <= 0 || text.size() <= c->width) return {};
  return rowError(sheetRow, u"%1“%2…”超过%3个字"_qs.arg(heading, text.left(10)).arg(c->width));
}

// The first text of the row longer than the column it goes to, as a refusal.
QString firstTooLong(int sheetRow, const QStringList& cells, const QList<TextCell>& texts, const QStringList& headings,
                     const QString& table) {
  // Follows the list order, so when two texts are too long the earlier entry in the list is the
  // one reported.
  for (const TextCell& t : texts) {
    const QString why = tooLong(sheetRow, headings[t.column], cells[t.column], table, QString::fromUtf16(t.target));
    if (!why.isEmpty()) return why;
  }
  return {};
}

}  // namespace

// The first ticked option in the order CheckBox2, 7, 8 wins. For example, M="花园", N="3号楼", O="2",
// P="5", Q="501" with the floor option and addWords gives "花园3号楼2单元5层501"; without addWords it
// gives "花园3号楼25501".
QString composeAddress(const QStringList& c, const AddressOptions& o) {
  const QString unitWord = o.addWords ? u"单元"_qs : QString();
  const QString floorWord = o.addWords ? u"层"_qs : QString();
  if (o.districtBuildingRoom) return c[M] + c[N] + c[Q];
  if (o.districtBuildingUnitRoom) return c[M] + c[N] + c[O] + unitWord + c[Q];
  if (o.districtBuildingUnitFloorRoom) return c[M] + c[N] + c[O] + unitWord + c[P] + floorWord + c[Q];
  return c[D];
}

// When the district, building, unit, floor and room cells are all empty, the composed address is
// only the added words: "单元" under the unit option, or "单元层" under the floor option. These count
// as empty too.
bool endsCurrentYearImport(const QString& address) {
  return address.isEmpty() || address == u"单元"_qs || address == u"单元层"_qs;
}

QString duplicateCurrentYearRefusal(int sheetRow, const QString& address) {
  return u"录入客户的数据在EXCEL文件的：第"_qs + QString::number(sheetRow) + u"行有重复，地址为"_qs + address +
         u"在本年度已经有重复，入库失败"_qs;
}

QString duplicateHistoryRefusal(const QString& address) {
  return u"录入客户的地址："_qs + address + u"在本年度已经有重复，入库失败"_qs;
}

WorkbookRows<CurrentYearRow> readCurrentYearRows(const SheetText& sheet, const AddressOptions& options,
                                                 const QString& jisuan_jingdu) {
  WorkbookRows<CurrentYearRow> out;
  QSet<QString> seen;
  FeeSettings rule;
  rule.jisuan_jingdu = jisuan_jingdu;
  // Row 0 is the heading row, and sheetRow = r + 1 gives the spreadsheet's own row number, so the
  // first data row is 2.
  for (int r = 1; r < sheet.rowCount(); ++r) {
    const QStringList c = sheet.row(r, kCurrentYearColumns);
    CurrentYearRow row;
    row.sheetRow = r + 1;
    row.address = composeAddress(c, options);
    // Reading stops at the first ending address; filled rows after it are never read.
    if (endsCurrentYearImport(row.address)) break;
    NumberCells number(c, kCurrentYearHeadings, row.sheetRow);
    row.name = c[A], row.telephone = c[B], row.region = c[C], row.company = c[E], row.idNumber = c[F];
    row.type = c[G], row.spare = c[H];
    row.area = number(I), row.standard = number(J);
    // K is parsed even when the fee is computed, so a non-numeric K still refuses the row.
    const Money typedFee = number(K);
    // When computed, the fee is area × standard through heatingFee, with only the rounding mode
    // set in rule. Otherwise the typed K is rounded by jingdu_chuli with the same mode.
    row.heatingFee = options.computeHeatingFee ? heatingFee(row.area, row.standard, rule)
                                               : jingdu_chuli(Exact::of(typedFee), jisuan_jingdu);
    row.status = c[L], row.district = c[M], row.building = c[N], row.unit = c[O], row.floor = c[P], row.room = c[Q];
    row.buildingArea = number(R), row.ratio = number(S);
    row.card = c[T], row.other = c[U], row.newAccount = c[V];
    row.openingFee = number(W);
    row.mobile = c[X];
    row.propertyUnitPrice = number(Y), row.propertyTotal = number(Z);
    // The composed address is checked only when no listed text is too long, so each refusal names
    // one cell.
    QString tooLongText = firstTooLong(row.sheetRow, c, kCurrentYearTexts, kCurrentYearHeadings, u"客户资料"_qs);
    if (tooLongText.isEmpty())
      tooLongText = tooLong(row.sheetRow, u"联系地址"_qs, row.address, u"客户资料"_qs, u"联系地址"_qs);
    // The order of precedence is a number fault, then an over-long text, then a duplicate address,
    // giving at most one refusal per row.
    if (!number.fault().isEmpty()) {
      out.refusals.append({row.sheetRow, number.fault()});
    } else if (!tooLongText.isEmpty()) {
      out.refusals.append({row.sheetRow, tooLongText});
    } else if (seen.contains(row.address)) {
      out.refusals.append({row.sheetRow, duplicateCurrentYearRefusal(row.sheetRow, row.address)});
    } else {
      seen.insert(row.address);
      out.rows.append(row);
    }
  }
  return out;
}

WorkbookRows<HistoryRow> readHistoryRows(const SheetText& sheet) {
  // The year must be exactly four ASCII digits; a year with spaces or any other character is
  // refused.
  static const QRegularExpression fourDigits(u"^[0-9]{4}$"_qs);
  WorkbookRows<HistoryRow> out;
  QSet<QString> seen;  // address and year
  for (int r = 1; r < sheet.rowCount(); ++r) {
    const QStringList c = sheet.row(r, kHistoryColumns);
    // The history sheet ends at the first empty address cell, using column D as typed rather than
    // a composed address.
    if (c[D].isEmpty()) break;
    HistoryRow row;
    row.sheetRow = r + 1;
    NumberCells number(c, kHistoryHeadings, row.sheetRow);
    row.name = c[A], row.telephone = c[B], row.region = c[C], row.address = c[D], row.company = c[E];
    row.idNumber = c[F], row.type = c[G], row.spare = c[H];
    row.area = number(I), row.standard = number(J), row.itemAmount = number(K);
    row.status = c[L], row.district = c[M], row.building = c[N], row.unit = c[O], row.floor = c[P], row.room = c[Q];
    row.buildingArea = number(R), row.ratio = number(S);
    row.year = c[T], row.card = c[U], row.other = c[V];
    // The unit separator keeps address and year apart inside the key, so "A1" with "2023" and "A"
    // with "12023" give different keys.
    const QString key = row.address + u'\x1f' + row.year;
    const QString tooLongText = firstTooLong(row.sheetRow, c, kHistoryTexts, kHistoryHeadings, u"历史客户资料"_qs);
    if (!number.fault().isEmpty()) {
      out.refusals.append({row.sheetRow, number.fault()});
    } else if (!tooLongText.isEmpty()) {
      out.refusals.append({row.sheetRow, tooLongText});
    } else if (!fourDigits.match(row.year).hasMatch()) {
      out.refusals.append({row.sheetRow, rowError(row.sheetRow, row.year.isEmpty()
                                                                    ? u"年度为空"_qs
                                                                    : u"年度“%1”不是四位数字的年度"_qs.arg(row.year))});
    } else if (seen.contains(key)) {
      // The duplicate text gets "第r行：" in front here, whereas the current-year text carries the
      // row number inside it.
      out.refusals.append({row.sheetRow, u"第%1行："_qs.arg(row.sheetRow) + duplicateHistoryRefusal(row.address)});
    } else {
      seen.insert(key);
      out.rows.append(row);
    }
  }
  return out;
}

// Two notices in order: the column layout, then the rule that an empty address stops the import.
QStringList currentYearImportNotices() {
  return {u"请注意excel文件的列排序要遵循以下顺序:A客户姓名,B联系电话,C供热站,D联系地址,E客户单位,F身份证号,G客户类型,"
          "H备用1,I供热面积,J供热标准,K热费金额（可不填值，由标准和面积自动相乘）,L当前状态,M小区名称,N大楼名称,O单元,P楼层,"
          "Q房间号,R建筑面积,S建筑换算供热比例,T缴费卡号,U其他信息,V新开户,W开户费,X手机号码,Y物业费单价,Z物业费总额"_qs,
          u"再次提醒：联系地址不能为空，遇到联系地址为空的记录，自动导入会自动停止，如果第一条记录为空，则会一条都导入不进去"_qs};
}

QString historyImportNotice() {
  return u"请注意excel文件的列排序要遵循以下顺序:客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,"
         "供热面积,供热标准,热费金额,当前状态,小区名称,大楼名称,单元,楼层,房间号,建筑面积,建筑换算供热比例,年度,手工编码,"
         "其他信息"_qs;
}

QString historyColumnsNotice() {
  return u"请注意excel文件的列排序要遵循以下顺序:客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,"
         "供热面积,供热标准,热费金额,当前状态,小区名称,楼号,单元,楼层,房间号,建筑面积,建筑换算供热比例,年度"_qs;
}

}  // namespace hc
