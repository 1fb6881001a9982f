#pragma once
// The save of an editor as a user meets it: a save that fails shows a box
// naming the file and the reason, and a file the editor could read only in
// part (it was cut short) is written over only when the user says so; one
// damaged before its root is not opened, or not written over unasked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TempDir.h"

namespace testsupport {

// Answers the next box with `knopf`, keeping its text.
inline void BoxBeantworten(QMessageBox::StandardButton knopf, QString& text) {
  QTimer::singleShot(0, [knopf, &text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    if (QAbstractButton* b = box->button(knopf)) b->click();
    else box->reject();
  });
}

// `datei`: the file the editor edits; `laden`: opens it in a fresh editor;
// `speichern`: the editor's save, true when it saved.
inline void EditorSpeichernPruefen(const std::filesystem::path& datei, const std::function<bool()>& laden,
                                   const std::function<bool()>& speichern) {
  namespace fs = std::filesystem;
  const std::string ganz = readFile(datei);
  ASSERT_FALSE(ganz.empty());
  {
    SCOPED_TRACE("a save that fails");
    fs::path tilde = datei;
    tilde += "~";
    fs::create_directories(tilde / "x");
    ASSERT_TRUE(laden());
    QString text;
    BoxBeantworten(QMessageBox::Ok, text);
    EXPECT_FALSE(speichern());
    EXPECT_TRUE(text.contains(QString::fromStdString(datei.filename().string()))) << text.toStdString();
    EXPECT_TRUE(text.contains("Is a directory")) << text.toStdString();
    EXPECT_EQ(readFile(datei), ganz);
    fs::remove_all(tilde);
  }
  {
    SCOPED_TRACE("a file cut short");
    // Cut after the line that ends the first half.
    const size_t schnitt = ganz.find('\n', ganz.size() / 2) + 1;
    const std::string geschnitten = ganz.substr(0, schnitt);
    {
      std::ofstream(datei, std::ios::binary | std::ios::trunc) << geschnitten;
    }
    ASSERT_TRUE(laden());
    QString frage;
    BoxBeantworten(QMessageBox::No, frage);
    EXPECT_FALSE(speichern());
    EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
    EXPECT_EQ(readFile(datei), geschnitten);
    BoxBeantworten(QMessageBox::Yes, frage);
    EXPECT_TRUE(speichern());
    const std::string gespeichert = readFile(datei);
    EXPECT_NE(gespeichert, geschnitten);
    EXPECT_NE(gespeichert.find("</Rovu>"), std::string::npos);
  }
  {
    SCOPED_TRACE("a file damaged before its root");
    // One byte of the declaration's "?>" broken: nothing of the file is read.
    std::string beschaedigt = readFile(datei);
    beschaedigt[beschaedigt.find("?>")] = '\xCA';
    {
      std::ofstream(datei, std::ios::binary | std::ios::trunc) << beschaedigt;
    }
    if (laden()) {
      QString frage;
      BoxBeantworten(QMessageBox::No, frage);
      EXPECT_FALSE(speichern());
      EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
    }
    EXPECT_EQ(readFile(datei), beschaedigt);
  }
}

}  // namespace testsupport
