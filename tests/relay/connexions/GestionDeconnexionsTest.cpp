/*
 * Tests the manager that watches, for each interlocutor, the identifiers whose loss matters, and
 * tells its subscribers when one is lost. Starts and stops are counted, and the manager stays
 * subscribed to an interlocutor while at least one watch remains there. The journal and the
 * subscriber write into one list, so the order between their lines is checked too. The second half
 * runs the same operations on the manager and on a simple model, then compares the lines and the
 * subscription counts after each step.
 */
#include "relay/connexions/GestionDeconnexions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

namespace {

using Lignes = std::vector<std::string>;

// Skips the opening brace and keeps four digits: "{AAAA0000-..." gives "AAAA".
std::string Id(const TGUID& AId) { return AId.TexteUtf8().substr(1, 4); }

// The journal and the subscriber write one line per call into the same list.
class TJournalEssai final : public TImplemente<TObjetInterfacable, IJournalGestionDeconnexions> {
 public:
  explicit TJournalEssai(Lignes& ALignes) : TImplemente(true), FLignes(ALignes) {}
  void TracerDemarrerSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                  const TGUID& AInterlocuteur, StringView ATexte) override {
    // The free text comes last, so an empty one leaves a trailing space, which the model has to
    // reproduce.
    FLignes.push_back("démarrer " + std::to_string(AServeur) + " " + Id(AIdentifiant) + " " +
                      Id(AInterlocuteur) + " " + EnUtf8(ATexte));
  }
  void TracerArreterSurveillance(bool, const TGUID& AIdentifiant, const TGUID& AInterlocuteur,
                                 StringView) override {
    FLignes.push_back("arrêter " + Id(AIdentifiant) + " " + Id(AInterlocuteur));
  }
  void TracerSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    FLignes.push_back("suppression " + Id(AIdentifiant));
  }
  void TracerNotification(const TGUID& AInterlocuteur) override {
    FLignes.push_back("notification " + Id(AInterlocuteur));
  }

 private:
  Lignes& FLignes;
};

class TAbonneEssai final : public TImplemente<TObjetInterfacable, IAbonneDeconnexions> {
 public:
  explicit TAbonneEssai(Lignes& ALignes) : TImplemente(true), FLignes(ALignes) {}
  void SurSuppressionIdentifiantImageClient(const TGUID& AIdInterlocuteur,
                                            const IPtr<IInterlocuteur>& AInterlocuteur) override {
    // The first identifier is the lost image, despite the parameter's name; the second is that of
    // the interlocutor handed over with it.
    FLignes.push_back("déconnexion " + Id(AIdInterlocuteur) + " " +
                      Id(AInterlocuteur->GetIdentifiant()));
  }

 private:
  Lignes& FLignes;
};

class GestionDeconnexions : public testing::Test {
 protected:
  GestionDeconnexions() {
    Gestion->GetAbonnesDeconnexions()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
  }
  ~GestionDeconnexions() override {
    // The manager leaves the interlocutors before they are closed.
    Gestion->Finaliser();
    for (const auto& i : {I1, I2}) i->Fermer();
  }

  static IPtr<TInterlocuteur> Interlocuteur() {
    return CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 4});
  }
  static IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& A) {
    return IPtr<IInterlocuteur>(A.get());
  }
  // What an interlocutor tells its subscribers when it loses an image.
  static void Supprimer(const IPtr<TInterlocuteur>& AInterlocuteur, const TGUID& AImage) {
    // The call goes through the interlocutor's own subscriber list, so the manager hears it only
    // while it is subscribed there.
    AInterlocuteur->GetAbonnes()
        ->GetInvocateurDe<IAbonneInterlocuteur>()
        ->SurSuppressionIdentifiantImage(AImage);
  }
  // Tests compare this count with one taken earlier, so other subscribers of the interlocutor do
  // not matter.
  static int Abonnes(const IPtr<TInterlocuteur>& AInterlocuteur) {
    return AInterlocuteur->GetAbonnes()->Nombre();
  }

  // Declared first because the journal and the subscriber keep a reference to it.
  Lignes Journal;
  IPtr<TGestionDeconnexions> Gestion = CreerReference<TGestionDeconnexions>(
      CreerReference<IJournalGestionDeconnexions, TJournalEssai>(Journal));
  IPtr<TAbonneEssai> Abonne = CreerReference<TAbonneEssai>(Journal);
  IPtr<TInterlocuteur> I1 = Interlocuteur(), I2 = Interlocuteur();
  const TGUID A{"{AAAA0000-0000-0000-0000-000000000001}"};
  const TGUID B{"{BBBB0000-0000-0000-0000-000000000002}"};
};

}  // namespace

