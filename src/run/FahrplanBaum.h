#pragma once
// The tree views the timetable and its entries fill (the main window's train
// tree, the timetable editor's train and module trees). The window layer
// implements it on its own tree control; nodes are its own type.
#include <cstdint>
#include <string>

class TBaumknoten;

class TFahrplanBaum {
 public:
  virtual ~TFahrplanBaum() = default;
  virtual void Leeren() = 0;
  // A node below `eltern` (a root node when none) with its image and the
  // object it carries (none for a node without data).
  virtual TBaumknoten* KnotenHinzufuegen(TBaumknoten* eltern, const std::string& text, int32_t bild,
                                         void* daten) = 0;
  // Expands the root node with all its children.
  virtual void Aufklappen(TBaumknoten* knoten) = 0;
};
