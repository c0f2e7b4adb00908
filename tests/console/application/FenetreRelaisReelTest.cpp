// The console's main window on a live relay linked to the stand-in main server, logged in as its
// administrator: grabbed light and dark at 96 and 144 dpi (kept by CI in the capture folder), and
// the console's test output telling the link, the banner's state, the page built and the grab.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/application/FrameBandeauVevezo.h"
#include "console/application/SortieEssaiConsole.h"
#include "console/coquille/GestionSkin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/console/application/RelaisVevezoReelEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FenetreRelaisReelEssai {

using Lignes = std::vector<std::string>;

// The registry of one live relay.
class TRegistreUnServeur final
    : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  TRegistreUnServeur() : TImplemente(true) {}
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return FAbonnes; }
  std::vector<IPtr<IInterface>> GetServeurs() override { return Serveurs; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return nullptr; }
  std::vector<IPtr<IInterface>> Serveurs;

 private:
  const IPtr<IInvocateurMultipleInterface> FAbonnes{InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner)};
};

class FenetreRelaisReel : public RelaisVevezoReelEssai {
 protected:
  FenetreRelaisReel() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
    DefinirSortieEssai([this](const std::string& ALigne) { FLignes.push_back(ALigne); },
                       DossierCaptures().string());
  }
  ~FenetreRelaisReel() override {
    if (FForme) Detruire(FForme);
    DefinirSortieEssai(nullptr);
    FRegistre->Serveurs.clear();
    // The entity before the components: its end waits on the idle services, whose events the
    // forms' end takes.
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    if (FSkins) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    TStyleManager::SetStyle(kThemeClair);
  }

  // The window as the application makes it, on the screen of that dpi, in the theme asked.
  TFormePrincipaleAdminServeur& Fenetre(int32_t ADpi, bool ASombre) {
    if (FSkins) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    OptionsLibrairies().GestionThemesVCL.ModeSombre = ASombre;
    FSkins = IPtr<TGestionSkin>(::Creer<TGestionSkin>(nullptr));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    FForme = CreerComposant<TFormePrincipaleAdminServeur>(Application());
    FForme->SetLeft(ADpi == 96 ? 100 : 2100);
    TypeServicesFormePrincipaleAdminServeur services;
    services.Attente = FAttente;
    services.TraitementDiffere = FGestion;
    services.Verrouillage = FVerrouillage;
    services.GestionServeursAdministres = FRegistre;
    services.GestionSkin = FSkins;
    services.Information =
        InformationConsoleEssai(InformationRelaisDeclaree()->GetVersionApplication());
    FForme->Initialiser(services);
    TypePersonnalisationAffichage affichage;
    affichage.Init();
    affichage.NomImageProduit = u"IconeLogoQOV";
    affichage.NomImageVerrouillage = u"back_QOV";
    affichage.JeuxCouleursAffichage = kJeu;
    affichage.CouleurFond = GetCouleurFond();
    FForme->Personnaliser(
        false, affichage,
        CreerReference<IInstanciateurFrameAdminServeur, TInstanciateurFrameBandeauVevezo>(
            uint8_t{2}, uint8_t{0}),
        nullptr);
    FForme->Show();
    return *FForme;
  }
  bool Contient(const std::string& ALigne) const {
    return std::find(FLignes.begin(), FLignes.end(), ALigne) != FLignes.end();
  }
  // The first line that starts so, or empty.
  std::string Commencant(const std::string& ADebut) const {
    for (const std::string& ligne : FLignes)
      if (ligne.starts_with(ADebut)) return ligne;
    return {};
  }

  const TJeuxCouleurs kJeu{0x00FFD3CC, 0x00FA907B, 0x00D04832, 0x00964531, u"QOV"};
  TOptionsRestaurees FOptions;
  IPtr<TGestionSkin> FSkins;
  IPtr<TRegistreUnServeur> FRegistre = CreerReference<TRegistreUnServeur>();
  TFormePrincipaleAdminServeur* FForme = nullptr;
  Lignes FLignes;
};

