/*
 * Checks the skin service: the colour sets it offers, the data it keeps for skins 0 and 1, and how
 * forms, events and options act with it. Tests build their own TGestionSkin through Nouveau, but
 * the active style and the library options are global, so the fixture restores them. Creating the
 * service already applies the style the options ask for, which is why options are set before
 * Nouveau is called. The tables of expected colours are compared whole with the catalogues and
 * also used by fixed index for single sets.
 */
#include "console/coquille/GestionSkin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Affichage/Widgets/AspectEcranPrincipal.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/RacineTests.h"

namespace {

// TColor keeps blue in the high byte and red in the low one: Fraise's Foncee, 0x443BC2, is red C2,
// green 3B, blue 44.
struct TJeuAttendu {
  const char16_t* Nom;
  TColor Claire, Moyen, Foncee, Sombre;
};

// Both catalogues as the user sees them: sorted by name, the product's theme first in the second.
const TJeuAttendu kCatalogueAttendu[] = {
    {u"Bleu", 0xF2E5DA, 0xF9D6B5, 0xB57332, 0x884B11},
    {u"Bleu canard", 0xE9E9D4, 0xDCDE9E, 0x868715, 0x656609},
    {u"Bleu océan", 0xF2E5DA, 0xF0E0AA, 0xA68102, 0x795F04},
    {u"Chocolat", 0xCDDCE2, 0x95CBDE, 0x337A93, 0x21637A},
    {u"Citrouille", 0xCCD7EE, 0x9DB9FA, 0x2257D0, 0x1140AC},
    {u"Emeraude", 0xDAE9D1, 0xC6E5A1, 0x6A9B0A, 0x547C05},
    {u"Feuille", 0xC8E4DB, 0x93E8CD, 0x009A69, 0x047A54},
    {u"Fraise", 0xD9D7F1, 0xB9B5FF, 0x443BC2, 0x282097},
    {u"Framboise", 0xDBD5ED, 0xCDC2F8, 0x5F33B9, 0x421C91},
    {u"Lavande", 0xEEDFE9, 0xF7C5DC, 0xA35588, 0x88326A},
    {u"Mandarine", 0xBDDBF1, 0x80CAFF, 0x0084E1, 0x0361B9},
    {u"Mûre", 0xE3D7EA, 0xD8C1E4, 0x7F449D, 0x4E176B},
    {u"Prune", 0xEDD9DC, 0xF6BAC8, 0xB15C70, 0x8C3549},
    {u"Taupe", 0xDDDAE4, 0xC2BECC, 0x797387, 0x60596F},
};
// Position matters beyond the order check: row 1, Bleu, is also the set this catalogue returns for
// an index outside it. Bleu exists in both tables with different colours, so a set taken from the
// wrong catalogue shows.
const TJeuAttendu kCatalogueSecondaire[] = {
    {u"Thème VORNET Orlef", 0xD2D2FF, 0x645CFF, 0x0F05CE, 0x2F2EA5},
    {u"Bleu", 0xFCE7C7, 0xD5780E, 0x7B4B00, 0x543300},
    {u"Bordeaux", 0xDBD5ED, 0x5F33B9, 0x412272, 0x271646},
    {u"Jaune", 0x9CD8FF, 0x0562B3, 0x002E4D, 0x001929},
    {u"Turquoise", 0xECEBB4, 0x888408, 0x504E0B, 0x322F06},
    {u"Vert", 0xE1EFCA, 0x558600, 0x345700, 0x253E00},
    {u"Violet", 0xFFDBEB, 0xC75E93, 0x7F1B4A, 0x5D1337},
};

void ComparerJeuAttendu(const TJeuxCouleurs& AJeu, const TJeuAttendu& AAttendu) {
  EXPECT_EQ(AJeu.Nom, AAttendu.Nom);
  EXPECT_EQ(AJeu.CouleurClaire, AAttendu.Claire) << EnUtf8(AAttendu.Nom);
  EXPECT_EQ(AJeu.CouleurMoyen, AAttendu.Moyen) << EnUtf8(AAttendu.Nom);
  EXPECT_EQ(AJeu.CouleurFoncee, AAttendu.Foncee) << EnUtf8(AAttendu.Nom);
  EXPECT_EQ(AJeu.CouleurSombre, AAttendu.Sombre) << EnUtf8(AAttendu.Nom);
}

class GestionSkin : public TBoucleFichesEssai {
 protected:
  ~GestionSkin() override { TStyleManager::SetStyle(kThemeClair); }

  // An exception raised by the creation passes through to the caller, which the refused-file test
  // relies on.
  static IPtr<TGestionSkin> Nouveau(IPtr<IGestionGlobaleEvenements> AEvenements = nullptr) {
    return IPtr<TGestionSkin>(Creer<TGestionSkin>(std::move(AEvenements)));
  }

