/*
 * Checks the manager that numbers pending exchanges and passes answers, errors and cancellations
 * to their subscribers. Ajouter gives a number tied to the awaited peer; deliveries carry that
 * number and their source, and the exchange ends with a single call to the subscriber's Terminer.
 * The manager also keeps a list of marks, the numbers given out, which outlives the exchanges
 * themselves. The first tests follow fixed scenarios through a text journal. The last one runs
 * random operations on the manager and on a small model, and compares journals, marks and
 * emptiness after each step.
 */
#include "CommunProduits/Communication/Services/GestionnaireReponses.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

#include "tests/Support/Support.h"

namespace {

// The peer the exchanges wait for; kAutre differs from it only in the last group and plays a peer
// that must not be listened to.
const TGUID kPair("{11111111-2222-3333-4444-555555555555}");
const TGUID kAutre("{11111111-2222-3333-4444-666666666666}");

// Records what it is told; its Terminer may run an action on the manager.
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
 public:
  KZ_CLASSE(TAbonneEssai, TObjetInterfacable)
  explicit TAbonneEssai(std::vector<std::string>& AJournal, std::string ANom)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)) {}
  void SurReponse(int32_t AMethode, const IPtr<IContexteSerialisation>&, TBytes, int32_t) override {
    FJournal.push_back(FNom + " reponse " + std::to_string(AMethode));
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    FJournal.push_back(FNom + " exception " + AException->what());
  }
  void Terminer(bool AAbandon, const String& AMessage) override {
    // "abandon " appears only for an abandoned exchange. A normal end with an empty message
    // therefore leaves "a terminer " with its trailing space, as the expected journals show.
    FJournal.push_back(FNom + " terminer " + (AAbandon ? "abandon " : "") + EnUtf8(AMessage));
    // Runs after the line is written, so whatever the action causes in the journal comes after
    // this subscriber's own end.
    if (PendantTerminer) PendantTerminer();
  }
  // Lets a test call back into the manager while it is still ending exchanges; left empty, nothing
  // happens.
  std::function<void()> PendantTerminer;

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

class Reponses : public ::testing::Test {
 protected:
  IPtr<TAbonneEssai> Abonne(std::string ANom) {
    return CreerReference<TAbonneEssai>(Journal, std::move(ANom));
  }
  // Declared before Gestion, hence destroyed after it: subscribers still held by the manager keep
  // a valid reference to this journal.
  std::vector<std::string> Journal;
  IPtr<TGestionnaireReponsesServicesInvocables> Gestion =
      CreerReference<TGestionnaireReponsesServicesInvocables>();
};

TEST_F(Reponses, NumbersStartAt1AndWrapFromTheLargestTo1) {
  EXPECT_EQ(Gestion->Ajouter(Abonne("a"), kPair), 1);
  EXPECT_EQ(Gestion->Ajouter(Abonne("b"), kPair), 2);
  // The constructor argument is the last number considered given, so the first exchange gets the
  // one after it.
  auto fin = CreerReference<TGestionnaireReponsesServicesInvocables>(2147483646);
  EXPECT_EQ(fin->Ajouter(Abonne("c"), kPair), 2147483647);
  EXPECT_EQ(fin->Ajouter(Abonne("d"), kPair), 1);
  // Marks follow the order in which exchanges were added, not numeric order. 0 is skipped at the
  // wrap because Annuler takes it to mean all exchanges.
  EXPECT_EQ(fin->Marques(), (std::vector<int32_t>{2147483647, 1}));
}

