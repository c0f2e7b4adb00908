/*
 * Exercises the form that manages the sending profiles, from the grid and its frame to the calls
 * it sends to the service. An in-memory server holds three profiles and logs the calls made
 * through a proxy. Edits stay in the form until EnvoyerModifications, or a validated Executer,
 * sends them, so the tests compare three things: what the form shows, what it has kept pending and
 * what the server received. Grid rows are found by name, because their numbers depend on whether
 * the creation row is present.
 */
#include "console/messagerie/FicheGestionProfilsMessagerie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/messagerie/ConfigurationSmtpEssai.h"
#include "tests/console/messagerie/ProfilsServeurMemoireEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FicheGestionProfilsMessagerieEssai {

using namespace configuration_smtp_essai;

// The same text answers a creation and a rename onto a name already taken.
const std::string kNomExistant = "!Un profil d'envoi d'e-mails existe déjà avec ce nom";

class FicheGestionProfilsMessagerie : public TConfigurationSmtpEssai {
 protected:
  FicheGestionProfilsMessagerie() {
    // Added out of alphabetical order, so the sorted grid differs from the server's own order. In
    // that order Vie scolaire has index 2, which the tests rely on when they look into Profils.
    FServeur.AjouterProfil(u"Collège", u"smtp.college.test");
    FServeur.AjouterProfil(u"Administration", u"smtp.admin.test");
    FServeur.AjouterProfil(u"Vie scolaire", u"smtp.vs.test");
  }

  // Loaded from the stand-in, editable, shown.
  TFicheGestionProfilsMessagerie& Fiche(bool AModifiable = true) {
    auto* fiche = CreerComposant<TFicheGestionProfilsMessagerie>(Application());
    fiche->Preparer(FInformation, FSessions, FAttente, true);
    // This reads the list through the proxy and so leaves a RecupererListe call in the log, which
    // Envois takes out.
    fiche->ChargerProfils(*FProfils);
    fiche->SetModifiable(AModifiable);
    fiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return *fiche;
  }
  // The grid row showing the profile named ANom.
  static int32_t Ligne(TFicheGestionProfilsMessagerie& AFiche, const String& ANom) {
    // The rank among the displayed profiles is shifted by the fixed rows. An editable grid has
    // two, the header and the creation row, so Administration, of rank 0, is on row 2; a read-only
    // grid has one, which puts it on row 1.
    for (int32_t rang = 0; rang < AFiche.GetAffichage().Nombre(); ++rang)
      if (AFiche.GetAffichage().GetProfilDeLigne(rang)->Profil.Nom == ANom)
        return rang + AFiche.ListeProfils->GetFixedRows();
    // ADD_FAILURE records the failure without stopping the test, so the caller still receives -1.
    ADD_FAILURE() << "no profile " << EnUtf8(ANom);
    return -1;
  }
  static void Selectionner(TFicheGestionProfilsMessagerie& AFiche, const String& ANom) {
    // The pointer is dereferenced unchecked, so the name has to be in the grid; the creation row,
    // for one, gives a null profile.
    AFiche.SelectionnerProfil(*AFiche.GetProfilDeLigne(Ligne(AFiche, ANom)));
  }
  std::vector<std::string> Noms(TFicheGestionProfilsMessagerie& AFiche) {
    std::vector<std::string> noms;
    for (int32_t rang = 0; rang < AFiche.GetAffichage().Nombre(); ++rang)
      noms.push_back(EnUtf8(AFiche.GetAffichage().GetProfilDeLigne(rang)->Profil.Nom));
    return noms;
  }
  // The calls the stand-in received after the list was read.
  std::vector<std::string> Envois() {
    // Works on a copy, so the server's log stays whole and the method can be called again.
    std::vector<std::string> appels = FServeur.Journal.Appels;
    std::erase(appels, "RecupererListe");
    return appels;
  }

  // Declared before the proxy made from it, since members are initialised in the order of their
  // declaration.
  profils_serveur_essai::TServeurMessagerieMemoire FServeur;
  const IPtr<IServiceProfilsMessagerie> FProfils = FServeur.Proxy<IServiceProfilsMessagerie>();
};