  TOptionsRestaurees FOptions;
};

TEST_F(GestionSkin, BothCataloguesHoldTheTableSetsInOrder) {
  const IPtr<TGestionSkin> skins = Nouveau();
  // Fatal, because the loop below indexes the expected table up to the service's own count.
  ASSERT_EQ(skins->NbJeuxCouleurs(), static_cast<int32_t>(std::size(kCatalogueAttendu)));
  for (int32_t i = 0; i < skins->NbJeuxCouleurs(); ++i) {
    ComparerJeuAttendu(skins->JeuCouleurs(i), kCatalogueAttendu[i]);
    EXPECT_EQ(skins->NomJeuCouleurs(i), kCatalogueAttendu[i].Nom);
  }
  ASSERT_EQ(skins->NbJeuxCouleursSecondaires(),
            static_cast<int32_t>(std::size(kCatalogueSecondaire)));
  for (int32_t i = 0; i < skins->NbJeuxCouleursSecondaires(); ++i) {
    ComparerJeuAttendu(skins->JeuCouleursSecondaire(i), kCatalogueSecondaire[i]);
    EXPECT_EQ(skins->NomJeuCouleursSecondaire(i), kCatalogueSecondaire[i].Nom);
  }
}

TEST_F(GestionSkin, BeyondACatalogueItsDefaultAndLookupIgnoresCase) {
  const IPtr<TGestionSkin> skins = Nouveau();
  // The counts themselves, 14 and 7, are the first indexes past the end, and -1 is the one before
  // the start.
  for (const auto& [index, indexSecondaire] :
       {std::pair{skins->NbJeuxCouleurs(), skins->NbJeuxCouleursSecondaires()},
        std::pair{int32_t{-1}, int32_t{-1}}}) {
    EXPECT_EQ(skins->NomJeuCouleurs(index), u"");
    // The two catalogues fall back differently: the first gives a NEUTRE set that is not among its
    // 14 rows, the second its own Bleu row. In both, the name query gives an empty text and not
    // the fallback's name.
    EXPECT_EQ(skins->JeuCouleurs(index).Nom, u"NEUTRE");
    EXPECT_EQ(skins->NomJeuCouleursSecondaire(indexSecondaire), u"");
    ComparerJeuAttendu(skins->JeuCouleursSecondaire(indexSecondaire), kCatalogueSecondaire[1]);
  }
  TJeuxCouleurs jeu;
  ASSERT_TRUE(skins->ChercherJeuCouleurs(u"framboise", jeu));
  ComparerJeuAttendu(jeu, kCatalogueAttendu[8]);
  ASSERT_TRUE(skins->ChercherJeuCouleursSecondaire(u"THÈME VORNET ORLEF", jeu));
  EXPECT_EQ(jeu.CouleurMoyen, 0x645CFF);
  EXPECT_FALSE(skins->ChercherJeuCouleurs(u"Bordeaux", jeu)) << "a set of the other catalogue";
  // jeu still held the set found just before, so the failed search must have cleared it, name and
  // colours alike.
  EXPECT_EQ(jeu.Nom, u"");
  EXPECT_EQ(jeu.CouleurClaire, clNone);
}

TEST_F(GestionSkin, SkinsZeroAndOneAndTheSetsStoredByNumber) {
  const IPtr<TGestionSkin> skins = Nouveau();
  EXPECT_EQ(skins->GetSkinData(0)->JeuCouleurs.Nom, u"Citrouille");
  EXPECT_EQ(skins->GetJeuCouleursSkin(0).CouleurFoncee, 0x2257D0);
  EXPECT_EQ(skins->GetSkinData(1)->JeuCouleurs.Nom, u"NEUTRE");
  EXPECT_EQ(skins->GetJeuCouleurs(0).Nom, u"Citrouille");
  EXPECT_EQ(skins->GetJeuCouleurs(1).Nom, u"NEUTRE");
  EXPECT_THROW(skins->GetSkinData(2), EListError);
  EXPECT_THROW(skins->GetJeuCouleurs(2), EListError);

  TJeuxCouleurs prune;
  ASSERT_TRUE(skins->ChercherJeuCouleurs(u"Prune", prune));
  skins->SetJeuCouleurs(1, prune);
  EXPECT_EQ(skins->GetJeuCouleurs(1).Nom, u"Prune");
  EXPECT_EQ(skins->GetSkinData(1)->JeuCouleurs.Nom, u"Prune");
  EXPECT_EQ(skins->GetSkinData(0)->JeuCouleurs.Nom, u"Citrouille");
  EXPECT_THROW(skins->SetJeuCouleurs(3, prune), EListError) << "no skin data 3";

  // Unlike SetJeuCouleurs, these two take no skin number: one call reaches the data of both skins,
  // in JeuCouleurs3 and Taille.
  skins->SetJeuCouleursFenetre(prune);
  skins->SetTaille(6);
  EXPECT_EQ(skins->GetJeuCouleursFenetre().Nom, u"Prune");
  EXPECT_EQ(skins->GetTaille(), 6);
  for (const int32_t numero : {0, 1}) {
    EXPECT_EQ(skins->GetSkinData(numero)->JeuCouleurs3.Nom, u"Prune");
    EXPECT_EQ(skins->GetSkinData(numero)->Taille, 6);
  }
}

TEST_F(GestionSkin, OnlySkinnableControlsTakeASkin) {
  const IPtr<TGestionSkin> skins = Nouveau();
  auto* fiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew);
  auto* panneau = CreerComposant<TKzPanelTitre>(fiche);
  panneau->SetParent(fiche);
  skins->AppliquerSkin(fiche, 0);
  // Compared by pointer: the form and its panel use the service's own data, not a copy, so the
  // service must outlive them. Here the form is destroyed before skins leaves the scope.
  EXPECT_EQ(fiche->GetKzSkinData(), skins->GetSkinData(0));
  EXPECT_EQ(panneau->GetKzSkinData(), skins->GetSkinData(0)) << "handed down";
  auto* bouton = CreerComposant<TKzButton>(fiche);
  EXPECT_THROW(skins->AppliquerSkin(bouton, 0), EIntfCastError);
  Detruire(fiche);
}

