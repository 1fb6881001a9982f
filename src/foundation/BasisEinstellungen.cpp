/*
 * Keeps the settings shared by the program family in step with their stored values and lends two
 * of them, the author identity and the temporary folder, to the writers of new data files.
 * Defaults come first, then stored values replace them. The data folder is kept for the whole
 * machine, the other settings for the user. The dialog works on this same object: "OK" writes the
 * fields out, any other ending reads the stored ones back over them. Temporary folders have two
 * forms, an absolute one for this machine and a stored one with backslashes.
 */
#include "foundation/BasisEinstellungen.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <filesystem>
#include <system_error>

#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/PrivateTemp.h"

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty, because a lone slash would name the root folder.
std::string MitSchraegstrich(std::string ordner) {
  if (!ordner.empty() && ordner.back() != '/') ordner += '/';
  return ordner;
}

}  // namespace

TBasisEinstellungen::TDialogFabrik TBasisEinstellungen::DialogFabrik;
std::function<void(const std::string&)> TBasisEinstellungen::MenuStilAnwenden;

// The callbacks registered here capture this object and ask it at each call, so a later change of
// author or folder takes effect without registering again.
TBasisEinstellungen::TBasisEinstellungen() {
  // The system's temporary folder is shared by every user: the program's
  // pages and pictures go to a folder of this user and process instead.
  std::string temp = platform::privateTempFolder().string();
  // With an error code the call does not throw; on failure the path is simply empty.
  std::error_code ec;
  if (temp.empty()) temp = fs::temp_directory_path(ec).string();
  // The slash is added after cutting and trimming, so the result can be one character longer than
  // the 255 kept.
  SystemTempVerzeichnis = MitSchraegstrich(LeerzeichenEntfernen(temp.substr(0, 255), true));
  // New data files carry the author identity of the settings while they live.
  XMLObjektUmgebungSetzen({[this] { return AutorHolen(); }, [this] { return TempVerzeichnis(true); }});
}

// The registered callbacks point to this object and must be gone before its members are.
TBasisEinstellungen::~TBasisEinstellungen() { XMLObjektUmgebungSetzen({}); }

void TBasisEinstellungen::StandardwerteSetzen() {
  MenuStil = "OfficeXP";
  Datenverzeichnis = StandardDatenVerzeichnis();
  TempVerzeichnisRelativ = "Temp\\";
  SystemTempBenutzen = false;
}

// The order matters: Laden leaves fields alone when a key does not open, and those then still hold
// their defaults.
void TBasisEinstellungen::Initialisieren() {
  StandardwerteSetzen();
  Laden();
}

// Creation starts at index 1, so "Software" must already exist even for a writing pass.
bool TBasisEinstellungen::EinstellungenOeffnen(TEinstellungsDurchgang& d) const {
  return d.PfadOeffnen({"Software", "Rovu3", AnwendungsSchluessel(), "Einstellungen"}, 1);
}

// When the user's key does not open, the remaining fields keep their values and no menu style is
// applied.
void TBasisEinstellungen::Laden() {
  {
    TEinstellungsDurchgang d(iniDateiBenutzen, false, platform::RegistryRoot::LocalMachine);
    if (d.PfadOeffnen({"Software", "Rovu3"}, 1)) {
      const std::string ordner = d.ReadString("DatenDir");
      // "/daten/rovu" becomes "/daten/rovu/"; an empty value selects the standard folder.
      Datenverzeichnis = ordner.empty() ? StandardDatenVerzeichnis() : MitSchraegstrich(ordner);
    }
  }
  TEinstellungsDurchgang d(iniDateiBenutzen, false, platform::RegistryRoot::CurrentUser);
  if (!d.PfadOeffnen({"Software", "Rovu3", "Einstellungen"}, 1)) return;
  const std::string temp = d.ReadString("TempVerzeichnisRelativ");
  if (!temp.empty()) TempVerzeichnisRelativ = temp;
  SystemTempBenutzen = d.ReadBool("SystemTempBenutzen");
  ExternerEditor = d.ReadString("ExternerEditor");
  ArbeitsverzeichnisA = d.ReadString("ArbeitsverzeichnisA");
  ArbeitsverzeichnisB = d.ReadString("ArbeitsverzeichnisB");
  ArbeitsverzeichnisC = d.ReadString("ArbeitsverzeichnisC");
  MenuStil = d.ReadString("MenuStil");
  // Since a cancelled dialog also ends in Laden, this brings the stored style back after a trial
  // in the dialog.
  if (MenuStilAnwenden) MenuStilAnwenden(MenuStil);
  AutorID = d.ReadInteger("AutorID");
  AutorName = d.ReadString("AutorName");
  AutorEMail = d.ReadString("AutorEMail");
}

