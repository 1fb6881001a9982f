/*
 * Shows the lines of a TMeldungsListe in a Qt list view and lets a popup menu filter, save and
 * clear them. The message list holds the data; when it reports a change, the model resets and the
 * delegate paints the rows again from text and severity. Ticks run both ways: a toggled action
 * goes to HakenSetzen, and a filter change in the list comes back through AktionenAbgleichen. The
 * two free functions at the end connect the main thread's queue to Qt's event loop and route
 * warning texts into a message box.
 */
#include "foundation/ui/ListBoxIcon.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <cstdio>

#include "foundation/RovuMeldungen.h"
#include "platform/fs/AtomicSave.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

constexpr int kBildGroesse = 16;

// A coloured disc per severity: fatal, warning, information, help, diagnostics.
QList<QIcon> StandardBilder() {
  // The index is the severity, so entry 0 is a transparent placeholder and the red of fatal errors
  // stands at 1.
  const QColor farben[] = {Qt::transparent, QColor(190, 0, 0), QColor(235, 150, 0), QColor(0, 90, 200),
                           QColor(0, 150, 60), QColor(120, 120, 120)};
  QList<QIcon> bilder;
  for (const QColor& farbe : farben) {
    QPixmap bild(kBildGroesse, kBildGroesse);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(Qt::NoPen);
    maler.setBrush(farbe);
    maler.drawEllipse(QRectF(1, 1, kBildGroesse - 2, kBildGroesse - 2));
    bilder.push_back(QIcon(bild));
  }
  return bilder;
}

// The order matters: text i belongs to tick i and to severity i + 1.
const char* const kPopupTexte[] = {"Fatale Fehler anzeigen", "Warnungen anzeigen", "Infomeldungen anzeigen",
                                   "Hilfe anzeigen", "Meldungen für Fehlersuche anzeigen"};

}  // namespace

// The lines of the message list as rows: row 0 is the newest.
class TListBoxIcon::Modell : public QAbstractListModel {
 public:
  Modell(const TMeldungsListe& meldungen, QObject* parent) : QAbstractListModel(parent), meldungen_(meldungen) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(meldungen_.Anzahl());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const size_t zeile = static_cast<size_t>(index.row());
    if (!index.isValid() || zeile >= meldungen_.Anzahl()) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(meldungen_.AnzeigeText(zeile));
    if (role == Qt::UserRole) return static_cast<int>(meldungen_.Schwere(zeile));
    return {};
  }
  // Makes attached views read the rows afresh. A reset also drops the selection and the current
  // row.
  void Neu() {
    beginResetModel();
    endResetModel();
  }

 private:
  const TMeldungsListe& meldungen_;
};

// Draws a line on white: the severity's picture at the left, the text in black.
class TListBoxIcon::Zeichner : public QStyledItemDelegate {
 public:
  explicit Zeichner(TListBoxIcon& liste) : QStyledItemDelegate(&liste), liste_(liste) {}

  // Ignores option.state, so a selected row looks like the others. save() and restore() keep the
  // pen set here from reaching the next row.
  void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    maler->save();
    maler->fillRect(option.rect, Qt::white);
    int textLinks = option.rect.left();
    const QList<QIcon>& bilder = liste_.Bilder();
    if (!bilder.isEmpty()) {
      const int schwere = index.data(Qt::UserRole).toInt();
      // A severity without a picture leaves its space blank; the text still moves right by 20
      // pixels, so the lines stay aligned. With an empty picture list the text starts at the edge.
      if (schwere >= 0 && schwere < bilder.size()) {
        bilder[schwere].paint(maler, QRect(option.rect.left() + 2, option.rect.top(), kBildGroesse, kBildGroesse));
      }
      textLinks += kBildGroesse + 4;
    }
    maler->setPen(Qt::black);
    maler->drawText(QRect(textLinks, option.rect.top(), option.rect.right() - textLinks, option.rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    maler->restore();
  }
  // Adds the 20 pixels by which paint() moves the text and keeps a row at least 18 high; the two
  // methods have to change together.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width() + kBildGroesse + 4, std::max(text.height(), kBildGroesse + 2)};
  }

 private:
  const TListBoxIcon& liste_;
};

