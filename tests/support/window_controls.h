#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace hc::test {

// A window's control by its object name; a missing one fails the test.
template <typename T>
T* child(QWidget* parent, const char* name) {
  T* c = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

inline void click(QWidget* parent, const char* button) { child<QPushButton>(parent, button)->click(); }

}  // namespace hc::test
