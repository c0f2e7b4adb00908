#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Systeme/Versions.h"

// What a program is: product, kind, version, platform, distribution country and deployment
// environment, with the display names and code words derived from them.

enum class TypeGenreApplicationVesk : uint8_t {
  GAI_Monoposte,
  GAI_Client,
  GAI_ServeurDonnees,
  GAI_Vevezo,
  GAI_ServeurHttp,
  GAI_Controleur,
  GAI_ServiceWeb,
  GAI_AdminServeurDonnees,
  GAI_AdminVevezo,
  GAI_AdminServeurHttp,
  GAI_AdminControleur,
  GAI_AdminServiceWeb,
  GAI_Talvi,
  GAI_Indefini,
  GAI_Surveillant,
  GAI_AdminClientEchangeData,
  GAI_ClientEchangeData
};
KZ_DECRIRE_ENUMERATION(TypeGenreApplicationVesk, GAI_Monoposte, GAI_Client, GAI_ServeurDonnees,
                       GAI_Vevezo, GAI_ServeurHttp, GAI_Controleur, GAI_ServiceWeb,
                       GAI_AdminServeurDonnees, GAI_AdminVevezo, GAI_AdminServeurHttp,
                       GAI_AdminControleur, GAI_AdminServiceWeb, GAI_Talvi, GAI_Indefini,
                       GAI_Surveillant, GAI_AdminClientEchangeData, GAI_ClientEchangeData)

enum class TypeEnvironnementDeploiement : uint8_t {
  ED_Production,
  ED_PreProduction,
  ED_Developpement
};

// Where the deployment environment is read from when the command line does not give it.
inline constexpr uint8_t kSourceEnvironnementAucune = 0;
inline constexpr uint8_t kSourceEnvironnementRegistre = 1;
inline constexpr uint8_t kSourceEnvironnementVariable = 2;

// Option bits of NomProduitEtVersion.
inline constexpr uint8_t kOptionNomSansNom = 1;
inline constexpr uint8_t kOptionNomLibelleGenre = 2;
inline constexpr uint8_t kOptionNomAvecPlateforme = 16;

class IInformationApplication : public IInterface {
 public:
  static constexpr TGUID IID{"{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"};
  using Parent = IInterface;

  virtual TypeVersion GetVersionApplication() = 0;
  virtual String GetLibelleProduit() = 0;
  virtual String GetLibelleApplication() = 0;
  virtual String GetLibelleProduitMillesime() = 0;
  virtual String GetNomApplication() = 0;
  virtual String GetCodeGenreApplication() = 0;
  virtual TypePaysDistribution GetPaysDistribution() = 0;
  virtual String GetMillesime() = 0;
  virtual TypeProduitMorvane GetProduit() = 0;
  virtual TypePlateforme GetPlateforme() = 0;
  virtual TypeGenreApplicationVesk GetGenreApplication() = 0;
  virtual bool GetInstallationIncorrecte() = 0;
  virtual TypeEnvironnementDeploiement GetEnvironnementDeploiement() = 0;
  // With the key store as source, also writes it there for this executable.
  virtual void SetEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) = 0;
  virtual String NomEtVersion(int32_t ANombreNumeros, uint8_t AOptions) = 0;
  virtual String NomEtVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                uint8_t AOptions) = 0;
  virtual String NomProduitEtVersion(const TypeVersion& AVersion, int32_t ANombreNumeros,
                                     uint8_t AOptions, TypeProduitMorvane AProduit,
                                     TypeGenreApplicationVesk AGenre) = 0;
  virtual uint32_t MillesimeProduit(TypeProduitMorvane AProduit, uint32_t ANumero,
                                    int32_t ADecalage) = 0;
  virtual uint32_t MillesimeDeVersion(uint32_t ANumero) = 0;
  virtual String TexteMillesimeDeVersion(uint32_t ANumero) = 0;
  virtual bool GetAvecEnvironnementDeploiement() = 0;
};

class TInformationApplication : public TImplemente<TObjetInterfacable, IInformationApplication> {
 public:
  KZ_CLASSE(TInformationApplication, TObjetInterfacable)
  TInformationApplication(StringView ANom, TypeProduitMorvane AProduit,
                          TypeGenreApplicationVesk AGenre, const TypeVersion& AVersion,
                          TypePlateforme APlateforme, TypePaysDistribution APays,
                          uint8_t ASourceEnvironnement);
  // The running program's version and platform.
  static IPtr<TInformationApplication> CreateVersionCourante(StringView ANom,
                                                             TypeProduitMorvane AProduit,
                                                             TypeGenreApplicationVesk AGenre,
                                                             TypePaysDistribution APays,
                                                             uint8_t ASourceEnvironnement);

