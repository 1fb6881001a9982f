#pragma once
// Saves that belong together, such as a timetable and its train files. While
// a save operation lives on a thread, every data file that thread saves is
// only staged ("name~"), unless it holds those contents already (then it is
// not written again); the outermost operation's Abschliessen puts them all
// in place, in the order they were saved, or, when any could not be written
// or put in place, none: every file already replaced gets its old contents
// back, and every object saved gets back what it asked for with
// BeiFehlschlag (its old name, mostly).
//
// An operation made while another lives on the same thread joins it: its
// Abschliessen does nothing, the outermost one decides.
//
// The main file (the timetable, not its trains) is the one named with
// HauptdateiSetzen, else the file staged last. A save cut off while it
// writes or puts in place its files is settled by the next load or save of
// the main file (Bereinigen).
//
// From HauptdateiSetzen (or its first file) on, the operation holds the
// folders of its files against every other program and thread that saves or
// loads there; one that finds them held by another program waits a bounded
// time and then fails, saying so, with every file as it was.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SaveGroup;
enum class GroupSettlement;
}

class TSpeicherVorgang {
 public:
  TSpeicherVorgang();
  ~TSpeicherVorgang();
  TSpeicherVorgang(const TSpeicherVorgang&) = delete;
  TSpeicherVorgang& operator=(const TSpeicherVorgang&) = delete;

  // The outermost operation living on this thread, or none.
  static TSpeicherVorgang* Aktuell();

  // Settles what a save whose main file is `hauptdatei` (a full path) left
  // when it was cut off: when any file was not yet replaced and every
  // replaced one still has its old contents kept aside, every file gets its
  // old contents back; else, when every file not yet replaced still has its
  // "~" file, the save is completed; else nothing is changed. Files changed
  // by hand since, and files this save did not write or replace on this
  // disk, are left as they are. Reported once, naming every file put back,
  // put in place, removed or left. Any thread may call it. False when
  // another program held the files' folder beyond the wait (reported).
  static bool Bereinigen(const std::filesystem::path& hauptdatei);

  // Who holds the folder of `datei`, as far as the system tells: "Ein
  // anderes Programm speichert gerade im Ordner von <datei> (Prozess 4711,
  // „rovu“)", or that it loads there, or that this program itself does.
  static std::string OrdnerBelegt(const std::filesystem::path& datei);

 private:
  // Bereinigen, giving what the settlement found; before a save one that
  // cannot be settled is not said (the save takes its place).
  static platform::GroupSettlement BereinigenUndSagen(const std::filesystem::path& hauptdatei, bool vorSpeichern);

 public:

  // The outermost: names the main file before anything is staged, so that a
  // save cut off while it writes leaves nothing behind after the next load,
  // takes its folder and settles what an earlier save of it left.
  void HauptdateiSetzen(const std::filesystem::path& hauptdatei);

  // Stages a file; false (with the reason) when it cannot be written, which
  // also makes the whole operation fail.
  bool Bereitstellen(const std::filesystem::path& pfad, std::string_view inhalt, std::string& fehler);
  // Makes the whole operation fail; the first reason given is kept.
  void FehlerMerken(const std::string& fehler);
  // Run, newest first, when the operation fails after the call.
  void BeiFehlschlag(std::function<void()> zuruecksetzen);
  // The outermost: puts every staged file in place, or none (reported);
  // true when all are in place. A joined one: true.
  bool Abschliessen();
  // Why the operation failed: the file and the reason.
  const std::string& Fehler() const;
  // Whether a failure (as Fehler gives it) left the new contents in place:
  // a single file was replaced, but the disk did not confirm its folder.
  // Its text then says so, and the old file is no longer there to keep.
  static bool NeueFassungSteht(const std::string& fehler);

 private:
  TSpeicherVorgang* FAeusserer = nullptr;
  std::unique_ptr<platform::SaveGroup> FGruppe;
  std::vector<std::function<void()>> FZuruecksetzen;
  std::string FFehler;
  bool FAbgeschlossen = false;
};
