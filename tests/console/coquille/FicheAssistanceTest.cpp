/*
 * Tests the assistance panel, which builds its buttons from the actions a provider offers. Most
 * tests describe a screen as counts and visibilities; the test provider turns these into actions,
 * and the buttons are read back from the panel's flow areas to check their number, size, state and
 * effect. For modal panels, steps are queued with Plus before the blocking call and run inside the
 * modal loops, so the order of queuing is the scenario.
 */
#include "console/coquille/FicheAssistance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/coquille/BoutonAssistance.h"
#include "console/coquille/FournisseurAssistanceSansAction.h"
#include "console/coquille/GestionSkin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// The click test expects this same address as a narrow literal, so the two have to change
// together.
constexpr const char16_t* kAdresseQuestion = u"https://assistance.exemple.org/question";

// What a screen offers, in counts; each action says its place ("Question 3").
struct TOffreAssistance {
  // A zero gives an empty list; for the questions, that also hides their area.
  int Questions, Reponses, Services;
  // Visibility of the footers, a flat button first then links.
  std::vector<TypeGenreVisibiliteActionAssistance> Footers;
  // The first answer's.
  TypeGenreVisibiliteActionAssistance VisibiliteReponses;
  // Shared by all the questions of the offer; a click on one opens it.
  String Url;
};

// The visibility is fixed at construction and Execute does nothing, so a test sees only how the
// panel treats each state.
class TReponseAssistanceEssai final : public TActionReponse {
 public:
  TReponseAssistanceEssai(StringView ACaption, TypeGenreVisibiliteActionAssistance AVisibilite)
      : TActionReponse(ACaption, C_icon_info_sign, lbStdRoundRect), FVisibilite(AVisibilite) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override { return FVisibilite; }
  void Execute() override {}

 private:
  TypeGenreVisibiliteActionAssistance FVisibilite;
};

class TServiceAssistanceEssai final : public TActionService {
 public:
  using TActionService::TActionService;
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override {}
};

// The caller picks the kind of control, which lets one class stand for both the flat button and
// the links.
class TFooterAssistanceEssai final : public TActionFooter {
 public:
  TFooterAssistanceEssai(StringView ACaption, TypeCtrlFooter ACtrl,
                         TypeGenreVisibiliteActionAssistance AVisibilite)
      : TActionFooter(ACaption, C_icon_envelope, lbNoFrameBottomUp, ACtrl),
        FVisibilite(AVisibilite) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override { return FVisibilite; }
  void Execute() override {}

 private:
  TypeGenreVisibiliteActionAssistance FVisibilite;
};

// Turns an index from 0 into a place from 1: index 3 gives "Question 4".
String NumeroAction(StringView ANom, int AIndex) {
  return String(ANom) + u" " + DepuisUtf8(std::to_string(AIndex + 1));
}

// Builds new actions from FOffre at each call and hands over their ownership, so one panel shares
// no action with another.
class TFournisseurAssistanceEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
 public:
  explicit TFournisseurAssistanceEssai(TOffreAssistance AOffre)
      : TImplemente(true), FOffre(std::move(AOffre)) {}

  String NomImageEnTete() override { return u"AssistanceLogoVesk"; }
  // Uses TActionQuestion itself, not a test subclass, so that a click runs the real opening of the
  // address.
  TActionsAssistance<TActionQuestion> Questions() override {
    TActionsAssistance<TActionQuestion> actions;
    for (int i = 0; i < FOffre.Questions; ++i)
      actions.push_back(std::make_unique<TActionQuestion>(
          NumeroAction(u"Question", i), C_icon_question, lbStdRoundRect, FOffre.Url));
    return actions;
  }
  // Only the first answer takes the visibility under test; the others stay visible, so any
  // difference comes from that one.
  TActionsAssistance<TActionReponse> Reponses() override {
    TActionsAssistance<TActionReponse> actions;
    for (int i = 0; i < FOffre.Reponses; ++i)
      actions.push_back(std::make_unique<TReponseAssistanceEssai>(
          NumeroAction(u"Réponse", i), i == 0 ? FOffre.VisibiliteReponses : GVAA_Visible));
    return actions;
  }
  TActionsAssistance<TActionService> Services() override {
    TActionsAssistance<TActionService> actions;
    for (int i = 0; i < FOffre.Services; ++i)
      actions.push_back(std::make_unique<TServiceAssistanceEssai>(
          NumeroAction(u"Service", i), u"par courriel", C_icon_envelope));
    return actions;
  }
  TActionsAssistance<TActionFooter> Footers() override {
    TActionsAssistance<TActionFooter> actions;
    for (size_t i = 0; i < FOffre.Footers.size(); ++i)
      actions.push_back(std::make_unique<TFooterAssistanceEssai>(
          NumeroAction(u"Lien", static_cast<int>(i)),
          i == 0 ? TActionFooter::cfFlat : TActionFooter::cfLien, FOffre.Footers[i]));
    return actions;
  }
  std::unique_ptr<TActionAssistance> ActionContact() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionCompteClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionTelechargement() override { return nullptr; }

 private:
  TOffreAssistance FOffre;
};

