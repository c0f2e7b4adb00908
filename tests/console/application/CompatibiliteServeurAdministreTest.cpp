// Which relay a console may administer at a distance: the application, its country and its version
// against the declared ones, the text left, the reconnection and the console's update; then an
// newer declaration against the real relay's build over TCP.
#include "console/application/GestionServeurAdministreSignale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/application/TraitementDiffereMiseAJour.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

namespace {

// An update client of a console of AVersion: records its target and the updates asked.
class TClientSvcMajEssai final : public TImplemente<TObjetInterfacable, IClientSvcMajSecondaire> {
 public:
  KZ_CLASSE(TClientSvcMajEssai, TObjetInterfacable)
  explicit TClientSvcMajEssai(const TypeVersion& AVersion)
      : TImplemente(true), FInformation(InformationConsoleEssai(AVersion)) {}

  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  bool EstConnecte() override { return true; }
  bool ServiceTelechargementAccessible() override { return true; }
  TypeParamClientSvcMaj GetParametres() override { return {}; }
  void SetParametres(const TypeParamClientSvcMaj&) override {}
  IPtr<IInformationApplication> GetInformationApplication() override { return FInformation; }
  TypeVersion GetVersionCible() override { return VersionCible; }
  void SetVersionCible(const TypeVersion& AVersion) override { VersionCible = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override {}
  bool LancerMaj() override { return false; }
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                              bool AAutomatique) override {
    MisesAJour.push_back(EnUtf8(AVersion.EnChaine()) + (ASiTelechargee ? " compatible" : "") +
                         (AAutomatique ? " automatique" : ""));
    return false;
  }
  bool TraiterVersionMajeure(const TypeVersion&) override { return false; }

  TypeVersion VersionCible;
  std::vector<std::string> MisesAJour;

 private:
  IPtr<IInformationApplication> FInformation;
};

const TypeVersion kVersionDeclaree{2026, 2, 6, 0};

IPtr<IInformationApplication> InformationPair(
    const TypeVersion& AVersion, TypeProduitMorvane AProduit = TypeProduitMorvane::PKW_QOV,
    TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  const IPtr<IInformationApplication> declaree = InformationRelaisDeclaree(&kVersionDeclaree);
  return CreerReference<IInformationApplication, TInformationApplication>(
      declaree->GetNomApplication(), AProduit, declaree->GetGenreApplication(), AVersion,
      declaree->GetPlateforme(), APays, kSourceEnvironnementAucune);
}

class CompatibiliteServeurAdministre : public ServeurAdministreSignaleEssai {
 protected:
  // An entity at a distance, never connected, declared at ADeclaree.
  void CreerDeclare(const TypeVersion& ADeclaree, const TypeVersion& AVersionConsole) {
    FClient = CreerReference<TClientSvcMajEssai>(AVersionConsole);
    FClientMiseAJour = IPtr<IClientSvcMaj>(FClient.get());
    Creer(nullptr, InformationRelaisDeclaree(&ADeclaree));
  }

