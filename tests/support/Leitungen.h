#pragma once
// Hosts of their own on this machine, each joined to one server host by a
// line of ours: every host is a network namespace, every line a pair of tun
// devices whose IP packets a thread carries across after the line's delay,
// or drops while its cable is pulled. The drop is silent, as on a real
// cable: the senders' systems see their segments go unanswered and back off
// their retransmissions, as they do when a desk's WLAN or VPN drops.
// Sockets are made in a host by a thread that has entered it (see Im);
// once made, any thread may use them.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class Leitungen {
 public:
  // A server host and one desk host for each delay: the line to desk host i
  // carries each packet across after laufzeiten[i], each way. None when the
  // system refuses (`fehler` says what); `verweigert` then tells whether it
  // refused for want of rights, which a namespace of the user's own may
  // have (see InEigenemNamensraum).
  static std::unique_ptr<Leitungen> Aufbauen(const std::vector<std::chrono::milliseconds>& laufzeiten,
                                             std::string& fehler, bool& verweigert);
  ~Leitungen();
  Leitungen(const Leitungen&) = delete;
  Leitungen& operator=(const Leitungen&) = delete;

  static constexpr size_t kServer = SIZE_MAX;
  // Runs `f` on a thread in the server host (kServer) or in desk host i,
  // and waits for it; false when the thread could not enter the host.
  bool Im(size_t host, const std::function<void()>& f);
  // The server's address on line i, and desk host i's.
  static std::string ServerAdresse(size_t i);
  static std::string PultAdresse(size_t i);
  // Nothing crosses line i from now on, what is on it included; then again.
  // `richtung` pulls one way only, as a link that is dead one way.
  enum class Richtung { Beide, ZumPult, ZumServer };
  void Ziehen(size_t i, Richtung richtung = Richtung::Beide);
  void Stecken(size_t i);
  // Line i loses this share of the packets each way (by a fixed seed, so
  // that runs repeat).
  void Verlust(size_t i, double anteil);

 private:
  struct Linie;
  Leitungen() = default;
  void Tragen();
  std::vector<std::unique_ptr<Linie>> linien_;
  int serverNs_ = -1;
  int wecker_ = -1;
  std::atomic<bool> ende_{false};
  std::thread traeger_;
};

// For a test that needs Leitungen and was refused them for want of rights:
// runs the test program again with only the test `name` (its full gtest
// name), as the root of a user namespace of its own where the system lets
// an ordinary user have one. Returns the program's exit status, with what
// it printed in `ausgabe`; -1 with the reason there when no such namespace
// can be had (or the test runs in one already).
int InEigenemNamensraum(const std::string& name, std::string& ausgabe);

}  // namespace testsupport
