#pragma once

// The connection security as consoles reach it: each operation forwards to the relay's
// IBlackListageServeurTCP. Every change needs the session's right to administer the relay, which
// the local administrator of a relay without users holds too; clearing the blacklist is also
// entered in the operations journal.
// Thread: the application thread that serves remote calls.

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/securite/BlackListageServeurTCP.h"

class TServiceSecuriteServeurTCP final
    : public TImplemente<TServiceInvocableAvecSession, IServiceSecuriteServeurTCP> {
 public:
  KZ_CLASSE(TServiceSecuriteServeurTCP, TServiceInvocableAvecSession)

  TServiceSecuriteServeurTCP(TListeProxiesServicesInvocables& AListe,
                             IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                             IPtr<IBlackListageServeurTCP> ABlackListage,
                             IPtr<IAdminJournalEvenement> AJournalEvenements)
      : TImplemente(AListe, std::move(AAccesseurSession)),
        FBlackListage(std::move(ABlackListage)),
        FJournalEvenements(std::move(AJournalEvenements)) {}

  bool GetModePasDeBlackListage() override;
  bool GetModeBlackListageMachine() override;
  // The next four carry no session (their flags keep the built-in key): a session is not asked.
  TArrayIPsPosteConnecte GetListePostesConnectes() override {
    return FBlackListage->GetListePostesConnectes();
  }
  std::vector<double> GetDatesSaturation() override { return FBlackListage->GetDatesSaturation(); }
  int32_t GetNiveauSecurite() override { return FBlackListage->GetNiveauSecurite(); }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                     bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    FBlackListage->GetParametres(ANiveauSecurite, AFiltrageDesApplications, AGererParInterdiction,
                                 AInterdictionApplication, ABlocsIpBlacklistage, AConsistant);
  }
  void SetModePasDeBlackListage(bool AValeur) override;
  void SetModeBlackListageMachine(bool AValeur) override;
  void SetNiveauSecurite(int32_t ANiveauSecurite) override;
  void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) override;
  void SetInterdictionApplication(
      const TypeParametreInterdictionApplication& AInterdictionApplication) override;
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) override;
  // A failure of the clearing or of its journal entry raises "Echec lors du déblocage des IP
  // suspendues (%s)"; a refused right is raised as it is.
  void EffacerBlackList() override;

 protected:
  void DeclarerProxy() override;

 private:
  void VerifierDroitAdministrer();

  const IPtr<IBlackListageServeurTCP> FBlackListage;
  const IPtr<IAdminJournalEvenement> FJournalEvenements;
};