TEST_F(Reponses, CallBacksKeepTheExchangeAndItsAnswerEndsIt) {
  const int32_t n = Gestion->Ajouter(Abonne("a"), kPair);
  // A method number such as 4 is a call back made during the exchange; -1 is the answer that
  // closes it.
  Gestion->SurReponse(n, kPair, 4, nullptr, {}, 0);
  EXPECT_FALSE(Gestion->EstVide());
  Gestion->SurReponse(n, kPair, -1, nullptr, {}, 0);
  EXPECT_TRUE(Gestion->EstVide());
  // The mark stays after the exchange has ended.
  EXPECT_EQ(Gestion->Marques(), std::vector<int32_t>{n});
  // Late deliveries for a finished number are ignored: the journal below has no line from this
  // answer or from the exception after it.
  Gestion->SurReponse(n, kPair, -1, nullptr, {}, 0);
  Gestion->SurException(n, kPair, std::make_unique<Exception>(u"perdue"));
  EXPECT_EQ(Journal, (std::vector<std::string>{"a reponse 4", "a reponse -1", "a terminer "}));
}

TEST_F(Reponses, DeliveriesFromAnotherPeerChangeNothing) {
  std::vector<String> traces;
  Gestion->SetTrace([&](const String& ALigne) { traces.push_back(ALigne); });
  const int32_t n = Gestion->Ajouter(Abonne("a"), kPair);
  // Added with an empty source, this exchange accepts any peer, which is why kAutre can answer it
  // further down.
  const int32_t libre = Gestion->Ajouter(Abonne("b"), TGUID{});
  Gestion->SurReponse(n, kAutre, -1, nullptr, {}, 0);
  Gestion->SurReponse(n, kAutre, 5, nullptr, {}, 0);
  Gestion->SurException(n, kAutre, std::make_unique<Exception>(u"forgée"));
  Gestion->AnnulerDepuis(n, kAutre, true, u"forgée");
  EXPECT_TRUE(Journal.empty());
  // One trace for each of the four refused deliveries: two answers, an exception and a
  // cancellation.
  EXPECT_EQ(traces.size(), 4u);
  // The awaited peer still gets through after the refusals. An exception ends the exchange, but
  // not as abandoned.
  Gestion->SurException(n, kPair, std::make_unique<Exception>(u"vraie"));
  Gestion->SurReponse(libre, kAutre, -1, nullptr, {}, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a exception vraie", "a terminer ", "b reponse -1",
                                               "b terminer "}));
  EXPECT_TRUE(Gestion->EstVide());
}

TEST_F(Reponses, CancellingAllTellsEachOnceAndKeepsExchangesStartedMeanwhile) {
  IPtr<TAbonneEssai> a = Abonne("a");
  int32_t nouveau = 0;
  // Adds an exchange while the manager is cancelling everything. It gets number 3 and must survive
  // the cancellation under way.
  a->PendantTerminer = [&] { nouveau = Gestion->Ajouter(Abonne("c"), kPair); };
  Gestion->Ajouter(a, kPair);
  IPtr<TAbonneEssai> b = Abonne("b");
  // Exchange 1 has already been told its end when b is told, so cancelling it again must add no
  // line.
  b->PendantTerminer = [&] { Gestion->Annuler(1, false, u"déjà fini"); };
  Gestion->Ajouter(b, kPair);
  Gestion->Annuler(0, true, u"fin");
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"a terminer abandon fin", "b terminer abandon fin"}));
  EXPECT_FALSE(Gestion->EstVide());
  // Cancelling all exchanges leaves the marks alone, including those of the exchanges just ended.
  EXPECT_EQ(Gestion->Marques(), (std::vector<int32_t>{1, 2, nouveau}));
}

TEST_F(Reponses, CancellingTheMarksEndsThosePendingInOrderAsAbandoned) {
  Gestion->Ajouter(Abonne("a"), kPair);
  Gestion->Ajouter(Abonne("b"), kPair);
  Gestion->Ajouter(Abonne("c"), kPair);
  Gestion->SurReponse(2, kPair, -1, nullptr, {}, 0);
  // Removes the lines of exchange 2, which ended normally, so that only the effect of the marks is
  // compared.
  Journal.clear();
  // The marks are 1, 2 and 3, but 2 is already over and stays silent. Unlike Annuler with 0, this
  // also empties the list of marks.
  Gestion->AnnulerMarques(u"coupé");
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"a terminer abandon coupé", "c terminer abandon coupé"}));
  EXPECT_TRUE(Gestion->Marques().empty());
  EXPECT_TRUE(Gestion->EstVide());
}

