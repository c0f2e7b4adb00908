/*
 * Raises exceptions inside a running application loop, then checks what the user is shown and what
 * reaches a scripted HTTP server. Two tests first queue throwing steps and the answers to the
 * dialogs they open, then let ExecuterBoucle run the queue; the helpers keep captions and texts in
 * fixture fields for comparison after the loop ends. Rapport then waits for a posted request and
 * reads values from its XML. The third test calls the manager directly. The application and the
 * common options are shared state, which the fixture puts back after each test.
 */
#include "console/coquille/GestionRapportErreurAppGraphique.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "console/coquille/FicheMemo.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"

namespace {

// The manager on the test's loop, posting to a scripted server on loopback through the common
// options' test address; EListError is shown as a plain message, EArgumentException ignored.
class GestionRapportErreurAppGraphique : public TEtapesModalesEssai {
 protected:
  GestionRapportErreurAppGraphique()
      : FServeur([](TServeurScripteHttp&, int ASocket, const std::string&) {
          TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }) {
    // Invoquer stands on the left of && so that the idle services run even when ADone is already
    // false; the other way round they would be skipped on those turns.
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    const std::filesystem::path dossier = RacineTests() / "rapports-graphiques";
    std::filesystem::create_directories(dossier);
    FSessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
        DepuisUtf8(dossier.string() + "/"), u"UA/1", std::vector<String>{},
        SourceProxyParDefautSysteme());
    OptionsCommunProduits().RapportErreurTest = {
        true, DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) +
                         "/essai/rapport-erreur.php")};
    // The first class table holds the ignored classes, the second those shown as a plain message.
    // Both have the same type, so swapping them would still compile.
    FGestion = CreerReference<TGestionRapportErreurAppGraphique>(
        *FBoucle,
        CreerReference<IInformationApplication, TInformationApplication>(
            u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
            TypeVersion{2026, 1, 0, 7}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0),
        FSessions, TypeTabClassesExceptions{ClasseException<EArgumentException>()},
        TypeTabClassesExceptions{ClasseException<EListError>()});
  }
  // The manager is released first, while the loop and the application it was built on still exist.
  // FSessions and FServeur go after this body, in reverse order of declaration, so the sessions
  // are let go before the server they post to.
  ~GestionRapportErreurAppGraphique() override {
    FGestion = nullptr;
    Application()->Finaliser();
    TSingletonPileMessagesEnAttente::Finaliser();
    TServicesApplication::Reinitialiser();
    OptionsCommunProduits() = FOptions;
  }

  // The frontmost visible dialog; null when none.
  static TKzCustomBoiteDeDialogue* BoiteAffichee() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* boite = dynamic_cast<TKzCustomBoiteDeDialogue*>(Screen()->GetForms(i)))
        if (boite->GetVisible()) return boite;
    return nullptr;
  }
  // The comment typed in the memo form on screen, then its button pressed (Valider for KzBOK).
  void Commenter(const QString& ATexte, TKzBDBouton ABouton) {
    // An empty step puts one extra step between the press that asks for the memo form and the step
    // that looks for it.
    Plus([] {});
    // Text and button are captured by value because the step runs from ExecuterBoucle, after this
    // call has returned.
    Plus([this, ATexte, ABouton] {
      TFicheMemo* saisie = nullptr;
      for (int32_t i = 0; i < Screen()->GetFormCount() && !saisie; ++i)
        if (Screen()->GetForms(i)->GetVisible())
          saisie = dynamic_cast<TFicheMemo*>(Screen()->GetForms(i));
      ASSERT_TRUE(saisie);
      FTitreSaisie = saisie->GetCaption();
      FLibelleSaisie = saisie->LabelMemo->GetCaption();
      EXPECT_EQ(GetFocus(), saisie->MemoTexte->GetHandle())
          << "the memo takes the focus once shown";
      Taper(*saisie->MemoTexte, ATexte);
      Cliquer(ABouton == KzBOK ? *saisie->BtnValider : *saisie->BtnAnnule);
    });
  }
  // The error box on screen read, then its button pressed.
  void Repondre(TKzBDBouton ABouton) {
    Plus([this, ABouton] {
      auto* boite = dynamic_cast<TKzInformationNCheckBox*>(BoiteAffichee());
      ASSERT_TRUE(boite);
      // Titles and texts add up from box to box, whereas FBoutons is replaced and describes the
      // last box answered.
      FTitres.push_back(boite->GetNCheckBox()->GetTitreMessage());
      FTextes.push_back(boite->GetNCheckBox()->GetTexteMessage());
      FBoutons = {boite->GetBouton(KzBFermer)->GetCaption(),
                  boite->GetBouton(KzBRappErr)->GetCaption()};
      Cliquer(*boite->GetBouton(ABouton));
    });
  }
  // The steps run in the application's loop until the last one ends it; each exception a step
  // raises escapes the loop.
  void ExecuterBoucle() {
    Plus([this] { FBoucle->Terminer(); });
    FBoucle->Executer(nullptr);
    EXPECT_TRUE(EtapesFinies());
  }
  // The report number ANumero (from 0) once the server has it, the idle step serving meanwhile;
  // the text of AChemin in it.
  std::vector<String> Rapport(size_t ANumero, std::initializer_list<const char16_t*> AChemins) {
    // The limit makes a report that is not sent fail the comparison after 30 seconds, through the
    // empty list returned below, instead of hanging the run. ANumero counts from 0, so report 0
    // waits for one request and report 1 for two.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FServeur.Requetes().size() <= ANumero && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<std::string> requetes = FServeur.Requetes();
    if (requetes.size() <= ANumero) return {};
    const std::string& requete = requetes[ANumero];
    const std::string corps = requete.substr(requete.find("\r\n\r\n") + 4);
    const IDocumentXml document = TDocumentXml::Charger(
        std::span(reinterpret_cast<const uint8_t*>(corps.data()), corps.size()));
    std::vector<String> textes;
    for (const char16_t* chemin : AChemins)
      textes.push_back(document ? TXMLUtils::ValeurTexte(document->Racine(), chemin, u"") : u"");
    return textes;
  }

  // Copied at member initialisation, before the constructor body replaces the test address; the
  // destructor writes it back.
  TypeOptionsCommunProduits FOptions = OptionsCommunProduits();
  TServeurScripteHttp FServeur;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<TGestionRapportErreurAppGraphique> FGestion;
  std::vector<String> FTitres;
  std::vector<String> FTextes;
  std::vector<String> FBoutons;
  String FTitreSaisie;
  String FLibelleSaisie;
};

