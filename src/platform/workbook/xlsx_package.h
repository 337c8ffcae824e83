#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <pugixml.hpp>

#include "platform/workbook/xml_stream_parser.h"
#include "platform/workbook/zip_archive.h"

namespace hc {

// The parts of an .xlsx file and the relationships between them. Every
// failure throws WorkbookError naming the file.
class XlsxPackage {
 public:
  struct Relationship {
    QString type;  // the last segment of the type URI: "worksheet", "styles", ...
    QString part;  // absolute part name without the leading '/'
  };

  explicit XlsxPackage(QString path);
  ~XlsxPackage();

  // Loads a small XML part whole; an absent part gives an empty document
  // unless it is required, when it is an error.
  std::unique_ptr<pugi::xml_document> xml(const QString& part, bool required);

  // Parses a part that may be large (a sheet, the shared strings) as it
  // inflates, reporting its elements to `handler`; false when the part is
  // absent and not required.
  bool parse(const QString& part, bool required, XmlStreamParser::Handler& handler);

  // Relationships of `part` by id ("rId2").
  QHash<QString, Relationship> relationships(const QString& part);

  // The workbook part that the package root points to.
  QString workbookPart();

  [[noreturn]] void fail(const QString& detail) const;
  [[noreturn]] void failTooLarge(const QString& detail) const;

 private:
  // Missing parts are fine when not required; every other failure throws.
  bool found(ZipArchive::Status status, const QString& part, bool required, qint64 limit) const;

  QString path_;
  std::unique_ptr<ZipArchive> zip_;
};

// Element names compared without their namespace prefix, since writers differ
// in the prefixes they use.
bool hasLocalName(const pugi::xml_node& node, const char* name);
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name);
// The attribute with this local name ("id" finds "r:id").
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, const char* name);

}  // namespace hc
