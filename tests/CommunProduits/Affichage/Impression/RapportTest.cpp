/*
 * Runs whole reports against a test target and checks where blocks land, how many pages result,
 * which failures are raised and what state is left behind. Tests configure the report, add sources
 * and printables, then call Lancer or LancerApercu; the printables append a line per block to a
 * shared trace. Lancer frees its pages before returning, while a preview keeps them until
 * LibererApercu, so page counts and page contents have to be read in between. Two tables drive the
 * layout and refusal cases, and the remaining tests cover duplex, options, interruption, archiving
 * and an actual drawing.
 */
#include "CommunProduits/Affichage/Impression/Rapport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"

namespace {

using Trace = std::vector<std::string>;

// A report on the test target's bare 4800 x 6000 sheet, whose printables trace their blocks.
class TRapportEssai : public ::testing::Test {
 public:
  TRapportEssai() {
    OptionsPageNue(Rapport.Options());
    Cible = &InstallerCibleEssai(Rapport);
  }

  TImprimableTexteEssai& Imprimable(TParametresImprimableEssai AParametres) {
    // Set here for each printable, so that they all write into the same trace, in drawing order.
    AParametres.Trace = &Blocs;
    return CreerImprimableEssai(Rapport, std::move(AParametres));
  }

  // The pages a preview generates, freed afterwards.
  int32_t PagesApercu() {
    // The count is taken while the preview still exists, since freeing it releases the pages being
    // counted.
    Rapport.LancerApercu();
    const int32_t pages = Rapport.GetNumeroDernierePage();
    Rapport.LibererApercu();
    return pages;
  }