  IPtr<TClientSvcMajEssai> FClient;
};

struct TypeCasCompatibilite {
  const char* Nom;
  TypeVersion VersionDeclaree;
  TypeVersion VersionPair;
  TypeProduitMorvane Produit;
  TypePaysDistribution Pays;
  TypeVersion VersionConsole;
  bool Compatible;
  bool Reconnexion;     // still on afterwards
  const char* MiseAJour;  // the update the processing asks, or none
};

const TypeVersion kPreliminaire{2026, 2, 6, 130};

// A newer server is refused and stops the reconnection, the console then updated when it is older;
// an older or different one is refused and tried again.
TEST_F(CompatibiliteServeurAdministre, ATableOfServersGivesResultTextReconnectionAndUpdate) {
  const TypeCasCompatibilite cas[] = {
      {"same build", kVersionDeclaree, kVersionDeclaree, TypeProduitMorvane::PKW_QOV,
       TypePaysDistribution::FRANCE, kVersionDeclaree, true, true, nullptr},
      {"newer server, older console", kVersionDeclaree, {2026, 2, 7, 0},
       TypeProduitMorvane::PKW_QOV, TypePaysDistribution::FRANCE, kVersionDeclaree, false, false,
       "2026.2.7.0 automatique"},
      {"newer server, console at its version", kVersionDeclaree, {2026, 2, 7, 0},
       TypeProduitMorvane::PKW_QOV, TypePaysDistribution::FRANCE, {2026, 2, 7, 0}, false, false,
       nullptr},
      {"preliminary server", kVersionDeclaree, kPreliminaire, TypeProduitMorvane::PKW_QOV,
       TypePaysDistribution::FRANCE, kVersionDeclaree, false, false, "2026.2.6.130 automatique"},
      {"older server", kVersionDeclaree, {2026, 2, 5, 9}, TypeProduitMorvane::PKW_QOV,
       TypePaysDistribution::FRANCE, kVersionDeclaree, false, true, nullptr},
      {"preliminary console, released server", kPreliminaire, kVersionDeclaree,
       TypeProduitMorvane::PKW_QOV, TypePaysDistribution::FRANCE, kPreliminaire, false, true,
       nullptr},
      {"another vintage", kVersionDeclaree, {2026, 3, 0, 0}, TypeProduitMorvane::PKW_QOV,
       TypePaysDistribution::FRANCE, kVersionDeclaree, false, true, nullptr},
      {"another product", kVersionDeclaree, kVersionDeclaree, TypeProduitMorvane::PKW_VORNET,
       TypePaysDistribution::FRANCE, kVersionDeclaree, false, true, nullptr},
      {"another country", kVersionDeclaree, kVersionDeclaree, TypeProduitMorvane::PKW_QOV,
       TypePaysDistribution::BELGIQUE, kVersionDeclaree, false, true, nullptr},
  };
  for (const TypeCasCompatibilite& c : cas) {
    SCOPED_TRACE(c.Nom);
    CreerDeclare(c.VersionDeclaree, c.VersionConsole);
    const IPtr<IInformationApplication> pair = InformationPair(c.VersionPair, c.Produit, c.Pays);
    EXPECT_EQ(FServeur->VerifierCompatibilite(pair), c.Compatible);
    EXPECT_EQ(FServeur->GetServiceReconnexion()->GetActif(), c.Reconnexion);
    if (c.Compatible) {
      EXPECT_TRUE(FServeur->GetDerniereErreur().empty());
    } else {
      const String attendu =
          FServeur->GetInformationServeurDeclaree()->NomEtVersion(4, kOptionNomLibelleGenre) +
          u" ne peut pas administrer à distance " + pair->NomEtVersion(4, kOptionNomLibelleGenre) +
          u".\r\nLes deux applications sont incompatibles." +
          (c.Pays == TypePaysDistribution::FRANCE
               ? u""
               : u"\r\nLes deux applications ne sont pas du même pays de distribution (France - "
                 u"Belgique).");
      EXPECT_EQ(FServeur->GetDerniereErreur(), attendu);
    }
    EXPECT_EQ(FGestion->ContientTraitement(u"MiseAJour"), c.MiseAJour != nullptr);
    AttendreQue([&] { return !FGestion->GetTraitementsEnAttente(); });
    EXPECT_EQ(FClient->MisesAJour,
              c.MiseAJour ? std::vector<std::string>{c.MiseAJour} : std::vector<std::string>{});
    FServeur = nullptr;
  }
}

// The update waits for the main loop, and a target raised meanwhile by a newer server wins.
TEST_F(CompatibiliteServeurAdministre, AQueuedUpdateYieldsToAHigherTarget) {
  CreerDeclare(kVersionDeclaree, kVersionDeclaree);
  EXPECT_FALSE(FServeur->VerifierCompatibilite(InformationPair({2026, 2, 7, 0})));
  EXPECT_EQ(FClient->VersionCible, (TypeVersion{2026, 2, 7, 0}));
  // Asked again by the relay's other endpoint: one update only.
  EXPECT_FALSE(FServeur->VerifierCompatibilite(InformationPair({2026, 2, 7, 0})));
  FClient->VersionCible = {2026, 2, 8, 0};
  AttendreQue([&] { return !FGestion->GetTraitementsEnAttente(); });
  EXPECT_TRUE(FClient->MisesAJour.empty());
}

// The real relay, declared newer than its build (the build's two numbers leave no older version
// of its vintage): refused at its first endpoint, the link dropped, the text left, tried again
// later, no update.
TEST_F(CompatibiliteServeurAdministre, ARelayOlderThanItsDeclarationIsRefusedOverTcp) {
  TRelaisAdministreEssai relais("serveur-signale-incompatible", {.AdministrationTcp = true});
  ASSERT_TRUE(relais.Erreur().empty()) << relais.Erreur();
  const TypeVersion versionRelais = relais.GetVersionRelais();
  TypeVersion declaree = versionRelais;
  declaree.Numeros.resize(3);
  declaree.Numeros[2] += 1;
  ASSERT_GT(declaree, versionRelais);
  FClient = CreerReference<TClientSvcMajEssai>(declaree);
  FClientMiseAJour = IPtr<IClientSvcMaj>(FClient.get());
  Creer(FabriqueTcp(relais.AdresseAdministration()), InformationRelaisDeclaree(&declaree));

  ASSERT_TRUE(AttendreQue([&] { return !FServeur->GetDerniereErreur().empty(); }));
  EXPECT_NE(EnUtf8(FServeur->GetDerniereErreur()).find("Les deux applications sont incompatibles."),
            std::string::npos)
      << EnUtf8(FServeur->GetDerniereErreur());
  ASSERT_TRUE(AttendreQue([&] { return !FServeur->EstConnecte(); }));
  EXPECT_EQ(FServeur->GetInterlocuteurServeur(), nullptr);
  EXPECT_TRUE(FServeur->GetServiceReconnexion()->GetActif());
  EXPECT_EQ(Compter("connexion 1"), 0u);
  EXPECT_FALSE(FGestion->ContientTraitement(u"MiseAJour"));
  EXPECT_TRUE(FClient->MisesAJour.empty());
}

}  // namespace
