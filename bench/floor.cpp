#include "floor.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include "generated_values.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

const QString kTable = QStringLiteral("bench_floor");

bool isText(int column) { return column % 2 == 1; }

// One bare insert of the floor's rows into a fresh scratch table.
double insertOnce(Database& db, const Floor& floor) {
  QStringList definitions, names, values;
  for (int c = 0; c < floor.columns; ++c) {
    const QString name = QStringLiteral("c%1").arg(c);
    names.append(name);
    definitions.append(name + u' ' + (isText(c) ? db.dialect().textType(0) : db.dialect().moneyType()));
    values.append(isText(c) ? QStringLiteral("CAST(i AS TEXT)") : QStringLiteral("i"));
  }
  db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(kTable, definitions.join(QStringLiteral(", "))));

  QElapsedTimer timer;
  timer.start();
  {
    Transaction tx(db);
    db.exec(numberSequence(QStringLiteral("行数")) +
                QStringLiteral(" INSERT INTO %1 (%2) SELECT %3 FROM n")
                    .arg(kTable, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
            {{QStringLiteral("行数"), floor.rows}});
    tx.commit();
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  db.exec(QStringLiteral("DROP TABLE %1").arg(kTable));
  return seconds;
}

}  // namespace

double measureInsertFloor(Database& db, const Floor& floor) {
  if (floor.rows <= 0 || floor.columns <= 0) return 0;
  // The middle of three: a checkpoint or the other core busy during one insert does not move the floor.
  QList<double> runs;
  for (int i = 0; i < 3; ++i) runs.append(insertOnce(db, floor));
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

}  // namespace hc::bench