  TRapport Rapport;
  TCibleEssai* Cible;
  Trace Blocs;
};

struct TCasDeroulement {
  const char* Nom;
  std::function<void(TRapportEssai&)> Preparer;
  Trace BlocsAttendus;
  int32_t PagesAttendues;
};

class TDeroulement : public TRapportEssai, public ::testing::WithParamInterface<TCasDeroulement> {};

// Each block's page and place, and the pages a preview keeps: the free position kept or given back
// wrongly, a lost page or a stray blank page shows here.
const TCasDeroulement kCasDeroulement[] = {
    {"SansSourceChaqueImprimableUneFoisSurSaPage",
     [](TRapportEssai& AEssai) {
       // With no source, each printable runs once and starts its own page: the second one goes to
       // page 2 although page 1 still has 4000 of its 6000 units free.
       AEssai.Imprimable({.NombreLignes = 2});
       AEssai.Imprimable({.NombreLignes = 1, .Nom = u"Autre"});
     },
     {"p1 0,0 4800x1000 1-1", "p1 0,1000 4800x1000 2-2", "p2 0,0 4800x1000 1-1"},
     2},
    {"BlocTropLargeALaLigneTropHautSurPageSuivante",
     [](TRapportEssai& AEssai) {
       // Blocks of 2400 fit twice across 4800. Two rows of 2500 use 5000 of the 6000 units, and
       // the 1000 left cannot hold the fifth block, which moves to page 2.
       AEssai.Imprimable({.NombreLignes = 5, .HauteurLigne = 2500, .LargeurBloc = 2400});
     },
     {"p1 0,0 2400x2500 1-1", "p1 2400,0 2400x2500 2-2", "p1 0,2500 2400x2500 3-3",
      "p1 2400,2500 2400x2500 4-4", "p2 0,0 2400x2500 5-5"},
     2},
    {"BlocPlusHautQueLaPagePrendLaPageEntiere",
     [](TRapportEssai& AEssai) { AEssai.Imprimable({.NombreLignes = 1, .HauteurLigne = 8000}); },
     {"p1 0,0 4800x6000 1-1"},
     1},
    {"BlocVideRendSaPlace",
     [](TRapportEssai& AEssai) { AEssai.Imprimable({.NombreLignes = 3, .BlocsVides = {1}}); },
     {"p1 0,0 4800x1000 1-1", "p1 0,1000 4800x1000 vide", "p1 0,1000 4800x1000 3-3"},
     1},
    {"PremierBlocVideNeLaissePasDePageVide",
     [](TRapportEssai& AEssai) {
       // The second printable would normally start a new page, but the empty block gave back its
       // place, so page 1 is still bare and is used again. One page results instead of two.
       AEssai.Imprimable({.NombreLignes = 1, .BlocsVides = {0}});
       AEssai.Imprimable({.NombreLignes = 1, .Nom = u"Autre"});
     },
     {"p1 0,0 4800x1000 vide", "p1 0,0 4800x1000 1-1"},
     1},
    {"NouvellePageDemandeeSaufSurPageNeuve",
     [](TRapportEssai& AEssai) {
       // Each block asks for a new page, yet the first already stands on a fresh one. The request
       // is ignored there, which gives three pages and no blank one in front.
       AEssai.Imprimable({.NombreLignes = 3, .OptionsBloc = OptionBloc(obNouvellePage)});
     },
     {"p1 0,0 4800x1000 1-1", "p2 0,0 4800x1000 2-2", "p3 0,0 4800x1000 3-3"},
     3},
    {"BlocAdaptatifRemonteLaLigneLibre",
     [](TRapportEssai& AEssai) {
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"S"));
       AEssai.Imprimable({.NombreLignes = 3, .LignesParBloc = 2});
       AEssai.Imprimable({.NombreLignes = 1});
     },
     {"p1 0,0 4800x2000 1-2", "p1 0,2000 4800x2000 3-3", "p1 0,3000 4800x1000 1-1"},
     1},
    {"BlocNonAdaptatifGardeLaLigneSousLeBloc",
     [](TRapportEssai& AEssai) {
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"S"));
       // Same lines as in the adaptive case, but obNonAdaptatif keeps the full reserved height:
       // the next printable starts at 4000, below the unused half of the second block.
       AEssai.Imprimable(
           {.NombreLignes = 3, .LignesParBloc = 2, .OptionsBloc = OptionBloc(obNonAdaptatif)});
       AEssai.Imprimable({.NombreLignes = 1});
     },
     {"p1 0,0 4800x2000 1-2", "p1 0,2000 4800x2000 3-3", "p1 0,4000 4800x1000 1-1"},
     1},
    {"ChaqueSourceCommenceUneFeuille",
     [](TRapportEssai& AEssai) {
       // Seven lines of 1000 fill one page with six and put the seventh on another. Source B
       // starts on page 3 instead of filling the rest of page 2, hence 2 x 2 = 4 pages.
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A"));
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"B"));
       AEssai.Imprimable({.NombreLignes = 7});
     },
     {"p1 0,0 4800x1000 1-1", "p1 0,1000 4800x1000 2-2", "p1 0,2000 4800x1000 3-3",
      "p1 0,3000 4800x1000 4-4", "p1 0,4000 4800x1000 5-5", "p1 0,5000 4800x1000 6-6",
      "p2 0,0 4800x1000 7-7", "p3 0,0 4800x1000 1-1", "p3 0,1000 4800x1000 2-2",
      "p3 0,2000 4800x1000 3-3", "p3 0,3000 4800x1000 4-4", "p3 0,4000 4800x1000 5-5",
      "p3 0,5000 4800x1000 6-6", "p4 0,0 4800x1000 7-7"},
     4},
    {"OrientationDifferenteSurNouvellePage",
     [](TRapportEssai& AEssai) {
       // A page has a single orientation, so the landscape printable needs a new one although page
       // 1 is nearly empty. The block becomes 6000 wide because the 4800 x 6000 sheet is turned.
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"S"));
       AEssai.Imprimable({.NombreLignes = 1});
       AEssai.Imprimable({.NombreLignes = 1, .Orientation = poLandscape});
     },
     {"p1 0,0 4800x1000 1-1", "p2 0,0 6000x1000 1-1"},
     2},
};

