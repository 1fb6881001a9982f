// The network's attack soak against the program itself, as a user runs it:
// the simulator starts with a configuration of its own (the server started
// at once, every frame sending) on a copy of the demo data, the first honest
// desk starts RB 2701 through its program control, and the run is drawn in
// the program's window while the peers attack (NetzwerkAngriffPeers.h).
// Their figures and the program's memory (RSS) at the end of the first
// phase, at its highest during the attack and at the end are written as
// "name value" lines; the program's own output goes to the log given.
//   netzwerk_angriff <program> <log> [attack seconds]
// Needs an X server (scripts/mit-xvfb.sh gives one of its own).
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "NetzwerkAngriffPeers.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "platform/net/Tcp.h"

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

constexpr uint16_t kPort = 1436;  // the network window's own

double RssMiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/statm");
  long seiten = 0, rss = 0;
  f >> seiten >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// User and system time of the process so far.
double CpuSekunden(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t ende = text.rfind(')');
  if (ende == std::string::npos) return 0;
  std::istringstream rest(text.substr(ende + 2));
  std::string feld;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) rest >> feld;
  double utime = 0, stime = 0;
  rest >> utime >> stime;
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

bool PortFrei(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // As the program's server binds it: connections of a run before that
  // wait out their time do not count.
  const int an = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &an, sizeof an);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  const bool frei = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return frei;
}

bool Laeuft(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void Beenden(pid_t pid) {
  kill(pid, SIGTERM);
  const auto bis = Uhr::now() + std::chrono::seconds(10);
  while (Laeuft(pid) && Uhr::now() < bis) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (Laeuft(pid)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: netzwerk_angriff <program> <log> [attack seconds]\n");
    return 2;
  }
  netzangriff::Zeitplan plan{20, argc > 3 ? std::atof(argv[3]) : 300, 20};
  if (!PortFrei(kPort)) {
    std::fprintf(stderr, "netzwerk_angriff: port %u is taken\n", kPort);
    return 1;
  }
  // The program's configuration, temporary files and data of its own.
  char vorlage[] = "/tmp/rovu-angriff-XXXXXX";
  if (!mkdtemp(vorlage)) return 1;
  const fs::path ordner = vorlage;
  fs::create_directories(ordner / "config");
  fs::create_directories(ordner / "tmp");
  fs::copy(ROVU_DEMO, ordner / "demo", fs::copy_options::recursive);
  setenv("XDG_CONFIG_HOME", (ordner / "config").c_str(), 1);
  setenv("TMPDIR", (ordner / "tmp").c_str(), 1);
  {
    Datenverzeichnis = (ordner / "demo").string() + "/";
    TSimEinstellungen e;
    e.StandardwerteSetzen();
    e.SystemTempBenutzen = true;
    e.NetzwerkServerAutom = true;
    e.NetzwerkSendeIntervall = 0;
    e.Speichern();
  }

  const int log = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t programm = fork();
  if (programm == 0) {
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    std::perror(argv[1]);
    std::_Exit(127);
  }
  if (log >= 0) ::close(log);
  // The peers would run on machines of their own: here they yield to the
  // program, which keeps its priority.
  [[maybe_unused]] const int nett = nice(10);
  // The server listens once the main window shows.
  const auto bis = Uhr::now() + std::chrono::seconds(120);
  while (PortFrei(kPort) && Laeuft(programm) && Uhr::now() < bis)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (PortFrei(kPort)) {
    std::fprintf(stderr, "netzwerk_angriff: the program's server did not start\n");
    if (Laeuft(programm)) Beenden(programm);
    fs::remove_all(ordner);
    return 1;
  }

  std::atomic<int> phase{-1};
  std::atomic<bool> fertig{false};
  double rssVorher = 0, rssHoechst = 0;
  std::thread messen([&] {
    while (!fertig) {
      const double rss = RssMiB(programm);
      if (phase == 0) rssVorher = rss;
      if (phase == 1) rssHoechst = std::max(rssHoechst, rss);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  netzangriff::Aufstellung aufstellung;
  aufstellung.zugStart = "Fahrplaene\\Demo\\Demo\\RB2701.trn";
  // The case (FALL): every desk place held by desks that read nothing and
  // nobody else ("voll", each asking for a 64 KiB receive buffer; "vollsystem":
  // the system's own choice, which it grows to megabytes while data comes;
  // "voll4m": 4 MiB), connections silent from the start from 500 addresses
  // beside fresh desks slow to say their hello ("stumm500"), hellos stalled
  // after their first bytes ("anfang500") or after 50,000 bytes
  // ("gestockt500") from 500 addresses beside the same, refused hellos from
  // 500 addresses ("meldungen500"); none: the mixed attack. Desks that
  // read nothing are cut once their system has taken nothing for 30 s: with
  // buffers of megabytes that takes minutes, longer than such a case runs.
  const std::string fall = std::getenv("FALL") ? std::getenv("FALL") : "";
  bool taubeMuessenWeg = true;
  if (fall == "voll" || fall == "vollsystem" || fall == "voll4m") {
    // With the 8 honest desks, every one of the 128 desk places.
    aufstellung.arten = "4";
    aufstellung.taube = 120;
    if (fall != "voll") {
      aufstellung.taubePuffer = fall == "voll4m" ? 4 << 20 : 0;
      taubeMuessenWeg = false;
    }
  } else if (fall == "stumm500" || fall == "meldungen500" || fall == "anfang500" || fall == "gestockt500") {
    aufstellung.arten = fall == "stumm500" ? "5" : fall == "anfang500" ? "7" : fall == "gestockt500" ? "0" : "6";
    aufstellung.taube = 0;
    aufstellung.adressen = 500;
    aufstellung.langsamesHello = fall != "meldungen500";
  }
  aufstellung.Phase = [&](int p) { phase = p; };
  const std::string figuren = netzangriff::PeersAusfuehren(kPort, aufstellung, plan);
  fertig = true;
  messen.join();
  const bool lebt = Laeuft(programm);
  const double rssNachher = lebt ? RssMiB(programm) : 0, cpu = lebt ? CpuSekunden(programm) : 0;
  if (lebt) Beenden(programm);
  fs::remove_all(ordner);
  if (!lebt || figuren.empty()) {
    std::fprintf(stderr, "netzwerk_angriff: %s\n", lebt ? "the honest desks got no values" : "the program ended");
    return 1;
  }
  // The budget is the program's default for messages being read.
  std::printf("%sRSS_vorher_MiB %g\nRSS_hoechst_MiB %g\nRSS_nachher_MiB %g\nbudget_MiB 64\nprogramm_cpu_s %g\n"
              "taube_muessen_weg %d\n",
              figuren.c_str(), rssVorher, rssHoechst, rssNachher, cpu, taubeMuessenWeg ? 1 : 0);
  return 0;
}
