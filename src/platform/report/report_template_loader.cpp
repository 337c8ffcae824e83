/*
 * Turns a JSON report template into a ReportTemplate, checking each value's type and range before
 * it is accepted. loadReportTemplate reads the file and parseReportTemplate checks its size and
 * JSON syntax. readTemplate then reads the page, the page objects and the list bands through small
 * readers that each check one field. A bad value throws a TemplateFault carrying a JSON path such
 * as list.detail.objects[2].x, and parseReportTemplate rethrows it as a ReportError naming the
 * template. Object bounds depend on the page, so readPage must run before any objects or bands are
 * read.
 */
#include "platform/report/report_template_loader.h"

#include "platform/report/report_error.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hc {
namespace {

// Bounds that keep a hostile file from asking for absurd pages or work.
constexpr double kMinPageMm = 20, kMaxPageMm = 2000;
// The limit applies to each objects array, not to the whole template: the page objects and each
// band may each hold this many.
constexpr int kMaxObjectsPerGroup = 1000;
constexpr int kMaxTextLength = 4000;
constexpr double kMinFontSize = 1, kMaxFontSize = 200;
constexpr int kMaxDigitBoxes = 12;  // 分 up to 十亿

// A fault inside the file: where it is (a JSON path) and what is wrong.
struct TemplateFault {
  QString where, what;
};

// [[noreturn]] lets a reader end in fault without returning a value.
[[noreturn]] void fault(const QString& where, const QString& what) { throw TemplateFault{where, what}; }

QJsonObject objectAt(const QJsonValue& v, const QString& where) {
  if (!v.isObject()) fault(where, QStringLiteral("应为对象"));
  return v.toObject();
}

double numberAt(const QJsonObject& o, const QString& key, const QString& where, double min, double max,
                std::optional<double> fallback = std::nullopt) {
  // The fallback applies only when the key is absent; a key that is present but has the wrong type
  // or is out of range is a fault.
  const QJsonValue v = o.value(key);
  const QString at = where + u'.' + key;
  if (v.isUndefined() && fallback) return *fallback;
  if (!v.isDouble()) fault(at, QStringLiteral("应为数字"));
  const double d = v.toDouble();
  // Written as a negated range test, so a value that compares false both ways is refused too.
  if (!(d >= min && d <= max))
    fault(at, QStringLiteral("应在 %1 到 %2 之间，实为 %3").arg(min).arg(max).arg(d));
  return d;
}

QString textAt(const QJsonObject& o, const QString& key, const QString& where, bool required) {
  const QJsonValue v = o.value(key);
  const QString at = where + u'.' + key;
  if (v.isUndefined() && !required) return {};
  if (!v.isString()) fault(at, QStringLiteral("应为文字"));
  const QString s = v.toString();
  // Length is counted in UTF-16 code units, as QString::size counts them.
  if (s.size() > kMaxTextLength) fault(at, QStringLiteral("文字过长"));
  return s;
}

bool flagAt(const QJsonObject& o, const QString& key, const QString& where) {
  const QJsonValue v = o.value(key);
  // An absent flag means false; a present one must be a JSON boolean.
  if (v.isUndefined()) return false;
  if (!v.isBool()) fault(where + u'.' + key, QStringLiteral("应为 true 或 false"));
  return v.toBool();
}

ReportAlign alignAt(const QJsonObject& o, const QString& where) {
  const QString a = textAt(o, QStringLiteral("align"), where, false);
  // An absent align, or an empty string, means left.
  if (a.isEmpty() || a == u"left") return ReportAlign::Left;
  if (a == u"center") return ReportAlign::Center;
  if (a == u"right") return ReportAlign::Right;
  fault(where + QStringLiteral(".align"), QStringLiteral("应为 left、center 或 right"));
}

ReportObjectKind kindAt(const QJsonObject& o, const QString& where) {
  // type is required, and an unknown name is quoted in the fault message.
  const QString t = textAt(o, QStringLiteral("type"), where, true);
  if (t == u"text") return ReportObjectKind::Text;
  if (t == u"line") return ReportObjectKind::Line;
  if (t == u"rect") return ReportObjectKind::Rectangle;
  if (t == u"picture") return ReportObjectKind::Picture;
  if (t == u"digits") return ReportObjectKind::DigitBoxes;
  fault(where + QStringLiteral(".type"), QStringLiteral("未知的对象类型“%1”").arg(t));
}

// Objects sit inside an area of `areaWidth` x `areaHeight` millimetres.
ReportObject readObject(const QJsonValue& v, const QString& where, double areaWidth, double areaHeight) {
  const QJsonObject o = objectAt(v, where);
  ReportObject r;
  r.kind = kindAt(o, where);
  const bool isLine = r.kind == ReportObjectKind::Line;
  // x and y may reach the area's edge, and width and height are then bounded by what is left, so
  // the object never reaches past the area: with x = 150 in a 190 mm area, width may be 0..40.
  r.x = numberAt(o, QStringLiteral("x"), where, 0, areaWidth);
  r.y = numberAt(o, QStringLiteral("y"), where, 0, areaHeight);
  // A line may run left or up; every other object has a positive size.
  r.width = numberAt(o, QStringLiteral("width"), where, isLine ? -r.x : 0, areaWidth - r.x, isLine ? std::optional(0.0) : std::nullopt);
  r.height = numberAt(o, QStringLiteral("height"), where, isLine ? -r.y : 0, areaHeight - r.y, isLine ? std::optional(0.0) : std::nullopt);
  r.lineWidth = numberAt(o, QStringLiteral("lineWidth"), where, 0.05, 5, 0.2);
  switch (r.kind) {
    case ReportObjectKind::Text:
    case ReportObjectKind::DigitBoxes:
      r.text = textAt(o, QStringLiteral("text"), where, true);
      r.fontSize = numberAt(o, QStringLiteral("fontSize"), where, kMinFontSize, kMaxFontSize, 10);
      r.bold = flagAt(o, QStringLiteral("bold"), where);
      r.wrap = flagAt(o, QStringLiteral("wrap"), where);
      r.align = alignAt(o, where);
      if (r.kind == ReportObjectKind::DigitBoxes)
        r.boxes = int(numberAt(o, QStringLiteral("boxes"), where, 3, kMaxDigitBoxes));
      break;
    case ReportObjectKind::Picture: {
      r.picture = textAt(o, QStringLiteral("file"), where, true);
      // Only a file beside the template: a template must not reach elsewhere.
      if (r.picture.isEmpty() || r.picture.contains(u'/') || r.picture.contains(u'\\') || r.picture.startsWith(u'.'))
        fault(where + QStringLiteral(".file"), QStringLiteral("应为模板所在文件夹中的文件名"));
      break;
    }
    case ReportObjectKind::Line:
    case ReportObjectKind::Rectangle:
      break;
  }
  return r;
}

QList<ReportObject> readObjects(const QJsonObject& o, const QString& where, double areaWidth, double areaHeight) {
  const QJsonValue v = o.value(QStringLiteral("objects"));
  // A missing objects key means no objects; a key that is present must hold an array.
  if (v.isUndefined()) return {};
  const QString at = where + QStringLiteral(".objects");
  if (!v.isArray()) fault(at, QStringLiteral("应为数组"));
  const QJsonArray a = v.toArray();
  if (a.size() > kMaxObjectsPerGroup) fault(at, QStringLiteral("对象过多（最多 %1 个）").arg(kMaxObjectsPerGroup));
  QList<ReportObject> out;
  for (qsizetype i = 0; i < a.size(); ++i)
    out.append(readObject(a.at(i), QStringLiteral("%1[%2]").arg(at).arg(i), areaWidth, areaHeight));
  return out;
}

ReportBand readBand(const QJsonObject& list, const QString& key, const QString& where, const ReportPage& page,
                    bool required) {
  const QJsonValue v = list.value(key);
  const QString at = where + u'.' + key;
  // A missing optional band stays empty (height 0, no objects), which is how ReportBand::isEmpty
  // and the pagination tell it is absent.
  if (v.isUndefined()) {
    if (required) fault(at, QStringLiteral("缺少此项"));
    return {};
  }
  const QJsonObject o = objectAt(v, at);
  ReportBand band;
  // A band is at least 1 mm and at most the content height; its objects are bounded by the content
  // width and the band's own height.
  band.height = numberAt(o, QStringLiteral("height"), at, 1, page.contentHeight());
  band.objects = readObjects(o, at, page.contentWidth(), band.height);
  return band;
}

ReportPage readPage(const QJsonObject& root) {
  // page is required: an absent value is not an object and faults.
  const QJsonObject o = objectAt(root.value(QStringLiteral("page")), QStringLiteral("page"));
  ReportPage p;
  p.width = numberAt(o, QStringLiteral("width"), QStringLiteral("page"), kMinPageMm, kMaxPageMm);
  p.height = numberAt(o, QStringLiteral("height"), QStringLiteral("page"), kMinPageMm, kMaxPageMm);
  const QJsonValue mv = o.value(QStringLiteral("margins"));
  if (!mv.isUndefined()) {
    const QJsonObject m = objectAt(mv, QStringLiteral("page.margins"));
    const QString at = QStringLiteral("page.margins");
    // Each margin is at most a third of its side of the paper; without a margins object all four
    // keep the struct's 10 mm.
    p.marginLeft = numberAt(m, QStringLiteral("left"), at, 0, p.width / 3, 10);
    p.marginRight = numberAt(m, QStringLiteral("right"), at, 0, p.width / 3, 10);
    p.marginTop = numberAt(m, QStringLiteral("top"), at, 0, p.height / 3, 10);
    p.marginBottom = numberAt(m, QStringLiteral("bottom"), at, 0, p.height / 3, 10);
  }
  return p;
}

ReportTemplate readTemplate(const QJsonObject& root) {
  ReportTemplate t;
  // A missing or mistyped format or version reads as an empty string or 0 and is refused like a
  // wrong value.
  if (root.value(QStringLiteral("format")).toString() != u"heatcharge-report")
    fault(QStringLiteral("format"), QStringLiteral("应为 \"heatcharge-report\""));
  if (root.value(QStringLiteral("version")).toInt() != 1) fault(QStringLiteral("version"), QStringLiteral("不支持此版本"));
  t.page = readPage(root);
  // Page objects are bounded by the content area, and their fault paths begin with 模板.
  t.objects = readObjects(root, QStringLiteral("模板"), t.page.contentWidth(), t.page.contentHeight());
  const QJsonValue lv = root.value(QStringLiteral("list"));
  if (!lv.isUndefined()) {
    const QJsonObject list = objectAt(lv, QStringLiteral("list"));
    t.hasList = true;
    const QString at = QStringLiteral("list");
    t.list.title = readBand(list, QStringLiteral("title"), at, t.page, false);
    t.list.header = readBand(list, QStringLiteral("header"), at, t.page, false);
    // Once a list is present, detail is the only band it must have.
    t.list.detail = readBand(list, QStringLiteral("detail"), at, t.page, true);
    t.list.summary = readBand(list, QStringLiteral("summary"), at, t.page, false);
    t.list.footer = readBand(list, QStringLiteral("footer"), at, t.page, false);
    // Every page holds the header, the footer and at least one band of rows,
    // so pagination always moves forward.
    const ReportList& l = t.list;
    const double frame = l.header.height + l.footer.height;
    // Example: with content height 277 mm, header 10, footer 10, title 20 and detail 8, the total
    // of 48 fits; a summary of 260 would fail, since 10 + 10 + 260 = 280 > 277.
    if (frame + l.title.height + l.detail.height > t.page.contentHeight() ||
        frame + l.summary.height > t.page.contentHeight())
      fault(at, QStringLiteral("各栏高度之和超过页面可用高度 %1 毫米").arg(t.page.contentHeight()));
  }
  return t;
}

QString refusal(const QString& name, const QString& why) {
  return QStringLiteral("报表模板“%1”无法使用：%2").arg(name, why);
}

}  // namespace

ReportTemplate parseReportTemplate(const QByteArray& json, const QString& name) {
  // Checked before parsing, so an oversized input costs no JSON work.
  if (json.size() > kMaxReportTemplateBytes) throw ReportError(refusal(name, QStringLiteral("文件过大")));
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError)
    throw ReportError(refusal(name, QStringLiteral("不是有效的 JSON（第 %1 个字符处）").arg(parseError.offset)));
  if (!doc.isObject()) throw ReportError(refusal(name, QStringLiteral("内容应为一个 JSON 对象")));
  try {
    ReportTemplate t = readTemplate(doc.object());
    t.name = name;
    // Pictures are looked up in the folder of `name`; QFileInfo resolves a relative name against
    // the current directory.
    t.folder = QFileInfo(name).absolutePath();
    return t;
  } catch (const TemplateFault& f) {
    throw ReportError(refusal(name, QStringLiteral("%1 %2").arg(f.where, f.what)));
  }
}

ReportTemplate loadReportTemplate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ReportError(refusal(path, QStringLiteral("无法打开文件")));
  // Read one byte past the bound so a larger file is refused, not truncated.
  return parseReportTemplate(file.read(kMaxReportTemplateBytes + 1), path);
}

}  // namespace hc