TEST_F(GestionSkin, AWindowColourSetEventRecoloursSkinOneOnlyWhileTheServiceLives) {
  const IPtr<IGestionGlobaleEvenements> evenements =
      CreerReference<IGestionGlobaleEvenements, TGestionGlobaleEvenements>();
  // Held outside the block below, so that the handlers can still be counted once the service is
  // gone.
  const auto invocateur =
      evenements->GetGestionnaireInvocateurs()->GetInvocateur<TJeuCouleursFenetreChangeEvent>();
  {
    const IPtr<TGestionSkin> skins = Nouveau(evenements);
    TJeuxCouleurs lavande;
    ASSERT_TRUE(skins->ChercherJeuCouleurs(u"Lavande", lavande));
    // Fires the event as a publisher would. It changes the data of skin 1 but not the set stored
    // under that number, so the two differ afterwards: Lavande in the first, NEUTRE in the second.
    // SetJeuCouleurs changes both.
    invocateur->GetInvocateur()(lavande);
    EXPECT_EQ(skins->GetSkinData(1)->JeuCouleurs.Nom, u"Lavande");
    EXPECT_EQ(skins->GetSkinData(0)->JeuCouleurs.Nom, u"Citrouille");
    EXPECT_EQ(skins->GetJeuCouleurs(1).Nom, u"NEUTRE") << "the stored set stays";
    EXPECT_EQ(invocateur->Nombre(), 1);
  }
  // Leaving the block released the service, and its handler went with it; one left behind would be
  // called on a destroyed object.
  EXPECT_EQ(invocateur->Nombre(), 0);
}

// The theme resources are the layer's own themes, so the console looks as the layer's tests show.
TEST_F(GestionSkin, ThemeResourcesEqualTheLayersThemes) {
  for (const auto& [ressource, theme] :
       {std::pair{u"THEME_KZ", kThemeClair}, std::pair{u"THEME_KZSOMBRE", kThemeSombre}}) {
    TStyleManager::SetStyle(theme);
    const TTheme attendu = TStyleManager::Actif();
    const auto octets = TrouverRessource(u"VCLSTYLE", ressource);
    ASSERT_TRUE(octets) << EnUtf8(ressource);
    const TTheme lu = LireTheme({reinterpret_cast<const char*>(octets->data()), octets->size()});
    EXPECT_EQ(lu.Nom, attendu.Nom);
    EXPECT_EQ(lu.Couleurs, attendu.Couleurs) << EnUtf8(ressource);
    EXPECT_EQ(lu.Metriques, attendu.Metriques) << EnUtf8(ressource);
  }
}

