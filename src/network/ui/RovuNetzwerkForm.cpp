/*
 * Puts a window in front of the network object it owns: the controls supply addresses and port,
 * and the labels, buttons and client list are redrawn from what the network reports. Settings are
 * fetched again before the queue is created and before each server start, because the owner may
 * have replaced them. Client changes arrive through a callback that only queues a redraw, so
 * widgets are touched on the main thread alone. The destructor detaches that callback before it
 * stops the server.
 */
#include "network/ui/RovuNetzwerkForm.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/RovuMeldungen.h"
#include "foundation/SimEinstellungen.h"
#include "platform/net/Tcp.h"
#include "platform/thread/MainThreadQueue.h"

TFormRovuNetzwerk::TFormRovuNetzwerk(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormRovuNetzwerk"));
  setWindowTitle(QStringLiteral("Netzwerk"));

  LabelStatus = new QLabel(this);
  LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
  QFont fett = LabelStatus->font();
  fett.setBold(true);
  LabelStatus->setFont(fett);

  ListBoxIPAdressen = new QListWidget(this);
  ListBoxIPAdressen->setObjectName(QStringLiteral("ListBoxIPAdressen"));
  std::vector<std::string> adressen = platform::net::localAddresses();
  // The loopback address is put first when the machine's list lacks it, so it can be chosen even
  // without a network.
  if (std::find(adressen.begin(), adressen.end(), "127.0.0.1") == adressen.end())
    adressen.insert(adressen.begin(), "127.0.0.1");
  for (const std::string& a : adressen) {
    auto* eintrag = new QListWidgetItem(QString::fromStdString(a), ListBoxIPAdressen);
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
    eintrag->setCheckState(Qt::Checked);
  }

  EditPort = new QLineEdit(QStringLiteral("1436"), this);
  EditPort->setObjectName(QStringLiteral("EditPort"));
  // The validator restrains typing only; an empty field still gets through, which is why
  // ServerStarten checks the number again.
  EditPort->setValidator(new QIntValidator(0, 65535, EditPort));

  ListBoxClients = new QListWidget(this);
  ListBoxClients->setObjectName(QStringLiteral("ListBoxClients"));

  ButtonStarten = new QPushButton(QStringLiteral("Server starten"), this);
  ButtonStoppen = new QPushButton(QStringLiteral("Server stoppen"), this);
  ButtonAktualisieren = new QPushButton(QStringLiteral("Liste aktualisieren"), this);
  ButtonSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonStarten->setObjectName(QStringLiteral("ButtonStarten"));
  ButtonStoppen->setObjectName(QStringLiteral("ButtonStoppen"));
  ButtonAktualisieren->setObjectName(QStringLiteral("ButtonAktualisieren"));
  ButtonSchliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Return in the port field
  // could then click one of these three.
  ButtonStarten->setAutoDefault(false);
  ButtonStoppen->setAutoDefault(false);
  ButtonAktualisieren->setAutoDefault(false);

  auto* raster = new QGridLayout;
  raster->addWidget(new QLabel(QStringLiteral("IP-Adressen"), this), 0, 0);
  raster->addWidget(new QLabel(QStringLiteral("Clients"), this), 0, 1);
  raster->addWidget(ListBoxIPAdressen, 1, 0);
  raster->addWidget(ListBoxClients, 1, 1);
  auto* portZeile = new QHBoxLayout;
  portZeile->addWidget(new QLabel(QStringLiteral("Port"), this));
  portZeile->addWidget(EditPort);
  raster->addLayout(portZeile, 2, 0);
  raster->addWidget(ButtonAktualisieren, 2, 1);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(ButtonStarten);
  knoepfe->addWidget(ButtonStoppen);
  knoepfe->addStretch();
  knoepfe->addWidget(ButtonSchliessen);
  auto* spalte = new QVBoxLayout(this);
  spalte->addWidget(LabelStatus);
  spalte->addLayout(raster);
  spalte->addLayout(knoepfe);
  resize(520, 320);

  connect(ButtonStarten, &QPushButton::clicked, this, [this] { ServerStarten(); });
  connect(ButtonStoppen, &QPushButton::clicked, this, [this] { ServerStoppen(); });
  connect(ButtonAktualisieren, &QPushButton::clicked, this, [this] { ListeAktualisieren(); });
  connect(ButtonSchliessen, &QPushButton::clicked, this, [this] { close(); });
  connect(ListBoxClients, &QListWidget::itemDoubleClicked, this, [this] { ClientZeigen(); });

  // Clients come and go in their connections' threads; the list is redrawn
  // on the main thread.
  Netzwerk.ListeGeaendertSetzen([fenster = QPointer<TFormRovuNetzwerk>(this)] {
    // The guarded pointer is tested when the queued job runs, not when it is posted: a window
    // destroyed in between leaves it null and the job does nothing.
    platform::MainThreadQueue::instance().post([fenster] {
      if (fenster) fenster->ListeAktualisieren();
    });
  });
  StatusAnzeigen();
}

