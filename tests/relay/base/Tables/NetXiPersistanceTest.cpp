/*
 * Checks how a TNetXi persists one table: the hooks and notes around each change, the errors it
 * raises, the replay of commands, and the steps that follow the reading of a block. The fixture
 * attaches a persistence to the parents table of a test base, and recording subclasses log what is
 * called and when. Reads are fed with blocks written from a second, temporary base. A read's
 * errors come back as a tree of results, which the tests walk down from the block to the entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/Convertisseurs.h"
#include "relay/base/Tables/ArticlesInitiaux.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Records its hooks and notes in order.
class TNetXiJournal : public TNetXi {
 public:
  using TNetXi::TNetXi;

  std::vector<std::string> Journal;

 protected:
  // Logs the Ident, as the article has no number yet. The other hooks log article numbers, which
  // is why one journal can show 41 and then 1 for the same article.
  void AvantCreation(const void*, uint32_t AIdent) override { Noter("AvantCreation", AIdent); }
  void ApresCreation(uint32_t ANumero) override { Noter("ApresCreation", ANumero); }
  void AvantModification(uint32_t ANumero, const void*) override {
    Noter("AvantModification", ANumero);
  }
  void ApresModification(uint32_t ANumero) override { Noter("ApresModification", ANumero); }
  // Logs the first number only and needs a list that is not empty. The line is written before the
  // refusal is raised.
  void AvantSuppression(std::span<const uint32_t> ANumeros) override {
    Noter("AvantSuppression", ANumeros[0]);
    if (RefuserSuppression) throw Exception(u"refus");
  }
  void ApresSuppression(std::span<const uint32_t> ANumeros) override {
    Noter("ApresSuppression", ANumeros[0]);
  }
  void NoterCreation(uint32_t ANumero) override { Noter("NoterCreation", ANumero); }
  void NoterModification(uint32_t ANumero) override { Noter("NoterModification", ANumero); }
  void NoterSuppression(std::span<const uint32_t> ANumeros) override {
    Noter("NoterSuppression", ANumeros[0]);
  }

 public:
  bool RefuserSuppression = false;

 private:
  void Noter(const char* AQuoi, uint32_t AValeur) {
    Journal.push_back(std::string(AQuoi) + " " + std::to_string(AValeur));
  }
};

class TNotificationEssai : public TImplemente<TObjetInterfacable, INotificationModificationNetXi> {
 public:
  KZ_CLASSE(TNotificationEssai, TObjetInterfacable)
  TNotificationEssai() : TImplemente(true) {}
  void SurModification(TNetXi&) override { ++Nombre; }
  int Nombre = 0;
};

// Runs when a conversion activates it: notes the number, or fails on the name "panne".
class TActionEssai : public TActionPostLectureArticle {
 public:
  KZ_CLASSE(TActionEssai, TActionPostLectureArticle)
  TActionEssai(TXiParent* ATable, std::vector<uint32_t>& ANumeros)
      : TActionPostLectureArticle(nullptr), FTable(ATable), FNumeros(ANumeros) {}

 protected:
  IPtr<IResultat> Executer(uint32_t ANumero) override {
    // Reads the content by number, so the article must already be in the table when the action
    // runs.
    if (static_cast<TypeParentEssai*>(FTable->ContenuNumero(ANumero))->Nom == u"panne")
      throw Exception(u" : panne");
    // Only actions that succeed are listed, since the failure above leaves first. The null result
    // means no error.
    FNumeros.push_back(ANumero);
    return nullptr;
  }

 private:
  TXiParent* FTable;
  std::vector<uint32_t>& FNumeros;
};

// Activates the first post-read action for names other than "sans".
class TNetXiActions : public TNetXi {
 public:
  using TNetXi::TNetXi;
  // Not owned: the table holds the action once it is added. It must be set before a read that has
  // a name other than "sans".
  TActionPostLectureArticle* Action = nullptr;

 protected:
  IPtr<IResultat> ConvertirFichierVersMemoire(const void* AEnregistrement, void* AContenu,
                                              int32_t AMode) override {
    // Activates the action during conversion, for it to run later on this article's number.
    if (static_cast<const TypeParentEssai*>(AEnregistrement)->Nom != u"sans") Action->Activer();
    return TNetXi::ConvertirFichierVersMemoire(AEnregistrement, AContenu, AMode);
  }
};

// Notes each pass's ASansCreation.
class TGestionnaireInitiauxEssai : public TGestionnaireArticlesInitiaux {
 public:
  void CreerArticlesInitiaux(bool ASansCreation) override { Passes.push_back(ASansCreation); }
  std::vector<bool> Passes;
};

class TConvertisseurTableEssai : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  KZ_CLASSE(TConvertisseurTableEssai, TObjetInterfacable)
  TConvertisseurTableEssai() : TImplemente(true) {}
  // Returns an error each time, so that the read's result shows the pass took place.
  IPtr<IResultat> TraiterPostTable(const TClasse& AClasseTable) override {
    return CreerErreur(u"post-table " + String(AClasseTable.Nom));
  }
};

class NetXiPersistance : public TEssaiNetBase {
 protected:
  // Builds the persistence on ATable. Callers keep the returned pointer to use it, and the
  // notification is optional.
  template <class T = TNetXi>
  IPtr<T> Table(TXiParent* ATable, IPtr<INotificationModificationNetXi> ANotification = nullptr) {
    return CreerReference<T>(
        FInfos.get(), ATable, u"Parents", ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr,
        false, TypeSensibiliteDonnees::SD_Normale, FBase.get(), std::move(ANotification));
  }
  // The Ident starts at 0 and CreerArticle fills it in. The value returned is the article's
  // number, not its Ident.
  uint32_t Creer(IPersistanceXi& APersistance, String ANom) {
    TypeParentEssai contenu{0, std::move(ANom)};
    return APersistance.CreerArticle(&contenu);
  }
  // Lists the names in Ident order, whatever the order of the article numbers.
  std::vector<String> Noms() {
    std::vector<String> noms;
    for (const uint32_t numero : FBase->Parent->NumerosParIdent())
      noms.push_back(static_cast<TypeParentEssai*>(FBase->Parent->ContenuNumero(numero))->Nom);
    return noms;
  }
  // The block of the parents table of a base holding ANoms.
  static TBytes Bloc(std::initializer_list<const char16_t*> ANoms) {
    // A fresh base numbers its articles from 1 in the order of ANoms, so tests can find the first
    // name under Ident 1.
    auto source = CreerBaseXiEssai();
    for (const char16_t* nom : ANoms)
      source->Parent->AjouterArticle(TypeParentEssai{source->Parent->IdentSuivant(), nom});
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& ecriture = *ecrivain;
    // A temporary persistence without base information is enough for a single write.
    CreerReference<TNetXi>(nullptr, source->Parent, u"Parents",
                           ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr, false,
                           TypeSensibiliteDonnees::SD_Normale)
        ->Serialiser(ecriture);
    return static_cast<TFluxMemoire&>(ecriture.GetFlux()).Octets();
  }
  // The read's errors, null when none.
  static IPtr<IResultat> Lire(TNetXi& ATable, TBytes AOctets) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& lecture = *lecteur;
    try {
      ATable.Deserialiser(lecture);
    } catch (EExceptionDeserializationNetDonnee& e) {
      // Steps below the item's heading to the block's result. Exceptions of other types are not
      // caught here and reach the test.
      return e.GetResultat()->GetSousResultats().at(0);
    }
    return nullptr;
  }
  static String Message(const IPtr<IResultat>& AResultat) {
    return AResultat ? AResultat->GetMessage() : String();
  }

  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseXiEssai> FBase = CreerBaseXiEssai();
};

TEST_F(NetXiPersistance, ChangesThroughThePersistanceAreNotedNotifiedAndHookedInOrder) {
  const auto notification = CreerReference<TNotificationEssai>();
  const auto table = Table<TNetXiJournal>(FBase->Parent, notification);
  // Building the persistence was enough to attach it to the table.
  ASSERT_EQ(FBase->Parent->GetPersistanceXi().get(), static_cast<IPersistanceXi*>(table.get()));
  FBase->Parent->SetDernierIdent(40);

  TypeParentEssai contenu{0, u"a"};
  const uint32_t numero = table->CreerArticle(&contenu);
  // The counter stood at 40, so the new article gets 41, and CreerArticle writes it back into the
  // caller's record.
  EXPECT_EQ(contenu.Ident, 41u);
  EXPECT_EQ(FBase->Parent->DernierIdent(), 41u);
  contenu.Nom = u"b";
  // The change goes to the table and not to the persistence, yet the same hooks must run.
  FBase->Parent->Modifier(numero, &contenu);
  FBase->Parent->Supprimer(std::span(&numero, 1));
  // Each change runs its hook before, its note, then its hook after. 41 is the Ident given to the
  // creation hook and 1 the article's number.
  EXPECT_EQ(table->Journal, (std::vector<std::string>{
                                "AvantCreation 41", "NoterCreation 1", "ApresCreation 1",
                                "AvantModification 1", "NoterModification 1", "ApresModification 1",
                                "AvantSuppression 1", "NoterSuppression 1", "ApresSuppression 1"}));
  // One notification for each of the three changes.
  EXPECT_EQ(notification->Nombre, 3);
  EXPECT_EQ(FBase->Parent->NombreArticles(), 0);
}

TEST_F(NetXiPersistance, RefusalsRaiseTheTablesResults) {
  const auto table = Table<TNetXiJournal>(FBase->Parent);
  TypeParentEssai contenu{0, u"a"};
  try {
    // No article has the number 9, so the table refuses, and its result is raised as an exception.
    table->ModifierArticle(9, &contenu);
    FAIL();
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), u"Modification impossible");
  }
  try {
    const uint32_t absent = 9;
    table->SupprimerArticles(std::span(&absent, 1));
    FAIL();
  } catch (const EResultat& e) {
    EXPECT_EQ(e.Message(), u"Suppression impossible");
  }

  // A refusing hook still lets the deletion be noted and made; its exception follows.
  const uint32_t numero = Creer(*table, u"a");
  table->RefuserSuppression = true;
  table->Journal.clear();
  EXPECT_THROW(table->SupprimerArticles(std::span(&numero, 1)), Exception);
  // "ApresSuppression" is missing because the refusal is raised once the article has been noted
  // and deleted.
  EXPECT_EQ(table->Journal, (std::vector<std::string>{"AvantSuppression 1", "NoterSuppression 1"}));
  EXPECT_EQ(FBase->Parent->NombreArticles(), 0);
}

TEST_F(NetXiPersistance, ConversionErrorsGatherUnderTheTablesHeadings) {
  const auto table = Table(FBase->Parent);
  IPtr<IResultat> erreurs;
  // The first call finds a null result and creates the heading. The second adds to it, which gives
  // two errors under one heading.
  table->ErreurConversionDeserialisation(erreurs, u"champ");
  table->ErreurConversionDeserialisation(erreurs, u"autre");
  EXPECT_EQ(erreurs->GetMessage(), u"Erreur conversion désérialisation Parents (TXiParent)");
  EXPECT_EQ(erreurs->NombreSousResultats(), 2);
  IPtr<IResultat> ecriture;
  table->ErreurConversionSerialisation(ecriture, u"champ");
  // The heading for writing names the table only, while the one for reading also gives its class.
  EXPECT_EQ(ecriture->GetMessage(), u"Erreur conversion sérialisation Parents");
  EXPECT_EQ(table->MessageArticleInexistant(), u"Article inexistant Parents (TXiParent)");
}

TEST_F(NetXiPersistance, AWorkingCopyIsNotPersistedAndATableCanLetGo) {
  // With this option the persistence is built but the table keeps none, unlike the same call with
  // 0 below.
  FInfos->Options = 1;
  EXPECT_EQ(Table(FBase->Parent)->NombreArticles(), 0);
  EXPECT_EQ(FBase->Parent->GetPersistanceXi(), nullptr);

  FInfos->Options = 0;
  const auto table = Table(FBase->Parent);
  // The table lets go even though the persistence object is still alive here.
  table->DetacherPersistance();
  EXPECT_EQ(FBase->Parent->GetPersistanceXi(), nullptr);
}

TEST_F(NetXiPersistance, ReplayedCommandsCreateModifyAndDelete) {
  const auto table = Table<TNetXiJournal>(FBase->Parent);
  const TypeParentEssai cree{12, u"c"};
  // The second argument is 0 for a creation and 1 for a modification, and the last one is the
  // Ident. A null result means success.
  EXPECT_EQ(table->RejouerCommandeArticle(&cree, 0, 12), nullptr);
  // Replaying a creation moves the counter up to the replayed Ident, here from 0 to 12.
  EXPECT_EQ(FBase->Parent->DernierIdent(), 12u);
  const TypeParentEssai modifie{12, u"m"};
  EXPECT_EQ(table->RejouerCommandeArticle(&modifie, 1, 12), nullptr);
  EXPECT_EQ(Noms(), (std::vector<String>{u"m"}));
  // A replay runs the hooks before and after but none of the "Noter" calls, so a replayed command
  // is not noted as a new one.
  EXPECT_EQ(table->Journal,
            (std::vector<std::string>{"AvantCreation 12", "ApresCreation 1", "AvantModification 1",
                                      "ApresModification 1"}));

  // A modification of a gone Ident does nothing; a second creation of an Ident is refused.
  const TypeParentEssai autre{30, u"x"};
  EXPECT_EQ(table->RejouerCommandeArticle(&autre, 1, 30), nullptr);
  // Ident 12 is still in the table, so creating it again is refused and the article keeps the name
  // "m".
  EXPECT_EQ(Message(table->RejouerCommandeArticle(&cree, 0, 12)),
            u"Impossible de créer un article (Parents) - Erreur = 2");
  EXPECT_EQ(Noms(), (std::vector<String>{u"m"}));

  // One missing number gives the message in the singular, two give the plural.
  const uint32_t absents[2] = {7, 8};
  EXPECT_EQ(Message(table->RejouerSuppressionArticles(std::span(absents, 1))),
            u"Impossible de supprimer un article (Parents) - Erreur = 3");
  EXPECT_EQ(Message(table->RejouerSuppressionArticles(absents)),
            u"Impossible de supprimer des articles (Parents) - Erreur = 3");
  // Deletion works on article numbers, so the Ident is converted first.
  const uint32_t numero = FBase->Parent->NumeroArticleParIdent(12);
  EXPECT_EQ(table->RejouerSuppressionArticles(std::span(&numero, 1)), nullptr);
  EXPECT_EQ(FBase->Parent->NombreArticles(), 0);
}

TEST_F(NetXiPersistance, WhileReadingACreationOnATableWithInitialArticlesConflicts) {
  const auto table = Table<TNetXiJournal>(FBase->Parent);
  TGestionArticlesInitiauxEtCommandes notes(*FBase);
  // The counts must be taken before the article is added: NoterArticlesCrees compares them with
  // the new ones to find the tables that gained articles.
  const std::vector<int32_t> avant = notes.CompterArticles();
  FBase->Parent->AjouterArticle(TypeParentEssai{1, u"initial"});
  notes.NoterArticlesCrees(avant);
  // The notes live on the stack and are registered with false, so they must be unregistered before
  // the test ends.
  FBase->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), &notes, false);
  // Puts the base in its reading state, in which the replays below meet the conflict check and run
  // no hooks.
  FInfos->EtatsPresents = {kEtatNetBaseLectureDonnees};

  const TypeParentEssai cree{2, u"c"};
  // The created Ident is 2 and the initial article has 1, so the conflict concerns the whole table
  // and not a shared Ident.
  EXPECT_THROW(table->RejouerCommandeArticle(&cree, 0, 2),
               EExceptionLectureConflitCommandeCreationArticleInitial);
  const TypeParentEssai modifie{1, u"m"};
  // Modifying the initial article is allowed during the same read.
  EXPECT_EQ(table->RejouerCommandeArticle(&modifie, 1, 1), nullptr);
  EXPECT_EQ(Noms(), (std::vector<String>{u"m"}));
  EXPECT_TRUE(table->Journal.empty());  // no hooks while reading
  FBase->DeEnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), false);
}

TEST_F(NetXiPersistance, PostReadActionsRunOnlyWhenActivatedAndReportTheirFailures) {
  std::vector<uint32_t> executees;
  const auto table = Table<TNetXiActions>(FBase->Parent);
  auto action = CreerPossede<TActionEssai>(FBase->Parent, executees);
  // The plain pointer is taken before the move below empties the local owner.
  table->Action = action.get();
  table->AjouterActionPostLecture(std::move(action));

  // "a" activates the action and succeeds, "sans" does not activate it, and "panne" activates it
  // and fails.
  const IPtr<IResultat> erreurs = Lire(*table, Bloc({u"a", u"sans", u"panne"}));
  ASSERT_NE(erreurs, nullptr);
  const IPtr<IResultat> entree = erreurs->GetSousResultats().at(0);
  // The entry's heading comes first and the action's failure sits below it. The text " : panne" is
  // joined to the name of the method that caught it.
  EXPECT_EQ(entree->GetMessage(), u"LireArticle Parents : Erreur de convertion");
  EXPECT_EQ(entree->GetSousResultats().at(0)->GetMessage(),
            u"Exception TActionPostLectureArticle.DoExecuter : panne");
  // A failing action does not remove its article, so all three names are there.
  EXPECT_EQ(Noms(), (std::vector<String>{u"a", u"sans", u"panne"}));
  EXPECT_EQ(executees, (std::vector<uint32_t>{FBase->Parent->NumeroArticleParIdent(1)}));
}

// After the block: the table's initial articles (located only in a read with correction), then the
// converters' pass for the table's class.
TEST_F(NetXiPersistance, AfterItsBlockATableGetsItsInitialArticlesThenItsConverters) {
  const auto gestionnaire = CreerReference<TGestionnaireInitiauxEssai>();
  FBase->AjouterGestionnaireArticlesInitiaux(TXiParent::Classe(), gestionnaire);
  TDictionnaireConvertisseurs convertisseurs;
  convertisseurs.AjouterConvertisseurPostTable(TXiParent::Classe(),
                                               CreerReference<TConvertisseurTableEssai>());
  const auto table = Table(FBase->Parent);
  table->SetConvertisseurs(&convertisseurs);

  // The only error comes from the converter, which shows that its pass ran after a block read
  // without fault.
  const IPtr<IResultat> erreurs = Lire(*table, Bloc({u"a"}));
  ASSERT_NE(erreurs, nullptr);
  EXPECT_EQ(erreurs->GetMessage(), u"Erreur convertisseurs PostTable Parents");
  // Emptied first, since a block with articles cannot be read into a table that already has some.
  FBase->Parent->Vider();
  FInfos->AvecCorrection = true;
  // Without converters the second read has no source of error left and must give null.
  table->SetConvertisseurs(nullptr);
  EXPECT_EQ(Lire(*table, Bloc({u"a"})), nullptr);
  // The first read creates initial articles, and the second, with correction, passes true so that
  // none are created.
  EXPECT_EQ(gestionnaire->Passes, (std::vector<bool>{false, true}));
}

}  // namespace
