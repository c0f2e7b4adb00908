#include "console/application/FournisseursActionsAssistanceAdminServeur.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "console/coquille/FicheAssistance.h"
#include "console/pages/CourrierAssistanceUtile.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// A managed server whose connection and login the test decides; it counts the logins asked.
class TEntiteAssistanceEssai final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteAssistanceEssai, TEntiteAdministrable)
  TEntiteAssistanceEssai() : TEntiteAdministrable(nullptr, nullptr, u"Icone", u"IconeGrande") {
    FInformationApplication = CreerReference<IInformationApplication, TInformationApplication>(
        u"Vevezo", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
        TypeVersion{2026, 1, 3, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
  }

  uint8_t GetGenre() override { return 3; }
  bool EstConnecte() override { return Connecte; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  bool Authentifier() override {
    ++Logins;
    return LoginAccepte;
  }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }

  bool Connecte = false;
  bool LoginAccepte = false;
  int Logins = 0;

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
};

// What the support-mail wizard was given.
struct TLancementCourrier {
  IInformationApplication* Information;
  std::vector<std::string> Pieces;
};

class FournisseursActionsAssistance : public TFichesConsoleEssai {
 protected:
  FournisseursActionsAssistance() { OptionsCommunProduits().DemandeAccesForum.actif = true; }
  ~FournisseursActionsAssistance() override {
    OptionsCommunProduits().DemandeAccesForum.actif = FForumActif;
    TCourrierAssistanceUtile::Enregistrer(nullptr);
  }

  void EnregistrerAssistant() {
    TCourrierAssistanceUtile::Enregistrer(
        [this](const IPtr<IInformationApplication>& AInformation, const IPtr<ISessionsClientsHttp>&,
               const IPtr<IAttente>&, const TCourrierAssistanceUtile::TPiecesJointes& APieces) {
          TLancementCourrier lancement{AInformation.get(), {}};
          for (const auto& piece : APieces)
            lancement.Pieces.push_back(EnUtf8(piece->GetNomFichier()));
          FLancements.push_back(lancement);
          return true;
        });
  }

  template <class T>
  static std::vector<std::string> Visibles(const TActionsAssistance<T>& AActions) {
    std::vector<std::string> visibles;
    for (const auto& action : AActions)
      if (action->Visibilite() == GVAA_Visible) visibles.push_back(EnUtf8(action->GetCaption()));
    return visibles;
  }

  const bool FForumActif = OptionsCommunProduits().DemandeAccesForum.actif;
  IPtr<TEntiteAssistanceEssai> FEntite{CreerEntiteAdministrable<TEntiteAssistanceEssai>()};
  std::vector<TLancementCourrier> FLancements;
};

using Captions = std::vector<std::string>;

}  // namespace

TEST_F(FournisseursActionsAssistance, TheRelaysForumAndMailShowOnlyWhileItIsConnected) {
  const struct {
    bool Connecte, Assistant;
    Captions Reponses, Services;
  } cas[] = {
      {false, true, {"Base de connaissances"}, {}},
      {true,
       true,
       {"Base de connaissances", "Forum de discussion"},
       {"Contacter le service d'assistance technique"}},
      // No support-mail wizard registered: nothing could be sent.
      {true, false, {"Base de connaissances", "Forum de discussion"}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Connecte) + std::to_string(c.Assistant));
    TCourrierAssistanceUtile::Enregistrer(nullptr);
    if (c.Assistant) EnregistrerAssistant();
    FEntite->Connecte = c.Connecte;
    TFournisseurActionsAssistanceAdminServeurBrx fournisseur(FEntite.get(), u"IconeVevezo");
    EXPECT_EQ(fournisseur.NomImageEnTete(), u"IconeVevezo");
    EXPECT_EQ(fournisseur.GetDonneesCP().InformationApplication,
              FEntite->GetInformationApplication());
    EXPECT_TRUE(fournisseur.Questions().empty());
    EXPECT_TRUE(fournisseur.Footers().empty());
    EXPECT_EQ(Visibles(fournisseur.Reponses()), c.Reponses);
    EXPECT_EQ(Visibles(fournisseur.Services()), c.Services) << "the update download never shows";
    EXPECT_EQ(fournisseur.Services().size(), 2u);
    EXPECT_NE(dynamic_cast<TAAS_AccesEspaceClientCP*>(fournisseur.ActionCompteClient().get()),
              nullptr);
    EXPECT_EQ(FEntite->Logins, 0) << "showing the actions asks no login";
  }
}

