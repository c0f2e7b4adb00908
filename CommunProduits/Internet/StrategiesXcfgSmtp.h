#pragma once

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The SMTP configuration ("ConfigSMTP") and the sender account ("InfoExpediteur") as nodes of a
// settings file: the application's own when the selector says so, else "Config.xcfg" in the
// maker's "Commun" folder, which the consoles of every administrator of the machine share (0660,
// the administrators' group). Secrets are written obfuscated, never in clear, and never traced.
// The older node "ParametresSMTP" is read when the newer one is missing, never written.
//
// Main thread only.

// Whether the application's own settings file holds the SMTP settings.
class ISelecteurFichierSmtp : public IInterface {
 public:
  static constexpr TGUID IID{"{0B9E3C51-27D4-4F8A-9A61-5C2E8D7F4B13}"};
  using Parent = IInterface;
  virtual bool UtiliserFichierApplication() = 0;
};

class TStrategieSmtpXcfg : public TObjetInterfacable {
 public:
  KZ_CLASSE(TStrategieSmtpXcfg, TObjetInterfacable)
  TStrategieSmtpXcfg(IPtr<ISelecteurFichierSmtp> ASelecteur,
                     IPtr<IInformationApplication> AInformation,
                     IPtr<IDossierSpecial> ADossierSpecial,
                     IPtr<IListePersistanceParametresApplicatif> AListe);

 protected:
  // Null when the application's file is chosen and the list has none.
  IPtr<IPersistanceParametresApplicatif> ObtenirPersistanceSmtp();
  // The node ANom under "ROOT", else "ParametresSMTP"; null when neither exists.
  static TNoeudXml NoeudSmtp(IPersistanceParametresApplicatif& APersistance, StringView ANom);
  // Writes the file; a refused write raises the message naming the maker's folder.
  void Ecrire(IPersistanceParametresApplicatif& APersistance);

 private:
  IPtr<ISelecteurFichierSmtp> FSelecteur;
  IPtr<IInformationApplication> FInformation;
  IPtr<IDossierSpecial> FDossierSpecial;
  IPtr<IListePersistanceParametresApplicatif> FListe;
};

class TStrategieConfigSMTPXCFG : public TImplemente<TStrategieSmtpXcfg, IStrategieConfigSmtp> {
 public:
  KZ_CLASSE(TStrategieConfigSMTPXCFG, TStrategieSmtpXcfg)
  using TImplemente::TImplemente;

  // Never raises: the defaults, without login and password unless the node was read.
  TypeConfigSmtp LireConfigSmtp() override;
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
};

class TStrategieComptesExpediteurXCFG
    : public TImplemente<TStrategieSmtpXcfg, IStrategieComptesExpediteur> {
 public:
  KZ_CLASSE(TStrategieComptesExpediteurXCFG, TStrategieSmtpXcfg)
  using TImplemente::TImplemente;

  // One account; never raises.
  TypeComptesExpediteur LireComptesExpediteur() override;
  // The first account only (the default one without any).
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
};
