#pragma once
// A label that shows a file path shortened with "..." to its width: the
// drive, then the ellipsis, then as many folders as fit, then the file
// name. It never sizes itself and never wraps.
#include <QLabel>

#include <functional>

enum class TFileLabelRichtung { drFromLeft, drFromRight };

// The shortened text of `pfad` for the width `breite`, widths measured by
// `textBreite`.
QString PfadKuerzen(const QString& pfad, const QString& separator, TFileLabelRichtung richtung, int breite,
                    const std::function<int(const QString&)>& textBreite);

class TFileLabel : public QLabel {
 public:
  explicit TFileLabel(QWidget* eltern = nullptr);

  void SetFileName(const QString& name);
  const QString& FileName() const { return fileName_; }
  void SetSeparator(const QString& separator);
  void SetDirection(TFileLabelRichtung richtung);
  QSize sizeHint() const override { return minimumSizeHint(); }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Kuerzen();

  QString fileName_;
  QString separator_ = QStringLiteral("\\");
  TFileLabelRichtung richtung_ = TFileLabelRichtung::drFromLeft;
};