TFormRovuNetzwerk::~TFormRovuNetzwerk() {
  // Detached first, so that connections ending while the server stops no longer queue redraws for
  // a window that is going away.
  Netzwerk.ListeGeaendertSetzen(nullptr);
  Netzwerk.ServerStoppen();
}

void TFormRovuNetzwerk::EinstellungenUebernehmen() {
  TSimEinstellungen* einstellungen = Programmeinstellungen ? Programmeinstellungen() : nullptr;
  // Set before the null test, so that the context does not keep a pointer to settings the owner
  // has withdrawn. The sizes and the interval below then stay at their last values.
  Netzwerk.Kontext.Einstellungen = einstellungen;
  if (!einstellungen) return;
  // One setting sizes both the receive and the send queue.
  Netzwerk.FifoKapazitaet = einstellungen->NetzwerkFiFoPuffer;
  Netzwerk.SendeKapazitaet = einstellungen->NetzwerkFiFoPuffer;
  Netzwerk.SendeIntervall = einstellungen->NetzwerkSendeIntervall;
}

void TFormRovuNetzwerk::FifoErzeugen() {
  EinstellungenUebernehmen();
  Netzwerk.FifoErzeugen();
}

void TFormRovuNetzwerk::ServerStarten() {
  EinstellungenUebernehmen();
  std::vector<std::string> adressen;
  for (int i = 0; i < ListBoxIPAdressen->count(); ++i) {
    const QListWidgetItem* eintrag = ListBoxIPAdressen->item(i);
    if (eintrag->checkState() == Qt::Checked) adressen.push_back(eintrag->text().toStdString());
  }
  bool zahl = false;
  const int port = EditPort->text().toInt(&zahl);
  // Port 0 is accepted here; StatusAnzeigen later shows the port the network reports, if that is
  // not 0.
  if (!zahl || port < 0 || port > 65535) {
    MeldungAusgeben(EditPort->text().toStdString(), "Ungültiger Port", 2);
  } else {
    Netzwerk.ServerStarten(adressen, static_cast<uint16_t>(port));
  }
  // Runs after a refused port or a failed start too, since the display follows ServerAktiv and not
  // the click.
  StatusAnzeigen();
}

bool TFormRovuNetzwerk::ServerStoppen() {
  // The result is held back until the list and the state are redrawn, so the window is also right
  // when stopping failed.
  const bool ok = Netzwerk.ServerStoppen();
  ListeAktualisieren();
  StatusAnzeigen();
  return ok;
}

void TFormRovuNetzwerk::ListeAktualisieren() {
  Netzwerk.ListeAktualisieren();
  ListBoxClients->clear();
  const std::vector<std::string> liste = Netzwerk.ClientListe();
  // The number shown is the index in ClientListe, counted from 0: the second client appears as
  // "1.: " and its name. ClientZeigen passes the row back as that same index, so rows must stay in
  // this order.
  for (size_t i = 0; i < liste.size(); ++i)
    ListBoxClients->addItem(QString::number(i) + QStringLiteral(".: ") + QString::fromStdString(liste[i]));
}

void TFormRovuNetzwerk::StatusAnzeigen() {
  const bool aktiv = Netzwerk.ServerAktiv();
  LabelStatus->setText(aktiv ? QStringLiteral("Server läuft") : QStringLiteral("Server gestoppt"));
  QPalette farben = LabelStatus->palette();
  farben.setColor(QPalette::WindowText, aktiv ? QColor(0, 128, 0) : QColor(255, 0, 0));
  LabelStatus->setPalette(farben);
  // Exactly one of the two buttons is enabled, so a running server cannot be started again from
  // here.
  ButtonStarten->setEnabled(!aktiv);
  ButtonStoppen->setEnabled(aktiv);
  if (aktiv && Netzwerk.Port() != 0) EditPort->setText(QString::number(Netzwerk.Port()));
}

void TFormRovuNetzwerk::ClientZeigen() {
  const int zeile = ListBoxClients->currentRow();
  // Without a current row the list gives -1, which the cast below would turn into a huge index.
  if (zeile < 0) return;
  QMessageBox::information(this, windowTitle(),
                           QString::fromStdString(Netzwerk.AngeforderteDaten(static_cast<size_t>(zeile))));
}
