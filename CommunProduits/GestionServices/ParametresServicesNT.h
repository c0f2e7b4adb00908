#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Systeme/Versions.h"

// Everything needed to install or find one service. The relay, installed possibly several times
// on one machine, derives its names from its version and a CRC of its execution context, so each
// installation has its own service and the names stay stable.

// The stop request that the service parameters pass on; the relay implements it.
class IGestionArretApp : public IInterface {
 public:
  static constexpr TGUID IID{"{1E8FDCDD-E2BF-4A7D-8F96-6420105F3C6B}"};
  using Parent = IInterface;

  // The console event's type and two more values, which implementations may ignore.
  virtual void DemanderArret(uint32_t AGenre, uint32_t AValeur1, uint32_t AValeur2) = 0;
};

class IParametresServicesNT : public IInterface {
 public:
  static constexpr TGUID IID{"{EEF86A50-6129-4117-A006-BE19E2768419}"};
  using Parent = IInterface;

  virtual String GetIdentifiant() = 0;
  virtual String GetTitre() = 0;
  virtual String GetDescription() = 0;
  virtual String GetExecutable() = 0;
  // What comes before " -svc" on the service's command line.
  virtual String GetParametresLigneDeCommande() = 0;
  virtual std::vector<String> GetDependances() = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  // Passes the three values to the stop handler given at creation, when there is one.
  virtual void Signaler(uint32_t A, uint32_t B, uint32_t C) = 0;
};

struct TypeDonneesServiceNT {
  IPtr<IGestionArretApp> Notification;  // may be null
  String Identifiant;
  String Description;
  String Executable;
  String Parametres;
  std::vector<String> Dependances;
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque MotDePasse;
};

class TParametresServiceNT : public TImplemente<TObjetInterfacable, IParametresServicesNT> {
 public:
  KZ_CLASSE(TParametresServiceNT, TObjetInterfacable)
  explicit TParametresServiceNT(TypeDonneesServiceNT ADonnees);

  String GetIdentifiant() override { return FDonnees.Identifiant; }
  String GetDescription() override { return FDonnees.Description; }
  String GetExecutable() override { return FDonnees.Executable; }
  String GetParametresLigneDeCommande() override { return FDonnees.Parametres; }
  std::vector<String> GetDependances() override { return FDonnees.Dependances; }
  TypeLoginOffusque GetLogin() override { return FDonnees.Login; }
  TypeMotDePasseOffusque GetMotDePasse() override { return FDonnees.MotDePasse; }
  void Signaler(uint32_t A, uint32_t B, uint32_t C) override;

 private:
  TypeDonneesServiceNT FDonnees;
};

class TParametresServiceNTStd : public TParametresServiceNT {
 public:
  KZ_CLASSE(TParametresServiceNTStd, TParametresServiceNT)
  TParametresServiceNTStd(TypeDonneesServiceNT ADonnees, StringView ATitre);

  String GetTitre() override { return FTitre; }

 private:
  String FTitre;
};

// Names from the product, the program's version and the instance key:
// "<prefix><v1><v2>Service<CRC>" and " -Serveur "<key>"".
class TParametresServicesNTMultiServeur : public TParametresServiceNT {
 public:
  KZ_CLASSE(TParametresServicesNTMultiServeur, TParametresServiceNT)
  TParametresServicesNTMultiServeur(TypeDonneesServiceNT ADonnees, const TypeVersion& AVersion,
                                    StringView ACleInstance, StringView APrefixeIdentifiant,
                                    StringView APrefixeTitre);

  String GetTitre() override;

 protected:
  virtual String SuffixeTitre() = 0;
  const String& PrefixeTitre() const { return FPrefixeTitre; }
  const TypeVersion& VersionMillesime() const { return FVersionMillesime; }

 private:
  TypeVersion FVersionMillesime;
  String FCleInstance;
  String FPrefixeTitre;
};

class TParametresServicesNTMultiServeurInfosXFCG : public TParametresServicesNTMultiServeur {
 public:
  KZ_CLASSE(TParametresServicesNTMultiServeurInfosXFCG, TParametresServicesNTMultiServeur)
  TParametresServicesNTMultiServeurInfosXFCG(TypeDonneesServiceNT ADonnees,
                                             const TypeVersion& AVersion, StringView ACleInstance,
                                             StringView APrefixeIdentifiant,
                                             StringView APrefixeTitre, StringView ASuffixeTitre);

  String GetTitre() override;

 protected:
  String SuffixeTitre() override { return FSuffixeTitre; }

 private:
  String FSuffixeTitre;
};

// The relay's service: "VevezoQov<v1><v2>Service<CRC>", "Vevezo QOV <v1><v2>  (<CRC>)",
// "Service du Vevezo QOV", no dependency. AVersion: the program's version.
IPtr<IParametresServicesNT> ParametresServiceVevezo(const TypeVersion& AVersion,
                                                    const IPtr<IGestionArretApp>& ANotification,
                                                    StringView ACleInstance,
                                                    StringView AExecutable,
                                                    const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque& AMotDePasse);
