#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace hc {

class ZipArchive;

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

  // Loads an XML part; an absent part gives an empty document unless it is
  // required, when it is an error.
  std::unique_ptr<pugi::xml_document> xml(const QString& part, bool required);

  // Relationships of `part` by id ("rId2").
  QHash<QString, Relationship> relationships(const QString& part);

  // The workbook part that the package root points to.
  QString workbookPart();

  [[noreturn]] void fail(const QString& detail) const;

 private:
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
