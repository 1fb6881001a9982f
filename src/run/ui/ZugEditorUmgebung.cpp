/*
 * Fills a tree with the route names of the signal boxes and reads the chosen one back, opens the
 * settings dialog that suits a composition node, and loads a composition file into train and tree.
 * The functions share no state; what they work on comes in as arguments. Dialog values reach the
 * node after OK, and the tree is refilled once the file has loaded.
 */
#include "run/ui/ZugEditorUmgebung.h"

#include <QMessageBox>
#include <QTreeWidget>

#include "run/Zug.h"
#include "run/ui/FahrzeugEinstellungenForm.h"
#include "run/ui/KnotenEigenschaftenForm.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Stellwerk.h"
#include "track/StellwerksVerwaltung.h"
#include "vehicle/RovuFahrzeug.h"

void FahrstrassenBaumFuellen(QTreeWidget& baum, const TStwStellwerksVerwaltung* stellwerke) {
  baum.clear();
  if (!stellwerke) return;
  for (const auto& s : stellwerke->Stellwerke) {
    std::vector<std::string> namen;
    s->FahrstrassenAuflisten(namen);
    if (namen.empty()) continue;
    auto* box = new QTreeWidgetItem(&baum, {QString::fromStdString(s->Name())});
    // The item keeps a bare pointer, so the tree must be refilled before its box is destroyed.
    box->setData(0, Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(s.get())));
    for (const std::string& n : namen) new QTreeWidgetItem(box, {QString::fromStdString(n)});
  }
}

std::string GewaehlteFahrstrasse(const QTreeWidget& baum) {
  const QTreeWidgetItem* k = baum.currentItem();
  // A box has no parent, and a current item may have lost its selection; both give an empty name.
  if (!k || !k->parent() || !k->isSelected()) return {};
  return k->text(0).toStdString();
}

bool EintragEinstellungen(TZugBaumKnoten& knoten, const std::string& datenordner, QWidget* eltern) {
  if (knoten.Gruppe) {
    TFormKnotenEigenschaften form(eltern);
    form.Anzeigen(*knoten.Gruppe);
    if (form.exec() != QDialog::Accepted) return false;
    form.Uebernehmen(*knoten.Gruppe);
    return true;
  }
  if (!knoten.Fahrzeug) return false;
  TFahrzeugInfo& info = *knoten.Fahrzeug;
  TFahrzeug fahrzeug;
  std::vector<std::string> varianten, bremsstellungen;
  // A vehicle file that fails to load leaves both lists empty, and the dialog still opens.
  if (fahrzeug.LadenDatei(datenordner, info.Datei.Dateiname, nullptr) == 0) {
    fahrzeug.VarianteWaehlen(info.VariantenIndex, info.Bremsstellung);
    fahrzeug.VariantenAuflisten(varianten);
    fahrzeug.BremsstellungenAuflisten(bremsstellungen);
  }
  TFormFahrzeugEinstellungen form(eltern);
  // The callback borrows the local `fahrzeug`, which is declared before the form and so outlives
  // it.
  form.Anzeigen(info, varianten, bremsstellungen, [&fahrzeug](int variante) {
    std::vector<std::string> l;
    fahrzeug.ZugartenAuflisten(l, variante);
    return l;
  });
  if (form.exec() != QDialog::Accepted) return false;
  form.Uebernehmen(info);
  return true;
}

void ZugverbandLadenZeigen(TZug& zug, const std::string& datenordner, const std::string& datei,
                           TZugverbandBaum& baum, QWidget* eltern) {
  TZugBaum neu;
  const bool geladen = zug.ZugverbandLaden(datenordner, datei, neu) == 0;
  // `neu` moves into the tree, which owns the nodes from here on; a failed load skips this and
  // keeps the old nodes.
  if (geladen) baum.Fuellen(std::move(neu));
  // The message list lies behind the modal editor: the user learns it here.
  std::string text;
  if (!geladen) text = "Der Zugverband " + datei + " konnte nicht geladen werden; der Zugverband bleibt, wie er war.";
  else if (zug.Wurzel.Unvollstaendig)
    text = "Die Datei " + datei + " ist beschädigt; der Zugverband wurde nur zum Teil gelesen.";
  if (text.empty()) return;
  if (!zug.Wurzel.Lesemeldung.empty()) text += "\n\n" + zug.Wurzel.Lesemeldung;
  QMessageBox::warning(eltern, QStringLiteral("Rovu"), QString::fromStdString(text));
}