// The three passes are independent: a path that does not open skips its own values and the next
// pass still runs.
void TBasisEinstellungen::Speichern() {
  {
    TEinstellungsDurchgang d(iniDateiBenutzen, true, platform::RegistryRoot::LocalMachine);
    if (d.PfadOeffnen({"Software", "Rovu3"}, 1)) d.WriteString("DatenDir", Datenverzeichnis);
  }
  {
    TEinstellungsDurchgang d(iniDateiBenutzen, true, platform::RegistryRoot::CurrentUser);
    if (d.PfadOeffnen({"Software", "Rovu3", "Einstellungen"}, 1)) {
      d.WriteString("TempVerzeichnisRelativ", TempVerzeichnisRelativ);
      d.WriteBool("SystemTempBenutzen", SystemTempBenutzen);
      d.WriteString("ExternerEditor", ExternerEditor);
      d.WriteString("ArbeitsverzeichnisA", ArbeitsverzeichnisA);
      d.WriteString("ArbeitsverzeichnisB", ArbeitsverzeichnisB);
      d.WriteString("ArbeitsverzeichnisC", ArbeitsverzeichnisC);
      d.WriteString("MenuStil", MenuStil);
      d.WriteInteger("AutorID", AutorID);
      d.WriteString("AutorName", AutorName);
      d.WriteString("AutorEMail", AutorEMail);
    }
  }
  // The ini choice itself always goes to the ini file when there is one.
  TEinstellungsDurchgang d(true, true, platform::RegistryRoot::CurrentUser);
  if (d.PfadOeffnen({"Software", "Rovu3"}, 1)) d.WriteBool("iniDateiBenutzen", iniDateiBenutzen);
}

std::string TBasisEinstellungen::TempVerzeichnis(bool absolut) const {
  const fs::path daten = Datenverzeichnis;
  if (absolut) {
    if (SystemTempBenutzen) return SystemTempVerzeichnis;
    return MitSchraegstrich(platform::resolveDataPath(TempVerzeichnisRelativ, daten).string());
  }
  if (!SystemTempBenutzen) return TempVerzeichnisRelativ;
  // Worked out from the path text alone, without asking the file system. Data folder
  // "/home/u/daten/" and temporary folder "/home/u/tmp/" give "../tmp/", which the loop turns into
  // the stored form with backslashes.
  std::string relativ = fs::path(SystemTempVerzeichnis).lexically_relative(daten).string();
  for (char& c : relativ) {
    if (c == '/') c = '\\';
  }
  // A "." means that both folders are the same.
  if (relativ.empty() || relativ == ".") return ".\\";
  if (relativ.back() != '\\') relativ += '\\';
  return relativ;
}

void TBasisEinstellungen::DialogFuellen() {
  if (Dialog) Dialog->Fuellen();
}

void TBasisEinstellungen::DialogUebernehmen() {
  if (Dialog) Dialog->Uebernehmen();
}

// Without a factory or a dialog nothing is loaded or stored.
void TBasisEinstellungen::DialogZeigen() {
  if (!DialogFabrik) return;
  std::unique_ptr<TEinstellungenDialog> dialog = DialogFabrik(*this);
  if (!dialog) return;
  // DialogFuellen and DialogUebernehmen reach the dialog only through this pointer, so it must be
  // set before either is called.
  Dialog = dialog.get();
  DialogFuellen();
  if (Dialog->ModalZeigen()) {
    DialogUebernehmen();
    Speichern();
  } else {
    Laden();
  }
  // Cleared while the local owner still holds the dialog, so the pointer does not outlive it.
  Dialog = nullptr;
}

// The upper limit is tested before the cast, because converting a double beyond float's range is
// undefined: 1e39 is refused and the field keeps its value.
void TBasisEinstellungen::PositiveZahl(double wert, float& ziel) {
  if (std::isfinite(wert) && wert > 0 && wert <= std::numeric_limits<float>::max()) ziel = static_cast<float>(wert);
}

TAutor TBasisEinstellungen::AutorHolen() const {
  TAutor autor;
  autor.AutorID = AutorID;
  autor.AutorName = AutorName;
  autor.AutorEmail = AutorEMail;
  return autor;
}