TEST_F(FenetreRelaisReel, LoggedInWindowGrabbedLightAndDarkAt96And144DpiAndToldOnTheTestOutput) {
  TRelaisAdministreEssai relais("fenetre-relais-reel");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(AttendreEtat(3)) << InfosLien();
  FRegistre->Serveurs.push_back(IPtr<IInterface>(FRelais->CommeInterface()));
  const std::string nom = EnUtf8(FRelais->GetLibelle());
  // The console's lock open, the relay's entity locked: the first window's switch asks the login.
  FVerrouillage->Verrouille = false;
  Repondre({true});

  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const std::string cas = std::string(sombre ? "sombre-" : "clair-") + std::to_string(dpi);
      SCOPED_TRACE(cas);
      FLignes.clear();
      TFormePrincipaleAdminServeur& forme = Fenetre(dpi, sombre);
      ASSERT_TRUE(AttendreQue([&] { return forme.GetFramePage() != nullptr; }))
          << testing::PrintToString(FLignes);
      ASSERT_EQ(forme.GetCurrentPPI(), dpi);
      EXPECT_EQ(TStyleManager::ActiveStyleName(), sombre ? kThemeSombre : kThemeClair);
      EXPECT_FALSE(FRelais->EstVerrouille());
      EXPECT_EQ(forme.GetEntiteActive(), FRelais.get());
      EXPECT_EQ(EnUtf8(forme.GetCaption()), nom);
      auto* bandeau = dynamic_cast<TFrameBandeauVevezo*>(forme.GetFrameBandeau());
      ASSERT_NE(bandeau, nullptr);
      EXPECT_EQ(EnUtf8(bandeau->LabelEtat->GetCaption()), "Vevezo en service");
      EXPECT_FALSE(bandeau->BtnAction->GetVisible());
      EXPECT_TRUE(forme.GetControleAffichage()->GetEnabled());
      EXPECT_EQ(forme.GetMessageAffiche(), u"");

      // The lines a script waits on: the link, the banner, the page and its grab. A state is told
      // once: the second window's banner says again only what changed.
      TObjetAffichage* courant = FRelais->GetCollectionAffichage()->ObjetAffichageCourant();
      ASSERT_NE(courant, nullptr);
      const std::string page = EnUtf8(courant->ID);
      EXPECT_TRUE(Contient("page " + page)) << testing::PrintToString(FLignes);
      EXPECT_TRUE(Contient("capture console-page-" + page + ".png"))
          << testing::PrintToString(FLignes);
      if (cas == "clair-96") {
        EXPECT_TRUE(Contient("serveur connecte " + nom)) << testing::PrintToString(FLignes);
        EXPECT_TRUE(Contient("bandeau Vevezo en service : " + nom))
            << testing::PrintToString(FLignes);
      } else {
        EXPECT_EQ(Commencant("serveur "), "") << "told again without a change";
        EXPECT_EQ(Commencant("bandeau "), "") << "told again without a change";
      }
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      EXPECT_TRUE(EnregistrerCapturePng(
          forme,
          String((DossierCaptures() / ("fenetre-relais-reel-" + cas + ".png")).u16string())));

      if (cas == "clair-96") {
        // Locked: the page freed, the lock picture told and grabbed; unlocked: built again.
        FVerrouillage->Verrouille = true;
        forme.AppliquerVerrouillage();
        EXPECT_EQ(forme.GetFramePage(), nullptr);
        EXPECT_TRUE(Contient("verrouillage oui")) << testing::PrintToString(FLignes);
        EXPECT_TRUE(Contient("capture console-verrouillage.png"))
            << testing::PrintToString(FLignes);
        FVerrouillage->Verrouille = false;
        forme.AppliquerVerrouillage();
        EXPECT_NE(forme.GetFramePage(), nullptr);
        EXPECT_TRUE(Contient("verrouillage non")) << testing::PrintToString(FLignes);
      }
      Detruire(FForme);
      FForme = nullptr;
    }
  }
  EXPECT_EQ(Compter("dialogue"), 1u) << "one login for the four windows";
  EXPECT_EQ(Compter("dialogue en trop"), 0u);
}

}  // namespace FenetreRelaisReelEssai
