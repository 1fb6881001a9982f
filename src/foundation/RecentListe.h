#pragma once
// The list of recently used files, shown as a fixed set of menu actions.
#include <cstdint>
#include <string>
#include <vector>

// What the recent-file list needs of one menu action of its owner.
class TRecentAktion {
 public:
  virtual ~TRecentAktion() = default;
  virtual std::string Name() const = 0;
  virtual void Anzeigen(bool sichtbar, bool aktiv, const std::string& beschriftung, const std::string& hinweis) = 0;
};

// The recently used files, newest first, shown on a fixed set of actions
// named "Action_Recent_" + Aktionsname + "_" + position.
class TRecentListe {
 public:
  explicit TRecentListe(std::string listenname);

  // Binds the list to those of `aktionen` whose names belong to it; an
  // action whose position lies beyond the list is hidden.
  void ActionsZuordnen(const std::string& aktionsname, int32_t maxAnzahl, const std::vector<TRecentAktion*>& aktionen);
  // Puts a file (relative to the data folder) at the top.
  void Hinzufuegen(const std::string& dateiname);
  // Shows the entries on the actions; an entry whose file is missing is
  // shown disabled.
  void Aktualisieren();

  // Keep the entries from one run of the program to the next, under the key
  // "Software\Rovu3\" + Listenname + "\Recent" (values Aktionsname + position).
  // Laden after ActionsZuordnen, which empties the list.
  void Laden(bool ini);
  void Speichern(bool ini) const;

  std::string Aktionsname;
  int32_t MaxAnzahl = 0;
  std::vector<std::string> Eintraege;
  std::vector<TRecentAktion*> Aktionen;
  std::string Listenname;
};