// Sets the numbering back, as a full cycle of 2147483647 exchanges would.
class TGestionnaireRembobine : public TGestionnaireReponsesServicesInvocables {
 public:
  KZ_CLASSE(TGestionnaireRembobine, TGestionnaireReponsesServicesInvocables)
  using TGestionnaireReponsesServicesInvocables::TGestionnaireReponsesServicesInvocables;
  // The next Ajouter tries the number after ADernierNumero, whether or not it is still pending.
  void Rembobiner(int32_t ADernierNumero) { FDernierNumero = ADernierNumero; }
};

TEST_F(Reponses, ANumberStillPendingAfterAFullCycleIsADuplicateAndChangesNothing) {
  auto gestion = CreerReference<TGestionnaireRembobine>(2147483646);
  EXPECT_EQ(gestion->Ajouter(Abonne("a"), kPair), 2147483647);
  EXPECT_EQ(gestion->Ajouter(Abonne("b"), kPair), 1);
  // The next numbers to be tried are 2147483647 and then 1, both still held by a and b.
  gestion->Rembobiner(2147483646);
  EXPECT_RAISES_MESSAGE(gestion->Ajouter(Abonne("c"), kPair), EListError,
                        u"Doublons non autorisés");
  EXPECT_RAISES_MESSAGE(gestion->Ajouter(Abonne("d"), kPair), EListError,
                        u"Doublons non autorisés");
  // A refused Ajouter still uses up its number: c failed on 2147483647 and d on 1, so e gets 2.
  // Without that, the manager would stay stuck on the first pending number.
  EXPECT_EQ(gestion->Ajouter(Abonne("e"), kPair), 2);
  // The two refusals added no second mark for 2147483647 or 1.
  EXPECT_EQ(gestion->Marques(), (std::vector<int32_t>{2147483647, 1, 2}));
  // The exchanges already pending keep their subscribers.
  gestion->SurReponse(2147483647, kPair, -1, nullptr, {}, 0);
  gestion->SurReponse(1, kPair, -1, nullptr, {}, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"a reponse -1", "a terminer ", "b reponse -1",
                                               "b terminer "}));
}

// A simple model of the pending exchanges (a map and the marks), run side by side with the
// manager over random operations. Subscribers may react to their end by adding an exchange or
// cancelling one, on both sides; the journals must stay equal step by step.
enum TypeReaction { rAucune, rAjoute, rAnnule };

// One journal for each side. Identifiants numbers subscribers in creation order, so lines match
// only if both sides create them in the same order.
struct TJournalModele {
  std::vector<std::string> Lignes;
  int Identifiants = 0;
};

