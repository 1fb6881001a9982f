#pragma once
// What the vehicle's coordinator needs of particular kinds of brake and drive
// beyond their base classes. The concrete kinds derive from their base class
// and from the role they play here (the compressor from TBremseBasis and
// TLuftpresserRolle, for example); the coordinator finds the role by a cast,
// so it neither knows nor links the concrete classes.
#include <cstdint>

struct TBediendaten;

// The compressor with the driver's brake valve.
class TLuftpresserRolle {
 public:
  virtual ~TLuftpresserRolle() = default;
  // Reads the brake-valve group, the braking demands, the equaliser and the
  // compressor-off flag of the control record.
  virtual void BediendatenSetzen(const TBediendaten& daten, float DruckHll) = 0;
  // The running byte (its top bit may carry a flag of the compressor's own).
  virtual uint8_t Laeuft() = 0;
  // The main reservoir's volume, l; the coordinator adds it to the vehicle's
  // main-reservoir side.
  virtual float VolumenHauptluftbehaelter() = 0;
};

// The direct brake with its independent brake valve.
class TBremseLuftDirektRolle {
 public:
  virtual ~TBremseLuftDirektRolle() = default;
  virtual void BediendatenSetzen(const TBediendaten& daten, float DruckHBL) = 0;
};

// The magnetic track brake; its current force is its Bremskraft.
class TBremseMgRolle {
 public:
  virtual ~TBremseMgRolle() = default;
  virtual void BediendatenSetzen(const TBediendaten& daten, float DruckHll) = 0;
};

// The indirect air brakes (also the graduated-release ones).
class TBremseLuftIndirektRolle {
 public:
  virtual ~TBremseLuftIndirektRolle() = default;
  virtual float DruckHilfsluftbehaelter() = 0;
};

// The multi-release brakes with their A chamber.
class TBremseLuftMehrlRolle {
 public:
  virtual ~TBremseLuftMehrlRolle() = default;
  virtual float DruckA() = 0;
};

// A dynamic brake in the vehicle's drive list: stepped after the drives and
// summed apart from them.
class TDynBremseRolle {
 public:
  virtual ~TDynBremseRolle() = default;
  // The vehicle's brake position, handed on when the components are sorted.
  virtual void DynBremsstellungSetzen(uint8_t stellung) = 0;
};

// A drive with a transmission indicator (the diesel-hydraulic drive).
class TGetriebeMelderRolle {
 public:
  virtual ~TGetriebeMelderRolle() = default;
  virtual bool GetriebeMelder() = 0;
};