TEST_P(TDeroulement, BlocsEtPages) {
  const TCasDeroulement& cas = GetParam();
  cas.Preparer(*this);
  // The preview is what fills Blocs, so it has to run before the trace is compared.
  EXPECT_EQ(PagesApercu(), cas.PagesAttendues);
  EXPECT_EQ(Blocs, cas.BlocsAttendus);
}

INSTANTIATE_TEST_SUITE_P(Rapport, TDeroulement, ::testing::ValuesIn(kCasDeroulement),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

// Thirteen lines of 1000 take 6 + 6 + 1, so three pages per source. In duplex an odd count would
// put the next source on the back of a sheet, and a blank page is added to prevent it; with one
// document per recipient there is no such page.
TEST_F(TRapportEssai, RectoVersoInsereUnePageBlancheEntreLesSourcesSaufUnDocumentParDestinataire) {
  for (const bool unDocumentParDestinataire : {false, true}) {
    SCOPED_TRACE(unDocumentParDestinataire);
    Rapport.Options().GestionRectoVerso = true;
    Cible->Options().UnDocumentParRessource = unDocumentParDestinataire;
    // Both passes use the same report, so the sources are replaced each time, while the printable
    // stays and is created on the first pass only.
    Rapport.ViderSourcesImprimable();
    Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A"));
    Rapport.AjouterSourceImprimable(CreerSourceEssai(u"B"));
    if (Rapport.GetNombreImprimables() == 0) Imprimable({.NombreLignes = 13});

    Rapport.LancerApercu();
    TListeDocuments& documents = Cible->Documents();
    // An assertion rather than an expectation, because the second document is accessed just below.
    ASSERT_EQ(documents.Count(), 2);
    // A's three pages, then B on a front side.
    EXPECT_EQ(documents.GetValeur(1)->GetPages().GetItem(0).FNumeroPage,
              unDocumentParDestinataire ? 4 : 5);
    // With separate documents the total is 3 + 3 = 6. In a single duplex run each source is
    // rounded up to an even count, 4 + 4 = 8.
    EXPECT_EQ(Rapport.GetNumeroDernierePage(), unDocumentParDestinataire ? 6 : 8);
    Rapport.LibererApercu();
  }
}

TEST_F(TRapportEssai, LancerGenereLesPagesPuisLesLibereEtGardeLesSourcesARelancer) {
  Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A"));
  // A source of the plain base class prints its page like the other one, but is no longer in the
  // list after the run.
  Rapport.AjouterSourceImprimable(CreerReference<TSourceImprimable, TSourceImprimable>());
  Imprimable({.NombreLignes = 1});

  EXPECT_TRUE(Rapport.Lancer());
  EXPECT_EQ(Cible->Lancements, 1);
  // The target notes the page count at launch, since the report's own count is back to zero once
  // Lancer returns.
  EXPECT_EQ(Cible->PagesAuLancement, 2);
  EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
  // Only the source with one recipient names itself for the next run.
  ASSERT_EQ(Rapport.SourcesImprimable().size(), 1u);
  EXPECT_EQ(dynamic_cast<TSourceEssai*>(Rapport.SourcesImprimable()[0].get())->Nom, u"A");
}

// What a run ends with: the failure's class and message, or the pages made.
struct TCasRefus {
  const char* Nom;
  std::function<void(TRapportEssai&)> Preparer;
  bool Apercu;
  const char* ClasseAttendue;  // null: the run makes pages
  String MessageAttendu;
  int32_t PagesAttendues;
  int32_t LignesParSource = 1;
};

class TRefus : public TRapportEssai, public ::testing::WithParamInterface<TCasRefus> {};

void SourceAbandonnee(TRapportEssai& AEssai, StringView ANom, StringView AMessage) {
  IPtr<TSourceImprimable> source = CreerSourceEssai(ANom);
  // The creation helper returns a base pointer, so the cast is needed to reach the test source's
  // own field.
  dynamic_cast<TSourceEssai*>(source.get())->MessageAbandon = AMessage;
  AEssai.Rapport.AjouterSourceImprimable(source);
}

// An e-mail target with its delivery mode, and one source that refuses the kinds given.
std::function<void(TRapportEssai&)> MailAvecMode(uint8_t AMode,
                                                 std::vector<TypeCibleRapport> ARefusees) {
  // Captured by value, because the closure is stored in a static table and called long after
  // MailAvecMode has returned.
  return [AMode, ARefusees](TRapportEssai& AEssai) {
    // Replaces the target that the fixture's constructor installed.
    InstallerCibleEssai<TCibleEssaiMail>(AEssai.Rapport, impCibleMail).OptionsMail.ModeEnvoi =
        AMode;
    AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A", ARefusees));
  };
}

// The 0/1 suits the cases sharing this text: each has one source, and it is refused.
const String kAucunDestinataire =
    u"Aucun destinataire valide pour le type de sortie sélectionné (0/1)\r\n"
    u"Consultez l'aperçu pour plus de détails";

// In the mail cases the source always refuses e-mail, so the outcome rests on the delivery mode.
// Mode 0 offers nothing else and fails, mode 2 still produces its page, and mode 4 fails because
// the source also refuses the kind fallen back on.
const TCasRefus kCasRefus[] = {
    {"SeuleSourceRefuseeParLaCible",
     [](TRapportEssai& AEssai) {
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A", {impCibleImprimante}));
     },
     false, "EExceptionImpressionAucunDestinataireValide", kAucunDestinataire, 0},
    {"SourceRefuseeMontreeEnApercu",
     [](TRapportEssai& AEssai) {
       // The same refusing source as in the case above: a preview shows its page anyway, whereas a
       // launch raises.
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A", {impCibleImprimante}));
     },
     true, nullptr, u"", 1},
    {"DeuxSourcesAbandonneesUnSeulMessage",
     [](TRapportEssai& AEssai) {
       // Both sources give the same reason, and the final message carries it once, not once per
       // source.
       SourceAbandonnee(AEssai, u"A", u"Pas d'adresse");
       SourceAbandonnee(AEssai, u"B", u"Pas d'adresse");
     },
     false, "EExceptionImpressionToutesSourcesIncompatibles",
     u"Aucune donnée à imprimer !\r\nPas d'adresse", 0},
    {"SourceAbandonneeLesAutresImprimees",
     [](TRapportEssai& AEssai) {
       // An abandoned source does not stop the run while another can still be printed: only B's
       // page is made.
       SourceAbandonnee(AEssai, u"A", u"Pas d'adresse");
       AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"B"));
     },
     false, nullptr, u"", 1},
    {"RienADessiner",
     [](TRapportEssai& AEssai) { AEssai.Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A")); },
     false, "EExceptionImpressionAucuneDonnee", u"Aucune donnée à imprimer !", 0, 0},
    {"MailSansRepli", MailAvecMode(0, {impCibleMail}), false,
     "EExceptionImpressionAucunDestinataireValide", kAucunDestinataire, 0},
    {"MailReplieSurImprimante", MailAvecMode(2, {impCibleMail}), false, nullptr, u"", 1},
    {"MailReplieSurCourrierRefuse", MailAvecMode(4, {impCibleMail, impCibleMaileva}), false,
     "EExceptionImpressionAucunDestinataireValide", kAucunDestinataire, 0},
    {"MailReplieSurCourrier", MailAvecMode(3, {impCibleMail, impCibleImprimante}), false, nullptr,
     u"", 1},
};

