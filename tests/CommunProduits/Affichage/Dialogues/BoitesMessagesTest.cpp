/*
 * Exercises the message boxes and the queue that decides when they appear. Executer(false) puts an
 * information in the queue and returns, and the idle step shows it later; Executer(true) comes
 * back once the box is closed or the application stops. A confirmation opens at once, even above
 * an information already on screen. Steps registered with Plus run inside the loops of the boxes,
 * which may nest, and FermerAffiche registers a step that notes the top box in FVues before
 * clicking it, so FVues gives the order in which boxes were closed.
 */
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// The application's idle step runs the application services, as the console's start-up sets it.
class BoitesMessages : public TEtapesModalesEssai {
 protected:
  BoitesMessages() {
    // Invoquer stands on the left of && so that the idle services run even when ADone is already
    // false.
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    FProprietaire = CreerComposant<TForm>(Application(), CreateNew);
    FProprietaire->SetBounds(100, 100, 600, 400);
    FProprietaire->Show();
  }
  ~BoitesMessages() override {
    Application()->Finaliser();
    // The queue is a singleton that would outlive the fixture; finalising it keeps boxes left
    // waiting by one test out of the next.
    TSingletonPileMessagesEnAttente::Finaliser();
  }

  TKzLabel* Texte(StringView ATexte) {
    auto* libelle = CreerComposant<TKzLabel>(FProprietaire);
    libelle->SetCaption(ATexte);
    libelle->SetBounds(0, 0, 260, 30);
    return libelle;
  }
  TKzInformation* Information(StringView ATexte) {
    return CreerComposant<TKzInformation>(FProprietaire, Texte(ATexte));
  }
  TKzConfirmation* Confirmation() {
    return CreerComposant<TKzConfirmation>(FProprietaire, TKzBDBoutons{KzBYes, KzBNo},
                                           Texte(u"Supprimer ?"));
  }
  // The box on top of the screen; null when none.
  static TKzCustomMessage* Affiche() {
    TKzCustomMessage* message = nullptr;
    TSingletonPileMessagesEnAttente::GetInstance()->MessageAffiche(message);
    return message;
  }
  // The box on top is recorded and closed by its first button.
  void FermerAffiche(TKzBDBouton ABouton = KzBFermer) {
    // The box is looked up when the step runs, not when it is registered. A missing box is
    // recorded as null, so it shows up as a mismatch in FVues instead of a crash.
    Plus([this, ABouton] {
      TKzCustomMessage* message = Affiche();
      FVues.push_back(message);
      if (message) Cliquer(*message->GetBouton(ABouton));
    });
  }

  TForm* FProprietaire = nullptr;
  std::vector<TKzCustomMessage*> FVues;
};

struct TCasGenre {
  const char* Nom;
  TKzCustomMessage* Boite;
  String Legende;
  TColor Couleur;
  TypeCodeChar Glyphe;
  // True for the information alone among the three kinds, the one the other tests leave waiting in
  // the queue.
  bool Empilable;
  TKzBDBouton Focalise;
};

TEST_F(BoitesMessages, EachKindHasItsCaptionColourIconStackingAndFocusedButton) {
  const String application = TitreApplication();
  EXPECT_FALSE(application.empty());
  const TCasGenre cas[] = {
      {"information", Information(u"Fait."), u"Information - " + application, 0x0065941B, 0xF05A,
       true, KzBFermer},
      {"confirmation", Confirmation(), u"Confirmation - " + application, 0x005555E5, 0xF06A, false,
       KzBYes},
      {"tip", CreerComposant<TKzMrFiche>(FProprietaire, u"Astuce", Texte(u"Conseil")), u"Astuce",
       0x00198FF3, 0xF059, false, KzBFermer},
  };
  for (const TCasGenre& c : cas) {
    SCOPED_TRACE(c.Nom);
    TKzCustomMessage& boite = *c.Boite;
    EXPECT_EQ(boite.GetPanneauTitre()->GetCaption(), c.Legende);
    EXPECT_EQ(boite.GetPanneauTitre()->GetColor(), c.Couleur);
    ASSERT_NE(boite.GetPanneauTitre()->GetIconeGlyphe(), nullptr);
    EXPECT_EQ(boite.GetPanneauTitre()->GetIconeGlyphe()->GetInfoChar().FCodeChar, c.Glyphe);
    EXPECT_EQ(boite.GetEmpilable(), c.Empilable);
    EXPECT_TRUE(boite.GetSansBordure());
    EXPECT_EQ(boite.GetBorderWidth(), 3);
    EXPECT_FALSE(boite.GetPanneauTitre()->GetBouton(TKzPanelTitre::BoutonAide));
    EXPECT_EQ(boite.GetPanneauTitre()->GetHeight(), 26);
    // The default button takes the focus at the turn after the showing.
    Plus([] {});
    // Escape must close the box although EstModale is false: Executer(true) waits for it without
    // making it a modal form.
    Plus([&] {
      EXPECT_EQ(GetFocus(), boite.GetBouton(c.Focalise)->GetHandle());
      EXPECT_FALSE(boite.EstModale());
      EnvoyerTouche(*boite.GetBouton(c.Focalise), Qt::Key_Escape);
    });
    boite.Executer(true);
    EXPECT_FALSE(boite.GetVisible());
    EXPECT_TRUE(EtapesFinies());
  }
}

