#pragma once

#include <cstdint>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Systeme/SurchargeRepertoiresWindows.h"

// The folders where a program keeps its data: a base folder, "Morvane", the product, the kind,
// a version folder, then the country, a sub-folder and the "instance" of the command line. Paths
// use "/" and end with "/"; an absolute part replaces what precedes it.

enum class TypeBaseDossierSpecial : uint8_t { bdsDonneesCommunes, bdsDocuments, bdsTemporaire };

enum class TypeNiveauDossierSpecial : uint8_t {
  NDS_Societe,
  NDS_Produit,
  NDS_Application,
  NDS_ApplicationCommun,
  NDS_AppliVersionnee
};

// Option bits.
inline constexpr uint8_t odsCreer = 1;
inline constexpr uint8_t odsPays = 2;

class IDossierSpecial : public IInterface {
 public:
  static constexpr TGUID IID{"{97D44588-E77B-4674-AF7C-41BC63C241CF}"};
  using Parent = IInterface;

  virtual String CheminDossier(TypeBaseDossierSpecial ABase, TypeNiveauDossierSpecial ANiveau,
                               uint8_t AOptions, StringView ASousDossier) = 0;
  virtual String CheminDossierNomme(StringView ANomDossierApplication, TypeBaseDossierSpecial ABase,
                                    TypeNiveauDossierSpecial ANiveau, uint8_t AOptions,
                                    StringView ASousDossier) = 0;
  virtual String CheminDossierContexte(IContexteExecution& AContexte) = 0;
  virtual String GetDossierApplication() = 0;
  // Creates it; whether it exists afterwards.
  virtual bool SetDossierApplication(StringView ADossier) = 0;
};

// Folders created under the machine's folders are shared with the administrators' group (02770),
// under the user's 0700. Under the temporary folder, which others may write, an existing folder is
// used only when it is a real folder of this user; otherwise the folder counts as not created.
class TDossierSpecial : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  KZ_CLASSE(TDossierSpecial, TObjetInterfacable)
  explicit TDossierSpecial(IPtr<IInformationApplication> AInformation,
                           const IPtr<IContexteExecution>& AContexte = {},
                           const IPtr<ISurchargeRepertoiresWindows>& ASurcharges = {});

  String CheminDossier(TypeBaseDossierSpecial ABase, TypeNiveauDossierSpecial ANiveau,
                       uint8_t AOptions, StringView ASousDossier) override;
  String CheminDossierNomme(StringView ANomDossierApplication, TypeBaseDossierSpecial ABase,
                            TypeNiveauDossierSpecial ANiveau, uint8_t AOptions,
                            StringView ASousDossier) override;
  String CheminDossierContexte(IContexteExecution& AContexte) override;
  String GetDossierApplication() override;
  bool SetDossierApplication(StringView ADossier) override;

 private:
  IPtr<IInformationApplication> FInformation;
  String FDossierApplication;
  String FDossierDonneesCommunes;
  String FDossierDocuments;
};

// The application's own temporary folder, made when missing, with its final "/"; empty without
// the special-folder service or when it cannot be made.
String DossierTemporaireApplication();

// "VERSION 2026-0", or "VERSION 12-0 (2006)" when the vintage differs from the first number.
String NomDossierVersion(IInformationApplication& AInformation);
// A name from outside (context, instance) as one folder name: "%" as "%25", "/" as "%2F", and the
// dots of a whole "." or ".." as "%2E".
String NomDossierEchappe(StringView ANom);
