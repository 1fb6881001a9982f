#pragma once
// A whole data file read into a generic tree of nodes, for inspecting a file
// without creating its object, and written back with indentation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXML.h"

class TRovuXMLKnoten {
 public:
  explicit TRovuXMLKnoten(std::string name = {}) : Name(std::move(name)) {}

  std::string Name;
  // In file order, values already unescaped.
  std::vector<TXMLAttribut> Attribute;
  // In file order; a node owns its whole subtree.
  std::vector<std::unique_ptr<TRovuXMLKnoten>> Kinder;

  TRovuXMLKnoten& KindAnhaengen(std::string name);
};

class TRovuXMLDatei {
 public:
  TRovuXMLDatei();
  virtual ~TRovuXMLDatei();
  TRovuXMLDatei(const TRovuXMLDatei&) = delete;
  TRovuXMLDatei& operator=(const TRovuXMLDatei&) = delete;

  // Replaces the tree by the file's content and returns the content node:
  // the last element directly below "Rovu" (normally the one named after the
  // file kind); none when there is none or the file is missing (reported).
  TRovuXMLKnoten* LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname);

  // The handler that builds the tree; accepts every item.
  virtual bool Lesen(const TParse& item, TRovuXMLKnoten* knoten);
  // Parses the current element's content into `knoten`; always 0.
  virtual uint32_t KnotenLesen(TRovuXMLKnoten* knoten, const TXMLLeseHandler& handler);
  // Writes the tree (declaration line, no byte-order mark, three blanks of
  // indentation per level, CR LF) through "name~" and an atomic rename,
  // creating missing folders. False, reported, when any step fails; the old
  // file is then untouched.
  virtual bool SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname);

  // The unnamed node whose children are the file's top-level elements.
  TRovuXMLKnoten& Dokument() { return *FDokument; }
  TRovuXMLKnoten* Inhalt() const { return FInhalt; }

  // "version" and "encoding" of the file's XML declaration.
  std::string DeklarationVersion;
  std::string DeklarationEncoding;

 private:
  std::unique_ptr<TRovuXMLKnoten> FDokument;
  TRovuXMLKnoten* FInhalt = nullptr;
  std::unique_ptr<TRovuXML> FXML;
  std::string FDateiname;  // of the file being read, for the reader's messages
};