// The steps are registered first and run once the confirmation is on screen. The first queues
// three informations while the confirmation stays on top, the second answers Yes, and the last
// three close Un, Deux and Trois.
TEST_F(BoitesMessages, InformationsRaisedUnderAConfirmationFollowItInOrder) {
  TKzConfirmation* confirmation = Confirmation();
  std::vector<TKzCustomMessage*> informations;
  Plus([&] {
    for (const char16_t* texte : {u"Un", u"Deux", u"Trois"}) {
      informations.push_back(Information(texte));
      informations.back()->Executer(false);
    }
    EXPECT_EQ(Affiche(), confirmation);
  });
  FermerAffiche(KzBYes);
  for (int i = 0; i < 3; ++i) FermerAffiche();
  confirmation->Executer(true);
  // No message is pumped between Executer and this check, so the confirmation's call returns only
  // after the three informations have been shown and closed too.
  EXPECT_TRUE(EtapesFinies());
  const std::vector<TKzCustomMessage*> attendues{confirmation, informations[0], informations[1],
                                                 informations[2]};
  EXPECT_EQ(FVues, attendues);
}

TEST_F(BoitesMessages, TheIdleStepShowsQueuedBoxesAndAConfirmationOpensAboveThemAtOnce) {
  TKzInformation* information = Information(u"Prêt.");
  TKzConfirmation* confirmation = Confirmation();
  information->Executer(false);
  // Queuing alone shows nothing: no idle step has run yet.
  EXPECT_EQ(Affiche(), nullptr);
  // The idle step the loop runs when no message waits, here at a known turn.
  Plus([] { TServicesApplication::Invoquer(dsiIdle); });
  Plus([&] {
    EXPECT_EQ(Affiche(), information);
    // Inside the box's loop the idle step shows nothing more.
    TServicesApplication::Invoquer(dsiIdle);
    // This step must be registered before the next line, which blocks until the confirmation is
    // answered. The information below stays visible and gets its own closing step afterwards,
    // hence the order confirmation, information in FVues.
    FermerAffiche(KzBNo);
    confirmation->Executer(true);
    EXPECT_TRUE(information->GetVisible());
    FermerAffiche();
  });
  while (!EtapesFinies()) Application()->HandleMessage();
  EXPECT_EQ(FVues, (std::vector<TKzCustomMessage*>{confirmation, information}));
  EXPECT_EQ(confirmation->BoutonPresse, KzBNo);
}

TEST_F(BoitesMessages, AWaitingInformationShowsAtOnceAndTheWaitEndsWhenTheApplicationStops) {
  TKzInformation* seule = Information(u"Seule.");
  // The closing step comes first because Executer(true) blocks. With no other box open the
  // information is shown directly, without an explicit idle step.
  FermerAffiche();
  seule->Executer(true);
  EXPECT_EQ(FVues, std::vector<TKzCustomMessage*>{seule});
  EXPECT_TRUE(EtapesFinies());

  TKzConfirmation* confirmation = Confirmation();
  TKzInformation* attendue = Information(u"Attendue.");
  bool revenue = false;
  // This call waits inside the confirmation's loop, under the open confirmation. The next step
  // runs during that wait, so Terminate has two nested waits to end; revenue tells that the inner
  // one returned.
  Plus([&] {
    attendue->Executer(true);
    revenue = true;
  });
  Plus([&] {
    EXPECT_EQ(Affiche(), confirmation);
    Application()->Terminate();
  });
  confirmation->Executer(true);
  EXPECT_TRUE(revenue);
  EXPECT_FALSE(attendue->GetVisible());
  // The information that never had its turn must also have left the queue, or it would still be
  // there to show later.
  EXPECT_EQ(TSingletonPileMessagesEnAttente::GetInstance()->Depiler(), nullptr);
}