TEST_F(FicheGestionProfilsMessagerie, NamesListedInOrderAndADuplicateRefusedLeavingTheTable) {
  TFicheGestionProfilsMessagerie& fiche = Fiche();
  EXPECT_EQ(fiche.GetCaption(), u"Gestion des profils d'envoi d'e-mails");
  EXPECT_EQ(Noms(fiche), (std::vector<std::string>{"Administration", "Collège", "Vie scolaire"}));
  EXPECT_FALSE(fiche.Frame->GetVisible());
  // The creation row, then a rename, each onto another's exact name.
  EXPECT_FALSE(fiche.AppliquerNom(1, u"Collège"));
  EXPECT_FALSE(fiche.AppliquerNom(Ligne(fiche, u"Vie scolaire"), u"Administration"));
  EXPECT_EQ(FMessages.Service->Messages, (std::vector<std::string>{kNomExistant, kNomExistant}));
  EXPECT_EQ(Noms(fiche), (std::vector<std::string>{"Administration", "Collège", "Vie scolaire"}));
  for (const auto& article : fiche.GetAffichage().Articles())
    EXPECT_EQ(article->Statut, TypeStatutModificationProfil::SMP_NonModifie);
  // Another case is another name.
  EXPECT_TRUE(fiche.AppliquerNom(Ligne(fiche, u"Vie scolaire"), u"collège"));
  fiche.EnvoyerModifications(*FProfils);
  // The identifier keeps the old name while the new one follows it: a rename is a change to the
  // same profile, not a deletion and an addition.
  EXPECT_EQ(Envois(), (std::vector<std::string>{"ModifierProfil id-Vie scolaire collège"}));
  EXPECT_EQ(FServeur.Messagerie.Profils[2].Nom, u"collège");
  EXPECT_EQ(FServeur.Messagerie.Profils[2].ConfigSmtp.NomServeur, u"smtp.vs.test");
}

TEST_F(FicheGestionProfilsMessagerie, AnEditedNewProfileIsAddedOnceAndOneDeletedAtOnceNotSent) {
  TFicheGestionProfilsMessagerie& fiche = Fiche();
  ASSERT_TRUE(fiche.AppliquerNom(1, u"Nouveau"));
  // Created with the defaults and shown at once.
  ASSERT_TRUE(fiche.Frame->GetVisible());
  EXPECT_EQ(fiche.ProfilSelectionne()->Profil.Nom, u"Nouveau");
  EXPECT_EQ(fiche.Frame->GetConfigSmtp().PortTcpServeur, 587);
  // Typed into the frame and not yet stored in the profile; the change of selection below is what
  // has to save it.
  fiche.Frame->EditSmtp->SetText(u"smtp.nouveau.test");
  // Choosing another row keeps what the frame shows.
  Selectionner(fiche, u"Collège");
  EXPECT_EQ(fiche.Frame->EditSmtp->GetText(), u"smtp.college.test");
  ASSERT_TRUE(fiche.AppliquerNom(1, u"Jetable"));
  // Jetable exists only in the form, so deleting it leaves nothing to ask of the server and the
  // list of deletions stays empty.
  fiche.ListeProfilsSurSuppression(nullptr);
  EXPECT_FALSE(fiche.Frame->GetVisible());
  EXPECT_TRUE(fiche.GetSuppressions().empty());
  Selectionner(fiche, u"Nouveau");
  EXPECT_EQ(fiche.Frame->EditSmtp->GetText(), u"smtp.nouveau.test");
  EXPECT_TRUE(fiche.AppliquerNom(Ligne(fiche, u"Nouveau"), u"Nouveau profil"));
  // Renaming a profile that was never sent keeps its created status. Were it marked as modified,
  // the server would be asked to change a profile it doesn't have.
  EXPECT_EQ(fiche.ProfilSelectionne()->Statut, TypeStatutModificationProfil::SMP_Cree);
  fiche.EnvoyerModifications(*FProfils);
  EXPECT_EQ(Envois(), (std::vector<std::string>{"AjouterProfil Nouveau profil"}));
  ASSERT_EQ(FServeur.Messagerie.Profils.size(), 4u);
  const TypeProfilMessagerie& ajoute = FServeur.Messagerie.Profils[3];
  EXPECT_EQ(ajoute.ConfigSmtp.NomServeur, u"smtp.nouveau.test");
  EXPECT_EQ(ajoute.ConfigSmtp.TimeOut, 10000);
  // The server drew its identifier.
  EXPECT_EQ(ajoute.Identifiant.size(), 38u);
  EXPECT_TRUE(FMessages.Service->Messages.empty());
}

