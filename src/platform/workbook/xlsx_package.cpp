/*
 * Opens an .xlsx zip and serves its parts in two ways: as whole pugixml documents for small parts,
 * or as streamed parse events for large ones. Relationship targets are resolved to absolute part
 * names. Both paths pass zip statuses through found(), and every failure goes through fail or
 * failTooLarge, which throw WorkbookError with the file path. The free helpers compare element and
 * attribute names without their namespace prefix.
 */
#include "platform/workbook/xlsx_package.h"

#include <QStringList>
#include <cstring>

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"

namespace hc {

namespace {

// For example, "x:row" gives "row", and a name without a colon is returned whole.
const char* localPart(const char* qualified) {
  const char* colon = std::strchr(qualified, ':');
  return colon ? colon + 1 : qualified;
}

// Keeps the trailing slash; a top-level part gives an empty folder.
QString folderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}

// The rels part beside a part: xl/workbook.xml -> xl/_rels/workbook.xml.rels.
QString relationshipsPartOf(const QString& part) {
  // For the empty part name (the package root) this gives "_rels/.rels".
  const QString folder = folderOf(part);
  return folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
}

// A target relative to the folder of its source part, "." and ".." resolved.
QString resolveTarget(const QString& sourcePart, const QString& target) {
  // For example, source "xl/workbook.xml" with target "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml". A target starting with '/' is absolute, and splitting with
  // SkipEmptyParts drops its leading slash. A ".." that would go above the root is ignored.
  const QString joined = target.startsWith(u'/') ? target : folderOf(sourcePart) + target;
  QStringList segments;
  for (const QString& segment : joined.split(u'/', Qt::SkipEmptyParts)) {
    if (segment == u"..") {
      if (!segments.isEmpty()) segments.removeLast();
    } else if (segment != u".") {
      segments.append(segment);
    }
  }
  return segments.join(u'/');
}

}  // namespace

bool hasLocalName(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(localPart(node.name()), name) == 0;
}

pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node child : parent.children())
    if (hasLocalName(child, name)) return child;
  return {};
}

pugi::xml_attribute attributeNamed(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (std::strcmp(localPart(attribute.name()), name) == 0) return attribute;
  return {};
}

XlsxPackage::XlsxPackage(QString path)
    : path_(std::move(path)), zip_(std::make_unique<ZipArchive>(path_)) {
  // A zip that cannot be opened throws at once, so every other method may assume zip_ is open.
  if (!zip_->isOpen()) fail(QStringLiteral("压缩包结构错误"));
}

XlsxPackage::~XlsxPackage() = default;

void XlsxPackage::fail(const QString& detail) const {
  throw workbook_errors::damaged(path_, detail);
}

void XlsxPackage::failTooLarge(const QString& detail) const {
  throw workbook_errors::tooLarge(path_, detail);
}

bool XlsxPackage::found(ZipArchive::Status status, const QString& part, bool required,
                        qint64 limit) const {
  switch (status) {
    case ZipArchive::Status::Ok:
      return true;
    case ZipArchive::Status::Missing:
      if (required) fail(QStringLiteral("缺少%1").arg(part));
      return false;
    case ZipArchive::Status::TooLarge:
      failTooLarge(QStringLiteral("%1解压后超过%2 MB").arg(part).arg(limit >> 20));
    case ZipArchive::Status::Damaged:
      break;
  }
  fail(QStringLiteral("%1无法解压").arg(part));
}

std::unique_ptr<pugi::xml_document> XlsxPackage::xml(const QString& part, bool required) {
  auto document = std::make_unique<pugi::xml_document>();
  QByteArray bytes;
  const qint64 limit = workbook_limits::kMaxWholePartBytes;
  // An optional part that is absent gives an empty document, so childNamed lookups on it find
  // nothing.
  if (!found(zip_->read(part, limit, &bytes), part, required, limit)) return document;
  // Blanks between rich-text runs are part of the text, so keep them.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
  const pugi::xml_parse_result parsed =
      document->load_buffer(bytes.constData(), size_t(bytes.size()), options);
  // Running out of memory is reported as too large rather than as invalid XML.
  if (parsed.status == pugi::status_out_of_memory) failTooLarge(QStringLiteral("内存不足"));
  if (!parsed) fail(QStringLiteral("%1不是有效的XML").arg(part));
  return document;
}

bool XlsxPackage::parse(const QString& part, bool required, XmlStreamParser::Handler& handler) {
  // check runs on every inflated chunk, so an exception thrown inside the stream callback stops
  // inflating at once.
  XmlStreamParser parser(handler);
  // Bad XML ends the reading at once, without inflating the rest.
  const auto check = [&](XmlStreamParser::Result result) {
    if (result == XmlStreamParser::Result::OutOfMemory) failTooLarge(QStringLiteral("内存不足"));
    if (result == XmlStreamParser::Result::Invalid)
      fail(QStringLiteral("%1不是有效的XML").arg(part));
  };
  const qint64 limit = workbook_limits::kMaxStreamedPartBytes;
  const ZipArchive::Status status = zip_->stream(
      part, limit, [&](const char* data, qsizetype size) { check(parser.feed(data, size)); });
  if (!found(status, part, required, limit)) return false;
  // finish runs only for a part that was found, which catches a document cut off at its end.
  check(parser.finish());
  return true;
}

// A missing rels part gives an empty hash. External targets are skipped because they name no part
// inside the package. A repeated id keeps the later entry.
QHash<QString, XlsxPackage::Relationship> XlsxPackage::relationships(const QString& part) {
  QHash<QString, Relationship> result;
  const auto document = xml(relationshipsPartOf(part), false);
  for (pugi::xml_node node : childNamed(*document, "Relationships").children()) {
    if (!hasLocalName(node, "Relationship")) continue;
    if (QLatin1StringView(node.attribute("TargetMode").value()) == QLatin1StringView("External"))
      continue;
    const QString type = QString::fromUtf8(node.attribute("Type").value());
    const QString target = QString::fromUtf8(node.attribute("Target").value());
    result.insert(QString::fromUtf8(node.attribute("Id").value()),
                  {type.mid(type.lastIndexOf(u'/') + 1), resolveTarget(part, target)});
  }
  return result;
}

QString XlsxPackage::workbookPart() {
  // The empty part name reads the root "_rels/.rels". The conventional path is used when no
  // officeDocument relationship is found.
  for (const Relationship& relation : relationships(QString()))
    if (relation.type == u"officeDocument") return relation.part;
  return QStringLiteral("xl/workbook.xml");
}

}  // namespace hc
