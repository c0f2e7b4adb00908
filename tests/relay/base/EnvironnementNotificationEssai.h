/*
 * Stands in for the receiving side of notifications, so that a test can run them without a real
 * peer. A notification target asks the environment who the receiver is and where pending answers
 * are kept; the answers object turns replies and cancellations into text that the test compares.
 */
#pragma once

#include <string>
#include <vector>

#include "relay/base/Fichier/NetDonneeNotification.h"

// A receiving side whose parts the test sets; its pending answers note what they are told.
class TReponsesEssai
    : public TImplemente<TObjetInterfacable, IGestionnaireReponsesServicesInvocables> {
 public:
  KZ_CLASSE(TReponsesEssai, TObjetInterfacable)
  TReponsesEssai() : TImplemente(true) {}

  int32_t Ajouter(IPtr<IAbonneReponseServiceInvocable>, const TGUID&) override { return 0; }
  void OublierMarques() override {}
  void AnnulerMarques(const String&) override {}
  // Exchange 12, method 4 and two bytes give "reponse 12 4 2"; just the size of the bytes is kept.
  void SurReponse(int32_t ANumeroEchange, const TGUID&, int32_t ANumeroMethode,
                  const IPtr<IContexteSerialisation>&, TBytes AOctets, int32_t) override {
    Appels.push_back("reponse " + std::to_string(ANumeroEchange) + " " +
                     std::to_string(ANumeroMethode) + " " + std::to_string(AOctets.size()));
  }
  void SurException(int32_t, const TGUID&, std::unique_ptr<Exception>) override {}
  // The abandon argument is noted as 0 or 1, so a plain cancellation of exchange 12 gives "annuler
  // 12 0".
  void Annuler(int32_t ANumeroEchange, bool AAbandon, const String&) override {
    Appels.push_back("annuler " + std::to_string(ANumeroEchange) + " " + std::to_string(AAbandon));
  }
  bool EstVide() override { return true; }

  std::vector<std::string> Appels;
};

class TEnvironnementNotificationEssai
    : public TImplemente<TObjetInterfacable, IEnvironnementNotification> {
 public:
  KZ_CLASSE(TEnvironnementNotificationEssai, TObjetInterfacable)
  TEnvironnementNotificationEssai() : TImplemente(true) {}

  TGUID GetIdInterlocuteurReceveur() override { return Receveur; }
  TGUID GetIdSource() override { return Source; }
  // This pointer, like the one to the answers, leads to something the environment holds, so the
  // environment must outlive its users.
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateurs() override {
    return &Invocateurs;
  }
  IGestionDonneesAnnexes* GetGestionDonneesAnnexes() override { return nullptr; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  IGestionnaireReponsesServicesInvocables* GetGestionnaireReponses() override {
    return Reponses.get();
  }

  // Starts as a zero GUID; a test sets it to the peer it wants to play.
  TGUID Receveur{};
  TGUID Source{};
  TGestionnaireInvocateursMultiplesCS Invocateurs;
  IPtr<TReponsesEssai> Reponses = CreerReference<TReponsesEssai>();
};
