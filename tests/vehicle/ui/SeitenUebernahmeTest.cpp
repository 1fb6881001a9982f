// The drive components take their pages' values back themselves: a value
// typed on a page reaches the component through the component's own
// take-over, which marks it changed; a page that goes is forgotten; a preset
// shows the motor's new values on its page.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <functional>
#include <stdexcept>

#include "EditorTestHilfen.h"
#include "foundation/ui/LabeledEditVk.h"
#include "vehicle/RovuAntriebsmodellDiesel.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuDieselmotor.h"
#include "vehicle/RovuElektromotor.h"
#include "vehicle/ui/AntriebFrames.h"
#include "vehicle/ui/KomponentenSeiten.h"

using editortest::Kind;
using editortest::Tippen;

namespace {

// Builds the pages of an electric and a diesel drive anew for each test, so a value typed or a
// page removed in one test cannot reach the next.
class SeitenUebernahme : public ::testing::Test {
 protected:
  SeitenUebernahme() {
    reihenschluss_.EditorSeiteErzeugen(seitenE_, {100 / 3.6f, 80000});
    diesel_.EditorSeiteErzeugen(seitenD_, {});
  }

  // The page of type F on `seiten`.
  template <class F>
  static F& Seite(TFahrzeugEditorSeiten& seiten) {
    // Throws when the page is missing, because a function returning a reference can neither return
    // null nor use ASSERT. The exception fails the test.
    for (TKomponentenFrame* f : seiten.Frames) {
      if (auto* t = dynamic_cast<F*>(f)) return *t;
    }
    throw std::logic_error("keine Seite");
  }

  // The application comes before the pages.
  bool qt_ = (QtAnwendung(), true);
  // Members are destroyed in reverse order: first the page lists, then the tab widgets, then the
  // drives, so the drives outlive their pages.
  TAntriebsmodellElektrischReihenschluss reihenschluss_;
  TAntriebsmodellDieselMechanisch diesel_;
  QTabWidget tabsE_, tabsD_;
  TFahrzeugEditorSeiten seitenE_{&tabsE_}, seitenD_{&tabsD_};
};

TEST_F(SeitenUebernahme, EachComponentTakesTheTypedValueOverAndCountsAsChanged) {
  TAntriebsmodellElektrischReihenschluss& e = reihenschluss_;
  // The cast relies on a series-wound drive holding a series-wound motor.
  auto& motor = static_cast<TReihenschlussmotor&>(*e.Motor);
  // One case: what to type where, which object takes it over and is marked changed, and the stored
  // value expected. For a motor or controller that object is the part itself, not the drive.
  struct TFall {
    const char* name;
    QWidget* seite;
    QString feld, text;
    TRovuXMLObjekt* objekt;
    std::function<void()> uebernehmen;
    std::function<float()> wert;
    float erwartet;
  };
  // The first case names the base class in its call, which bypasses the override and runs the base
  // take-over alone. The expected values are in stored units: 80 t is 80000 kg, 92.5 % is 0.925,
  // and 45 in units of 1E-5 is 0.00045.
  const TFall faelle[] = {
      {"drive base", &Seite<TFrameRovuAntriebsmodellBasis>(seitenE_), "Reibmasse [t]", "80", &e,
       [&e] { e.TAntriebsmodellBasis::EditorUebernehmen(); }, [&e] { return e.Reibmasse; }, 80000.0f},
      {"electric drive", &Seite<TFrameRovuAntriebsmodellElektrisch>(seitenE_), "Wirkungsgrad Trafo [%]", "92.5", &e,
       [&e] { e.EditorUebernehmen(); }, [&e] { return e.etaTrafo; }, 0.925f},
      {"series-wound motor", &Seite<TFrameRovuReihenschlussmotor>(seitenE_),
       "Hystereseverlustfaktor [ 1E-5 V s / (A m)]", "45", &motor, [&motor] { motor.EditorUebernehmen(); },
       [&motor] { return motor.MotorkHysterese; }, 0.00045f},
      {"notching controller", &Seite<TFrameRovuNachlaufSteuerung>(seitenE_), "Anzahl Stufen", "16",
       e.Nachlaufsteuerung.get(), [&e] { e.Nachlaufsteuerung->EditorUebernehmen(); },
       [&e] { return float(e.Nachlaufsteuerung->AnzahlSchaltstufen); }, 16.0f},
      {"diesel engine", &Seite<TFrameRovuDieselmotor>(seitenD_), "Max. Drehzahl [U/min]", "1800",
       diesel_.Motor.get(), [this] { diesel_.Motor->EditorUebernehmen(); },
       [this] { return float(diesel_.Motor->nMax); }, 1800.0f},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.name);
    Tippen(Kind<TLabeledEditVk>(*f.seite, f.feld), f.text);
    // Cleared after the typing, so that a set flag can come from the take-over alone.
    f.objekt->Geaendert = false;
    f.uebernehmen();
    EXPECT_FLOAT_EQ(f.wert(), f.erwartet);
    EXPECT_TRUE(f.objekt->Geaendert);
  }
}

TEST_F(SeitenUebernahme, AGonePageIsForgottenAndTheTakeOverKeepsTheValues) {
  auto& motor = static_cast<TReihenschlussmotor&>(*reihenschluss_.Motor);
  // Both pointers must be set first, or finding them null after Leeren() would prove nothing.
  ASSERT_NE(motor.Editorseite, nullptr);
  ASSERT_NE(reihenschluss_.GrunddatenSeite, nullptr);
  seitenE_.Leeren();
  EXPECT_EQ(motor.Editorseite, nullptr);
  EXPECT_EQ(reihenschluss_.GrunddatenSeite, nullptr);
  EXPECT_EQ(reihenschluss_.Editorseite, nullptr);
  EXPECT_EQ(reihenschluss_.Nachlaufsteuerung->Editorseite, nullptr);
  const float x = motor.MotorX;
  // With no page left there is nothing to read from, and the stored value must stay.
  motor.EditorUebernehmen();
  EXPECT_FLOAT_EQ(motor.MotorX, x);
}

TEST_F(SeitenUebernahme, ThePresetShowsTheMotorsNewValuesOnItsPage) {
  auto& seite = Seite<TFrameRovuReihenschlussmotor>(seitenE_);
  auto& motor = static_cast<TReihenschlussmotor&>(*reihenschluss_.Motor);
  TVorauswahlReihenschl w;
  w.Leistung = 3000;
  w.MaxSpannung = 600;
  reihenschluss_.VorauswahlAnwenden(w);
  // Makes sure the preset has moved the value away from 0.02; otherwise a page that was never
  // refreshed could pass the comparison below.
  ASSERT_NE(motor.MotorX, 0.02f);
  EXPECT_NEAR(Kind<TLabeledEditVk>(seite, "Motor-Blindwiderstand [V/A]")->GetSingle(), motor.MotorX, 1e-4f);
  EXPECT_FLOAT_EQ(Kind<TLabeledEditVk>(seite, "Maximale Motorspannung [V]")->GetSingle(), 600.0f);
}

}  // namespace
