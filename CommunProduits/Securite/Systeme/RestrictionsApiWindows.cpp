#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

TypeRestrictionsApiWindows Restrictions;

}  // namespace

void CalculerRestrictionsApiWindows() {
  if (Restrictions.Definies) return;
  Restrictions.Definies = true;
  // Facilities that have no counterpart on Linux. OpenSSL, libcurl and the GUI layer provide the
  // others; a layer that finds one missing sets its flag here, in this one function.
  Restrictions.SansThemeZoneNCFenetres = true;
  Restrictions.SansSupportITaskBarList234 = true;
  Restrictions.SansSupportHttpApi = true;
  Restrictions.SansSupportSni = true;
  Restrictions.ServicesSansConsole = true;
  Restrictions.SansMasterkeyDPAPI = true;
}

void SignalerFabriqueOrthographeAbsente() {
  Restrictions.SpellCheckerFactoryNonRecense = true;
  Restrictions.SpellCheckerFactoryErreurCOM = true;
}

void DefinirFabriqueOrthographeAbsente(bool AValeur) {
  Restrictions.SpellCheckerFactoryNonRecense = AValeur;
  Restrictions.SpellCheckerFactoryErreurCOM = AValeur;
}

void DefinirSansSupportDragImageList(bool AValeur) {
  Restrictions.SansSupportDragImageList = AValeur;
}

const TypeRestrictionsApiWindows& RestrictionsApiWindows() { return Restrictions; }