TEST_F(FicheGestionProfilsMessagerie, AFailedDeletionStopsTheDeletionsNotTheChanges) {
  TFicheGestionProfilsMessagerie& fiche = Fiche();
  Selectionner(fiche, u"Administration");
  fiche.ListeProfilsSurSuppression(nullptr);
  Selectionner(fiche, u"Collège");
  fiche.ListeProfilsSurSuppression(nullptr);
  Selectionner(fiche, u"Vie scolaire");
  fiche.Frame->EditSmtp->SetText(u"smtp.autre.test");
  // No other row is chosen after the edit, so validating has to save the frame's content itself.
  fiche.BtnValiderClick(nullptr);
  EXPECT_EQ(fiche.ModalResult, mrOk);
  EXPECT_EQ(fiche.GetSuppressions(), (std::vector<String>{u"id-Administration", u"id-Collège"}));
  // Armed only after the list has been loaded, otherwise the reading would use up the failure. The
  // first call to come is then the deletion of Administration.
  ASSERT_TRUE(FServeur.Messagerie.Appliquer("echec-profils 1 Profil verrouillé"));
  fiche.EnvoyerModifications(*FProfils);
  // The failed deletion is logged too, whereas the one of Collège is never attempted. The change
  // to Vie scolaire still goes out.
  EXPECT_EQ(Envois(), (std::vector<std::string>{"SupprimerProfil id-Administration",
                                                "ModifierProfil id-Vie scolaire Vie scolaire"}));
  EXPECT_EQ(FMessages.Service->Messages,
            (std::vector<std::string>{"!1 échec(s)\r\nProfil verrouillé"}));
  // No profile was removed, so Vie scolaire is still at index 2.
  EXPECT_EQ(FServeur.Messagerie.Profils.size(), 3u);
  EXPECT_EQ(FServeur.Messagerie.Profils[2].ConfigSmtp.NomServeur, u"smtp.autre.test");
}

TEST_F(FicheGestionProfilsMessagerie, ReadOnlyHasNoCreationRowAndADisabledFrame) {
  TFicheGestionProfilsMessagerie& fiche = Fiche(false);
  EXPECT_EQ(fiche.ListeProfils->GetFixedRows(), 1);
  EXPECT_FALSE(fiche.ListeProfils->GetQovOptions().Contient(AvecCreation));
  EXPECT_FALSE(fiche.PanelParametres->GetEnabled());
  EXPECT_EQ(fiche.GetProfilDeLigne(1)->Profil.Nom, u"Administration");
  // The switch works on a form already shown: the creation row is inserted at row 1, where
  // Administration was, and that row no longer has a profile.
  fiche.SetModifiable(true);
  EXPECT_EQ(fiche.ListeProfils->GetFixedRows(), 2);
  EXPECT_TRUE(fiche.ListeProfils->GetQovOptions().Contient(AvecCreation));
  EXPECT_EQ(fiche.GetProfilDeLigne(1), nullptr);
}

TEST_F(FicheGestionProfilsMessagerie, ExecuterSendsOnlyOnValidate) {
  // Both passes create the same profile and differ only in the button clicked. A single addition
  // in the log afterwards therefore comes from the validated pass.
  for (const bool valider : {false, true}) {
    // Queued before Executer, which returns only once its modal form has closed. Capturing by
    // reference is fine here, as the step runs within the same pass.
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheGestionProfilsMessagerie>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_TRUE(fiche->AppliquerNom(1, u"Ajouté"));
      (valider ? fiche->BtnValider : fiche->BtnAnnuler)->Click();
    });
    TFicheGestionProfilsMessagerie::Executer(FInformation, FSessions, FAttente, true, FProfils,
                                             true);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FicheOuverte<TFicheGestionProfilsMessagerie>(), nullptr);
  }
  EXPECT_EQ(Envois(), (std::vector<std::string>{"AjouterProfil Ajouté"}));
  // No service: nothing shown.
  TFicheGestionProfilsMessagerie::Executer(FInformation, FSessions, FAttente, true, nullptr, true);
  // A failure to read the list reaches the caller, the form freed.
  ASSERT_TRUE(FServeur.Messagerie.Appliquer("echec-profils 1 Service arrêté"));
  // The failure now strikes the reading of the list, before the form can be shown, so no step is
  // queued for it.
  EXPECT_THROW(TFicheGestionProfilsMessagerie::Executer(FInformation, FSessions, FAttente, true,
                                                        FProfils, true),
               std::exception);
  EXPECT_EQ(FicheOuverte<TFicheGestionProfilsMessagerie>(), nullptr);
}

TEST_F(FicheGestionProfilsMessagerie, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    TFicheGestionProfilsMessagerie& fiche = Fiche();
    Selectionner(fiche, u"Collège");
    Capturer(fiche, "gestion-profils-messagerie", dpi);
    // The frame has to fit the width of its panel at each resolution, or its right edge would be
    // hidden.
    EXPECT_LE(fiche.Frame->GetWidth(), fiche.PanelParametres->GetClientWidth());
    Detruire(&fiche);
  }
}

}  // namespace FicheGestionProfilsMessagerieEssai
