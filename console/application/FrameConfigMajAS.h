#pragma once

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfigMaj.h"
#include "console/application/GestionServeurAdministre.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/pages/FrameConfigMaj.h"

// The "Mise à jour automatique" page of an administered relay: the update settings frame over
// the update service of the relay's machine, which only the relay reaches. The page answers as the
// low-level update client itself, forwarding to the relay's IServiceASConfigMaj, so that the
// frame and the update dialogues run unchanged against the relay. The parameters, the connected
// flag and the best version are cached and refreshed by the entity's refresh service; the local
// stop for an update never applies, and major versions are never launched for a relay. Remote
// errors come back as the proxy raises them. Main thread.
class TFrameConfigMajAS
    : public TImplemente<TFrameConfigMaj, IActualisable, IClientBasNiveauSvcMaj> {
 public:
  KZ_CLASSE(TFrameConfigMajAS, TFrameConfigMaj)
  // AServeur outlives the page.
  TFrameConfigMajAS(TCleComposant ACle, TComponent* AOwner, TGestionServeurAdministre& AServeur);

  // The relay's service fetched again and its three values read.
  void Actualiser() override;

  IPtr<IInformationApplication> GetInformationApplication() override;
  TypeParamClientSvcMaj GetParametres() override { return FParametres; }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override;
  bool EstConnecte() override { return FConnecte; }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetVersionCible() override { return FMeilleureVersion; }
  void SetVersionCible(const TypeVersion& AVersion) override;
  bool GetNotificationMajProgrammee() override { return false; }
  void SetNotificationMajProgrammee(bool) override {}
  bool ArretPourMajDemande() override { return false; }
  TypeVersion ChercherDerniereVersion(bool AForcerInterrogation) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const String& ACheminUnc) override;
  String GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourMaj(String& ARaisonRefus) override;
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override;
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) override;
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  TGestionServeurAdministre& FServeur;
  IPtr<IServiceASConfigMaj> FService;
  TypeParamClientSvcMaj FParametres;
  bool FConnecte = false;
  TypeVersion FMeilleureVersion;
};

// The page factory of the relay's "MISEAJOUR" tab.
class TInstanciateurConfigMajAS final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurConfigMajAS, TInstanciateurFrameAS)
  explicit TInstanciateurConfigMajAS(TGestionServeurAdministre& AServeur)
      : TInstanciateurFrameAS(AServeur), FServeur(AServeur) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministre& FServeur;
};
