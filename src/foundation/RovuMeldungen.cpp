#include "foundation/RovuMeldungen.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungsliste.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/Diagnostics.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Types.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

std::mutex g_mutex;  // guards the list reference and the two hooks
TMeldungsListe* g_liste = nullptr;
TMeldungsBeobachter g_beobachter;
TWarnungsFenster g_warnungsFenster;
std::mutex g_logMutex;  // one line at a time into the log file

// The local time as "hh:nn:ss:zzz".
std::string Zeitstempel() {
  const auto jetzt = std::chrono::system_clock::now();
  const std::time_t sekunden = std::chrono::system_clock::to_time_t(jetzt);
  std::tm ortszeit{};
  localtime_r(&sekunden, &ortszeit);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(jetzt.time_since_epoch()).count() % 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", ortszeit.tm_hour, ortszeit.tm_min, ortszeit.tm_sec,
                static_cast<int>(ms));
  return text;
}

// Appends to an existing "temp\exportlog.txt" of the data folder; never creates it.
bool InsLogSchreiben(const std::string& text) {
  if (Datenverzeichnis.empty()) return false;
  const std::string pfad = platform::resolveDataPath("temp\\exportlog.txt", Datenverzeichnis).string();
  std::lock_guard lock(g_logMutex);
  const int datei = ::open(pfad.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (datei < 0) return false;
  const std::string zeile = text + "\n";
  const bool ok = ::write(datei, zeile.data(), zeile.size()) == static_cast<ssize_t>(zeile.size());
  return ::close(datei) == 0 && ok;
}

void WarnungZeigen(const std::string& text) {
  TWarnungsFenster fenster;
  {
    std::lock_guard lock(g_mutex);
    fenster = g_warnungsFenster;
  }
  if (fenster) {
    fenster(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// Runs on the main thread: the list may have gone since the report was queued.
void ListeAbholen() {
  TMeldungsListe* liste = Meldungsliste();
  if (liste) liste->WarteschlangeUebernehmen();
}

// Names of the device result codes the program meets.
const char* ErgebnisName(uint32_t code) {
  namespace gfx = platform::gfx;
  switch (code) {
    case platform::kFail: return "E_FAIL";
    case gfx::kOutOfMemory: return "E_OUTOFMEMORY";
    case gfx::kInvalidCall: return "D3DERR_INVALIDCALL";
    case gfx::kDeviceLost: return "D3DERR_DEVICELOST";
    case gfx::kDeviceNotReset: return "D3DERR_DEVICENOTRESET";
    case gfx::kNotAvailable: return "D3DERR_NOTAVAILABLE";
    case gfx::kOutOfVideoMemory: return "D3DERR_OUTOFVIDEOMEMORY";
    case gfx::kDriverInternalError: return "D3DERR_DRIVERINTERNALERROR";
    case gfx::kInvalidData: return "D3DXERR_INVALIDDATA";
    default: return nullptr;
  }
}

}  // namespace

void MeldungsBeobachterSetzen(TMeldungsBeobachter beobachter) {
  std::lock_guard lock(g_mutex);
  g_beobachter = std::move(beobachter);
}

void WarnungsFensterSetzen(TWarnungsFenster fenster) {
  std::lock_guard lock(g_mutex);
  g_warnungsFenster = std::move(fenster);
}

void MeldungslisteSetzen(TMeldungsListe* liste) {
  std::lock_guard lock(g_mutex);
  g_liste = liste;
}

TMeldungsListe* Meldungsliste() {
  std::lock_guard lock(g_mutex);
  return g_liste;
}

bool MeldungWirdAusgegeben(uint8_t schwere) {
  if (schwere == 0) return false;
  std::lock_guard lock(g_mutex);
  if (g_beobachter) return true;
  return g_liste ? g_liste->SchwereAngezeigt(schwere) : schwere <= 2;
}

void MeldungAusgeben(const std::string& detail, const std::string& meldung, uint8_t schwere) {
  if (schwere == 0) return;
  // Data-file names travel as the files store them, with backslashes; the user
  // reads them in this system's form.
  const std::string text = DateinameAnzeigen(detail.empty() ? meldung : meldung + " (" + detail + ")");
  TMeldungsBeobachter beobachter;
  bool abholen = false;
  bool listeDa = false;
  {
    std::lock_guard lock(g_mutex);
    beobachter = g_beobachter;
    if (g_liste) {
      listeDa = true;
      abholen = g_liste->Einreihen(schwere, Zeitstempel() + ": " + text);
    }
  }
  if (beobachter) beobachter(schwere, text);
  if (listeDa) {
    // Never a synchronous hand-over: the main thread may be waiting for this
    // thread. Only the first line into an empty list asks, so one such call
    // waits at most: never refused.
    if (abholen) platform::MainThreadQueue::instance().postAwaited(ListeAbholen);
    return;
  }
  if (schwere > 2) return;
  if (!InsLogSchreiben(text)) WarnungZeigen(text);
}

void SystemFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere) {
  std::string detail;
  if (code != 0) {
    char puffer[256];
    detail = strerror_r(static_cast<int>(code), puffer, sizeof puffer);
  }
  MeldungAusgeben(detail, meldung, schwere);
}

void SpeichermangelMelden(const std::string& datei) {
  MeldungAusgeben("", "Nicht genug Speicher zum Lesen der Datei " + datei, 2);
}

void DirectXFehlerMeldung(uint32_t code, const std::string& meldung, uint8_t schwere) {
  std::string detail;
  if (code != 0) {
    detail = Mehrsprachig.DirectXFehlerText(code);
    if (detail.empty()) {
      if (const char* name = ErgebnisName(code)) {
        detail = name;
      } else {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", code);
        detail = text;
      }
    }
  }
  MeldungAusgeben(detail, meldung, schwere);
}

void PlattformMeldungenUmleiten() {
  platform::setDiagnosticSink([](platform::Severity schwere, const std::string& wo, const std::string& was) {
    const uint8_t s = schwere == platform::Severity::Error ? 1 : schwere == platform::Severity::Warning ? 2 : 3;
    MeldungAusgeben(wo, was, s);
  });
}
