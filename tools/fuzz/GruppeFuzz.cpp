// libFuzzer driver for the list a group save leaves beside its main file
// ("name.rovu-gruppe", or an older program's "name.gruppe~"): a load settles
// whatever such a list names, and the list may have come with a folder from
// an archive, made to look like this program's own.
//
// Once, a real save of four files is cut off after its third replacement
// (a child process ends there), so that its list names the true identity
// and contents of every file. For each input the folder is made again from
// hard links to those very files (same identities), with a link to a file
// outside that is the new file under a second name. The first byte says
// what the input is: the list itself (this program's name or the older
// one), or names put in the place of the true list's names (NUL between
// them), that list cut after a point or whole. Settling never crashes,
// never removes or changes the file outside nor writes into the files of
// the save, and a settlement that says it is done leaves nothing to settle
// (one that cannot settle leaves its list, and finds the same again).
// Build and run: scripts/fuzz.sh gruppe <seconds>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzArbeitsordner.h"
#include "platform/Diagnostics.h"
#include "platform/fs/SaveGroup.h"

namespace fs = std::filesystem;

namespace {

fs::path g_vorlage;  // the folder of the cut-off save, never settled
fs::path g_ordner;   // made anew from it for each input
fs::path g_aussen;   // a folder beside it that no settlement may touch
std::string g_liste;                         // the cut-off save's true list
std::map<fs::path, std::string> g_inhalte;  // every file of the save, relative, with its contents

void Schreiben(const fs::path& p, std::string_view text) { FuzzDateiSchreiben(p, text.data(), text.size()); }

// The save's four files, cut off once three are in place.
void SaveAbbrechen() {
  fs::create_directories(g_vorlage / "sub");
  Schreiben(g_vorlage / "a.xml", "a alt");
  Schreiben(g_vorlage / "sub/b.xml", "b alt");
  Schreiben(g_vorlage / "haupt.xml", "haupt alt");
  const pid_t kind = ::fork();
  if (kind == 0) {
    platform::setGroupCommitStepHook([](size_t schritt) {
      if (schritt == 3) ::_exit(75);
    });
    platform::SaveGroup gruppe;
    gruppe.setMain(g_vorlage / "haupt.xml");
    gruppe.stage(g_vorlage / "a.xml", "a neu");
    gruppe.stage(g_vorlage / "sub/b.xml", "b neu");
    gruppe.stage(g_vorlage / "neu.xml", "neu");
    gruppe.stage(g_vorlage / "haupt.xml", "haupt neu");
    gruppe.commit();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(kind, &status, 0) < 0) {
  }
  const fs::path liste = platform::groupJournalName(g_vorlage / "haupt.xml");
  g_liste = FuzzDateiLesen(liste);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 75 || g_liste.empty()) std::abort();
  fs::remove(liste);
  for (const auto& e : fs::recursive_directory_iterator(g_vorlage)) {
    if (e.is_regular_file()) g_inhalte[e.path().lexically_relative(g_vorlage)] = FuzzDateiLesen(e.path());
  }
}

void OrdnerAnlegen() {
  std::error_code ec;
  fs::remove_all(g_ordner, ec);
  fs::create_directories(g_ordner / "sub");
  for (const auto& [name, inhalt] : g_inhalte) fs::create_hard_link(g_vorlage / name, g_ordner / name);
  fs::create_symlink(g_aussen / "wichtig.txt", g_ordner / "link.xml");
  fs::create_symlink(g_aussen, g_ordner / "aussen");
}

// The true list with its entries' names replaced, one by one, by the names
// in `namen`, and cut after `ende` bytes.
std::string ListeMitNamen(std::string_view namen, size_t ende) {
  const size_t kopf = g_liste.find('\n') + 1;
  std::string liste = g_liste.substr(0, kopf);
  std::string_view rest = std::string_view(g_liste).substr(kopf);
  while (!rest.empty()) {
    const size_t schluss = rest.find('\0');
    const std::string_view eintrag = rest.substr(0, schluss);
    const size_t tab = eintrag.find('\t');
    liste += eintrag.substr(0, tab + 1);
    if (!namen.empty()) {
      const size_t n = namen.find('\0');
      liste += namen.substr(0, n);
      namen.remove_prefix(n == std::string_view::npos ? namen.size() : n + 1);
    } else {
      liste += eintrag.substr(tab + 1);
    }
    liste += '\0';
    rest.remove_prefix(schluss == std::string_view::npos ? rest.size() : schluss + 1);
  }
  return liste.substr(0, ende);
}

void Pruefen() {
  if (FuzzDateiLesen(g_aussen / "wichtig.txt") != "neu" || FuzzDateiLesen(g_aussen / "anders.xml") != "anders") {
    std::abort();
  }
  for (const auto& [name, inhalt] : g_inhalte) {
    if (FuzzDateiLesen(g_vorlage / name) != inhalt) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path& arbeit = FuzzArbeitsordner("gruppefuzz");
  g_vorlage = arbeit / "vorlage";
  g_ordner = arbeit / "fahrplan";
  g_aussen = arbeit / "aussen";
  platform::setDiagnosticSink([](platform::Severity, const std::string&, const std::string&) {});
  SaveAbbrechen();
  fs::create_directories(g_aussen);
  fs::create_hard_link(g_vorlage / "neu.xml", g_aussen / "wichtig.txt");
  Schreiben(g_aussen / "anders.xml", "anders");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t art = data[0] % 4;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  OrdnerAnlegen();
  const fs::path haupt = g_ordner / "haupt.xml";
  std::string liste;
  if (art <= 1) {
    liste = std::string(rest);
  } else {
    size_t ende = std::string::npos;
    if (art == 3 && rest.size() >= 2) {
      ende = (static_cast<uint8_t>(rest[0]) | static_cast<size_t>(static_cast<uint8_t>(rest[1])) << 8) %
             (g_liste.size() + 1);
      rest.remove_prefix(2);
    }
    liste = ListeMitNamen(rest, ende);
  }
  Schreiben(art == 1 ? platform::olderGroupJournalName(haupt) : platform::groupJournalName(haupt), liste);

  const platform::GroupSettlement ergebnis = platform::settleGroup(haupt);
  Pruefen();
  // Done is done: a list that was acted on or removed leaves nothing to
  // settle; one that could not be settled stays, found so again, and still
  // touches nothing.
  const platform::GroupSettlement wieder = platform::settleGroup(haupt);
  if (ergebnis == platform::GroupSettlement::Unsettled ? wieder != platform::GroupSettlement::Unsettled
                                                        : ergebnis != platform::GroupSettlement::Failed &&
                                                              ergebnis != platform::GroupSettlement::Busy &&
                                                              wieder != platform::GroupSettlement::None) {
    std::abort();
  }
  Pruefen();
  return 0;
}
