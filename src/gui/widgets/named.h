#pragma once

#include <QObject>
#include <QString>

namespace hc {

// Gives a new control its given name as objectName, so tests and rights find it:
// `Edit1 = named(new QLineEdit(this), "Edit1");`
template <typename T>
T* named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

}  // namespace hc
