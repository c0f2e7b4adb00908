#pragma once

// The remotely callable service through which a console sets how the relay updates itself and
// asks for versions, downloads and installations: each call goes unchanged to the low-level
// client of the machine's update service, whose exceptions reach the console as they are. The
// session must hold the permission to administer the application. Main thread.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfigMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"

class TServiceASConfigMaj final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASConfigMaj> {
 public:
  KZ_CLASSE(TServiceASConfigMaj, TServiceInvocableAvecSession)
  TServiceASConfigMaj(TListeProxiesServicesInvocables& AListe,
                      IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                      const IPtr<IClientSvcMaj>& AClientSvcMaj);

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                       TypeVersion& AMeilleureVersion) override;
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& ACheminUnc) override;
  String GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) override;

 protected:
  void DeclarerProxy() override;

 private:
  // The session's right to administer the application, then the low-level client.
  IClientBasNiveauSvcMaj& Client();

  const IPtr<IClientBasNiveauSvcMaj> FClientBasNiveau;
};
