/*
 * Loads an XML file into a tree of nodes and writes such a tree back. LadenDatei starts the
 * streaming reader with a handler that leads to Lesen; for a child element Lesen appends a node
 * and, through KnotenLesen, runs the parser again with that node as data pointer, so the recursion
 * follows the nesting of the file. The reader exists only while LadenDatei runs, so KnotenLesen
 * can read nothing outside a load. SpeichernDatei builds the full text in memory before it touches
 * the file.
 */
#include "foundation/RovuXMLDokument.h"

#include <filesystem>
#include <new>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"

using namespace RovuXMLIntern;

namespace {

// `gross` must already be in capitals; only ASCII letters of `name` are folded, whatever the
// locale.
bool GleichGross(std::string_view name, std::string_view gross) {
  if (name.size() != gross.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != gross[i]) return false;
  }
  return true;
}

// Depth first, with three more blanks of indent per level. Attribute values are escaped, names go
// out as they stand.
void KnotenSchreibenXMLDokument(const TRovuXMLKnoten& knoten, const std::string& einzug, std::string& aus) {
  aus += einzug;
  aus += '<';
  aus += knoten.Name;
  for (const TXMLAttribut& a : knoten.Attribute) {
    aus += ' ';
    aus += a.Name;
    aus += "=\"";
    aus += WertMaskieren(a.Wert);
    aus += '"';
  }
  if (knoten.Kinder.empty()) {
    aus += "/>\r\n";
    return;
  }
  aus += ">\r\n";
  const std::string tiefer = einzug + "   ";
  for (const auto& kind : knoten.Kinder) KnotenSchreibenXMLDokument(*kind, tiefer, aus);
  aus += einzug;
  aus += "</";
  aus += knoten.Name;
  aus += ">\r\n";
}

}  // namespace

TRovuXMLKnoten& TRovuXMLKnoten::KindAnhaengen(std::string name) {
  // Each node is held by its own pointer, so the returned reference stays good when `Kinder`
  // grows.
  Kinder.push_back(std::make_unique<TRovuXMLKnoten>(std::move(name)));
  return *Kinder.back();
}

TRovuXMLDatei::TRovuXMLDatei() : FDokument(std::make_unique<TRovuXMLKnoten>()) {}
TRovuXMLDatei::~TRovuXMLDatei() = default;

TRovuXMLKnoten* TRovuXMLDatei::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname) {
  // Points into the old tree, which is released two lines on.
  FInhalt = nullptr;
  FXML = std::make_unique<TRovuXML>();
  FDokument = std::make_unique<TRovuXMLKnoten>();
  FDateiname = dateiname;
  try {
    FXML->Laden(basisVerzeichnis, dateiname, FDokument.get(), [this](const TParse& item, void* daten) {
      return Lesen(item, static_cast<TRovuXMLKnoten*>(daten));
    });
  } catch (const std::bad_alloc&) {
    // What was read before stays in the tree; there is no content node.
    FInhalt = nullptr;
    SpeichermangelMelden(dateiname);
  }
  FXML.reset();
  return FInhalt;
}

bool TRovuXMLDatei::Lesen(const TParse& item, TRovuXMLKnoten* knoten) {
  if (!IstKnoten(item)) {
    knoten->Attribute.push_back(item);
    return true;
  }
  // The declaration gets no node in the tree; its two values go to fields of their own.
  if (item.Name == "?xml") {
    KnotenLesen(knoten, [this](const TParse& a, void*) {
      if (GleichGross(a.Name, "VERSION")) DeklarationVersion = a.Wert;
      if (GleichGross(a.Name, "ENCODING")) DeklarationEncoding = a.Wert;
      return true;
    });
    return true;
  }
  TRovuXMLKnoten& kind = knoten->KindAnhaengen(item.Name);
  // Each further child of a "Rovu" node replaces the one before: with children A and B, LadenDatei
  // returns B.
  if (knoten->Name == "Rovu") FInhalt = &kind;
  KnotenLesen(&kind, [this](const TParse& i, void* daten) { return Lesen(i, static_cast<TRovuXMLKnoten*>(daten)); });
  return true;
}

uint32_t TRovuXMLDatei::KnotenLesen(TRovuXMLKnoten* knoten, const TXMLLeseHandler& handler) {
  if (!FXML) {
    MeldungAusgeben("", "Keine XML-Datei definiert", 0);
    return 0;
  }
  FXML->Parsen(knoten, FDateiname, handler);
  return 0;
}

bool TRovuXMLDatei::SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname) {
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, basisVerzeichnis);
  VerzeichnisseAnlegen(pfad.string());
  std::string aus = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // FDokument is only the holder of the top level; its first child is written as the root element.
  const TRovuXMLKnoten& wurzel = FDokument->Kinder.empty() ? *FDokument : *FDokument->Kinder.front();
  KnotenSchreibenXMLDokument(wurzel, "", aus);
  std::string fehler;
  if (!platform::atomicSave(pfad, aus, &fehler)) {
    MeldungAusgeben(fehler, TextFormatieren("Datei %s konnte nicht gespeichert werden", {pfad.string()}), 2);
    return false;
  }
  return true;
}