TEST_P(TRefus, ExceptionOuPages) {
  const TCasRefus& cas = GetParam();
  cas.Preparer(*this);
  // Added after Preparer, so the printable serves whatever sources and target the case has set up.
  Imprimable({.NombreLignes = cas.LignesParSource});
  // Asked from the report instead of taken from Cible, because the mail cases install another
  // target.
  TCibleEssai& cible = *dynamic_cast<TCibleEssai*>(Rapport.GetCibleCourante());
  try {
    if (cas.Apercu) {
      EXPECT_EQ(PagesApercu(), cas.PagesAttendues);
    } else {
      Rapport.Lancer();
      EXPECT_EQ(cible.PagesAuLancement, cas.PagesAttendues);
    }
    // Reached only when nothing was raised, so a case that expects an exception class fails here.
    EXPECT_EQ(cas.ClasseAttendue, nullptr) << "no failure";
  } catch (const Exception& e) {
    // Stops on an unexpected exception and shows its message; comparing the class name with a null
    // pointer would make no sense.
    ASSERT_NE(cas.ClasseAttendue, nullptr) << EnUtf8(e.Message());
    EXPECT_EQ(EnUtf8(e.NomClasse()), cas.ClasseAttendue);
    EXPECT_EQ(e.Message(), cas.MessageAttendu);
    // A failed run has to leave no page behind, just like a successful one.
    EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rapport, TRefus, ::testing::ValuesIn(kCasRefus),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

TEST_F(TRapportEssai, SecondBlocDemandeAvantLeRetourDuPremier) {
  // Blocks are requested by hand here, without a run, so the test supplies the page size itself.
  Rapport.SetTaillePage({100, 100});
  TBlocImpression* bloc = Rapport.GetBloc(nullptr, {10, 10}, false);
  ASSERT_NE(bloc, nullptr);
  try {
    // Only one block may be out at a time: the first is still held, so this request raises instead
    // of returning null.
    Rapport.GetBloc(nullptr, {10, 10}, false);
    ADD_FAILURE() << "no failure";
  } catch (const EExceptionImpression& e) {
    EXPECT_EQ(e.Message(), u"Bloc verrouillé demandé pour impression");
  }
  // ReleaseBloc also resets the caller's pointer to null, and the next request is granted again.
  Rapport.ReleaseBloc(bloc, false);
  EXPECT_EQ(bloc, nullptr);
  EXPECT_NE(Rapport.GetBloc(nullptr, {10, 10}, false), nullptr);
}

TEST_F(TRapportEssai, InterruptionRemetOrientationEtPapierEtLibereLesPages) {
  IPtr<ProgressionsEssai::TProgressionEssai> progression =
      CreerReference<ProgressionsEssai::TProgressionEssai>();
  // Raised before the run starts, so the printable's progress report is what triggers the
  // interruption.
  progression->Interrompue = true;
  Rapport.SetProgression(progression);
  // The landscape printable makes the report change orientation and paper before it is
  // interrupted, which gives the checks below something to restore.
  Imprimable({.NombreLignes = 1, .Orientation = poLandscape, .Progresser = true});
  const TSize papier = Rapport.GetTaillePapier();

  try {
    Rapport.Lancer();
    ADD_FAILURE() << "no failure";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"Interruption impression utilisateur");
  }
  EXPECT_EQ(Rapport.Options().Orientation, poPortrait);
  EXPECT_EQ(Rapport.GetTaillePapier(), papier);
  EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurCourant(), nullptr);

  // Nothing stays reserved: the next run goes through.
  progression->Interrompue = false;
  // The same report, printable and progression are used again; only the interruption flag has
  // changed.
  EXPECT_TRUE(Rapport.Lancer());
}

