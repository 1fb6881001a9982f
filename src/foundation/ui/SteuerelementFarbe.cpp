/*
 * Recolours a widget's background by its enabled state, for controls that call it on creation and
 * on EnabledChange.
 */
#include "foundation/ui/SteuerelementFarbe.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void FreigabeFarbeAnwenden(QWidget* s) {
  QPalette p = s->palette();
  // Taken from the application, since the widget's own palette already holds the colour of an
  // earlier call.
  const QPalette standard = QApplication::palette(s);
  const QColor farbe = s->isEnabled() ? standard.color(QPalette::Active, QPalette::Base)
                                      : standard.color(QPalette::Active, QPalette::Button);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(g, QPalette::Base, farbe);
  s->setPalette(p);
}