TEST_F(BoitesMessages, AQueuedBoxFreedBeforeItsTurnLeavesTheQueue) {
  TKzInformation* information = Information(u"Oubliée.");
  information->Executer(false);
  // The queue must drop the box when it is destroyed; otherwise the next idle step would reach a
  // freed object.
  Detruire(information);
  EXPECT_FALSE(TSingletonPileMessagesEnAttente::GetInstance()->NonVide());
}

// The three kinds, light and dark, at both dpi (kept by CI in the capture folder).
TEST_F(BoitesMessages, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      // The owner is moved to the 96 or 144 dpi screen before the boxes are created, as they take
      // their resolution from its position.
      FProprietaire->SetLeft(dpi == 96 ? 100 : 2100);
      TKzCustomMessage* boites[] = {
          Information(u"Le relais a été redémarré."),
          CreerComposant<TKzConfirmation>(FProprietaire, TKzBDBoutons{KzBYes, KzBNo},
                                          Texte(u"Supprimer ce relais ?")),
          CreerComposant<TKzMrFiche>(FProprietaire, u"Astuce",
                                     Texte(u"Un double clic ouvre la fiche.")),
      };
      const char* noms[] = {"information", "confirmation", "astuce"};
      for (int i = 0; i < 3; ++i) {
        TKzCustomMessage& boite = *boites[i];
        const std::string nom = std::string("message-") + noms[i] +
                                (sombre ? "-sombre-" : "-clair-") + std::to_string(dpi) + ".png";
        SCOPED_TRACE(nom);
        // Show puts the box on screen directly, so neither the queue nor a step is involved.
        boite.Show();
        ASSERT_EQ(boite.GetCurrentPPI(), dpi);
        TBitmap image;
        image.SetSize(boite.GetWidth(), boite.GetHeight());
        boite.PaintTo(image.GetCanvas(), 0, 0);
        Capturer(image, nom);
        // The frame in the title's colour in the border band, beside the window's edge.
        EXPECT_EQ(image.GetCanvas()->GetPixel(boite.GetEspacement() - 1, boite.GetHeight() / 2),
                  boite.GetPanneauTitre()->GetColor());
        // The owner lives as long as the fixture, so each box is destroyed here, before the next
        // one is shown and before the theme changes.
        Detruire(&boite);
      }
    }
  }
}

}  // namespace

namespace {

class TMonsieurFicheEssai final : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
 public:
  TMonsieurFicheEssai() : TImplemente(true) {}
  int32_t AfficherFiche(const String& ACle) override {
    Cles.push_back(ACle);
    return 0;
  }
  String TitreFiche(const String& ACle) override { return u"Titre de " + ACle; }
  std::vector<String> Cles;
};

// The help button shows, with its tip's title, only with a help key and the tip service, and
// opens the tip of that key.
TEST_F(BoitesMessages, TheHelpButtonNeedsAHelpKeyAndTheTipService) {
  TKzInformation* information = Information(u"Aide ?");
  TKzPanelTitre& titre = *information->GetPanneauTitre();
  information->DefinirCleAide(u"relais.redemarrage", nullptr);
  information->PreparerAffichage();
  EXPECT_FALSE(titre.GetBouton(TKzPanelTitre::BoutonAide));

  // This reference keeps the service alive after the extension is removed, so its recorded keys
  // can still be read at the end.
  IPtr<TMonsieurFicheEssai> service(Creer<TMonsieurFicheEssai>());
  TSingletonDictionnaireExtensions::AjouterExtension(IMonsieurFiche::IID,
                                                     IPtr<IMonsieurFiche>(service.get()));
  // The help button is decided while the showing is prepared, so a change of key or service takes
  // effect only after another call.
  information->PreparerAffichage();
  TKzBoutonTitre* aide = titre.BoutonStandard(TKzPanelTitre::BoutonAide);
  ASSERT_NE(aide, nullptr);
  // The hint is copied and the click made before the key is replaced, since the last preparation
  // takes the button away.
  const String indication = aide->GetHint();
  aide->Click();
  information->DefinirCleAide(u"", nullptr);
  information->PreparerAffichage();
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  EXPECT_EQ(indication, u"Titre de relais.redemarrage");
  EXPECT_EQ(service->Cles, std::vector<String>{u"relais.redemarrage"});
  EXPECT_FALSE(titre.GetBouton(TKzPanelTitre::BoutonAide));
}

}  // namespace