TEST_F(GestionSkin, TheOptionsChooseTheStyleAndARefusedFileFailsTheCreation) {
  const std::filesystem::path dossier = RacineTests() / "gestion-skin";
  std::filesystem::create_directories(dossier);
  const std::filesystem::path bon = dossier / "bon.json", refuse = dossier / "refuse.json";
  // Each temporary stream closes at the end of its statement, so both files are complete before a
  // service reads them. The second is valid JSON, but "rouge" is refused as a colour.
  std::ofstream(bon) << R"({"nom": "Fichier", "couleurs": {"clBtnFace": "#102030"}})";
  std::ofstream(refuse) << R"({"nom": "Refus", "couleurs": {"clBtnFace": "rouge"}})";

  TypeOptionsLibrairiesGestionThemesVCL& options = OptionsLibrairies().GestionThemesVCL;
  // Avant differs from Attendu in the first three rows, so a creation that changed nothing would
  // fail them. In the last row they are equal: with themeactif false, neither the dark mode nor
  // the refused file has an effect.
  const struct {
    bool Actif, Sombre, DepuisFichier;
    std::filesystem::path Fichier;
    const char16_t* Avant;
    const char16_t* Attendu;
  } cas[] = {
      {true, false, false, {}, kThemeSombre, kThemeClair},
      {true, true, false, {}, kThemeClair, kThemeSombre},
      {true, true, true, bon, kThemeClair, u"Fichier"},         // the file wins over the dark mode
      {false, true, true, refuse, kThemeSombre, kThemeSombre},  // nothing loaded
  };
  for (const auto& c : cas) {
    TStyleManager::SetStyle(c.Avant);
    options.themeactif = c.Actif;
    options.ModeSombre = c.Sombre;
    options.chargementdepuisfichier = c.DepuisFichier;
    options.fichier = DepuisUtf8(c.Fichier.string());
    const IPtr<TGestionSkin> skins = Nouveau();
    EXPECT_EQ(TStyleManager::ActiveStyleName(), c.Attendu);
    EXPECT_EQ(skins->NbJeuxCouleurs(), 14) << "the catalogues are built whatever the style";
  }
  // The loop leaves the last row's options in place, with file loading and dark mode on, so
  // turning themeactif on is enough to have refuse.json read. The failure leaves the style alone:
  // the light theme stays although ModeSombre is true.
  options.themeactif = true;
  options.fichier = DepuisUtf8(refuse.string());
  TStyleManager::SetStyle(kThemeClair);
  EXPECT_THROW(Nouveau(), EStyleEngineException);
  EXPECT_EQ(TStyleManager::ActiveStyleName(), kThemeClair);
}

// One skinned form, light and dark, at both screens' dpi (kept by CI in the capture folder).
TEST_F(GestionSkin, SkinnedFormGrabs) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
      const IPtr<TGestionSkin> skins = Nouveau();
      // The form below receives just the number 1, so the service must be registered before the
      // form is created for it to find the matching data. The entry is removed at the end of each
      // turn, as the next one registers a new service.
      TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                         IPtr<IGestionSkin>(skins.get()));
      TJeuxCouleurs bleu;
      ASSERT_TRUE(skins->ChercherJeuCouleurs(u"Bleu", bleu));
      skins->SetJeuCouleursFenetre(bleu);
      auto* fiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew, u"Fiche skinnée", 1);
      EXPECT_EQ(fiche->GetKzSkinData(), skins->GetSkinData(1));
      fiche->SetBounds(100, 100, 420, 200);

      auto* titre = CreerComposant<TKzPanelTitre>(fiche);
      titre->SetParent(fiche);
      titre->SetAlign(alTop);
      titre->SetNiveauTitre(TT_SecondaireSkin);
      titre->SetCaption(u"Réglages du serveur");
      auto* assistance = CreerComposant<TBoutonSansImageEcranPrincipaux>(
          titre, u"Assistance", bleu.CouleurSombre, bleu.CouleurMoyen, bleu.CouleurSombre);
      titre->AjouterControle(assistance, 1, 5);
      auto* libelle = CreerComposant<TKzLabel>(fiche);
      libelle->SetParent(fiche);
      libelle->SetBounds(12, 44, 150, 20);
      libelle->SetCaption(u"Nom du serveur :");
      auto* edition = CreerComposant<TKzEdit>(fiche);
      edition->SetParent(fiche);
      edition->SetBounds(170, 40, 220, 24);
      edition->SetText(u"Relais du lycée");
      auto* bouton = CreerComposant<TKzButton>(fiche);
      bouton->SetParent(fiche);
      bouton->SetBounds(290, 140, 100, 28);
      bouton->SetCaption(u"Valider");

      fiche->Show();
      // The position picks the screen: left 100 is at 96 dpi, 2100 at 144. The message turns that
      // follow let the change of dpi be handled before it is asserted.
      fiche->SetLeft(dpi == 96 ? 100 : 2100);
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
      EXPECT_EQ(TStyleManager::ActiveStyleName(), sombre ? kThemeSombre : kThemeClair);
      const std::string nom = std::string("fiche-skinnee-") + (sombre ? "sombre-" : "clair-") +
                              std::to_string(dpi) + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*fiche, String((DossierCaptures() / nom).u16string())));
      // The form goes first, then the dictionary's reference, then skins at the end of the scope,
      // so the skin data exists for as long as the form uses it.
      Detruire(fiche);
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    }
  }
}

}  // namespace