TEST_F(GestionDeconnexions, TwoStartsNeedTwoStops) {
  const int avant = Abonnes(I1);
  Gestion->DemarrerSurveillance(A, I(I1), u"création");
  Gestion->DemarrerSurveillance(A, I(I1), u"partage");
  EXPECT_EQ(Abonnes(I1), avant + 1) << "one subscription per interlocutor";
  // Uses up one of the two starts for A; the other keeps the subscription alive.
  Gestion->ArreterSurveillance(A, I1->GetIdentifiant(), u"");
  EXPECT_EQ(Abonnes(I1), avant + 1);
  Gestion->ArreterSurveillance(B, I1->GetIdentifiant(), u"");  // not watched for B: journalled only
  EXPECT_EQ(Abonnes(I1), avant + 1);
  Gestion->ArreterSurveillance(A, I1->GetIdentifiant(), u"");
  EXPECT_EQ(Abonnes(I1), avant);
  EXPECT_EQ(Journal.front(), "démarrer 0 AAAA " + Id(I1->GetIdentifiant()) + " création");
  // Two starts and three stops, including the stop for B that found nothing.
  EXPECT_EQ(Journal.size(), 5u);
}

TEST_F(GestionDeconnexions, ARemovedImageIsToldOncePerWatchingInterlocutor) {
  Gestion->DemarrerSurveillance(A, I(I1), u"");
  Gestion->DemarrerSurveillance(A, I(I2), u"");
  Gestion->DemarrerSurveillance(B, I(I2), u"");
  Journal.clear();
  // Only I1 reports the loss, yet I2 is told as well because it also watches A. The suppression is
  // written once, then a notification and a disconnection for each watcher; the watch on B adds
  // nothing.
  Supprimer(I1, A);
  EXPECT_EQ(Journal, (Lignes{"suppression AAAA", "notification " + Id(I1->GetIdentifiant()),
                             "déconnexion AAAA " + Id(I1->GetIdentifiant()),
                             "notification " + Id(I2->GetIdentifiant()),
                             "déconnexion AAAA " + Id(I2->GetIdentifiant())}));
  Journal.clear();
  // I1 is still heard after losing A, so a loss does not end the watch; only stops or Finaliser
  // do.
  Supprimer(I1, TGUID{"{CCCC0000-0000-0000-0000-000000000003}"});
  EXPECT_EQ(Journal, Lignes{"suppression CCCC"}) << "nobody watches that one";
}

TEST_F(GestionDeconnexions, FinalisingLeavesEveryInterlocutor) {
  const int avant = Abonnes(I2);
  Gestion->DemarrerSurveillance(A, I(I1), u"");
  Gestion->DemarrerSurveillance(B, I(I2), u"");
  Gestion->Finaliser();
  EXPECT_EQ(Abonnes(I2), avant);
  Journal.clear();
  // Not even the suppression line appears, which shows that the manager is no longer subscribed to
  // I2.
  Supprimer(I2, B);
  EXPECT_TRUE(Journal.empty());
}

namespace {

// The plain walk over the watch lists, in the order of the first requests: the reference for the
// indexed manager, writing the same lines.
class TModeleSurveillance {
 public:
  explicit TModeleSurveillance(Lignes& ALignes) : FLignes(ALignes) {}

  void Demarrer(const TGUID& ASource, const TGUID& AInterlocuteur) {
    FLignes.push_back("démarrer 0 " + Id(ASource) + " " + Id(AInterlocuteur) + " ");
    // The list keeps duplicates: two starts of one identifier are two elements and need two stops.
    // An interlocutor's place is set by its first request.
    if (std::vector<TGUID>* liste = Liste(AInterlocuteur))
      liste->push_back(ASource);
    else
      FEntrees.push_back({AInterlocuteur, {ASource}});
  }
  void Arreter(const TGUID& ASource, const TGUID& AInterlocuteur) {
    // Written before the search, so a stop that finds nothing is still journalled.
    FLignes.push_back("arrêter " + Id(ASource) + " " + Id(AInterlocuteur));
    std::vector<TGUID>* liste = Liste(AInterlocuteur);
    if (!liste) return;
    const auto place = std::find(liste->begin(), liste->end(), ASource);
    if (place == liste->end()) return;
    // Removes a single occurrence; a second start of the same identifier stays.
    liste->erase(place);
    // An emptied entry is dropped, so being watched equals having an entry, and an interlocutor
    // that comes back goes to the end of the order.
    if (liste->empty())
      std::erase_if(FEntrees, [&](const auto& AEntree) { return AEntree.first == AInterlocuteur; });
  }
  void Supprimer(const TGUID& AImage) {
    FLignes.push_back("suppression " + Id(AImage));
    std::vector<TGUID> concernes;
    // Each interlocutor is collected once, even if its list holds the image twice.
    for (const auto& [interlocuteur, liste] : FEntrees)
      if (std::find(liste.begin(), liste.end(), AImage) != liste.end())
        concernes.push_back(interlocuteur);
    for (const TGUID& interlocuteur : concernes) {
      FLignes.push_back("notification " + Id(interlocuteur));
      FLignes.push_back("déconnexion " + Id(AImage) + " " + Id(interlocuteur));
    }
  }
  bool Surveille(const TGUID& AInterlocuteur) { return Liste(AInterlocuteur) != nullptr; }
  void Vider() { FEntrees.clear(); }