TEST_F(TRapportEssai, OptionsEcritesPuisRelues) {
  TImprimableTexteEssai& premier = Imprimable({});
  TImprimableTexteEssai& second = Imprimable({});
  Rapport.Options().NomBase = u"Base";
  // Two different sizes, 13 and 21, show that each printable reads its own level of the tree and
  // not its neighbour's.
  premier.Options().Police.TailleSouhaitee = 13;
  second.Options().Police.TailleSouhaitee = 21;
  TProprietes proprietes;
  ASSERT_TRUE(Rapport.EcrireOptions(proprietes));
  EXPECT_TRUE(proprietes.ProprieteExiste(u"Imprimable1.OptionsImprimable.Police.TailleSouhaitee"));

  // Changed after the writing, so the values found later can only come from the tree.
  Rapport.Options().Orientation = poLandscape;
  premier.Options().Police.TailleSouhaitee = 8;
  second.Options().Police.TailleSouhaitee = 8;
  EXPECT_TRUE(Rapport.LireOptions(proprietes));
  EXPECT_EQ(Rapport.Options().Orientation, poPortrait);
  EXPECT_EQ(premier.Options().Police.TailleSouhaitee, 13);
  EXPECT_EQ(second.Options().Police.TailleSouhaitee, 21);

  // Written twice into one tree: the levels exist already.
  EXPECT_FALSE(Rapport.EcrireOptions(proprietes));
  // A third printable finds no level of its own.
  Imprimable({});
  EXPECT_THROW(Rapport.LireOptions(proprietes), Exception);
}

