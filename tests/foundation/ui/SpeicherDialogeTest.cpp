#include "foundation/ui/SpeicherDialoge.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include <cerrno>
#include <filesystem>

#include "DialogSchritt.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/fs/AtomicSave.h"

namespace {

class TListe : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.1"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Liste"; }
  bool Lesen(const TParse& item, void*) override {
    if (!IstKnoten(item) || item.Name != "Eintrag") return false;
    ++Eintraege;
    KnotenLesen(nullptr, nullptr);
    return true;
  }
  bool Schreiben(void*) override {
    for (int i = 0; i < Eintraege; ++i) KnotenSchreiben("Eintrag", nullptr, nullptr);
    return Eintraege > 0;
  }
  int Eintraege = 0;
};

// Answers the box that comes up with `knopf` and keeps its text.
void Antworten(QMessageBox::StandardButton knopf, std::string& text) {
  ImDialog<QMessageBox>([knopf, &text](QMessageBox& box) {
    text = box.text().toStdString();
    if (QAbstractButton* b = box.button(knopf)) Klick(b);
    else box.reject();
  });
}

}  // namespace

TEST(SpeicherDialoge, AFileReadInPartIsWrittenOverOnlyWhenTheUserAgrees) {
  QtAnwendung();
  testsupport::TempDir dir;
  const std::string basis = dir.path().string() + "/";
  dir.write("l.xml", "<Rovu><Info Version=\"A.1\"/><Liste><Eintrag/><Eintrag/>\r\n");
  testsupport::MeldungsMitschnitt meldungen;
  TListe l;
  ASSERT_EQ(l.LadenDatei(basis, "l.xml", nullptr), XMLErgebnisOK);
  ASSERT_TRUE(l.Unvollstaendig);
  const std::string geschnitten = testsupport::readFile(dir / "l.xml");

  std::string text;
  Antworten(QMessageBox::No, text);
  EXPECT_FALSE(EditorSpeichern(nullptr, l, basis, "l.xml"));
  EXPECT_NE(text.find("l.xml"), std::string::npos) << text;
  EXPECT_NE(text.find("beschädigt"), std::string::npos) << text;
  EXPECT_EQ(testsupport::readFile(dir / "l.xml"), geschnitten);

  // Saved under another name nothing is lost: no question.
  EXPECT_TRUE(EditorSpeichern(nullptr, l, basis, "kopie.xml"));
  EXPECT_FALSE(l.Unvollstaendig);

  TListe m;
  ASSERT_EQ(m.LadenDatei(basis, "l.xml", nullptr), XMLErgebnisOK);
  text.clear();
  Antworten(QMessageBox::Yes, text);
  EXPECT_TRUE(EditorSpeichern(nullptr, m, basis, "l.xml"));
  EXPECT_FALSE(text.empty());
  TListe n;
  ASSERT_EQ(n.LadenDatei(basis, "l.xml", nullptr), XMLErgebnisOK);
  EXPECT_FALSE(n.Unvollstaendig);
  EXPECT_EQ(n.Eintraege, 2);
}

TEST(SpeicherDialoge, AFailedSaveShowsABoxWithTheFileAndTheReason) {
  QtAnwendung();
  testsupport::TempDir dir;
  const std::string basis = dir.path().string() + "/";
  dir.write("l.xml~/x", "");
  testsupport::MeldungsMitschnitt meldungen;
  TListe l;
  std::string text;
  Antworten(QMessageBox::Ok, text);
  EXPECT_FALSE(EditorSpeichern(nullptr, l, basis, "l.xml"));
  EXPECT_NE(text.find("Die Datei l.xml konnte nicht gespeichert werden"), std::string::npos) << text;
  EXPECT_NE(text.find("Is a directory"), std::string::npos) << text;
}

// A single file's save whose folder the disk does not confirm after the
// rename: the new file stands and the old one is gone, so neither the box
// nor the message list may say that the old one stays; both say what is
// there and that it may not outlast a power loss.
TEST(SpeicherDialoge, ASaveWhoseFolderFlushFailsAfterTheRenameSaysTheNewFileStands) {
  QtAnwendung();
  testsupport::TempDir dir;
  const std::string basis = dir.path().string() + "/";
  dir.write("l.xml", "alt");
  TListe l;
  l.Eintraege = 2;
  testsupport::MeldungsMitschnitt meldungen;
  // The folder fails once the new file has taken the old one's place.
  platform::setFlushFailure([&](const std::filesystem::path& p) {
    return p.string().back() == '/' && testsupport::readFile(dir / "l.xml").find("<Eintrag") != std::string::npos
               ? EIO
               : 0;
  });
  std::string text;
  Antworten(QMessageBox::Ok, text);
  EXPECT_FALSE(EditorSpeichern(nullptr, l, basis, "l.xml"));
  platform::setFlushFailure({});
  EXPECT_NE(testsupport::readFile(dir / "l.xml").find("<Eintrag"), std::string::npos);
  EXPECT_NE(text.find("l.xml ist nicht sicher gespeichert"), std::string::npos) << text;
  EXPECT_NE(text.find("steht an ihrem Platz"), std::string::npos) << text;
  EXPECT_EQ(text.find("unverändert"), std::string::npos) << text;
  EXPECT_TRUE(meldungen.Enthaelt("steht an ihrem Platz und hat die vorige ersetzt"));
  EXPECT_FALSE(meldungen.Enthaelt("die alten bleiben"));
}
