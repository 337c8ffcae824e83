#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/money/money.h"

namespace hc {

class SheetText;

// The columns each workbook is read by: A–Z and A–V.
constexpr int kCurrentYearColumns = 26;
constexpr int kHistoryColumns = 22;

// The option boxes of the current-year import on the customer list.
struct AddressOptions {
  bool districtBuildingRoom = false;           // CheckBox2: M + N + Q
  bool districtBuildingUnitRoom = false;       // CheckBox7: M + N + O + Q
  bool districtBuildingUnitFloorRoom = false;  // CheckBox8: M + N + O + P + Q
  bool addWords = false;                       // CheckBox11: "单元" after O, "层" after P
  bool computeHeatingFee = true;               // CheckBox10: area × standard instead of K
};

// The address of a current-year row (cells A… as read): the first ticked box
// of CheckBox2, 7, 8 decides; none ticked takes column D as it stands.
QString composeAddress(const QStringList& cells, const AddressOptions& options);

// Reading stops at this address: empty, or only the added words.
bool endsCurrentYearImport(const QString& address);

// One customer of the current-year workbook (columns A–Z), checked.
struct CurrentYearRow {
  int sheetRow = 0;  // 1-based, as the clerk sees it
  QString name, telephone, region, address, company, idNumber, type, spare;  // A–H (D composed)
  Money area, standard, heatingFee;                                          // I, J, K (rounded)
  QString status, district, building, unit, floor, room;                    // L–Q
  Money buildingArea, ratio;                                                 // R, S
  QString card, other, newAccount;                                           // T, U, V
  Money openingFee;                                                          // W
  QString mobile;                                                            // X
  Money propertyUnitPrice, propertyTotal;                                    // Y, Z
};

// One archived customer of the history workbook (columns A–V), checked.
struct HistoryRow {
  int sheetRow = 0;
  QString name, telephone, region, address, company, idNumber, type, spare;  // A–H
  Money area, standard, itemAmount;                                          // I, J, K
  QString status, district, building, unit, floor, room;                    // L–Q
  Money buildingArea, ratio;                                                 // R, S
  QString year, card, other;                                                 // T, U, V
};

// A workbook row that may not be imported, and why (the text the clerk reads).
struct RowRefusal {
  int sheetRow = 0;
  QString reason;
};

template <class Row>
struct WorkbookRows {
  QList<Row> rows;
  QList<RowRefusal> refusals;  // in sheet order; nothing is imported while there is one
};

// The rows of the current-year workbook from row 2 up to the stop address,
// with the heating fee by CheckBox10 and the rounding mode. Refused: a number
// cell (I, J, K, R, S, W, Y, Z) that is not empty and not an amount, and an
// address met before in the workbook.
WorkbookRows<CurrentYearRow> readCurrentYearRows(const SheetText& sheet, const AddressOptions& options,
                                                 const QString& jisuan_jingdu);

// The rows of the history workbook from row 2 while column D is not empty.
// Refused: a number cell (I, J, K, R, S) that is not an amount, a year (T)
// that is not four digits, and an address met before with the same year.
WorkbookRows<HistoryRow> readHistoryRows(const SheetText& sheet);

// The texts of the refusals the Part's way: a duplicate address says so
// ("…有重复…入库失败"), any other fault is "第r行信息错误：…".
QString duplicateCurrentYearRefusal(int sheetRow, const QString& address);
QString duplicateHistoryRefusal(const QString& address);

// The notices shown before the file dialog.
QStringList currentYearImportNotices();
QString historyImportNotice();
QString historyColumnsNotice();  // Button19

}  // namespace hc
