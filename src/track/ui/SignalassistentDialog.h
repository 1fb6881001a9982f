#pragma once
// The editor's answers to the signal creation: each page of the signal
// placement assistant shown modally as a fresh form, its fields read back
// after "Weiter >>".
#include <string>

#include "track/SignalErzeugen.h"

class QWidget;

class TSignalassistentDialog : public TSignalassistentFragen {
 public:
  TSignalassistentDialog(QWidget* eltern, std::string datenordner)
      : FEltern(eltern), FDatenordner(std::move(datenordner)) {}
  bool Grunddaten(const std::vector<std::string>& betriebsstellen, const std::vector<std::string>& stellwerke,
                  const TSignalAssistent& assistent, bool ankerMarkiert, TSignalGrunddaten& d) override;
  bool Optionen(const TSignalAssistent& assistent, const std::string& signaldatei,
                std::vector<int32_t>& antworten) override;

 private:
  QWidget* FEltern;
  std::string FDatenordner;  // the data folder, where the preview pictures are found
};
