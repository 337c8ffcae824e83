/*
 * Opens the report designer on a receipt template, using a fixed, made-up payment as the sample
 * data. The sample goes through the same receiptVariables conversion that a real receipt uses, so
 * each placeholder the template names has a value to show in the preview.
 */
#include "gui/report/receipt_design.h"

#include <QDate>

#include "engine/charging/receipt_facts.h"
#include "engine/charging/receipt_variables.h"
#include "engine/core/session.h"
#include "gui/report/report_designer.h"

namespace hc {
namespace {

ReceiptFacts samplePayment() {
  const Session& s = session();
  ReceiptFacts f;
  f.customerName = u"张三"_qs;
  f.address = u"幸福小区1号楼1单元101"_qs;
  f.customerType = u"居民"_qs;
  f.station = u"一号换热站"_qs;
  f.district = u"幸福小区"_qs;
  f.building = u"1号楼"_qs;
  f.room = u"101"_qs;
  f.mobile = u"13800000000"_qs;
  f.lookupCode = u"1234 5678 9012"_qs;
  f.area = Money::fromInteger(100);
  f.standard = Money::fromInteger(25);
  f.chargeStandard = Money::fromInteger(25);
  f.heatingFee = Money::fromInteger(2500);
  f.feeName = u"供暖年费"_qs;
  // The charge year follows the session's current-year setting, and falls back to the calendar
  // year when that setting is empty.
  f.chargeYear = s.dangqian_niandu.isEmpty() ? QString::number(QDate::currentDate().year()) : s.dangqian_niandu;
  f.arrearsBefore = Money::fromInteger(2500);
  f.lateFee = Money();
  f.discount = Money();
  f.reduction = Money();
  f.arrearsAfter = Money();
  f.serialText = u"0000001"_qs;
  f.operatorName = s.yonghuming;
  f.chargeDate = QDate::currentDate();
  f.amount = Money::fromInteger(2500);
  return f;
}

}  // namespace

void openReceiptDesigner(QWidget* parent, const QString& dataFolder, const QString& fileName) {
  // The sample's variables come from the same receipt conversion used when printing, so the
  // preview shows values in the form a printout gets.
  openReportDesigner(parent, dataFolder, fileName, {reportVariablesFrom(receiptVariables(samplePayment())), {}});
}

}  // namespace hc
