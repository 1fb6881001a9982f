#pragma once
// The game control's keys of a window (Esc and the function keys) act once
// per press: they switch (time jump, time lapse, pause, cab graphic) or
// change the view, and a key held past the keyboard's repeat delay switched
// again and again, twenty times a second: a time jump started with a
// hesitant finger went off before the train was placed.
//
// X repeats a held key as a release and a press with one time stamp. Qt
// marks the press as a repeat only when it has read both together, which it
// often has not: a press of one of those keys with the time stamp of that
// key's last release is taken for a repeat too. Repeats are taken out before
// they reach a shortcut of the window or one of its controls.
class QWidget;

void SpielTastenWiederholungFiltern(QWidget* fenster);