// The subscriber given to the real manager. It writes the same lines as TModeleReponses and reacts
// to its end in the same way, so a change to one must be made in the other.
class TAbonneModele : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
 public:
  KZ_CLASSE(TAbonneModele, TObjetInterfacable)
  TAbonneModele(TJournalModele& AJournal, IGestionnaireReponsesServicesInvocables& AGestion,
                TypeReaction AReaction, int32_t ACible)
      : TImplemente(true),
        FJournal(AJournal),
        FGestion(AGestion),
        FId(++AJournal.Identifiants),
        FReaction(AReaction),
        FCible(ACible) {}
  void SurReponse(int32_t AMethode, const IPtr<IContexteSerialisation>&, TBytes, int32_t) override {
    Noter("reponse " + std::to_string(AMethode));
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    Noter(std::string("exception ") + AException->what());
  }
  void Terminer(bool AAbandon, const String& AMessage) override {
    // Checked before any reaction runs, so a second end is caught even when it comes from a call
    // nested in the first.
    EXPECT_FALSE(FTermine) << FId << " told twice";
    FTermine = true;
    Noter(std::string("terminer ") + (AAbandon ? "abandon " : "") + EnUtf8(AMessage));
    // The line is already written, as in the model, so lines caused by the reaction follow it on
    // both sides. The added subscriber has no reaction itself, which stops the chain after one
    // step.
    if (FReaction == rAjoute)
      FGestion.Ajouter(CreerReference<IAbonneReponseServiceInvocable, TAbonneModele>(
                           FJournal, FGestion, rAucune, 0),
                       kPair);
    else if (FReaction == rAnnule)
      FGestion.Annuler(FCible, false, u"réaction");
  }

 private:
  void Noter(const std::string& ATexte) {
    FJournal.Lignes.push_back(std::to_string(FId) + " " + ATexte);
  }

  TJournalModele& FJournal;
  // A plain reference: the manager holds its subscribers, and a counted pointer back to it would
  // form a cycle.
  IGestionnaireReponsesServicesInvocables& FGestion;
  int FId;
  TypeReaction FReaction;
  int32_t FCible;
  bool FTermine = false;
};

// States the expected behaviour with a map of pending exchanges, a list of marks and the last
// number given. Reactions are played inside Terminer, without any subscriber object.
class TModeleReponses {
 public:
  explicit TModeleReponses(int32_t ADernier) : FDernier(ADernier) {}

  int32_t Ajouter(const TGUID& ASource, TypeReaction AReaction, int32_t ACible) {
    // Wraps before incrementing: after 2147483647 comes 1, with no integer overflow.
    if (FDernier == std::numeric_limits<int32_t>::max()) FDernier = 0;
    const int32_t numero = ++FDernier;
    // A run is far too short for a full cycle, so a number met again here would be an error in the
    // test itself.
    EXPECT_FALSE(Attente.contains(numero));
    Attente[numero] = {ASource, ++Journal.Identifiants, AReaction, ACible};
    Marques.push_back(numero);
    return numero;
  }
  // An exchange must be pending, and must either wait for this very source or have been added with
  // an empty one.
  bool Accepte(int32_t ANumero, const TGUID& ASource) const {
    auto it = Attente.find(ANumero);
    return it != Attente.end() && (it->second.Source == TGUID{} || it->second.Source == ASource);
  }
  void SurReponse(int32_t ANumero, const TGUID& ASource, int32_t AMethode) {
    if (!Accepte(ANumero, ASource)) return;
    const TEchange echange = Attente[ANumero];
    Noter(echange, "reponse " + std::to_string(AMethode));
    if (AMethode == -1) Finir(ANumero, false, u"");
  }
  void SurException(int32_t ANumero, const TGUID& ASource, const std::string& AMessage) {
    if (!Accepte(ANumero, ASource)) return;
    Noter(Attente[ANumero], "exception " + AMessage);
    Finir(ANumero, false, u"");
  }
  void AnnulerDepuis(int32_t ANumero, const TGUID& ASource, const String& AMessage) {
    if (Accepte(ANumero, ASource)) Finir(ANumero, true, AMessage);
  }
  void Annuler(int32_t ANumero, bool AAbandon, const String& AMessage) {
    if (ANumero != 0) {
      if (Attente.contains(ANumero)) Finir(ANumero, AAbandon, AMessage);
      return;
    }
    // Takes the whole map out before ending anything. With 1 and 2 pending, if 1 reacts by
    // cancelling 2, nothing is found, and 2 is then ended once by the loop. An exchange added by a
    // reaction goes into the new map and stays pending.
    const std::map<int32_t, TEchange> echanges = std::exchange(Attente, {});
    for (const auto& [numero, echange] : echanges) Terminer(echange, AAbandon, AMessage);
  }
  void AnnulerMarques(const String& AMessage) {
    // The list is emptied first, so marks added by reactions are kept for later. Numbers start at
    // 1, so no mark can be mistaken for the 0 that cancels everything.
    for (int32_t numero : std::exchange(Marques, {})) Annuler(numero, true, AMessage);
  }

