#pragma once
// A serial port used through its modem control lines alone: the program
// sets DTR and RTS and reads CTS; no byte passes the data lines. The Linux
// backend opens a tty at 9600 baud, 8 data bits, no parity, one stop bit,
// without flow control, and drives the lines with TIOCMBIS, TIOCMBIC and
// TIOCMGET. Tests install a fake backend (SerialFake.h).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::input {

class SerialLines {
 public:
  virtual ~SerialLines() = default;
  // False when the port refused (it was unplugged or failed).
  virtual bool setDtr(bool on) = 0;
  virtual bool setRts(bool on) = 0;
  // The CTS line; none when the port could not be read.
  virtual std::optional<bool> cts() = 0;
};

// Names the ports the tty backend offers, comma-separated, in place of all
// the machine has ("" offers none).
inline constexpr const char* kPortsVariable = "ROVU_SERIAL_PORTS";

class SerialBackend {
 public:
  virtual ~SerialBackend() = default;
  // The serial ports of the machine by name ("ttyS0", "ttyUSB0"), in order;
  // for the tty backend those of kPortsVariable when it is set.
  virtual std::vector<std::string> ports() = 0;
  // The ports were named by the user (kPortsVariable), so a device may be
  // looked for on each; else only a port chosen for the device may be opened,
  // as opening one drives its modem lines.
  virtual bool portsChosen() const = 0;
  // Opens a port by name (or by a device path starting with "/"); nullptr
  // with the reason in `error` when it cannot be opened or has no modem lines.
  virtual std::unique_ptr<SerialLines> open(const std::string& port, std::string& error) = 0;
};

// The backend in use: the tty backend unless a test installed another.
SerialBackend& serialBackend();
// Installs `backend` (not owned); nullptr restores the tty backend.
void setSerialBackend(SerialBackend* backend);

}  // namespace platform::input
