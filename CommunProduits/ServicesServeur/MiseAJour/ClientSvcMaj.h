#pragma once

// The update client as the rest of the program sees it (registered as IClientSvcMaj): the
// low-level client's operations, the update run with its rule for the target version, and the
// service's journal as a journal source. The console's GUI classes override the two runs with
// dialogs. Thread: the application's.

#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "CommunProduits/ServicesServeur/SourceJournalEvenements.h"

class IClientSvcMaj : public IInterface {
 public:
  static constexpr TGUID IID{"{58DA1C67-183D-4814-A268-A8C518F3A919}"};
  using Parent = IInterface;

  virtual bool EstConnecte() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMaj GetParametres() = 0;
  virtual void SetParametres(const TypeParamClientSvcMaj& AParametres) = 0;
  virtual IPtr<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetVersionCible() = 0;
  virtual void SetVersionCible(const TypeVersion& AVersion) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void Connecter() = 0;
  // The latest version with osmDerniereVersion, else the current target; true when the program
  // is stopping for the update.
  virtual bool LancerMaj() = 0;
  virtual bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) = 0;
  virtual IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() = 0;
};

// The update modes' own registration.
class IClientSvcMajSecondaire : public IClientSvcMaj {
 public:
  static constexpr TGUID IID{"{C082FC95-59FE-437C-8CD9-1DE78707117F}"};
  using Parent = IClientSvcMaj;

  virtual bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                                      bool AAutomatique) = 0;
  virtual bool TraiterVersionMajeure(const TypeVersion& AVersion) = 0;
};

class TClientSvcMaj : public TImplemente<TObjetInterfacable, ISourceJournalEvenements,
                                         IClientSvcMajSecondaire> {
 public:
  KZ_CLASSE(TClientSvcMaj, TObjetInterfacable)

  // The service's journal text; a document without element when it is not XML.
  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override;
  // Raises "Extraction sur ce journal non implémentée".
  IDocumentXml ExtraireJournal(const String& ACategories) override;

  bool EstConnecte() override { return FClientBasNiveau->EstConnecte(); }
  bool ServiceTelechargementAccessible() override {
    return FClientBasNiveau->ServiceTelechargementAccessible();
  }
  TypeParamClientSvcMaj GetParametres() override { return FClientBasNiveau->GetParametres(); }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override {
    FClientBasNiveau->SetParametres(AParametres);
  }
  IPtr<IInformationApplication> GetInformationApplication() override {
    return FClientBasNiveau->GetInformationApplication();
  }
  TypeVersion GetVersionCible() override { return FClientBasNiveau->GetVersionCible(); }
  void SetVersionCible(const TypeVersion& AVersion) override {
    FClientBasNiveau->SetVersionCible(AVersion);
  }
  void Demarrer() override { FClientBasNiveau->Demarrer(); }
  void Arreter() override { FClientBasNiveau->Arreter(); }
  void Connecter() override { FClientBasNiveau->Connecter(); }
  bool LancerMaj() override;
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) override {
    return FClientBasNiveau->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj,
                                           ANatureDelai);
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override {
    FClientBasNiveau->AjouterAbonne(AAbonne);
  }
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override {
    FClientBasNiveau->EnleverAbonne(AAbonne);
  }
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClientBasNiveau; }
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                              bool AAutomatique) override {
    return LancerMajVersion(AVersion, ASiTelechargee, AAutomatique);
  }

  // The runs; true when the program is stopping for the update.
  virtual bool LancerMajDerniereVersion(bool AAutomatique) = 0;
  virtual bool LancerMajVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                                bool AAutomatique) = 0;

 protected:
  explicit TClientSvcMaj(IPtr<IClientBasNiveauSvcMaj> AClientBasNiveau);

  // AVersion itself when preliminary; else the latest version when it shares AVersion's first
  // three numbers, or those three numbers. Stored as the client's target.
  TypeVersion CalculerVersionCible(const TypeVersion& AVersion, bool AAutomatique);

  IPtr<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

// Installs without asking anybody: an automatic run only with MajDemarrage and no recent failed
// installation, and swallows its errors; an interactive one raises them.
class TClientSvcMajNonGraphique : public TClientSvcMaj {
 public:
  KZ_CLASSE(TClientSvcMajNonGraphique, TClientSvcMaj)
  explicit TClientSvcMajNonGraphique(IPtr<IClientBasNiveauSvcMaj> AClientBasNiveau)
      : TClientSvcMaj(std::move(AClientBasNiveau)) {}

  bool LancerMajDerniereVersion(bool AAutomatique) override;
  bool LancerMajVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                        bool AAutomatique) override;
  // Major versions need the console's dialogs.
  bool TraiterVersionMajeure(const TypeVersion&) override { return false; }

 private:
  // Raises the refusal's reason.
  void VerifierArretPossible();
  // Downloads when not available, then installs.
  void Installer(const TypeVersion& AVersion, bool ADisponible);
  bool InstallationPermise(const TypeVersion& AVersion, bool AAutomatique);
  bool Resultat();
};

// Registered by the update modes under IClientSvcMaj and IClientSvcMajSecondaire.
class TClientSvcMajNonGraphiqueSecondaire final : public TClientSvcMajNonGraphique {
 public:
  KZ_CLASSE(TClientSvcMajNonGraphiqueSecondaire, TClientSvcMajNonGraphique)
  using TClientSvcMajNonGraphique::TClientSvcMajNonGraphique;
};