class FicheAssistance : public TFichesConsoleEssai {
 protected:
  // The local reference keeps the provider alive while the panel is built. The panel is owned by
  // the application, so tests that loop or open several destroy each one themselves.
  TFicheAssistance* Fiche(TOffreAssistance AOffre) {
    const IPtr<IFournisseurActionsAssistance> fournisseur =
        CreerReference<IFournisseurActionsAssistance, TFournisseurAssistanceEssai>(
            std::move(AOffre));
    return CreerComposant<TFicheAssistance>(Application(), *FSkins, *fournisseur);
  }
};

TEST_F(FicheAssistance, EightQuestionsSevenAnswersTwoServicesTwoFooters) {
  for (const int32_t dpi : {96, 144}) {
    TFicheAssistance* fiche = Fiche(
        {8, 7, 2, {GVAA_Visible, GVAA_VisibleDisabled}, GVAA_VisibleDisabled, kAdresseQuestion});
    EXPECT_EQ(fiche->GetCaption(), u"Assistance");
    EXPECT_EQ(fiche->LblQuestions->GetCaption(), u"EN CE MOMENT");
    EXPECT_EQ(fiche->LblReponses->GetCaption(), u"LES RÉPONSES À MES QUESTIONS");
    EXPECT_EQ(fiche->LblServices->GetCaption(), u"SERVICE PERSONNALISÉ");
    EXPECT_EQ(fiche->GetLogo(), GetImageDepuisCache(u"AssistanceLogoVesk"));

    // Eight questions are offered and five shown: the first three are dropped, which makes
    // "Question 4" the front button.
    const auto questions = TFicheAssistance::BoutonsDe(*fiche->FlowQuestions);
    ASSERT_EQ(questions.size(), 5u);
    EXPECT_EQ(questions.front()->GetCaption(), u"Question 4") << "the last five";
    EXPECT_EQ(questions.back()->GetCaption(), u"Question 8");
    const auto reponses = TFicheAssistance::BoutonsDe(*fiche->FlowReponses);
    ASSERT_EQ(reponses.size(), 7u);
    // This answer was offered as GVAA_VisibleDisabled and still gives an enabled button, whereas a
    // footer link with the same value is disabled below.
    EXPECT_TRUE(reponses.front()->GetEnabled()) << "only filtered, never disabled";
    for (const auto* reponse : reponses)
      EXPECT_EQ(reponse->GetTop(), reponses.front()->GetTop()) << "seven a row";
    EXPECT_EQ(reponses.front()->GetFaceColor(), 0xF9D6B5);
    ASSERT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowService).size(), 2u);
    EXPECT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowService).front()->GetCaptionLayout(),
              ftlRight);

    // Two footer actions and the image ImgFooter make three; the loop skips the image to compare
    // the actions alone.
    ASSERT_EQ(fiche->PanelFooter->GetControlCount(), 3);
    std::vector<bool> actifs;
    for (int32_t i = 0; i < fiche->PanelFooter->GetControlCount(); ++i)
      if (fiche->PanelFooter->GetControls(i) != fiche->ImgFooter)
        actifs.push_back(fiche->PanelFooter->GetControls(i)->GetEnabled());
    EXPECT_EQ(actifs, (std::vector<bool>{true, false})) << "the disabled link";

    fiche->Show();
    // The position chooses the screen: 2100 has to fall on one at 144 dpi, which the assertion on
    // the panel's dpi confirms.
    fiche->SetLeft(dpi == 96 ? 100 : 2100);
    // The move can cause a change of scale with further messages of its own, so several passes run
    // before the dpi is read.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
    const std::string nom = "panneau-assistance-" + std::to_string(dpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(*fiche, String((DossierCaptures() / nom).u16string())));
    Detruire(fiche);
  }
}