 private:
  // The pointer refers to an element of FEntrees and must not be used after an entry is added or
  // erased.
  std::vector<TGUID>* Liste(const TGUID& AInterlocuteur) {
    for (auto& [interlocuteur, liste] : FEntrees)
      if (interlocuteur == AInterlocuteur) return &liste;
    return nullptr;
  }

  Lignes& FLignes;
  // A vector rather than a map, because the order of entries is the order in which interlocutors
  // are told.
  std::vector<std::pair<TGUID, std::vector<TGUID>>> FEntrees;
};

// A start, a stop, or the loss of an image reported by a watched interlocutor.
struct TypeOperation {
  char Genre;  // 'D', 'A' or 'S'
  // A rank that Source turns into an identifier; the field below is an index into Interlocuteurs,
  // 0 to 2.
  uint32_t Source;
  int Interlocuteur;
};

// The manager and the model take the same operations over a background of watched identifiers;
// their lines and the interlocutors' subscriptions must agree.
class GestionDeconnexionsModele : public GestionDeconnexions {
 protected:
  ~GestionDeconnexionsModele() override {
    // I3 must be left before it is closed. The base destructor finalises once more, so Finaliser
    // has to accept a second call.
    Gestion->Finaliser();
    I3->Fermer();
  }

  static TGUID Source(uint32_t ARang) {
    TGUID id;
    // The rank fills the upper half of D1: 7 gives 0x00070000 and prints as "0007". Ranks must
    // stay below 65536, or the shift would drop bits and two ranks could share an identifier.
    id.D1 = ARang << 16;  // the journal lines show these four digits
    // Keeps rank 0 from producing the all-zero identifier.
    id.D4[7] = 1;
    return id;
  }

  // A new manager, nothing watched.
  void Recommencer() {
    // The old manager must leave the interlocutors first, or its subscriptions would add to those
    // counted for the new one.
    Gestion->Finaliser();
    Gestion = CreerReference<TGestionDeconnexions>(
        CreerReference<IJournalGestionDeconnexions, TJournalEssai>(Journal));
    // The subscriber belonged to the old manager's list, so it has to be added again.
    Gestion->GetAbonnesDeconnexions()->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
    Modele.Vider();
  }

  // AFond identifiers on I1, every fifth twice and every seventh on I2 too.
  void Remplir(uint32_t AFond) {
    // With AFond at 10 this makes 14 starts: ten on I1, a second one there for 0 and 5, and one on
    // I2 for 0 and 7. They are compared in one go at the end.
    for (uint32_t i = 0; i < AFond; ++i) {
      Executer({'D', i, 0});
      if (i % 5 == 0) Executer({'D', i, 0});
      if (i % 7 == 0) Executer({'D', i, 1});
    }
    Verifier("fond");
  }

  void Appliquer(const TypeOperation& AOperation) {
    Executer(AOperation);
    Verifier(std::string(1, AOperation.Genre) + " " + std::to_string(AOperation.Source) + " " +
             std::to_string(AOperation.Interlocuteur));
  }

  void Executer(const TypeOperation& AOperation) {
    const IPtr<TInterlocuteur>& interlocuteur = Interlocuteurs[AOperation.Interlocuteur];
    const TGUID source = Source(AOperation.Source), id = interlocuteur->GetIdentifiant();
    switch (AOperation.Genre) {
      case 'D':
        Gestion->DemarrerSurveillance(source, I(interlocuteur), u"");
        Modele.Demarrer(source, id);
        break;
      case 'A':
        Gestion->ArreterSurveillance(source, id, u"");
        Modele.Arreter(source, id);
        break;
      default:
        // Only a watched interlocutor's news reaches the manager.
        Supprimer(interlocuteur, source);
        if (Modele.Surveille(id)) Modele.Supprimer(source);
    }
  }

