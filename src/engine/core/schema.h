#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/column_kind.h"
#include "platform/db/dialect.h"

namespace hc {

// Where a table lives: the main database (gn.db or the server catalogue) or the
// workstation's own scratch database temp.db.
enum class SchemaLocation { Main, Scratch };

struct ColumnDef {
  QString name;
  ColumnKind kind;
  int width = 0;  // text columns; 0 = unbounded
};

struct IndexDef {
  QString name;
  QStringList columns;
  bool unique = false;
};

struct TableDef {
  QString name;
  SchemaLocation location;
  QList<ColumnDef> columns;
  QList<IndexDef> indexes;
  // PostgreSQL only: the share of each page filled on insert. Rows that the
  // whole-company updates rewrite (the year change, batch late fees) need room
  // on their own page, so the new version is written there without touching
  // the indexes; 0 keeps the server's default.
  int fillFactor = 0;

  const ColumnDef* column(const QString& name) const;
};

// The whole data model, declared once; DDL and the grids' column kinds come from here.
const QList<TableDef>& schemaTables();
const TableDef* findTable(const QString& name);

// The kind of a column of a known table; Text when either is unknown.
ColumnKind columnKind(const QString& table, const QString& column);
// The kind of a result column known only by name (grids over joins and aliases):
// the first table that has it decides, customer and payment tables first.
ColumnKind columnKind(const QString& column);

// CREATE TABLE / CREATE INDEX statements for one location, safe to run twice.
QStringList createStatements(const Dialect& dialect, SchemaLocation location);

}  // namespace hc
