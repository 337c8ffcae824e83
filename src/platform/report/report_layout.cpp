#include "platform/report/report_document.h"
#include "platform/report/report_error.h"
#include "platform/report/report_placeholders.h"

#include <QRegularExpression>

namespace hc {
namespace {

// A band put on a page: where its top is (millimetres from the content's top)
// and which row it prints (-1 for bands that are not rows).
struct BandSlot {
  const ReportBand* band;
  double top;
  int row;
};

QList<QList<BandSlot>> paginate(const ReportList& list, int rowCount, double contentHeight) {
  QList<QList<BandSlot>> pages;
  double y = 0;
  const double bottom = contentHeight - list.footer.height;
  auto startPage = [&] {
    pages.append(QList<BandSlot>());
    y = 0;
    if (!list.header.isEmpty()) {
      pages.last().append({&list.header, y, -1});
      y += list.header.height;
    }
  };
  auto place = [&](const ReportBand& band, int row) {
    if (y + band.height > bottom + 1e-9) startPage();
    pages.last().append({&band, y, row});
    y += band.height;
  };
  startPage();
  if (!list.title.isEmpty()) {
    // The title opens the first page, above the column header.
    for (BandSlot& s : pages.last()) s.top += list.title.height;
    pages.last().prepend({&list.title, 0, -1});
    y += list.title.height;
  }
  for (int r = 0; r < rowCount; ++r) place(list.detail, r);
  if (!list.summary.isEmpty()) place(list.summary, -1);
  if (!list.footer.isEmpty())
    for (QList<BandSlot>& page : pages) page.append({&list.footer, bottom, -1});
  return pages;
}

const QRegularExpression& sumPattern() {
  static const QRegularExpression re(QStringLiteral("^SUM\\((.+)\\)$"));
  return re;
}

// The digits of `amount` in fen, one per box from the right, with "￥" in the
// box before the first digit when there is room.
QStringList digitBoxes(const QString& amount, int boxes) {
  QStringList out(boxes);
  if (amount.trimmed().isEmpty()) return out;
  const std::optional<Money> m = Money::parse(amount);
  if (!m) throw ReportError(QStringLiteral("“%1”不是金额，无法填入金额方格").arg(amount));
  QString digits = m->abs().toFixed(2).remove(u'.');
  while (digits.size() > 3 && digits.startsWith(u'0')) digits.remove(0, 1);  // keep 0.05 as 0 0 5
  const QString sign = m->raw() < 0 ? QStringLiteral("-") : QString();
  if (digits.size() + sign.size() > boxes)
    throw ReportError(QStringLiteral("金额 %1 超出 %2 个金额方格").arg(m->toFixed(2)).arg(boxes));
  const int first = boxes - int(digits.size());
  for (int i = 0; i < digits.size(); ++i) out[first + i] = digits.at(i);
  if (!sign.isEmpty()) out[first - 1] = sign;
  else if (first > 0) out[first - 1] = QStringLiteral("￥");
  return out;
}

class Filler {
 public:
  Filler(const ReportData& data, int pageCount) : data_(data), pageCount_(pageCount) {}

  PlacedObject place(const ReportObject& o, double left, double top, int page, int row) const {
    PlacedObject p{o, {}};
    p.object.x += left;
    p.object.y += top;
    if (o.kind == ReportObjectKind::Text || o.kind == ReportObjectKind::DigitBoxes)
      p.object.text = fillPlaceholders(o.text, [&](const QString& name) { return value(name, page, row); });
    if (o.kind == ReportObjectKind::DigitBoxes) p.boxes = digitBoxes(p.object.text, o.boxes);
    return p;
  }

 private:
  std::optional<QString> value(const QString& name, int page, int row) const {
    if (row >= 0)
      if (std::optional<QString> cell = data_.rows.text(row, name)) return cell;
    if (name == u"COUNT") return QString::number(data_.rows.rowCount());
    if (name == u"PAGE") return QString::number(page + 1);
    if (name == u"PAGES") return QString::number(pageCount_);
    const QRegularExpressionMatch sum = sumPattern().match(name);
    if (sum.hasMatch()) return data_.rows.sum(sum.captured(1).trimmed()).toFixed(2);
    return data_.variables ? data_.variables(name) : std::nullopt;
  }

  const ReportData& data_;
  int pageCount_;
};

// Far beyond any list a clerk prints (a register of 50,000 households with a
// dozen columns), yet a bound on what one layout may hold in memory.
constexpr qsizetype kMostPages = 10000;
constexpr qsizetype kMostObjects = 1000000;

// Refuses a layout past the bounds before anything is filled.
void checkLayoutSize(const ReportTemplate& tmpl, const QList<QList<BandSlot>>& slots) {
  qsizetype objects = tmpl.objects.size() * slots.size();
  for (const QList<BandSlot>& page : slots)
    for (const BandSlot& s : page) objects += s.band->objects.size();
  if (slots.size() > kMostPages || objects > kMostObjects)
    throw ReportError(QStringLiteral("报表内容过多（%1页，%2个打印对象），超出了上限（%3页，%4个对象），"
                                     "请缩小查询范围或减少模板中的对象后再打印")
                          .arg(slots.size())
                          .arg(objects)
                          .arg(kMostPages)
                          .arg(kMostObjects));
}

}  // namespace

ReportDocument layoutReport(const ReportTemplate& tmpl, const ReportData& data) {
  const ReportPage& pg = tmpl.page;
  const QList<QList<BandSlot>> slots =
      tmpl.hasList ? paginate(tmpl.list, data.rows.rowCount(), pg.contentHeight()) : QList<QList<BandSlot>>(1);
  checkLayoutSize(tmpl, slots);
  ReportDocument doc{pg, tmpl.folder, {}};
  const Filler filler(data, int(slots.size()));
  for (int page = 0; page < slots.size(); ++page) {
    QList<PlacedObject> placed;
    for (const ReportObject& o : tmpl.objects) placed.append(filler.place(o, pg.marginLeft, pg.marginTop, page, -1));
    for (const BandSlot& s : slots.at(page))
      for (const ReportObject& o : s.band->objects)
        placed.append(filler.place(o, pg.marginLeft, pg.marginTop + s.top, page, s.row));
    doc.pages.append(placed);
  }
  return doc;
}

}  // namespace hc
