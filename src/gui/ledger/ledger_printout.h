#pragma once

#include <QString>

class QWidget;

namespace hc {

class DataGrid;

// The template of the ledger's batch print (收费明细表).
inline const QString kLedgerListTemplate = QStringLiteral("收费明细.json");

// Fills the ledger list template (the user's copy when there is one) with the
// grid's rows and prints it at once for the print mode "直接打印", else shows
// the preview. Problems are said through Prompt.
void printLedgerList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& dayinMoshi);

// The same for any list template, with `title` as the report's 标题.
void printGridList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& dayinMoshi,
                   const QString& templateName, const QString& title);

}  // namespace hc
