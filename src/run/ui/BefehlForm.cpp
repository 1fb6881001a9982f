/*
 * Shows orders and order pages in a browser widget and turns clicks on certain links into
 * simulation commands. An order is composed from the template, written to a file and loaded from
 * there, while existing pages are loaded directly. Loading and showing are separate steps:
 * BefehlAnzeigen and DateiAnzeigen leave the window's visibility alone, and Zeigen brings it up.
 * Navigieren also keeps the page's source text, in which a clicked link's parameter is looked up
 * before the command is carried out. The callbacks are optional and are tested before they are
 * called.
 */
#include "run/ui/BefehlForm.h"

#include <QFile>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

#include <filesystem>
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Fensterplatz.h"
#include "platform/fs/DataPath.h"
#include "run/RunVerzeichnisse.h"
#include "run/ui/DatumZeitAnzeige.h"

namespace {

constexpr int32_t TastePause = 113;  // F2

std::string Gross(std::string t) {
  // toupper is undefined for negative values other than EOF, so the characters are taken as
  // unsigned char.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t;
}

std::string Datenpfad(const std::string& datei) {
  return platform::resolveDataPath(datei, Datenverzeichnis).string();
}

}  // namespace

TFormBefehl::TFormBefehl(QWidget* eltern) : QWidget(eltern, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Befehl"));
  resize(800, 600);
  Browser = new QTextBrowser(this);
  // Keeps the browser from following links by itself. The click handler below decides first,
  // otherwise a command link would be opened as a page.
  Browser->setOpenLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Browser);
  // Esc puts the page away like its own "Schließen" link, also a page that has none.
  EscSchliesst(this, [this] {
    hide();
    if (FokusZurueck) FokusZurueck();
  });
  // Beside the main window, never over the 3D view or the desk.
  NebenfensterBegleiten(this);
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const std::string ziel = url.toString().toStdString();
    if (LinkGeklickt(ziel, Parameter(ziel))) Browser->setSource(url);
  });
}

void TFormBefehl::VorlageLaden(const std::string& datei) {
  // An empty name keeps the template already loaded.
  if (!datei.empty()) Vorlage.VorlageLaden(Datenpfad(datei));
}

void TFormBefehl::BefehlAnzeigen(const TBefehl& befehl) {
  const std::string seite = Vorlage.Zusammensetzen(befehl);
  // Folder and file name are joined as they are, so TempOrdner must end with its separator.
  const std::string pfad = (TempOrdner.empty() ? RunTempVerzeichnis() : TempOrdner) + "befehl.htm";
  VerzeichnisseAnlegen(pfad);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Navigieren reads it.
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << seite;
  Navigieren(pfad);
}

void TFormBefehl::DateiAnzeigen(const std::string& datei) {
  const std::string pfad = Datenpfad(datei);
  // A page that does not exist leaves the window as it is; a trainer
  // station that takes the order is told that it is missing.
  if (QFile::exists(QString::fromStdString(pfad))) Navigieren(pfad);
  else FPfad = pfad;
}

// Sets the path, the source text and the browser together, since the parameter search relies on
// the text of the page loaded here. A file that cannot be opened leaves the text empty.
void TFormBefehl::Navigieren(const std::string& pfad) {
  FPfad = pfad;
  std::ifstream f(pfad, std::ios::binary);
  FSeite.assign(std::istreambuf_iterator<char>(f), {});
  Browser->setSource(QUrl::fromLocalFile(QString::fromStdString(pfad)));
}

void TFormBefehl::SeiteAnzeigen(const std::string& pfad) {
  Navigieren(pfad);
  Zeigen();
}

// Showing a window can take the keyboard focus, so it is handed back afterwards.
void TFormBefehl::Zeigen() {
  show();
  if (FokusZurueck) FokusZurueck();
}

bool TFormBefehl::Sichtbar() const { return isVisible(); }

void TFormBefehl::Schliessen() { hide(); }

std::string TFormBefehl::KurzesDatum(double tage) const {
  return QLocale().toString(DatumZeitAusTagen(tage).date(), QLocale::ShortFormat).toStdString();
}

std::string TFormBefehl::Parameter(const std::string& ziel) const {
  // The anchor whose target this is, and its "rovu_param" attribute. The
  // browser reports a click with the target resolved against the page, so
  // each target is compared as written and as resolved.
  const QUrl seite = Browser->source();
  size_t href = std::string::npos;
  // Steps over the six characters of the attribute's opening on each pass. Only lower-case href
  // with double quotes is found, and the first matching anchor wins.
  for (size_t p = FSeite.find("href=\""); p != std::string::npos; p = FSeite.find("href=\"", p + 6)) {
    const size_t a = p + 6, e = FSeite.find('"', a);
    if (e == std::string::npos) break;
    const std::string geschrieben = FSeite.substr(a, e - a);
    if (geschrieben == ziel ||
        seite.resolved(QUrl(QString::fromStdString(geschrieben))).toString().toStdString() == ziel) {
      href = p;
      break;
    }
  }
  if (href == std::string::npos) return "";
  // Cuts out the tag around the match, from the "<" before it to the ">" after it, so the
  // parameter may stand before or after href.
  const size_t anfang = FSeite.rfind('<', href);
  const size_t ende = FSeite.find('>', href);
  const std::string tag = FSeite.substr(anfang, ende - anfang);
  const size_t p = tag.find("rovu_param=\"");
  if (p == std::string::npos) return "";
  // 12 is the length of the search text including its opening quote; the value runs to the next
  // quote.
  const size_t a = p + 12;
  return tag.substr(a, tag.find('"', a) - a);
}

bool TFormBefehl::LinkGeklickt(const std::string& ziel, const std::string& parameter) {
  std::string name = ziel.substr(ziel.find_last_of("/\\") == std::string::npos ? 0 : ziel.find_last_of("/\\") + 1);
  const std::string befehl = Gross(name);
  const std::string param = Gross(parameter);
  bool folgen = false;
  // Calling an empty std::function throws, so an unbound callback is skipped.
  const auto rufen = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (befehl == "CLOSE") hide();
  else if (befehl == "PAUSE") { if (TasteGedrueckt) TasteGedrueckt(TastePause); }
  else if (befehl == "CONTINUE") {
    // The parameter lets one link both close the window and continue the run.
    if (param == "CLOSE") hide();
    if (PauseSchalten) PauseSchalten(0);
  } else if (befehl == "STOP") rufen(FahrtBeenden);
  else if (befehl == "AUTOPILOT") rufen(AutopilotSchalten);
  else if (befehl == "FTD") rufen(FuehrerstandSchalten);
  else if (befehl == "TIMELAPSE") rufen(ZeitrafferSchalten);
  else if (befehl == "TIMEWARP") rufen(ZeitsprungSchalten);
  else if (befehl == "ZURUECK") Browser->backward();
  else if (befehl == "VOR") Browser->forward();
  else folgen = true;
  // Runs after every click, also when the link is an ordinary one that the browser is to follow.
  rufen(FokusZurueck);
  return folgen;
}
