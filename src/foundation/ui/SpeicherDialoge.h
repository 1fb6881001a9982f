#pragma once
// The boxes an editor shows around saving a data file: the question before a
// file that could be read only in part is written over, and the message that
// a save failed, naming the file and the reason. Nothing is only left to the
// message list.
#include <string>

class QWidget;
class TRovuXMLObjekt;

// Asks whether `datei`, read only in part because it is damaged (cut, or
// holding what the reader refused), shall be written over all the same (what
// was not read is then lost); `grund` says what the reader met. True when the
// user says so. "No" is the default.
bool TeilweiseGelesenUeberschreiben(QWidget* eltern, const std::string& datei, const std::string& grund = {});

// Before a save of `objekt` to `datei`: true when the save may go on, that
// is when the object was read whole, when `datei` is another file than the
// one it was read from, or when the user agrees to write over it.
bool UeberschreibenErlaubt(QWidget* eltern, const TRovuXMLObjekt& objekt, const std::string& datei);

// Tells in a box that `datei` could not be saved and why (`grund`, as the
// object's Speicherfehler has it); the old file stays as it was, unless the
// reason says that the new one stands.
void SpeicherfehlerZeigen(QWidget* eltern, const std::string& datei, const std::string& grund);

// Saves `objekt` as an editor does (asking first, a box on failure); true
// when it was saved.
bool EditorSpeichern(QWidget* eltern, TRovuXMLObjekt& objekt, const std::string& basisVerzeichnis,
                     const std::string& datei);

// Installs the box that tells the user, once, where the files they save
// beside the program's demo data are kept (EigenerOrdnerHinweisSetzen).
void EigenerOrdnerHinweisEinrichten();
