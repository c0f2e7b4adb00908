#pragma once

// A subscriber of an interlocutor that ignores every event: the update client's and the
// stand-in service's subscribers override the few they follow.

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"

class TAbonneInterlocuteurMuet : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneInterlocuteurMuet, TObjetInterfacable)
  TAbonneInterlocuteurMuet() : TImplemente(true) {}

  void SurConnexion(const IPtr<IInterlocuteur>&) override {}
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const TGUID&,
                                              TPossede<TExceptionParametre>&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
};