TEST_F(FicheAssistance, AnswersPerRowCountTheInvisibleOnesAndNoQuestionHidesTheirSection) {
  const struct {
    int Reponses;
    TypeGenreVisibiliteActionAssistance Premiere;
    // Buttons really created: an invisible answer has none, so seven offered give six.
    size_t Boutons;
    // Expected answers per row, counted on the offer and not on the buttons. Seven fit on one row
    // even if one is invisible, but eight go back to six a row.
    int32_t ParLigne;
  } cas[] = {
      {6, GVAA_Visible, 6, 6},
      {7, GVAA_Visible, 7, 7},
      {7, GVAA_Invisible, 6, 7},
      {8, GVAA_Visible, 8, 6},
  };
  for (const auto& c : cas) {
    TFicheAssistance* fiche = Fiche({0, c.Reponses, 0, {}, c.Premiere, kAdresseQuestion});
    EXPECT_FALSE(fiche->FlowQuestions->GetVisible());
    const auto reponses = TFicheAssistance::BoutonsDe(*fiche->FlowReponses);
    ASSERT_EQ(reponses.size(), c.Boutons) << c.Reponses;
    // Each button gives up 16 pixels, one more is kept back for the row, and the division rounds
    // down. For a client width of 1000, seven a row gives (1000 - 112 - 1) / 7 = 126 and six a row
    // (1000 - 96 - 1) / 6 = 150.
    const int32_t largeur =
        (fiche->FlowReponses->GetClientWidth() - c.ParLigne * 16 - 1) / c.ParLigne;
    EXPECT_EQ(reponses.front()->GetWidth(), largeur) << c.Reponses;
    Detruire(fiche);
  }
}

TEST_F(FicheAssistance, AQuestionOpensThroughTheDesktopAndARefusedAddressLeavesThePanelOpen) {
  // Has to be in place before the first click, since the arguments passed on to open the address
  // are read back through its class.
  const TBureauEssai bureau;
  TFicheAssistance* fiche = Fiche({1, 0, 0, {}, GVAA_Visible, kAdresseQuestion});
  fiche->Show();
  TFicheAssistance::BoutonsDe(*fiche->FlowQuestions).front()->Click();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{"https://assistance.exemple.org/question"});
  Detruire(fiche);

  fiche = Fiche({1, 0, 0, {}, GVAA_Visible, u"javascript:alert(1)"});
  fiche->Show();
  // The error comes out of Click itself. It is caught by hand to compare the whole text, with the
  // address and the system's reason; reaching ADD_FAILURE means the click returned normally.
  try {
    TFicheAssistance::BoutonsDe(*fiche->FlowQuestions).front()->Click();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Impossible de lancer javascript:alert(1) (2 - No such file or "
              u"directory).");
  }
  EXPECT_TRUE(fiche->GetVisible());
}

TEST_F(FicheAssistance, TheLeastProviderShowsTheLogoAloneAndTheCloseButtonEndsTheModalPanel) {
  const IPtr<IFournisseurActionsAssistance> fournisseur =
      CreerReference<IFournisseurActionsAssistance, TFournisseurAssistanceSansAction>();
  // Filled by the queued step and read after the modal call, where a null would mean that the step
  // never found the panel.
  TFicheAssistance* vue = nullptr;
  Plus([&vue] {
    // Afficher does not hand out the panel it creates, so the step looks for it among the open
    // forms.
    for (int32_t i = 0; i < Screen()->GetFormCount() && !vue; ++i)
      vue = dynamic_cast<TFicheAssistance*>(Screen()->GetForms(i));
    ASSERT_NE(vue, nullptr);
    EXPECT_FALSE(vue->FlowQuestions->GetVisible());
    EXPECT_TRUE(TFicheAssistance::BoutonsDe(*vue->FlowReponses).empty());
    EXPECT_TRUE(TFicheAssistance::BoutonsDe(*vue->FlowService).empty());
    EXPECT_NE(vue->GetLogo(), nullptr);
    EXPECT_TRUE(EnregistrerCapturePng(
        *vue, String((DossierCaptures() / "panneau-assistance-sans-action.png").u16string())));
    // Ends the modal loop; without this click Afficher would not return.
    Cliquer(*vue->BtnClose);
  });
  // Taken before the panel exists: the same count afterwards shows that the panel was freed and
  // not merely hidden.
  const int32_t formes = Screen()->GetFormCount();
  TFicheAssistance::Afficher(Application(), *FSkins, *fournisseur);
  EXPECT_TRUE(EtapesFinies());
  // Only the pointer's value may be used here, as the panel behind it is gone.
  EXPECT_NE(vue, nullptr);
  EXPECT_EQ(Screen()->GetFormCount(), formes) << "freed";
}

