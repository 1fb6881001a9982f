#pragma once
// Drives a modal dialog from inside its own event loop: the step runs once
// the dialog of type T is the active modal window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

template <class T>
void ImDialog(std::function<void(T&)> schritt) {
  QTimer::singleShot(0, [schritt] {
    auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    schritt(*d);
  });
}

inline void Klick(QAbstractButton* knopf) {
  QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
}
