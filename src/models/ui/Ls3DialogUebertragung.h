#pragma once
// Between a landscape object and its dialogs: the property dialog filled
// from the shared record and taken back on OK, the subset editor and the
// key-point editor. Registering makes the object's EigenschaftenAnzeigen
// show them.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class TFormls3Bearbeiten;
class TFormMeshEditor;
class TRovu3DObjekt;
class TRovu3DRovuLS3Datei;

// What the landscape windows show of names: the landscape file's as its file
// is spelt on the disk (the record keeps it in capitals), with "/", and a
// subset's, which is that name with the subset's number ("...%2").
std::string Ls3NameAnzeigen(const std::string& name);
std::string SubsetNameAnzeigen(const std::string& ls3Name, const std::string& ls3Anzeige, const std::string& subset);

// The grids and the file name from the record; `objekte` become the link rows' objects.
void Ls3DialogFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& dialog,
                      const std::vector<TRovu3DObjekt*>& objekte);
// Everything the dialog edits back into the record (after OK).
void Ls3DialogUebernehmen(TRovu3DRovuLS3Datei& objekt, const TFormls3Bearbeiten& dialog);
// The sounds grid (each sound's wave file without its folder), one row of
// it, and binding the sound frame to sound `index` (disabled without one).
void Ls3SoundsGridFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& dialog);
void SoundZeileFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& dialog, int32_t index);
void Ls3SoundWaehlen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& dialog, int32_t index);
// The two animation grids from the record.
void Ls3AnimationsGridsFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& dialog);
// Shows the property dialog (subset -1) or the subset editor; the modal result.
int32_t Ls3EigenschaftenZeigen(TRovu3DRovuLS3Datei& objekt, int32_t subset, const std::vector<TRovu3DObjekt*>& objekte,
                               bool nurLesen, QWidget* eltern = nullptr);
// The subset editor for subset `subset`; 2 when there is no such subset.
int32_t Ls3SubsetBearbeiten(TRovu3DRovuLS3Datei& objekt, int32_t subset, bool nurLesen, QWidget* eltern = nullptr);
// The key-point editor for one mesh or link animation; the modal result.
int32_t Ls3AnimationBearbeiten(TRovu3DRovuLS3Datei& objekt, bool verknuepfung, int32_t index,
                               QWidget* eltern = nullptr);

// Makes the landscape objects show these windows (parented to `eltern`).
void Ls3OberflaecheRegistrieren(QWidget* eltern = nullptr);
// Ends the registration made for `eltern` (a window that goes away).
void Ls3OberflaecheAbmelden(QWidget* eltern);