TEST_F(FicheAssistance, TheButtonTakesTheWindowColoursAndItsPlaceInTheTitlePanel) {
  auto* fiche = CreerComposant<TForm>(Application());
  fiche->SetBounds(100, 100, 500, 200);
  auto* titre = CreerComposant<TKzPanelTitre>(fiche);
  titre->SetParent(fiche);
  titre->SetBounds(0, 0, 500, 30);
  auto* bouton = CreerComposant<TBoutonAssistance>(titre, IPtr<IGestionSkin>(FSkins.get()));
  EXPECT_EQ(bouton->GetName(), u"BtnAssistanceAdminConnexionSrvEcranPri");
  EXPECT_EQ(bouton->GetCaption(), u"Assistance");
  EXPECT_EQ(bouton->GetFaceColor(), 0x884B11) << "the window set's dark colour";
  EXPECT_TRUE(titre->ContientControle(bouton));
  // The test never sets a parent: the button takes the title panel that owns it, and its height
  // follows as 30 - 4 = 26.
  EXPECT_EQ(bouton->GetParent(), titre);
  EXPECT_EQ(bouton->GetHeight(), titre->GetHeight() - 4);
}

TEST_F(FicheAssistance, UnderAFormShownModallyOverItThePanelIsDisabledAndASecondPanelEnds) {
  const IPtr<IFournisseurActionsAssistance> fournisseur =
      CreerReference<IFournisseurActionsAssistance, TFournisseurAssistanceSansAction>();
  auto* principale = CreerComposant<TForm>(Application());
  principale->SetBounds(100, 100, 900, 700);
  principale->Show();
  auto* assistant = CreerComposant<TForm>(principale);
  assistant->SetBounds(150, 150, 400, 300);
  // Searches again at each call, because panels appear and go between the steps.
  auto panneaux = [] {
    std::vector<TFicheAssistance*> vues;
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* vue = dynamic_cast<TFicheAssistance*>(Screen()->GetForms(i))) vues.push_back(vue);
    return vues;
  };
  TFicheAssistance* premier = nullptr;
  // Runs in the first panel's loop. ShowModal blocks inside this step, so the following steps run
  // in the assistant's loop, nested in the first.
  Plus([&] {
    ASSERT_EQ(panneaux().size(), 1u);
    premier = panneaux().front();
    assistant->ShowModal();
  });
  // Blocks in turn on the second panel, until the next step closes it.
  Plus([&] {
    EXPECT_FALSE(IsWindowEnabled(premier->GetHandle())) << "owned by the main form all the same";
    EXPECT_FALSE(IsWindowEnabled(principale->GetHandle()));
    // Opened all the same, as a caller's own code may: it lays out, shows and ends.
    TFicheAssistance::Afficher(principale, *FSkins, *fournisseur);
  });
  Plus([&] {
    const std::vector<TFicheAssistance*> vues = panneaux();
    ASSERT_EQ(vues.size(), 2u);
    // Makes no assumption on the order of the screen's forms: the second panel is whichever one is
    // not the first.
    TFicheAssistance* second = vues.front() == premier ? vues.back() : vues.front();
    // Equal heights show that the second panel was laid out in full although its owner was
    // disabled.
    EXPECT_EQ(second->GetClientHeight(), premier->GetClientHeight());
    Cliquer(*second->BtnClose);
  });
  // Ends the assistant only after the second panel has closed, so the loops unwind from the
  // innermost outwards.
  Plus([&] { assistant->ModalResult = mrCancel; });
  Plus([&] {
    // The assistant's end must give the first panel back its input; otherwise the user could not
    // close it.
    EXPECT_TRUE(IsWindowEnabled(premier->GetHandle()));
    Cliquer(*premier->BtnClose);
  });
  // Opens the first panel and starts the whole chain; it returns once the last step has closed
  // that panel.
  TFicheAssistance::Afficher(principale, *FSkins, *fournisseur);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(panneaux().empty());
}

}  // namespace