  TypeVersion GetVersionApplication() override { return FVersion; }
  String GetLibelleProduit() override { return FLibelleProduit; }
  String GetLibelleApplication() override { return FLibelleApplication; }
  String GetLibelleProduitMillesime() override { return FLibelleProduitMillesime; }
  String GetNomApplication() override { return FNom; }
  String GetCodeGenreApplication() override { return FCodeGenre; }
  TypePaysDistribution GetPaysDistribution() override { return FPays; }
  String GetMillesime() override { return FMillesime; }
  TypeProduitMorvane GetProduit() override { return FProduit; }
  TypePlateforme GetPlateforme() override { return FPlateforme; }
  TypeGenreApplicationVesk GetGenreApplication() override { return FGenre; }
  bool GetInstallationIncorrecte() override { return FInstallationIncorrecte; }
  TypeEnvironnementDeploiement GetEnvironnementDeploiement() override { return FEnvironnement; }
  void SetEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement) override;
  String NomEtVersion(int32_t ANombreNumeros, uint8_t AOptions) override;
  String NomEtVersionDe(const TypeVersion& AVersion, int32_t ANombreNumeros,
                        uint8_t AOptions) override;
  String NomProduitEtVersion(const TypeVersion& AVersion, int32_t ANombreNumeros, uint8_t AOptions,
                             TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre) override;
  uint32_t MillesimeProduit(TypeProduitMorvane AProduit, uint32_t ANumero,
                            int32_t ADecalage) override;
  uint32_t MillesimeDeVersion(uint32_t ANumero) override;
  String TexteMillesimeDeVersion(uint32_t ANumero) override;
  bool GetAvecEnvironnementDeploiement() override { return FSourceEnvironnement != 0; }

 protected:
  void SetInstallationIncorrecte() { FInstallationIncorrecte = true; }
  void SetPaysDistribution(TypePaysDistribution APays) { FPays = APays; }

 private:
  void ResoudreEnvironnement();

  String FNom;
  TypeProduitMorvane FProduit;
  TypeGenreApplicationVesk FGenre;
  TypeVersion FVersion;
  TypePlateforme FPlateforme;
  TypePaysDistribution FPays;
  TypeEnvironnementDeploiement FEnvironnement = TypeEnvironnementDeploiement::ED_Production;
  uint8_t FSourceEnvironnement;
  String FMillesime;
  String FLibelleProduit;
  String FLibelleApplication;
  String FLibelleProduitMillesime;
  String FCodeGenre;
  bool FInstallationIncorrecte = false;
};

// Named after the product's code word; the country comes from the ".distrib" file beside the
// executable when asked, the installation being flagged incorrect when that file does not name
// exactly one known country.
class TInformationApplicationCommuneVesk : public TInformationApplication {
 public:
  KZ_CLASSE(TInformationApplicationCommuneVesk, TInformationApplication)
  TInformationApplicationCommuneVesk(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre,
                                     bool ALireDistrib, TypePaysDistribution APaysParDefaut,
                                     uint8_t ASourceEnvironnement);
  // Another application of a product and kind, with its own version (environment source 0).
  TInformationApplicationCommuneVesk(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre,
                                     const TypeVersion& AVersion, TypePlateforme APlateforme,
                                     TypePaysDistribution APays);
};

String CodeGenreApplication(TypeGenreApplicationVesk AGenre);
// The label of a kind from a product label ("Vevezo QOV").
String LibelleGenreApplication(TypeGenreApplicationVesk AGenre, StringView ALibelleProduit);
// The vintage year of a version's first number for a product.
uint32_t Millesime(uint32_t ANumero, TypeProduitMorvane AProduit);
// "FR" for FRANCE...
String CodePaysDistribution(TypePaysDistribution APays);
// "32bit", "64bit".
String NomPlateforme(TypePlateforme APlateforme);
// "production", "staging", "development"; the lookup ignores case and gives ED_Production for
// any other text.
String NomEnvironnementDeploiement(TypeEnvironnementDeploiement AEnvironnement);
TypeEnvironnementDeploiement EnvironnementDeploiementDepuisNom(StringView ANom);
// The country that a ".distrib" text names, or false.
bool TryLirePaysDistribution(StringView ATexte, TypePaysDistribution& APays);

// Same name, product, kind and country, and the same first ANombreNumeros numbers (missing ones 0).
bool EstMemeApplication(IInformationApplication& A, IInformationApplication& B,
                        int32_t ANombreNumeros);

IPtr<IInformationApplication> GetInformationApplication(bool AAutoriserNil = false);
bool TryGetInformationApplication(IPtr<IInformationApplication>& AInformation);
IPtr<IInformationApplication> CreerInformationApplicationConsole();

// The maker's documentation host is not known yet: a name that reaches no server.
inline constexpr char16_t kHoteDocumentation[] = u"documentation.morvane.invalid";
// Nor is the host of its error-report service.
inline constexpr char16_t kUrlRapportErreur[] =
    u"https://rapports.morvane.invalid/rapport-erreur.php";
String ConstruireLienDocumentation(IInformationApplication& AInformation, StringView APage,
                                   StringView ALangue, StringView AFlag);
String LienDocumentationProduit(IInformationApplication& AInformation, StringView APage,
                                StringView ALangue, StringView AFlag);
String LienRenforcerSecurite(IInformationApplication& AInformation, StringView ALangue,
                             StringView AFlag);
