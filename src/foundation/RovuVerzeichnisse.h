#pragma once
// The program and data folders, file-name routines, and the ";"-separated
// list texts of the settings.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The folder of the executable, with a trailing "/"; every program-side name
// ("_InstSetup\...") is relative to it. Set when the program starts and again
// by VerzeichnisseInitialisieren; tests may point it elsewhere.
extern std::string Programmverzeichnis;
// The data folder, with a trailing "/"; every data-file name without a drive
// letter or leading slash is relative to it. Set by VerzeichnisseInitialisieren.
extern std::string Datenverzeichnis;

// The demo data that comes with the program, when the program took it as its
// data folder because none of the user's own is named; empty otherwise. It
// belongs to the program (read only where the program is installed, checked
// in where it was built): what the program keeps of the user there goes to
// the user's own folder for it instead.
extern std::string Demoverzeichnis;

// The user's documents folder (XDG "DOCUMENTS", else ~/Documents) plus "Rovu3/".
std::string StandardDatenVerzeichnis();

// The user's own folder beside the program's demo data: "rovu/demo/" below
// $XDG_DATA_HOME (else ~/.local/share). Empty while the data folder is not
// that demo (a data folder of one's own takes the user's files itself) or
// when the user has no home folder.
std::string EigenesVerzeichnis();
// The folder a file of the data folder that the program writes for the user
// (input layouts, the energy best list) is read from: the user's own folder
// when it holds `name`, else the data folder.
std::string LeseVerzeichnis(std::string_view name);
// The folder such a file is saved to: the user's own folder while there is
// one, else the data folder. The user's own folder is made here when it is
// missing, and the user is told once, as it is made, where it lies.
std::string SpeicherVerzeichnis();
// Shows that note (the text names the folder); the window layer installs a
// box. With or without one, it goes to the message list as information.
using TEigenerOrdnerHinweis = std::function<void(const std::string& text)>;
void EigenerOrdnerHinweisSetzen(TEigenerOrdnerHinweis hinweis);
// Sets both folders: the data folder is the text "DatenDir" under
// HKEY_LOCAL_MACHINE "Software\Rovu3" (ini file as `ini` asks), else the default.
void VerzeichnisseInitialisieren(bool ini);

// The name without its last extension; a name whose only "." leads stays.
std::string DateiendungEntfernen(std::string_view name);
// The folder part unchanged; in the file-name part umlauts and "ß" are spelt
// out and every character Windows forbids or that is no printable ASCII is dropped.
std::string DateinameUmsetzen(std::string_view pfad);
// The file-name part of a stored name (after the last "\\" or "/").
std::string DateinameOhnePfad(std::string_view pfad);
// The cleaning applied before every file is written.
std::string DateinameBereinigen(std::string_view pfad);
// Creates every folder of the path that ends before a separator ("\" or "/");
// failures are ignored.
void VerzeichnisseAnlegen(std::string_view pfad);
// True when the file exists: an absolute name as it stands, else below `basis`
// (letter case of the stored name is ignored).
bool DateiVorhanden(std::string_view basis, std::string_view name);

// A chosen file as the data files store it: relative to the data folder
// with backslashes; a file outside the data folder keeps its full path.
std::string DatenordnerRelativ(const std::string& pfad);

// A data-file name as the files store it, shown to the user in this
// system's form: with "/" between its parts.
std::string DateinameAnzeigen(std::string_view gespeichert);
// A data-file name as DateinameAnzeigen shows it, each part spelt as the
// file or folder on this machine is (a name kept in capitals shows as the
// file is named); parts that do not exist stay as they are.
std::string DateinameWieAufDerPlatte(std::string_view gespeichert);
// A data-file name the user typed, in either form, as the files store it:
// "\" between the parts of a name relative to the data folder or with a
// drive letter; an absolute name of this system (leading "/") as typed.
std::string DateinameSpeichern(std::string_view eingabe);

// The parts of a ";"-separated text (a trailing empty part is not added).
void TextZuListe(std::string_view text, std::vector<std::string>& liste);
// Every item with its ";" turned into "," and followed by ";".
std::string ListeZuText(const std::vector<std::string>& liste);

// The current local date and time, as days since 1899-12-30.
double Jetzt();