// Closing sends nothing; sending asks for the circumstances and posts them with the error.
TEST_F(GestionRapportErreurAppGraphique, AnEscapedExceptionIsShownAndReportedWithTheTypedComment) {
  // Each throwing step must be followed by the step that answers its box, or the queue and the
  // dialogs no longer match.
  Plus([] { throw EConvertError(u"première erreur"); });
  Repondre(KzBFermer);
  Plus([] { throw EConvertError(u"« x » n'est pas un entier"); });
  Repondre(KzBRappErr);
  Commenter(QStringLiteral("Au calcul <des> l'heures"), KzBOK);
  ExecuterBoucle();

  EXPECT_EQ(FTitres, (std::vector<String>{kTitreRapportErreur, kTitreRapportErreur}));
  EXPECT_EQ(FTextes, (std::vector<String>{u"première erreur", u"« x » n'est pas un entier"}));
  EXPECT_EQ(FBoutons, (std::vector<String>{u"&Fermer", u"&Envoyer le rapport"}));
  EXPECT_EQ(FTitreSaisie, u"Envoi du rapport d'erreur");
  EXPECT_EQ(FLibelleSaisie, u"Complément d'informations");
  // Report 0 belongs to the second exception, since the first was closed without sending. In the
  // comment each of <, > and ' has become a space, hence the double spaces around "des"; the
  // apostrophe in CauseTechnique is kept.
  EXPECT_EQ(Rapport(0, {u"ClassName", u"CauseTechnique", u"Commentaire", u"TQui"}),
            (std::vector<String>{u"EConvertError", u"« x » n'est pas un entier",
                                 u"Au calcul  des  l heures", u""}));
  EXPECT_EQ(FServeur.Requetes().size(), 1u);
}

TEST_F(GestionRapportErreurAppGraphique, ACancelledCommentStillSendsTheReportWithoutOne) {
  Plus([] { throw Exception(u"panne"); });
  // Sending is decided here, in the error box; cancelling the memo form afterwards drops the typed
  // "oublié" but not the report.
  Repondre(KzBRappErr);
  Commenter(QStringLiteral("oublié"), KzBCancel);
  ExecuterBoucle();
  EXPECT_EQ(Rapport(0, {u"CauseTechnique", u"Commentaire"}), (std::vector<String>{u"panne", u""}));
}

TEST_F(GestionRapportErreurAppGraphique, PlainMessageClassesShowTheirTextAndIgnoredOnesNothing) {
  const TEnregistrementMessagesEssai messages;
  const int32_t fiches = Screen()->GetFormCount();
  FGestion->TraiterException(nullptr, EListError(u"Liste vide"));
  FGestion->TraiterException(nullptr, EListError(u""));
  // Ignored through its base class: the table names EArgumentException, from which this one
  // derives.
  FGestion->TraiterException(nullptr, EArgumentOutOfRangeException(u"ignorée"));
  // Three calls leave one message, so the EListError with an empty text shows nothing either.
  EXPECT_EQ(messages.Messages(), std::vector<std::string>{"Une erreur est survenue|Liste vide"});
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
}

}  // namespace
