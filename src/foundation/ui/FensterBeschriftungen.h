#pragma once
// The captions of the program's windows, as lines for the translators'
// template that TMehrsprachig::Exportieren writes after the table:
// "<window>.<component>.Caption = <text>", ".Hint = " and ".Item = " lines,
// and an empty line after each window.
#include <string>
#include <vector>

class QWidget;

// The lines of the given windows, in the given order. Per window, in child
// order: push buttons (caption, hint when set), radio buttons, labels and
// group boxes (caption), labelled edits (the caption of their buddy label),
// radio groups (a named button group of radio buttons: the title of the group
// box holding it, then one item per button) and actions (caption, hint when
// set). Windows and components without a name, Qt's own parts ("qt_" names)
// and child windows are left out; a radio group's buttons and box appear only
// as the group.
std::vector<std::string> FensterBeschriftungen(const std::vector<QWidget*>& fenster);

// The lines of every named window of the application, ordered by name (Qt
// keeps no creation order of its windows). File dialogs are not windows of
// the program and are left out.
std::vector<std::string> FensterBeschriftungen();