TListBoxIcon::TListBoxIcon(QWidget* parent)
    : QListView(parent), meldungen_(std::make_unique<TMeldungsListe>()), bilder_(StandardBilder()) {
  modell_ = new Modell(*meldungen_, this);
  setModel(modell_);
  setItemDelegate(new Zeichner(*this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);

  // The number given to MenuepunkteSetzen includes the separator: five filters, the separator and
  // two commands make 8, so the menu has to be complete by then.
  popup_ = new QMenu(this);
  for (const char* text : kPopupTexte) {
    QAction* aktion = popup_->addAction(QString::fromUtf8(text));
    aktion->setCheckable(true);
    filterAktionen_.push_back(aktion);
  }
  popup_->addSeparator();
  QAction* speichern = popup_->addAction(QStringLiteral("Speichern unter..."));
  QAction* leeren = popup_->addAction(QStringLiteral("Meldungen leeren"));

  // Until stored filters are loaded, fatal errors and warnings are shown.
  meldungen_->MenuepunkteSetzen(static_cast<size_t>(popup_->actions().size()));
  meldungen_->HakenSetzen(0, true);
  meldungen_->HakenSetzen(1, true);
  AktionenAbgleichen();
  for (int i = 0; i < filterAktionen_.size(); ++i) {
    connect(filterAktionen_[i], &QAction::toggled, this,
            [this, i](bool an) { meldungen_->HakenSetzen(static_cast<size_t>(i), an); });
  }
  connect(leeren, &QAction::triggered, this, [this] { meldungen_->Leeren(); });
  connect(speichern, &QAction::triggered, this, [this] {
    const QString datei = QFileDialog::getSaveFileName(this, QStringLiteral("Speichern unter..."), {},
                                                       QStringLiteral("Text (*.txt);;(*.*) (*)"));
    if (!datei.isEmpty() && !Speichern(datei)) {
      MeldungAusgeben(datei.toStdString(), "Meldungen konnten nicht gespeichert werden", 2);
    }
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position relative to its viewport, so the viewport maps it to the
  // screen.
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popup_->popup(viewport()->mapToGlobal(pos)); });

  meldungen_->BeiAenderung = [this] { modell_->Neu(); };
  meldungen_->BeiNeuerZeile = [this] {
    if (parentWidget()) parentWidget()->setVisible(true);
  };
  meldungen_->BeiFilterAenderung = [this] { AktionenAbgleichen(); };
}

TListBoxIcon::~TListBoxIcon() {
  // The reports stop coming here before the window parts go.
  meldungen_->BeiAenderung = nullptr;
  meldungen_->BeiNeuerZeile = nullptr;
  meldungen_->BeiFilterAenderung = nullptr;
  // The model is a child that the base class deletes later, and it still refers to the list, so
  // nothing may ask for its rows after this.
  meldungen_.reset();
}

void TListBoxIcon::Anmelden() { MeldungslisteSetzen(meldungen_.get()); }

void TListBoxIcon::BilderSetzen(const QList<QIcon>& bilder) {
  bilder_ = bilder;
  viewport()->update();
}

QAction* TListBoxIcon::FilterAktion(int schwere) const {
  // Severities count from 1, the actions from 0: severity 1 gives entry 0, severity 5 entry 4, and
  // 0 or 6 gives nullptr.
  return schwere >= 1 && schwere <= filterAktionen_.size() ? filterAktionen_[schwere - 1] : nullptr;
}

void TListBoxIcon::FilterSpeichern(const std::string& anwendung, bool ini) const {
  meldungen_->FilterSpeichern(anwendung, ini);
}

void TListBoxIcon::FilterLaden(const std::string& anwendung, bool ini) { meldungen_->FilterLaden(anwendung, ini); }

bool TListBoxIcon::Speichern(const QString& datei) const {
  return platform::atomicSave(datei.toStdString(), meldungen_->Text());
}

void TListBoxIcon::AktionenAbgleichen() {
  for (int i = 0; i < filterAktionen_.size(); ++i) {
    // Without the blocker setChecked would emit toggled and write the tick back into the list it
    // was just read from.
    const QSignalBlocker sperre(filterAktionen_[i]);
    filterAktionen_[i]->setChecked(meldungen_->Haken(static_cast<size_t>(i)));
  }
}

void HauptthreadPumpeEinrichten() {
  platform::MainThreadQueue::instance().setMainThread();
  platform::MainThreadQueue::instance().setWakeup([] {
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // The queued call runs from the event loop in the thread of the application object, not in
      // the thread that woke it. Without an application object the wakeup does nothing.
      QMetaObject::invokeMethod(app, [] { platform::MainThreadQueue::instance().drain(); }, Qt::QueuedConnection);
    }
  });
}

void WarnungsFensterEinrichten() {
  // The text is captured by value for the queued call, since the box may open after this handler
  // has returned.
  WarnungsFensterSetzen([](const std::string& text) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return;
    }
    // From another thread the box waits for the main thread's pump.
    platform::MainThreadQueue::instance().post(
        [text] { QMessageBox::warning(nullptr, QStringLiteral("Warnung"), QString::fromStdString(text)); });
  });
}
