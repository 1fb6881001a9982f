/*
 * Runs the graphics settings against in-memory lists and lambdas that take the place of the
 * dialog's lists and the device queries. A change of adapter or device sends the current indices
 * through the Geber functions, refills the dependent lists and selects an entry in each. The two
 * query lambdas log their arguments in a shared vector, so the test sees which selection was in
 * force at each query as well as the final lists.
 */
#include "foundation/GrafikEinstellungen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Liste : public TEinstellungsListe {
 public:
  void Fuellen(const std::vector<std::string>& e) override {
    eintraege = e;
    // A refill drops the selection, so an index of 0 or more seen later was set after the refill.
    index = -1;
  }
  int32_t Anzahl() const override { return static_cast<int32_t>(eintraege.size()); }
  int32_t Index() const override { return index; }
  // Clamps to the last entry: index 2 in a list of two becomes 1, and an empty list gives -1.
  void IndexSetzen(int32_t i) override { index = std::min(i, Anzahl() - 1); }

  std::vector<std::string> eintraege;
  int32_t index = -1;
};

class Grafik : public TGrafikEinstellungen {
 public:
  std::string AnwendungsSchluessel() const override { return "Rorezar"; }
};

}  // namespace

TEST(GrafikEinstellungen, ChangingAdapterOrDeviceRefillsTheDependentLists) {
  Grafik g;
  Liste adapter, device, aufloesung, ms, zb;
  g.AdapterListe = &adapter;
  g.DeviceListe = &device;
  g.AufloesungListe = &aufloesung;
  g.MultisamplingListe = &ms;
  g.zBufferListe = &zb;
  std::vector<std::string> anfragen;
  g.Geber.Devices = [](int32_t a) { return std::vector<std::string>{"HAL " + std::to_string(a), "REF"}; };
  g.Geber.Aufloesungen = [](int32_t a) {
    // Only adapter 1 has three modes. With a wrong adapter number the list has one entry, and
    // index 2 would be clamped to 0.
    return a == 1 ? std::vector<std::string>{"640x480", "800x600", "1024x768"} : std::vector<std::string>{"1x1"};
  };
  g.Geber.Multisampling = [&](int32_t a, int32_t d, int32_t m) {
    anfragen.push_back("ms " + std::to_string(a) + std::to_string(d) + std::to_string(m));
    return std::vector<std::string>{"keins", "2x", "4x"};
  };
  g.Geber.zBuffer = [&](int32_t a, int32_t d, int32_t m) {
    anfragen.push_back("zb " + std::to_string(a) + std::to_string(d) + std::to_string(m));
    return std::vector<std::string>{"D16", "D24S8"};
  };
  g.Geber.AktuelleAufloesung = [] { return 2; };

  adapter.Fuellen({"A", "B"});
  adapter.IndexSetzen(1);
  g.AdapterGewechselt();
  EXPECT_EQ(device.eintraege, (std::vector<std::string>{"HAL 1", "REF"}));
  EXPECT_EQ(device.index, 0);
  EXPECT_EQ(aufloesung.index, 2);  // the current mode, after the first
  EXPECT_EQ(ms.index, 2);          // the last choice
  EXPECT_EQ(zb.index, 0);
  // The digits are adapter, device and mode. Both queries ran with mode 0, before mode 2 was
  // selected.
  EXPECT_EQ(anfragen, (std::vector<std::string>{"ms 100", "zb 100"}));

  anfragen.clear();
  device.IndexSetzen(1);
  aufloesung.IndexSetzen(0);
  g.DeviceGewechselt();
  // The multisampling choices for the mode as it was, the depth formats for
  // the current mode selected meanwhile.
  EXPECT_EQ(anfragen, (std::vector<std::string>{"ms 110", "zb 112"}));
  EXPECT_EQ(ms.index, 2);
  EXPECT_EQ(aufloesung.index, 2);

  // Defaults with the dialog: the last multisampling entry; the device's
  // anisotropy once a device is known.
  g.Geber.MaxAnisotropie = [] { return 16u; };
  g.StandardwerteSetzen();
  EXPECT_EQ(g.Multisampling, 2);
  EXPECT_EQ(g.Anisotropie, 16u);

  g.SetzeHorizont(2000);
  EXPECT_EQ(g.VorladeSichtweite, 5000);
}
