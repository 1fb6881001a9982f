/*
 * Keeps the main window's commands in one constant table and answers from it: the whole list, a
 * single action looked up by its name, and whether an action may be used in a given run state. The
 * order of the rows is the order in the menus, and a row without a caption is a separator. A run
 * state comes in as a number from 0 to 4, is turned into a bit and tested against the mask in the
 * row. The table is fixed at compile time, so the functions keep no state and may be called in any
 * order.
 */
#include "app/HauptfensterAktionen.h"

#include <array>

namespace {

// One bit per run state, so that a row can join its states with "|". Z0 | Z1 | Z2 | Z4 is 1 + 2 +
// 4 + 16 = 23, every state but the running one (8); Z3 | Z4 is 8 + 16 = 24. A further state needs
// its constant here, its bit in the rows that allow it and a higher limit in AktionFreigegeben,
// which refuses numbers above LaufzustandBeendet for such rows. The mask has eight bits, and all
// eight set together equal ImmerFrei.
constexpr uint8_t Z0 = Zustand(LaufzustandInitial), Z1 = Zustand(LaufzustandFahrplanGeladen),
                  Z2 = Zustand(LaufzustandZugGewaehlt), Z3 = Zustand(LaufzustandLaeuft),
                  Z4 = Zustand(LaufzustandBeendet);

// clang-format off
constexpr std::array kAktionen = {
  THauptfensterAktion{"Action_Simulation_FahrplanOeffnen", "Simulation", "Fahrplan öffnen...", 0, Z0 | Z1 | Z2 | Z4, false, true},
  THauptfensterAktion{"Action_Simulation_Start", "Simulation", "Start", 0, Z2 | Z4, false, true},
  THauptfensterAktion{"", "Simulation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Simulation_Zeitraffer", "Simulation", "Zeitraffer", VK_F1, Z3, false, true},
  THauptfensterAktion{"Action_Simulation_Pause", "Simulation", "Pause", VK_F2, Z3, false, true},
  THauptfensterAktion{"Action_Simulation_Autopilot", "Simulation", "Autopilot", VK_F3, Z3, false, true},
  THauptfensterAktion{"Action_Simulation_Zeitsprung", "Simulation", "Zeitsprung", VK_F4, Z3, false, true},
  THauptfensterAktion{"", "Simulation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Simulation_Ende", "Simulation", "Ende 3D-Prozess", VK_Esc, Z3, false, true},
  THauptfensterAktion{"Action_Simulation_Fortsetzen", "Simulation", "Simulation fortsetzen", 0, Z4, false, true},
  THauptfensterAktion{"", "Simulation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Simulation_FahrplanNeustart", "Simulation", "Fahrplan neu starten...", 0, Z3 | Z4, false, true},
  THauptfensterAktion{"", "Simulation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Simulation_Beenden", "Simulation", "Beenden", 0, ImmerFrei, false, true},
  THauptfensterAktion{"", "Simulation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_0", "Simulation", "1", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_1", "Simulation", "2", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_2", "Simulation", "3", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_3", "Simulation", "4", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_4", "Simulation", "5", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Recent_Fahrplan_5", "Simulation", "6", 0, ImmerFrei, false, true},

  THauptfensterAktion{"Action_Konfig_Einstellungen", "Konfiguration", "Einstellungen...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"", "Konfiguration", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_Eingabegeraete", "Konfiguration", "Eingabegeräte...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_AutoZuordnung", "Konfiguration", "Automatische Gerätezuordnung...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_ManuelleZuordnung", "Konfiguration", "Manuelle Gerätezuordnung...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_Netzwerk", "Konfiguration", "Netzwerk...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"", "Konfiguration", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_FstAnzeigen", "Konfiguration", "Führerstandsgrafik anzeigen", VK_F5, Z3, false, true},
  THauptfensterAktion{"Action_Konfig_MenueAusblenden", "Konfiguration", "Menü ausblenden", VK_F6, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_Zugdaten", "Konfiguration", "Zugdaten-Fenster anzeigen", VK_F7, Z3, false, true},
  THauptfensterAktion{"Action_Konfig_Schummelinfo", "Konfiguration", "Schummelinfo anzeigen", VK_F8, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_Fenstergroesse", "Konfiguration", "Fenstergröße auf 1024x768 setzen", 0, ImmerFrei, false, true},
  THauptfensterAktion{"", "Konfiguration", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Konfig_DLR", "Konfiguration", "DLR-UDP-Client...", 0, ImmerFrei, true, false},

  THauptfensterAktion{"Action_Navigation_ZugUebernehmen", "Navigation", "Anderen Zug übernehmen...", 0, Z3, false, true},
  THauptfensterAktion{"", "Navigation", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Navigation_Fuehrerstand", "Navigation", "Standort Führerstand", VK_F9, Z3, false, true},
  THauptfensterAktion{"Action_Navigation_AussenVorne", "Navigation", "Standort Zug-Außenansicht vorne", VK_F11, Z3, false, true},
  THauptfensterAktion{"Action_Navigation_AussenHinten", "Navigation", "Standort Zug-Außenansicht hinten", VK_F12, Z3, false, true},
  THauptfensterAktion{"Action_Navigation_Streckenpunkt", "Navigation", "Standort Streckenpunkt...", VK_F10, Z3, false, true},
  THauptfensterAktion{"Action_Navigation_Streckenplan", "Navigation", "Streckenplan...", 0, Z3 | Z4, false, true},

  THauptfensterAktion{"Action_Fahrplan_Neu", "Fahrplanerstellung", "Neuer Fahrplan", 0, Z0 | Z1 | Z2 | Z4, false, true},
  THauptfensterAktion{"Action_Fahrplan_Editor", "Fahrplanerstellung", "Fahrplan-Editor...", 0, Z0 | Z1 | Z2 | Z4, false, true},
  THauptfensterAktion{"Action_Editor_Landschaft", "Fahrplanerstellung", "Landschafts-Editor...", 0, Z0 | Z1 | Z2 | Z4, false, true},
  THauptfensterAktion{"Action_Editor_Fahrzeug", "Fahrplanerstellung", "Fahrzeug-Editor...", 0, Z0 | Z1 | Z2 | Z4, false, true},
  THauptfensterAktion{"Action_Editor_Fuehrerstand", "Fahrplanerstellung", "Führerstand-Editor...", 0, Z0 | Z1 | Z2 | Z4, false, true},

  THauptfensterAktion{"Action_Hilfe_Debug", "Hilfe", "Debug-Fenster...", 0, ImmerFrei, true, false},
  THauptfensterAktion{"Action_Hilfe_Mehrsprachig", "Hilfe", "Mehrsprachig anlegen...", 0, ImmerFrei, true, true},
  THauptfensterAktion{"Action_Hilfe_Fehlersuche", "Hilfe", "Info und Fehlersuche...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_1000Hz", "Hilfe/Zugsicherung", "1000 Hz", 0, ImmerFrei, true, true},
  THauptfensterAktion{"Action_Hilfe_500Hz", "Hilfe/Zugsicherung", "500 Hz", 0, ImmerFrei, true, true},
  THauptfensterAktion{"Action_Hilfe_2000Hz", "Hilfe/Zugsicherung", "2000 Hz", 0, ImmerFrei, true, true},
  THauptfensterAktion{"", "Hilfe/Zugsicherung", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_LZBAnfang", "Hilfe/Zugsicherung", "LZB-Anfang", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_LZBEnde", "Hilfe/Zugsicherung", "LZB-Ende", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_Screenshot", "Hilfe", "Screenshot", 0, ImmerFrei, true, true},
  THauptfensterAktion{"Action_Hilfe_ObjektBaum", "Hilfe", "Objekt-Baum...", 0, ImmerFrei, true, true},
  THauptfensterAktion{"Action_Hilfe_Stellwerk", "Hilfe", "Stellwerk-Fenster", 0, Z3, false, true},
  THauptfensterAktion{"", "Hilfe", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_Dokumentation", "Hilfe", "Dokumentation...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_Meldungsfenster", "Hilfe", "Meldungsfenster anzeigen", 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_Ergebnis", "Hilfe", "Ergebnis-Fenster...", 0, ImmerFrei, false, true},
  THauptfensterAktion{"", "Hilfe", nullptr, 0, ImmerFrei, false, true},
  THauptfensterAktion{"Action_Hilfe_Info", "Hilfe", "Info...", 0, ImmerFrei, false, true},
};
// clang-format on

}  // namespace

// The span points into the table itself, which lives as long as the program, so callers may keep
// it and the addresses of its rows. Separators are included: a caller has to check Beschriftung
// for nullptr before using it as text.
std::span<const THauptfensterAktion> HauptfensterAktionen() { return kAktionen; }

// Searches the rows from the top and returns the address of the row in the table, not a copy; the
// caller must not free it. Upper and lower case count, as the names are compared character by
// character.
const THauptfensterAktion* HauptfensterAktion(std::string_view name) {
  for (const THauptfensterAktion& a : kAktionen) {
    // Separators all carry the empty name. Testing the caption first keeps them out, so a search
    // for "" gives nullptr and not the first separator.
    if (a.Beschriftung && name == a.Name) return &a;
  }
  return nullptr;
}

// Decides from availability and run state alone. Versteckt plays no part:
// "Action_Hilfe_Screenshot" is hidden at creation and still counts as enabled here. A separator
// gives true, since its row is available and marked ImmerFrei.
bool AktionFreigegeben(const THauptfensterAktion& aktion, uint8_t zustand) {
  // Comes before the state test because such a row may be marked ImmerFrei, as "Action_Konfig_DLR"
  // is, and would otherwise be enabled.
  if (!aktion.Verfuegbar) return false;
  // ImmerFrei is compared as a whole value, so these actions stay enabled even for a state number
  // outside the known range. Any other action is disabled for such a number. The limit also keeps
  // the shift in Zustand() within range: a shift by 32 or more would be undefined where unsigned
  // int has 32 bits.
  if (aktion.Zustaende == ImmerFrei || zustand > LaufzustandBeendet) return aktion.Zustaende == ImmerFrei;
  // Here the state is 0 to 4. "Start" has the mask Z2 | Z4 = 20: in state 2 the bit is 4 and 20 &
  // 4 = 4, so it is enabled; in state 3 the bit is 8 and 20 & 8 = 0, so it is disabled.
  return (aktion.Zustaende & Zustand(zustand)) != 0;
}
