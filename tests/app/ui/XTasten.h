#pragma once
// Keys pressed on the X server as a person presses them, through XTest: the
// key goes down now and comes up after the held time, whatever the program's
// frames do meanwhile. The window with the input focus receives them.
#include <string>

class TXTasten {
 public:
  // Connects to the display of $DISPLAY; `Bereit` tells whether it could.
  TXTasten();
  ~TXTasten();
  TXTasten(const TXTasten&) = delete;
  TXTasten& operator=(const TXTasten&) = delete;

  bool Bereit() const { return anzeige_ != nullptr; }
  // The key of that X key name ("space", "KP_Enter", "F1") pressed and let go
  // after `halten` seconds; false for an unknown name.
  bool Tippen(const std::string& name, double halten);
  // The X window that has the keyboard now: the server's input focus (0
  // without a connection, 1 for the pointer's window).
  unsigned long Fokus() const;

 private:
  void* anzeige_ = nullptr;
};