TEST_F(FournisseursActionsAssistance, TheRemoteListOffersOnlyTheKnowledgeBase) {
  EnregistrerAssistant();
  FEntite->Connecte = true;
  TFournisseurActionsAssistanceListeServeursADistance fournisseur(FEntite.get(), u"IconeVevezo64");
  EXPECT_EQ(fournisseur.NomImageEnTete(), u"IconeVevezo64");
  EXPECT_EQ(Visibles(fournisseur.Reponses()), Captions{"Base de connaissances"});
  EXPECT_EQ(fournisseur.Reponses().size(), 1u);
  EXPECT_TRUE(fournisseur.Questions().empty());
  EXPECT_TRUE(fournisseur.Services().empty());
  EXPECT_TRUE(fournisseur.Footers().empty());
  EXPECT_EQ(fournisseur.ActionCompteClient(), nullptr);
  EXPECT_EQ(fournisseur.ActionContact(), nullptr);
  EXPECT_EQ(fournisseur.ActionTelechargement(), nullptr);
}

TEST_F(FournisseursActionsAssistance, TheRelaysMailAsksTheLoginFirstThePlainOneDoesNot) {
  EnregistrerAssistant();
  FEntite->Connecte = true;
  const struct {
    bool Brx, LoginAccepte;
    int Logins;
    size_t Lancements;
  } cas[] = {
      {true, false, 1, 0},
      {true, true, 1, 1},
      {false, false, 0, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Brx) + std::to_string(c.LoginAccepte));
    FEntite->Logins = 0;
    FEntite->LoginAccepte = c.LoginAccepte;
    FLancements.clear();
    const TypeDonneesActionAssistanceCP donnees = DonneesActionAssistanceEntite(FEntite.get());
    const TypeDonneesActionAssistanceAdminServeur entite{FEntite};
    std::unique_ptr<TActionAssistance> action;
    if (c.Brx)
      action = std::make_unique<TAAS_ContacterParMailAdminServeurBrx>(donnees, entite);
    else
      action = std::make_unique<TAAS_ContacterParMailAdminServeur>(donnees, entite);
    action->Execute();
    EXPECT_EQ(FEntite->Logins, c.Logins);
    ASSERT_EQ(FLancements.size(), c.Lancements);
    if (c.Lancements) {
      EXPECT_EQ(FLancements[0].Information, FEntite->GetInformationApplication().get());
      EXPECT_EQ(FLancements[0].Pieces, std::vector<std::string>{"PiecesJointesUtilisateur.zip"})
          << "the user's own files, no database";
    }
  }
}

TEST_F(FournisseursActionsAssistance, TheForumAsksTheLoginAndARefusalSendsNothing) {
  FEntite->Connecte = true;
  FEntite->LoginAccepte = false;
  TAAS_AccederForumDiscussionAdminServeurBrx forum(DonneesActionAssistanceEntite(FEntite.get()),
                                                   {FEntite});
  forum.Execute();
  EXPECT_EQ(FEntite->Logins, 1);
  // Without an entity: neither shown nor acting.
  TAAS_AccederForumDiscussionAdminServeurBrx sansEntite(DonneesActionAssistanceEntite(nullptr), {});
  EXPECT_EQ(sansEntite.Visibilite(), GVAA_Invisible);
  sansEntite.Execute();
  TAAS_ContacterParMailAdminServeurBrx mailSansEntite(DonneesActionAssistanceEntite(nullptr), {});
  EXPECT_EQ(mailSansEntite.Visibilite(), GVAA_Invisible);
  mailSansEntite.Execute();
  EXPECT_TRUE(FLancements.empty());
}

TEST_F(FournisseursActionsAssistance, ThePanelIsGrabbedWithEachProvider) {
  EnregistrerAssistant();
  FEntite->Connecte = true;
  const IPtr<IFournisseurActionsAssistance> fournisseurs[] = {
      CreerReference<IFournisseurActionsAssistance, TFournisseurActionsAssistanceAdminServeurBrx>(
          FEntite.get(), u"AssistanceLogoVesk"),
      CreerReference<IFournisseurActionsAssistance,
                     TFournisseurActionsAssistanceListeServeursADistance>(FEntite.get(),
                                                                          u"AssistanceLogoVesk")};
  const char* const noms[] = {"assistance-relais", "assistance-liste-distance"};
  const size_t reponses[] = {2, 1};
  const size_t services[] = {1, 0};
  for (size_t i = 0; i < 2; ++i) {
    for (const int32_t dpi : {96, 144}) {
      auto* fiche = CreerComposant<TFicheAssistance>(Application(), *FSkins, *fournisseurs[i]);
      EXPECT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowReponses).size(), reponses[i]);
      EXPECT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowService).size(), services[i]);
      Capturer(*fiche, noms[i], dpi);
      fiche->Hide();
      Detruire(fiche);
    }
  }
}
