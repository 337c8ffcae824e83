/*
 * Streams the shared-strings and styles parts of an .xlsx. SharedStringsHandler keeps only the
 * items whose indexes are listed in `wanted`. It stores them packed in XlsxSharedStrings, as one
 * byte buffer with parallel index and end-offset arrays searched by binary search. StringItemText
 * gathers the <t> text of one item, directly or inside runs, and ignores other nested text.
 * StylesHandler collects custom number format codes and the numFmtId of each cellXfs entry.
 * readXlsxCellFormatKinds classifies those ids in order, and _xHHHH_ escapes are decoded whenever
 * text is read out.
 */
#include "platform/workbook/xlsx_parts.h"

#include <QHash>
#include <algorithm>
#include <charconv>

#include "platform/workbook/xlsx_package.h"

namespace hc {

namespace {

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Only the error code is checked, so "12abc" parses as 12. Empty or non-numeric text gives the
// fallback.
int intOr(std::string_view text, int fallback) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : fallback;
}

QString utf8Text(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// <sst><si>...</si>...</sst>
class SharedStringsHandler : public XmlStreamParser::Handler {
 public:
  // `wanted` is held by reference and must outlive the handler. It must be ascending without
  // duplicates, because next_ only moves forward past a match. For example, with {0,3}, items 0
  // and 3 are kept and items 1 and 2 are skipped.
  explicit SharedStringsHandler(const std::vector<quint32>& wanted) : wanted_(wanted) {}

  void startElement(std::string_view name, const XmlStreamParser::Attributes&) override {
    ++depth_;
    if (inItem_) {
      item_.startElement(name);
    } else if (depth_ == 2 && name == "si") {
      inItem_ = true;
      item_.clear();
      kept_ = next_ < wanted_.size() && wanted_[next_] == index_;
    }
  }
  void endElement(std::string_view) override {
    // endElement runs before the decrement, so depth 2 here means the <si> itself is closing.
    if (inItem_ && depth_ == 2) {
      inItem_ = false;
      if (kept_) {
        strings_.append(index_, item_.utf8());
        ++next_;
      }
      ++index_;
    } else if (inItem_) {
      item_.endElement();
    }
    --depth_;
  }
  void characters(std::string_view text) override {
    // Text of unwanted items is never collected, so memory holds only the wanted strings.
    if (inItem_ && kept_) item_.characters(text);
  }

  XlsxSharedStrings strings_;

 private:
  const std::vector<quint32>& wanted_;
  size_t next_ = 0;     // the next wanted index not yet met
  qint64 index_ = 0;    // of the item being read
  int depth_ = 0;
  bool inItem_ = false;
  bool kept_ = false;
  StringItemText item_;
};

// <styleSheet><numFmts><numFmt/></numFmts><cellXfs><xf/></cellXfs></styleSheet>
class StylesHandler : public XmlStreamParser::Handler {
 public:
  // numFmts and cellXfs sit at depth 2 under <styleSheet>, and their entries sit at depth 3. xf
  // elements under cellStyleXfs are ignored because that section stays Other. A numFmt without a
  // usable id is stored under -1, and an xf without one gets 0.
  void startElement(std::string_view name, const XmlStreamParser::Attributes& attributes) override {
    ++depth_;
    if (depth_ == 2) {
      if (name == "numFmts") section_ = Section::NumberFormats;
      if (name == "cellXfs") section_ = Section::CellFormats;
    } else if (depth_ == 3 && section_ == Section::NumberFormats && name == "numFmt") {
      customCodes.insert(intOr(attributes.value("numFmtId"), -1),
                         utf8Text(attributes.value("formatCode")));
    } else if (depth_ == 3 && section_ == Section::CellFormats && name == "xf") {
      cellFormatIds.append(intOr(attributes.value("numFmtId"), 0));
    }
  }
  void endElement(std::string_view) override {
    // Leaving any depth-2 element ends its section.
    if (--depth_ == 1) section_ = Section::Other;
  }
  void characters(std::string_view) override {}

  QHash<int, QString> customCodes;
  // A position in this list equals the xf's index within cellXfs.
  QList<int> cellFormatIds;

 private:
  enum class Section { Other, NumberFormats, CellFormats };
  int depth_ = 0;
  Section section_ = Section::Other;
};

}  // namespace

void StringItemText::clear() {
  open_.clear();
  text_.clear();
}

void StringItemText::startElement(std::string_view name) {
  // An empty stack counts as a Run parent, so a <t> directly in <si> is text. A <t> inside any
  // other element, such as a phonetic run, is not. For example, <r><t>a</t></r><rPh><t>b</t></rPh>
  // gives "a".
  const Kind parent = open_.empty() ? Kind::Run : open_.back();
  Kind kind = Kind::Other;
  // A <t> directly in the item or in one of its runs; <r> only directly in it.
  if (name == "t" && parent == Kind::Run) kind = Kind::Text;
  if (name == "r" && open_.empty()) kind = Kind::Run;
  open_.push_back(kind);
}

void StringItemText::endElement() {
  if (!open_.empty()) open_.pop_back();
}

void StringItemText::characters(std::string_view text) {
  if (!open_.empty() && open_.back() == Kind::Text) text_.append(text);
}

QString StringItemText::text() const { return decodeXlsxEscapes(utf8Text(text_)); }

// Strings without "_x" are returned unchanged. For example, "_x005F_x0041_" decodes its first
// escape to '_', copies the remaining "x0041_" as it is, and gives "_x0041_".
QString decodeXlsxEscapes(const QString& text) {
  if (!text.contains(QStringLiteral("_x"))) return text;
  QString decoded;
  decoded.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
        isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]) &&
        isHexDigit(text[i + 5])) {
      decoded += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
      i += 6;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// indexes_ is ascending because items are appended in document order. The result is -1 for an
// index that was not kept.
qsizetype XlsxSharedStrings::position(quint32 index) const {
  const auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
  return at != indexes_.end() && *at == index ? at - indexes_.begin() : -1;
}

bool XlsxSharedStrings::has(quint32 index) const { return position(index) >= 0; }

QString XlsxSharedStrings::text(quint32 index) const {
  const qsizetype at = position(index);
  // An item's bytes run from the previous item's end (or 0 for the first) to its own end.
  const qsizetype begin = at > 0 ? ends_[size_t(at) - 1] : 0;
  return decodeXlsxEscapes(QString::fromUtf8(bytes_.constData() + begin, ends_[size_t(at)] - begin));
}

void XlsxSharedStrings::append(quint32 index, std::string_view utf8) {
  bytes_.append(utf8.data(), qsizetype(utf8.size()));
  indexes_.push_back(index);
  ends_.push_back(bytes_.size());
}

// An absent shared-strings part leaves the result empty.
XlsxSharedStrings readXlsxSharedStrings(XlsxPackage& package, const QString& part,
                                        const std::vector<quint32>& wanted) {
  SharedStringsHandler handler(wanted);
  package.parse(part, false, handler);
  return std::move(handler.strings_);
}

QList<NumberFormatKind> readXlsxCellFormatKinds(XlsxPackage& package, const QString& part) {
  StylesHandler handler;
  package.parse(part, false, handler);
  QList<NumberFormatKind> kinds;
  kinds.reserve(handler.cellFormatIds.size());
  for (const int id : handler.cellFormatIds)
    kinds.append(classifyNumberFormat(id, handler.customCodes.value(id)));
  return kinds;
}

}  // namespace hc