TEST_F(TRapportEssai, NombreDeDocumentsEstime) {
  Imprimable({});
  Imprimable({.Nom = u"Autre"});
  // With no source, the estimate follows the printables: two of them, two documents.
  EXPECT_EQ(Rapport.GetNombreDocumentEstime(), 2);

  IPtr<TSourceImprimable> a = CreerSourceEssai(u"A");
  Rapport.AjouterSourceImprimable(a);
  Rapport.AjouterSourceImprimable(CreerSourceEssai(u"B"));
  Rapport.AjouterSourceImprimable(CreerSourceEssai(u"A"));
  // Three sources were added, but two are named A and count as a single document.
  EXPECT_EQ(Rapport.GetNombreDocumentEstime(), 2);
  // Once the filter holds an identifier, only matching sources count, which leaves A alone.
  Rapport.FiltresSourcesImprimableAPrendreEnCompte().push_back(a->IdSource());
  EXPECT_EQ(Rapport.GetNombreDocumentEstime(), 1);
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
}

TEST_F(TRapportEssai, ModeleDePiedChargeSelonLesOptionsEtRetireDeLaPage) {
  TImprimableTexteEssai& imprimable = Imprimable({.NombreLignes = 6, .HauteurModelePied = 1000});
  // Set before the preview, because the model is loaded during the run from this identifier.
  imprimable.Options().IdentModelePied = 1;
  EXPECT_EQ(PagesApercu(), 2);  // five lines above the model, the sixth on the next page
  ASSERT_TRUE(imprimable.ModelePied());
  EXPECT_EQ(imprimable.ModelePied()->Identifiant(), 1u);
  EXPECT_EQ(Blocs.back(), "p2 0,0 4800x1000 6-6");
}

// A report kind that archives: each document as PDF, after a run.
class TRapportArchive : public TRapport {
 public:
  // Without this answer the report would have no reason to hand its documents to
  // ArchiverDocuments.
  bool EstImpressionArchivee() override { return true; }
  void ArchiverDocuments(TDocumentsArchives& ADocuments) override {
    // Counts calls, not documents, so the test can tell one batch of two from two batches of one.
    ++Lots;
    for (const auto& [flux, document] : ADocuments) {
      const TBytes& octets = flux->Octets();
      // Only the first five bytes are kept: the "%PDF-" signature identifies the format without
      // tying the test to the rest of the content.
      Archives.emplace_back(EnUtf8(document->GetNom()),
                            std::string(octets.begin(), octets.begin() + 5));
    }
  }

  int32_t Lots = 0;
  std::vector<std::pair<std::string, std::string>> Archives;
};

