#pragma once

#include <QString>

class QWidget;

namespace hc {

// Opens the template designer on the receipt template `fileName`, its
// placeholders filled with a made-up payment so the layout can be judged.
void openReceiptDesigner(QWidget* parent, const QString& dataFolder, const QString& fileName);

}  // namespace hc
