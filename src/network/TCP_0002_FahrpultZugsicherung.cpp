// The desk's train data reach the cab's train protection; kept apart from
// the packet classes, which need nothing of the cab otherwise.
#include "cab/RovuFuehrerstand.h"
#include "network/TCP_0002_Fahrpult.h"

void TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInit::Ausfuehren(TNetzwerkKontext* kontext) {
  for (const auto& k : Knoten) {
    const auto* d = dynamic_cast<const TTCP_0002_010A_0002_FtdInput_ZugsicherungIndusiInitDaten*>(k.get());
    if (!d) continue;
    // The children's own attributes are taken when the whole tree is
    // interpreted, which happens before it is carried out.
    if (d->BRHda) Parameter.BRH = d->BRH;
    if (d->BRAda) Parameter.BRA = d->BRA;
    if (d->ZLda) Parameter.ZL = d->ZL;
    if (d->VMZda) Parameter.VMZ = d->VMZ;
  }
  auto* fst = kontext ? dynamic_cast<TFuehrerstand*>(kontext->Fuehrerstand) : nullptr;
  if (!fst) return;
  if (Parameter.Zugart == ZugartKeine) Parameter.ZugartBestimmen(Parameter.BRH);
  fst->ZugsicherungsparameterSetzen(Parameter);
}
