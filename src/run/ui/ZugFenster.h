#pragma once
// The train-data window as the main window wires it: behind the train's
// take-over hook.
#include <cstdint>
#include <functional>
#include <string>

class TFormZugdaten;

// The hook a train calls at take-over (TZug::ZugdatenfensterZeigen): the
// window shows the picture and the two figures, and appears unless
// `ausblenden` says the user keeps it hidden.
std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterRueckruf(
    TFormZugdaten& fenster, std::function<bool()> ausblenden);
