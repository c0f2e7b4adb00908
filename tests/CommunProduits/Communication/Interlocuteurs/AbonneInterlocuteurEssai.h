/*
 * Provides a test double whose callbacks write either to an event list or to fields that keep the
 * last call's arguments, for tests to read directly. Refus drives both kinds of refusal: an
 * exception handed back by the verification, and a flag lowered for a notification. Appels counts
 * these two callbacks together, so a test that uses both has to reset it or add them up.
 */
#pragma once

// A subscriber of an interlocutor that records what it is asked and refuses when told to.

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"

namespace InterlocuteursEssai {

// Records what it is asked and answers as set.
class TAbonneInterlocuteurEssai : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneInterlocuteurEssai, TObjetInterfacable)
  TAbonneInterlocuteurEssai() : TImplemente(true) {}

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    // The interlocutor is dereferenced for its identifier, so it must not be null here.
    Evenements.push_back("connexion " + AInterlocuteur->GetIdentifiant().TexteUtf8());
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    Evenements.push_back("deconnexion " + AInterlocuteur->GetIdentifiant().TexteUtf8());
  }
  void SurVerificationContraintesApplicatives(const TGUID& AIdInterlocuteurImage,
                                              TPossede<TExceptionParametre>& AException) override {
    ++Appels;
    Image = AIdInterlocuteurImage;
    // Without a refusal AException is left as it came, so an exception set by an earlier
    // subscriber survives.
    if (!Refus.empty())
      AException = CreerPossede<TExceptionParametre>(ServicesEssai::EErreurEssai(Refus));
  }
  void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) override {
    Evenements.push_back("ajout image " + AIdentifiant.TexteUtf8());
  }
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    Evenements.push_back("suppression image " + AIdentifiant.TexteUtf8());
  }
  void SurTrace(const String& AMessage) override { Evenements.push_back(EnUtf8(AMessage)); }
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                            int32_t AAutorisations, bool& AAutoriserEnvoi) override {
    ++Appels;
    // Only the address is taken, so a null interlocutor is accepted.
    Interlocuteur = AInterlocuteur.get();
    Cible = AIdCible;
    Autorisations = AAutorisations;
    // Read before the line below can change it, so it shows whether an earlier subscriber had
    // already refused.
    AutorisationRecue = AAutoriserEnvoi;
    // The flag is only ever lowered: accepting must not cancel an earlier refusal.
    if (!Refus.empty()) AAutoriserEnvoi = false;
  }
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  // Empty means accept; any other text means refuse, and becomes the message of the exception
  // handed back.
  String Refus;
  // Connections, image identifiers and traces, in arrival order.
  std::vector<std::string> Evenements;
  int Appels = 0;
  TGUID Image;
  IInterlocuteur* Interlocuteur = nullptr;
  TGUID Cible;
  int32_t Autorisations = 0;
  bool AutorisationRecue = false;
};

}  // namespace InterlocuteursEssai
