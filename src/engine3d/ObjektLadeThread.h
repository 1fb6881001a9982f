#pragma once
// The one background loader of the scene. It takes frames from the object
// list's queue, loads them and queues the files they link. Only creating and
// loading the object runs on the thread; every change of the queue, taking a
// frame into `Laedt` and the closing step of each load (its children, its
// final state) run on the main thread (synchronised), so the walk never meets
// a half-loaded subtree nor a field the thread writes.
#include <atomic>
#include <thread>

class TObjektListe;
class TRovu3DFrame;

class TObjektLadeThread {
 public:
  explicit TObjektLadeThread(TObjektListe& liste);
  // Joins the thread; it must have ended or been told to stop.
  ~TObjektLadeThread();
  TObjektLadeThread(const TObjektLadeThread&) = delete;
  TObjektLadeThread& operator=(const TObjektLadeThread&) = delete;

  // False when the system refused the thread (reported).
  bool Starten();
  // Tells the thread to empty the queue without loading further frames.
  void Abbrechen() { abbrechen_.store(true); }

 private:
  void Ausfuehren();
  void NameSetzen();
  void AbbruchPruefen();
  void ErstenEntfernen();
  void Einreihen();

  TObjektListe& liste_;
  TRovu3DFrame* Aktuell = nullptr;
  std::atomic<bool> Abbruch{false};
  std::atomic<bool> abbrechen_{false};
  std::thread thread_;
};