  struct TEchange {
    TGUID Source;
    int Id = 0;
    TypeReaction Reaction = rAucune;
    int32_t Cible = 0;
  };
  // Sorted by number, which sets the order when all are cancelled: after a wrap, 1 is told before
  // 2147483647.
  std::map<int32_t, TEchange> Attente;
  std::vector<int32_t> Marques;
  TJournalModele Journal;

 private:
  void Noter(const TEchange& AEchange, const std::string& ATexte) {
    Journal.Lignes.push_back(std::to_string(AEchange.Id) + " " + ATexte);
  }
  void Finir(int32_t ANumero, bool AAbandon, const String& AMessage) {
    const TEchange echange = Attente[ANumero];
    // Erased before Terminer, so a reaction aimed at this same number finds nothing. The copy
    // above keeps the exchange usable meanwhile.
    Attente.erase(ANumero);
    Terminer(echange, AAbandon, AMessage);
  }
  void Terminer(const TEchange& AEchange, bool AAbandon, const String& AMessage) {
    Noter(AEchange, std::string("terminer ") + (AAbandon ? "abandon " : "") + EnUtf8(AMessage));
    if (AEchange.Reaction == rAjoute)
      Ajouter(kPair, rAucune, 0);
    else if (AEchange.Reaction == rAnnule)
      Annuler(AEchange.Cible, false, u"réaction");
  }

  int32_t FDernier;
};