  // A failed ASSERT leaves only this function, with both lists uncleared; callers must look at
  // HasFatalFailure before going on.
  void Verifier(const std::string& AApres) {
    ASSERT_EQ(Journal, Attendu) << AApres;
    // However many identifiers an interlocutor watches, the manager may hold one subscription on
    // it, and none once the model has no entry for it.
    for (const IPtr<TInterlocuteur>& i : Interlocuteurs)
      ASSERT_EQ(Abonnes(i) - AbonnesAvant, Modele.Surveille(i->GetIdentifiant()) ? 1 : 0);
    // Clearing both lists limits the next comparison to the lines of the next operation.
    Journal.clear();
    Attendu.clear();
  }

  IPtr<TInterlocuteur> I3 = Interlocuteur();
  // Copies the references, so I3 has to be declared above.
  const std::vector<IPtr<TInterlocuteur>> Interlocuteurs{I1, I2, I3};
  // Read from I1 before anything is watched, and used for all three since they are created with
  // the same options.
  const int AbonnesAvant = Abonnes(I1);
  // Must precede Modele, which keeps a reference to it.
  Lignes Attendu;
  TModeleSurveillance Modele{Attendu};
};

}  // namespace

TEST_F(GestionDeconnexionsModele, EdgeCasesAmongFewAndManyIdentifiers) {
  // Above both background sizes, so it is unwatched at the start, yet still within the 16 bits
  // that Source can hold.
  constexpr uint32_t kNouveau = 60000;
  // Each case starts from a fresh background. In the second, the new identifier is started on I3
  // and then on I1, but I1 is told first because its entry dates from the background. In the last,
  // 5 is watched twice on I1, so the first stop there leaves one watch and a loss still reaches
  // I1; after the second stop only I3 is told.
  const std::pair<const char*, std::vector<TypeOperation>> cas[] = {
      {"watched twice: one stop keeps it",
       {{'D', kNouveau, 2},
        {'D', kNouveau, 2},
        {'A', kNouveau, 2},
        {'S', kNouveau, 2},
        {'A', kNouveau, 2},
        {'S', kNouveau, 0}}},
      {"watched on two interlocutors: told in the order of their first requests",
       {{'D', kNouveau, 2}, {'D', kNouveau, 0}, {'S', kNouveau, 1}, {'S', 0, 0}, {'S', 7, 1}}},
      {"nobody watches it", {{'S', kNouveau, 0}, {'S', kNouveau + 1, 1}}},
      {"stops that find nothing",
       {{'A', kNouveau, 0}, {'A', kNouveau, 2}, {'A', 1, 1}, {'A', 0, 2}}},
      {"the last stop leaves the interlocutor",
       {{'D', kNouveau, 2},
        {'A', kNouveau, 2},
        {'S', kNouveau, 0},
        {'D', 3, 2},
        {'S', 0, 0},
        {'D', 0, 2},
        {'S', 0, 1}}},
      {"the first occurrence goes",
       {{'D', 5, 2}, {'A', 5, 0}, {'S', 5, 0}, {'A', 5, 0}, {'S', 5, 2}, {'D', 5, 0}}},
  };
  for (uint32_t fond : {10u, 10000u}) {
    for (const auto& [nom, operations] : cas) {
      SCOPED_TRACE(std::string(nom) + " among " + std::to_string(fond));
      Recommencer();
      Remplir(fond);
      for (const TypeOperation& operation : operations) {
        Appliquer(operation);
        // Stops at the first mismatch; the uncleared lines would make the following comparisons
        // fail as well.
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(GestionDeconnexionsModele, RandomSequencesMatchThePlainWalk) {
  for (uint32_t fond : {10u, 10000u}) {
    SCOPED_TRACE(fond);
    Recommencer();
    Remplir(fond);
    // Seeded with the background size, so a failing sequence comes back identical on the next run.
    std::mt19937 generateur(fond);
    // For 10 this gives 11 ranks, so rank 10 is absent from the background but may be drawn; for
    // 10000 it gives 11000.
    const uint32_t sources = fond + fond / 10;  // some never watched
    for (int i = 0; i < 3000; ++i) {
      // Out of six letters, two start, three stop and one reports a loss, so stops outnumber
      // starts and many of them find nothing.
      const char genre = "DDAAAS"[generateur() % 6];
      // Elements of a braced list are evaluated from left to right, so the draws keep a fixed
      // order.
      Appliquer({genre, static_cast<uint32_t>(generateur() % sources),
                 static_cast<int>(generateur() % 3)});
      if (HasFatalFailure()) return;
    }
  }
}
