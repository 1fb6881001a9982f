#pragma once
// The network window "Netzwerk": the machine's addresses to listen on (each
// with a tick), the port, starting and stopping the server, its state and
// the connected clients. It owns the network for the program's life.
#include <QDialog>

#include <functional>

#include "network/RovuNetzwerk.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFormRovuNetzwerk : public QDialog {
 public:
  explicit TFormRovuNetzwerk(QWidget* parent = nullptr);
  ~TFormRovuNetzwerk() override;

  // Creates the received-packet queue with the settings' size.
  void FifoErzeugen();
  // "Server starten": the ticked addresses at the field's port.
  void ServerStarten();
  // "Server stoppen"; false (and "Error stopping server") when it still runs.
  bool ServerStoppen();
  // Rebuilds the client list ("Liste aktualisieren").
  void ListeAktualisieren();
  void StatusAnzeigen();

  TRovuNetzwerk Netzwerk;
  // The program's settings (queue sizes, send interval; the messages' friction
  // and the like); handed by the owner, who may replace them. Without them
  // the network keeps its defaults.
  std::function<TSimEinstellungen*()> Programmeinstellungen;

  QLabel* LabelStatus = nullptr;
  QListWidget* ListBoxIPAdressen = nullptr;
  QLineEdit* EditPort = nullptr;
  QListWidget* ListBoxClients = nullptr;
  QPushButton* ButtonStarten = nullptr;
  QPushButton* ButtonStoppen = nullptr;
  QPushButton* ButtonAktualisieren = nullptr;
  QPushButton* ButtonSchliessen = nullptr;

 private:
  void EinstellungenUebernehmen();
  void ClientZeigen();
};