TEST(ReponsesModele, RandomExchangesMatchTheModelAndEachEndsOnce) {
  const TGUID kTiers("{11111111-2222-3333-4444-777777777777}");
  const TGUID sources[] = {kPair, kAutre, TGUID{}};
  for (uint32_t graine = 1; graine <= 12; ++graine) {
    SCOPED_TRACE("graine " + std::to_string(graine));
    // The standard fixes the sequence of mt19937, and a plain modulo adds nothing that depends on
    // the library, so a failing seed can be replayed anywhere.
    std::mt19937 alea(graine);
    auto tirage = [&](int ANombre) { return static_cast<int>(alea() % ANombre); };
    // Half the runs start near the largest number, so that numbering wraps to 1.
    const int32_t depart = graine % 2 ? 0 : std::numeric_limits<int32_t>::max() - 40;
    TJournalModele journal;
    auto gestion = CreerReference<TGestionnaireReponsesServicesInvocables>(depart);
    // Both sides start from the same last number. With 2147483607, the 40th exchange gets
    // 2147483647 and the 41st gets 1.
    TModeleReponses modele(depart);

    // A pending number most of the time, else any nearby one.
    auto numero = [&]() -> int32_t {
      if (!modele.Attente.empty() && tirage(10) < 7) {
        auto it = modele.Attente.begin();
        std::advance(it, tirage(static_cast<int>(modele.Attente.size())));
        return it->first;
      }
      // From 1 to 60: the number may be pending, already finished or not yet given.
      return 1 + tirage(60);
    };
    // The awaited peer most of the time, else another.
    auto source = [&](int32_t ANumero) {
      auto it = modele.Attente.find(ANumero);
      if (it != modele.Attente.end() && it->second.Source != TGUID{} && tirage(10) < 6)
        return it->second.Source;
      // No exchange is added with kTiers as its source, so it is accepted only where any peer is.
      return tirage(2) ? kAutre : kTiers;
    };

    for (int pas = 0; pas < 300; ++pas) {
      std::string operation;
      const int choix = tirage(100);
      if (choix < 30) {
        const TGUID src = sources[tirage(3)];
        const auto reaction = static_cast<TypeReaction>(tirage(3));
        // The target is drawn before the exchange is added, so by the time of the reaction it may
        // be over or may not exist yet.
        const int32_t cible = numero();
        operation = "ajouter";
        const int32_t attendu = modele.Ajouter(src, reaction, cible);
        EXPECT_EQ(gestion->Ajouter(CreerReference<IAbonneReponseServiceInvocable, TAbonneModele>(
                                       journal, *gestion, reaction, cible),
                                   src),
                  attendu);
      } else if (choix < 65) {
        // Number, source and method are drawn before either side acts, because the draws read the
        // model's pending exchanges, which the call then changes.
        const int32_t n = numero();
        const TGUID src = source(n);
        // Two times out of three the final answer, otherwise a call back numbered 3 to 6.
        const int32_t methode = tirage(3) ? -1 : 3 + tirage(4);
        operation = "reponse " + std::to_string(n) + " " + std::to_string(methode);
        modele.SurReponse(n, src, methode);
        gestion->SurReponse(n, src, methode, nullptr, {}, 0);
      } else if (choix < 78) {
        const int32_t n = numero();
        const TGUID src = source(n);
        operation = "exception " + std::to_string(n);
        modele.SurException(n, src, "e" + std::to_string(pas));
        gestion->SurException(n, src,
                              std::make_unique<Exception>(DepuisUtf8("e" + std::to_string(pas))));
      } else if (choix < 85) {
        const int32_t n = numero();
        const TGUID src = source(n);
        operation = "annulation du pair " + std::to_string(n);
        modele.AnnulerDepuis(n, src, u"pair");
        gestion->AnnulerDepuis(n, src, true, u"pair");
      } else if (choix < 91) {
        const int32_t n = numero();
        operation = "annuler " + std::to_string(n);
        modele.Annuler(n, false, u"programme");
        gestion->Annuler(n, false, u"programme");
      } else if (choix < 93) {
        operation = "annuler tout";
        modele.Annuler(0, true, u"tout");
        gestion->Annuler(0, true, u"tout");
      } else if (choix < 97) {
        operation = "annuler marques";
        modele.AnnulerMarques(u"marques");
        gestion->AnnulerMarques(u"marques");
      } else {
        operation = "oublier marques";
        // Forgetting the marks ends nothing: the exchanges stay pending, but AnnulerMarques no
        // longer reaches them.
        modele.Marques.clear();
        gestion->OublierMarques();
      }
      // Stops at the first difference, since the steps after it would only repeat the same error.
      ASSERT_EQ(journal.Lignes, modele.Journal.Lignes) << "pas " << pas << " : " << operation;
      ASSERT_EQ(gestion->Marques(), modele.Marques) << "pas " << pas << " : " << operation;
      ASSERT_EQ(gestion->EstVide(), modele.Attente.empty()) << "pas " << pas << " : " << operation;
    }
    // Every exchange ends once: cancelling all until nothing is left.
    for (int tour = 0; tour < 4 && !modele.Attente.empty(); ++tour) {
      // The first round may leave exchanges added by reactions. Those have no reaction, so the
      // second round ends them, and the limit of four keeps a faulty manager from looping.
      modele.Annuler(0, true, u"fin");
      gestion->Annuler(0, true, u"fin");
    }
    EXPECT_TRUE(gestion->EstVide());
    EXPECT_EQ(journal.Lignes, modele.Journal.Lignes);
    // Counts the end lines by subscriber identifier, the text before the first space.
    std::map<std::string, int> fins;
    for (const std::string& ligne : journal.Lignes)
      if (ligne.find(" terminer") != std::string::npos) ++fins[ligne.substr(0, ligne.find(' '))];
    // As many identifiers with an end as were handed out, so no subscriber was forgotten; the loop
    // below rules out a second end.
    EXPECT_EQ(fins.size(), static_cast<size_t>(journal.Identifiants));
    for (const auto& [id, nombre] : fins) EXPECT_EQ(nombre, 1) << id;
  }
}

}  // namespace
