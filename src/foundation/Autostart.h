#pragma once
// Outside programs started with a run (a desk driver, a recorder ...): each is
// started when the player's cab is set up and held until the settings end.
// A started program is held by a process file descriptor, so ending it can
// never hit an unrelated process that later got the same process id.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// One started program. Move-only; ending the holder ends the program.
class TAutostartProzess {
 public:
  TAutostartProzess() = default;
  ~TAutostartProzess();
  TAutostartProzess(TAutostartProzess&& other) noexcept;
  TAutostartProzess& operator=(TAutostartProzess&& other) noexcept;
  TAutostartProzess(const TAutostartProzess&) = delete;
  TAutostartProzess& operator=(const TAutostartProzess&) = delete;

  // Starts `programm` with the arguments `argumente` (argumente[0] is the
  // program's own name) in a session of its own, with this program's current
  // folder and environment, no inherited files but the standard three. A
  // program name without '/' is searched on PATH. False with `fehler` set
  // when it could not be started.
  bool Starten(const std::string& programm, const std::vector<std::string>& argumente, std::string& fehler);

  // A process is held (running, or ended but not yet collected).
  bool Vorhanden() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Asks the program and its process group to end, forces it after a short
  // grace time, collects it and lets go of it. Nothing when none is held.
  void Beenden();

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
};

// One entry of the autostart list.
struct TAutostart {
  std::string Anwendung;  // path of the program file
  std::string Parameter;  // command-line parameters
  bool Passiv = false;    // listed but not started
  TAutostartProzess Prozess;
};
using TAutostartListe = std::vector<TAutostart>;

// The command line of an entry: the program path in double quotes, a blank,
// the parameters without trailing blanks.
std::string AutostartKommandozeile(const TAutostart& eintrag);

// Splits a command line into arguments: blanks and tabs separate; double
// quotes group and are removed; 2n backslashes before a quote give n
// backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes are kept as they are. No shell is involved.
std::vector<std::string> KommandozeileZerlegen(std::string_view zeile);

// Starts every entry that is not passive and holds no process, in order. A
// program that cannot be started is reported and the next one follows.
void AutostartStarten(TAutostartListe& liste);

// Ends every program the list holds.
void AutostartBeenden(TAutostartListe& liste);

// Replaces `liste` by `neu` as the settings dialog hands it back: an entry of
// `neu` whose program and parameters equal those of a running old entry takes
// over that entry's process; every old process not taken over is ended.
void AutostartUebernehmen(TAutostartListe& liste, TAutostartListe neu);
