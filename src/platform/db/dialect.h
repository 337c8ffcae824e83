#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace hc {

enum class DbEngine { SQLite, PostgreSQL };

// The few places where SQLite and PostgreSQL need different SQL. Everything else
// is written once for both.
class Dialect {
 public:
  explicit Dialect(DbEngine engine) : engine_(engine) {}

  DbEngine engine() const { return engine_; }
  bool isPostgres() const { return engine_ == DbEngine::PostgreSQL; }

  // Column types.
  QString keyType() const;  // engine-assigned increasing integer, primary key
  QString textType(int width) const;
  QString moneyType() const { return QStringLiteral("BIGINT"); }
  QString integerType() const { return QStringLiteral("INTEGER"); }
  QString flagType() const { return QStringLiteral("SMALLINT"); }

  // A ten-thousandths expression rounded to `decimals` places, halves away from
  // zero; the result is still ten-thousandths. Integer arithmetic only.
  QString roundMoney(const QString& expr, int decimals) const;
  // The same rounding applied to the exact product of two ten-thousandths values.
  QString multiplyMoney(const QString& a, const QString& b, int decimals) const;
  // Halves away from zero, the one way the database rounds money: `magnitude`
  // is the rounded absolute value (its halves already rounded up), `negative`
  // the condition under which the exact value is below zero. The same text on
  // both engines.
  static QString awayFromZero(const QString& negative, const QString& magnitude);

  // The statement that begins a write transaction holding the write lock at once.
  QString beginWrite() const;
  // The statement that bounds how long this connection waits for another
  // program's lock before the statement fails with a conflict.
  QString lockWaitLimit(int milliseconds) const;

  // A list of texts bound as one parameter: textListValue makes its value, and
  // textListSelect(name) selects one row per text, so `x in (<select>)` takes
  // any number of keys in one statement.
  static QVariant textListValue(const QStringList& texts);
  QString textListSelect(const QString& parameter) const;

  // Many rows bound as one value, so a bulk insert is one statement with one
  // parameter (thousands of bound values make SQLite's parameter lookup
  // quadratic): jsonRowsValue makes the value (an invalid or null QVariant is
  // NULL, anything else its text), jsonRowsFrom(name) is a FROM item giving one
  // row per element, and jsonRowsText(i) the i-th text of that row.
  static QVariant jsonRowsValue(const QList<QVariantList>& rows);
  QString jsonRowsFrom(const QString& parameter) const;
  QString jsonRowsText(int index) const;


 private:
  DbEngine engine_;
};

}  // namespace hc