TEST(RapportArchive, ChaqueDocumentArchiveEnPdfApresLeLancement) {
  TRapportArchive rapport;
  OptionsPageNue(rapport.Options());
  InstallerCibleEssai(rapport);
  rapport.AjouterSourceImprimable(CreerSourceEssai(u"A"));
  rapport.AjouterSourceImprimable(CreerSourceEssai(u"B"));
  CreerImprimableEssai(rapport, {.NombreLignes = 1});

  EXPECT_TRUE(rapport.Lancer());
  // Both documents arrive together in one call, in the order of their sources.
  EXPECT_EQ(rapport.Lots, 1);
  const std::vector<std::pair<std::string, std::string>> attendues{{"A", "%PDF-"}, {"B", "%PDF-"}};
  EXPECT_EQ(rapport.Archives, attendues);
  EXPECT_EQ(rapport.GetNumeroDernierePage(), 0);
}

// The first page of a report of two sources, with the page header (establishment, date and page),
// the printable's own header and page number, its lines, two footer lines and the maker's notice,
// replayed at 96 dpi and kept for the eye.
TEST_F(TRapportEssai, PageDeDeuxSourcesRejoueeA96Dpi) {
  TOptionsRapport& options = Rapport.Options();
  options.MargesPage = TMarges(1, 1, 1, 1);
  options.AvecNomEtab = true;
  options.EnteteGauche = u"Collège des Essais";
  options.AvecDate = true;
  options.AvecPage = true;
  options.PoliceEntete.TailleSouhaitee = 12;
  options.PolicePied.TailleSouhaitee = 10;
  options.AvecPied = true;
  options.Pied.SetText(u"Première ligne de pied\r\nSeconde ligne de pied");
  options.AvecCopyright = true;
  Rapport.AjouterSourceImprimable(CreerSourceEssai(u"Élève A"));
  Rapport.AjouterSourceImprimable(CreerSourceEssai(u"Élève B"));
  // Fifty lines of 150 need 7500 units, more than the 6000 of a whole sheet, so each of the two
  // sources takes two pages.
  Imprimable({.NombreLignes = 50, .HauteurLigne = 150, .HauteurEntete = 300});

  Rapport.LancerApercu();
  // Page 1 is requested further down, so the test stops here if the preview came out wrong.
  ASSERT_EQ(Rapport.GetNumeroDernierePage(), 4);
  // A page of 8 x 10 inches at 96 dpi.
  TBitmap image;
  // 8 x 96 = 768 and 10 x 96 = 960, the same proportions as the 4800 x 6000 sheet, so nothing is
  // distorted.
  image.SetSize(768, 960);
  // A white ground is needed because the check below takes any other colour for something drawn.
  image.GetCanvas()->GetBrush()->SetColor(clWhite);
  image.GetCanvas()->FillRect({0, 0, 768, 960});
  Rapport.GetPageApercu(1)->StretchDraw(*image.GetCanvas(), {0, 0, 768, 960});
  // The preview can go now: the page has been replayed into the bitmap, and the rest works on its
  // pixels.
  Rapport.LibererApercu();
  TPngImage png;
  png.Assign(image);
  png.SaveToFile(String((DossierCaptures() / "page-rapport-deux-sources.png").u16string()));

  // Something drawn in the page header, the body and the footer bands.
  auto encre = [&](int32_t AHaut, int32_t ABas) {
    for (int32_t y = AHaut; y < ABas; ++y)
      for (int32_t x = 0; x < 768; ++x)
        if (image.GetCanvas()->GetPixel(x, y) != clWhite) return true;
    return false;
  };
  // The three bands, in pixels from the top, are the page header, the body and the footer; the
  // gaps between them are not checked.
  EXPECT_TRUE(encre(30, 60));
  EXPECT_TRUE(encre(100, 800));
  EXPECT_TRUE(encre(880, 930));
}

}  // namespace
