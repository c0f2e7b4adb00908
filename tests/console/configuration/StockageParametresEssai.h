#pragma once

// Stored sending parameters under test: held in memory, sent through the real SMTP method, with a
// scripted parameters' editor.

#include <functional>
#include <vector>

#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "console/configuration/EditeurParametresEMails.h"
#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"
#include "tests/Support/AttenteEssai.h"

namespace stockage_parametres_essai {

// The parameters' editor of the test: each call runs the next step of the script, which changes
// the parameters and answers whether the user validated; no step left is a cancel.
class TEditeurEssai final : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  TEditeurEssai() : TImplemente(true) {}
  bool EditerParametres(TypeParametresSmtp& AParametres,
                        const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t,
                        const IPtr<IInterface>&) override {
    ++Appels;
    if (Etapes.empty()) return false;
    const auto etape = Etapes.front();
    Etapes.erase(Etapes.begin());
    return etape(AParametres);
  }
  bool EditionPossible() override { return true; }

  std::vector<std::function<bool(TypeParametresSmtp&)>> Etapes;
  int Appels = 0;
};

// The stored sending parameters: held in memory, sent through the real SMTP method.
class TStockageEssai final : public TImplemente<TObjetInterfacable, IStockageParametresInternet> {
 public:
  // AProtection: the safeguard's maker of the batches, none by default.
  explicit TStockageEssai(IPtr<IInstanciateurProtectionEnvoi> AProtection = nullptr)
      : TImplemente(true),
        Gestionnaire(CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
            CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
            std::move(AProtection))) {
    Gestionnaire->AjouterConstructeur(
        CreerReference<TConstructeurMethodeSmtpAsync>(CreerReference<TAttenteEssai>()).get());
  }
  TypeParametresEmail GetParametresEmail() override {
    return {Gestionnaire->ConstruireMethodeEnvoi(Parametres),
            Gestionnaire->ConstruireConvertisseur(Parametres),
            Gestionnaire->ConstruireProtection(Parametres)};
  }
  TypeParametresSmtp GetParametresSmtp() override { return Parametres; }
  void SetParametresSmtp(const TypeParametresSmtp& A) override { Parametres = A; }
  TypeInfoExpediteurSmtp GetInfoExpediteur() override { return Parametres.GetInfoExpediteur(); }
  TypeComptesExpediteur GetComptesExpediteur() override { return Parametres.ComptesExpediteur; }
  void EnregistrerComptesExpediteur(const TypeComptesExpediteur&) override {}
  TypeConfigSmtp GetConfigSmtp() override { return Parametres.ConfigSmtp; }
  void SetConfigSmtp(const TypeConfigSmtp&) override {}
  int32_t GetNumeroVersionConfigSmtp() override { return 0; }
  uint8_t GetEtatMajJetons() override { return emjSansOAuth; }
  void SetStrategieComptesExpediteur(const IPtr<IStrategieComptesExpediteur>&) override {}
  void SetStrategieConfigSmtp(const IPtr<IStrategieConfigSmtp>&) override {}
  uint8_t GetOptions() override { return 0; }
  void SetCrochetModificationComptes(const IPtr<ICrochetModificationComptes>&) override {}
  IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireMethodeEnvoiEMail() override {
    return Gestionnaire;
  }
  void SetGestionnaireMethodeEnvoiEMail(const IPtr<IGestionnaireMethodeEnvoiEMail>&) override {}
  IPtr<IInterface> GetEditeurParametresEmails() override {
    return ReferenceVers<IEditeurParametresEMails>(Editeur.get());
  }
  void SetEditeurParametresEmails(const IPtr<IInterface>&) override {}
  IPtr<IInterface> GetObjetAnnexe() override { return {}; }
  void SetObjetAnnexe(const IPtr<IInterface>&) override {}
  uint8_t MettreAJourJetonsOAuth(bool) override { return emjSansOAuth; }

  TypeParametresSmtp Parametres;
  IPtr<IGestionnaireMethodeEnvoiEMail> Gestionnaire;
  IPtr<TEditeurEssai> Editeur = CreerReference<TEditeurEssai>();
};

// Complete parameters for the SMTP peer of APort, sent by the account of AAdresse.
inline TypeParametresSmtp ParametresVers(uint16_t APort,
                                         const String& AAdresse = u"vie.scolaire@lycee.test") {
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = Config(APort, false);
  TypeInfoExpediteurSmtp compte;
  compte.Confirmes = true;
  compte.NomEtAdresse = {u"Vie scolaire", AAdresse};
  parametres.ComptesExpediteur.AjouterInfoExpediteur(compte);
  parametres.ComptesExpediteur.CompteUtilise = AAdresse;
  return parametres;
}

}  // namespace stockage_parametres_essai
