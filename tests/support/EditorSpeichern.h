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
#include <vector>

#include "MeldungsMitschnitt.h"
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

// While it lives, answers every box that shows with `knopf` and keeps the
// boxes' texts: also boxes that come after a file dialog, or none at all.
class BoxAntwort {
 public:
  explicit BoxAntwort(QMessageBox::StandardButton knopf) {
    QObject::connect(&zeit_, &QTimer::timeout, [this, knopf] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      Texte.push_back(box->text());
      if (QAbstractButton* b = box->button(knopf)) b->click();
      else box->reject();
    });
    zeit_.start(5);
  }
  std::vector<QString> Texte;

 private:
  QTimer zeit_;
};

// How a save command tells its failure.
enum class Fehleranzeige { Box, Meldung };

// The ways a save fails whoever runs it (write permissions do not stop
// root): the chosen name is a folder; the name lies in a "folder" that is a
// regular file; the file exists, and its "~" file cannot be made because a
// folder of that name is in the way. `speichern` runs the save command
// through its window with the full path of the file to write. Each failure
// must be told once, naming the file (a box also the reason), and leave
// what stood at that place as it was.
inline void SpeicherfehlerPruefen(const std::filesystem::path& ordner, const std::string& name, Fehleranzeige anzeige,
                                  const std::function<void(const std::filesystem::path&)>& speichern) {
  namespace fs = std::filesystem;
  struct Fall {
    const char* art;
    const char* grund;
    fs::path ziel;
    std::function<void()> anlegen;
    std::function<void()> pruefen;
  };
  const fs::path inDatei = ordner / "keinordner.txt";
  const fs::path tilde = fs::path(ordner / name).concat("~");
  const Fall faelle[] = {
      {"a name that is a folder", "Is a directory", ordner / name,
       [&] { fs::create_directories(ordner / name / "drin"); },
       [&] {
         EXPECT_TRUE(fs::is_directory(ordner / name / "drin"));
         fs::remove_all(ordner / name);
       }},
      {"a folder that is a file", "Not a directory", inDatei / name,
       [&] { std::ofstream(inDatei, std::ios::binary) << "frei"; },
       [&] {
         EXPECT_EQ(readFile(inDatei), "frei");
         fs::remove(inDatei);
       }},
      {"its \"~\" file blocked", "Is a directory", ordner / name,
       [&] {
         std::ofstream(ordner / name, std::ios::binary) << "alt";
         fs::create_directories(tilde / "drin");
       },
       [&] {
         EXPECT_EQ(readFile(ordner / name), "alt");
         fs::remove(ordner / name);
         fs::remove_all(tilde);
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.art);
    f.anlegen();
    MeldungsMitschnitt meldungen;
    BoxAntwort boxen(QMessageBox::Ok);
    speichern(f.ziel);
    QApplication::processEvents();
    if (anzeige == Fehleranzeige::Box) {
      ASSERT_EQ(boxen.Texte.size(), 1u);
      const std::string text = boxen.Texte.front().toStdString();
      EXPECT_NE(text.find(name), std::string::npos) << text;
      EXPECT_NE(text.find(f.grund), std::string::npos) << text;
    } else {
      EXPECT_TRUE(meldungen.Enthaelt(name)) << "no message names " << name;
    }
    f.pruefen();
  }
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
    // The file on disk differs from what the editor writes: one that holds
    // it already is not written again, and nothing would fail.
    const std::string davor = ganz + "\r\n";
    std::ofstream(datei, std::ios::binary | std::ios::trunc) << davor;
    QString text;
    BoxBeantworten(QMessageBox::Ok, text);
    EXPECT_FALSE(speichern());
    EXPECT_TRUE(text.contains(QString::fromStdString(datei.filename().string()))) << text.toStdString();
    EXPECT_TRUE(text.contains("Is a directory")) << text.toStdString();
    EXPECT_EQ(readFile(datei), davor);
    fs::remove_all(tilde);
    std::ofstream(datei, std::ios::binary | std::ios::trunc) << ganz;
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
