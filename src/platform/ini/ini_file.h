#pragma once

#include <QString>

#include <memory>

namespace hc {

// One settings file (kf.ini, sz.ini): sections and keys with text values.
// Section and key names compare case-insensitively (ASCII letters); values are
// kept verbatim, commas, semicolons and quotes included, trimmed of the blanks
// around them. Saving keeps the order and the comments of the loaded file.
class IniFile {
 public:
  explicit IniFile(QString path);
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const QString& path() const;

  // Reads the file, UTF-8 (with or without BOM) or else GB18030. A missing
  // file reads as an empty one; an unreadable one gives false and a message.
  bool load(QString* error = nullptr);

  // The text of section/key, or fallback when the key is absent.
  QString value(const QString& section, const QString& key,
                const QString& fallback = QStringLiteral("default")) const;
  bool contains(const QString& section, const QString& key) const;

  // Adds the section and key at the end when new, else replaces the value in
  // place. An ini line cannot hold a line break, so breaks become spaces.
  void setValue(const QString& section, const QString& key, const QString& value);

  // Writes UTF-8 (with a BOM when the loaded file had one) through a temporary
  // file, so a failed write leaves the old file whole.
  bool save(QString* error = nullptr);

 private:
  struct Data;
  std::unique_ptr<Data> d;
};

}  // namespace hc
