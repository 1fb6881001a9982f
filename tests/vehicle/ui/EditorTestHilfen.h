#pragma once
// Typing into the vehicle editor's pages and dialogs as a person would.
#include <QLineEdit>
#include <QTest>

#include "../../foundation/ui/DialogSchritt.h"
#include "QtAnwendung.h"

namespace editortest {

// Replaces an edit's text by typing.
inline void Tippen(QLineEdit* e, const QString& text) {
  ASSERT_NE(e, nullptr);
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClicks(e, text);
}

// The first child of type T (the editor's own classes carry no meta
// object, so the type is checked by dynamic_cast), by name when one is given.
template <class T>
T* Kind(QObject& eltern, const QString& name = {}) {
  for (QObject* o : eltern.findChildren<QObject*>()) {
    if (!name.isEmpty() && o->objectName() != name) continue;
    if (auto* t = dynamic_cast<T*>(o)) return t;
  }
  ADD_FAILURE() << "kein Element " << name.toStdString();
  return nullptr;
}

}  // namespace editortest
