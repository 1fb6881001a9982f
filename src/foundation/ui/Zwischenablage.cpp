/*
 * Carries records through the clipboard as text. Copying formats the record and replaces the
 * clipboard's content; pasting fetches the text first, then hands it to the parser for that record
 * type.
 */
#include "foundation/ui/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void TextKopieren(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// The clipboard text, or false when it holds none.
bool TextHolen(std::string& text) {
  // The clipboard owns this object, so the text is copied out at once and the pointer not kept.
  const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
  if (!daten || !daten->hasText()) return false;
  text = daten->text().toStdString();
  return true;
}

template <typename T>
bool Einfuegen(T& ziel, bool (*lesen)(std::string_view, T&)) {
  std::string text;
  // Without text the parser is not called, which leaves the target untouched.
  return TextHolen(text) && lesen(text, ziel);
}

}  // namespace

void VektorKopieren(const platform::gfx::Vector3& v) { TextKopieren(VektorText(v)); }
void PositionKopieren(const TPositionWinkel& pos) { TextKopieren(PositionText(pos)); }
void VertexKopieren(const TVertexWerte& vertex) { TextKopieren(VertexText(vertex)); }

bool VektorEinfuegen(platform::gfx::Vector3& v) { return Einfuegen(v, &VektorAusText); }
bool PositionEinfuegen(TPositionWinkel& pos) { return Einfuegen(pos, &PositionAusText); }
bool VertexEinfuegen(TVertexWerte& vertex) { return Einfuegen(vertex, &VertexAusText); }
