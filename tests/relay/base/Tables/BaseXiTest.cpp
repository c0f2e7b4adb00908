/*
 * Checks the base as a whole: its set-up order, services, transactions, purge, operation publisher
 * and query objects. The fixture builds a test base that records its set-up steps, and the helper
 * classes supply a transactional object, a query object and a subscriber that logs what it hears.
 * Most checks change tables through the base and then read back articles, counters or the journal.
 */
#include "relay/base/Tables/BaseXi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Records the set-up steps as they run.
class TBaseXiEtapes : public TBaseXiEssai {
 public:
  KZ_CLASSE(TBaseXiEtapes, TBaseXiEssai)

  void Initialiser() override { Etapes.push_back("Initialiser"); }
  void CreerTables() override {
    Etapes.push_back("CreerTables");
    TBaseXiEssai::CreerTables();
  }
  // Logs "trop tard" instead of its own name if the children table already has references, so a
  // wrong order shows up in the list of steps.
  void AssocierGenres() override {
    // The references are declared after: the one by kind must find both tables.
    Etapes.push_back(Enfant->Referencements().empty() ? "AssocierGenres" : "trop tard");
    TBaseXiEssai::AssocierGenres();
  }
  void CreerRequetes() override { Etapes.push_back("CreerRequetes"); }
  void CreerRequetesAffichage() override { Etapes.push_back("CreerRequetesAffichage"); }
  // Limits the purge to the parents table, so articles of other tables stay even when nothing
  // refers to them.
  std::vector<const TClasse*> ClassesAPurger() override { return {&TXiParent::Classe()}; }

  std::vector<std::string> Etapes;
};

// Adds a second table for a class that already has one, which must make the creation of the base
// fail.
class TBaseXiDouble : public TBaseXiEssai {
 public:
  void CreerTables() override {
    TBaseXiEssai::CreerTables();
    AjouterTable(CreerTableXi<TXiParent>());
  }
};

struct TEtatEssai {
  int32_t Valeur = 0;
};

class TObjetEssai : public TObjetTransactionnelAvecEtat<TEtatEssai> {
 public:
  TObjetEssai() : TObjetTransactionnelAvecEtat(false) {}
  // Writes through EtatAModifier, which lets a rollback bring back the earlier value.
  void Changer(int32_t AValeur) { EtatAModifier().Valeur = AValeur; }
};

class TRequetesEssai : public TRequetesXi {
 public:
  // Hands out the address of a member, so the pointer is valid only as long as this query object
  // lives.
  std::vector<TObjetTransactionnel*> ObjetsTransactionnels() override { return {&Objet}; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

  TObjetEssai Objet;
};

// Records the operations it hears, and raises when asked.
class TAbonneEssai {
 public:
  TAbonneEssai(std::string ANom, std::vector<std::string>& AJournal)
      : FNom(std::move(ANom)), FJournal(AJournal) {}

  // One line per operation: subscriber, code, table class or "-", article numbers, then the number
  // of contents in brackets, as in "tous 6 TXiNoeud 4 5 (0)". The line is logged before raising,
  // so a failing subscriber still leaves its trace.
  void Entendre(TypeOperationXi& AOperation) {
    std::string texte = FNom + " " + std::to_string(AOperation.Code) + " " +
                        EnUtf8(AOperation.Table ? AOperation.Table->ClassName() : u"-");
    for (uint32_t numero : AOperation.Numeros) texte += " " + std::to_string(numero);
    texte += " (" + std::to_string(AOperation.Contenus.size()) + ")";
    FJournal.push_back(texte);
    if (Lever) throw Exception(u"abonné en échec");
  }
  // Two calls on the same object give callbacks that compare as equal, which the refusal of a
  // double subscription and the unsubscribing below depend on.
  TypeCallbackNotificationXi Callback() { return {this, &TAbonneEssai::Entendre}; }

  bool Lever = false;

 private:
  std::string FNom;
  std::vector<std::string>& FJournal;
};

class BaseXi : public TEssaiNetBase {
 protected:
  TPossede<TBaseXiEtapes> FBase = CreerBaseXi<TBaseXiEtapes>();
};

TEST_F(BaseXi, TheSetUpStepsRunInOrderAndTablesAreFoundByClass) {
  EXPECT_EQ(FBase->Etapes, (std::vector<std::string>{"Initialiser", "CreerTables", "AssocierGenres",
                                                     "CreerRequetes", "CreerRequetesAffichage"}));
  EXPECT_EQ(FBase->NombreTables(), 4);
  // Tables are indexed from zero, in the range the loop over NombreTables uses further down.
  EXPECT_EQ(FBase->Tables(2), FBase->Enfant);
  EXPECT_EQ(FBase->TableDeClasse<TXiNoeud>(), FBase->Noeud);
  EXPECT_FALSE(FBase->TableDeClasse(TXiClientServeur_::Classe()));
  EXPECT_EQ(FBase->Noeud->Referencants().size(), 2u);
  // The tables share the base's own registry and cipher, compared here by address, rather than
  // holding separate ones.
  EXPECT_EQ(FBase->Parent->Extensions(), &FBase->Extensions());
  EXPECT_EQ(FBase->Parent->Chiffreur(), IPtr<IChiffreurBase>(FBase->Chiffreur()));
  EXPECT_RAISES_MESSAGE(CreerBaseXi<TBaseXiDouble>(), EListError, u"Doublons non autorisés");
}

TEST_F(BaseXi, AServiceWithoutItsProxyIsRefused) {
  IPtr<IInterface> service;
  const TGUID guid{"{01020304-0506-0708-090A-0B0C0D0E0F10}"};
  // An unknown service gives false and leaves the pointer empty here, while GetService raises and
  // names the GUID.
  EXPECT_FALSE(FBase->TryGetService(guid, service));
  EXPECT_FALSE(service);
  EXPECT_RAISES_MESSAGE(FBase->GetService(guid), EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé {01020304-0506-0708-090A-0B0C0D0E0F10}");
}

TEST_F(BaseXi, ARolledBackTransactionRestoresTablesCountersAndObjects) {
  TObjetEssai objet;
  TObjetTransactionnel* objets[] = {&objet};
  // The object joins before any transaction starts, so that both rounds below cover it.
  FBase->AjouterObjetsTransactionnels(objets);
  const uint32_t parent =
      FBase->Parent->AjouterArticle(TypeParentEssai{FBase->Parent->IdentSuivant(), u"p"});
  objet.Changer(1);

  // The same changes run twice, first rolled back, then validated. The second round can delete the
  // parent again only because the first one brought it back.
  for (bool valider : {false, true}) {
    TypeTransactionBaseXi transaction;
    TSetupBaseXi::DemarrerTransaction(transaction, *FBase);
    FBase->Noeud->AjouterArticle(TypeNoeudEssai{FBase->Noeud->IdentSuivant(), 0});
    FBase->Parent->Supprimer(std::vector<uint32_t>{parent});
    // Takes an Ident without adding an article, to show that the counter itself is part of the
    // transaction.
    FBase->Enfant->IdentSuivant();
    objet.Changer(2);
    if (valider) {
      transaction.Valider();
    } else {
      transaction.Annuler();
      EXPECT_TRUE(FBase->Parent->ArticleExiste(parent));
      EXPECT_EQ(FBase->Noeud->NombreArticles(), 0);
      EXPECT_EQ(FBase->Noeud->DernierIdent(), 0u);
      EXPECT_EQ(FBase->Enfant->DernierIdent(), 0u);
      EXPECT_EQ(objet.Etat().Valeur, 1);
    }
    // Either ending empties the transaction's list of tables and takes the object out of it.
    EXPECT_TRUE(transaction.Tables.empty());
    EXPECT_FALSE(objet.EnTransaction());
  }
  EXPECT_FALSE(FBase->Parent->ArticleExiste(parent));
  // One node and not two, since the first round's addition was undone. The children counter is at
  // 1 for the same reason.
  EXPECT_EQ(FBase->Noeud->NombreArticles(), 1);
  EXPECT_EQ(FBase->Enfant->DernierIdent(), 1u);
  EXPECT_EQ(objet.Etat().Valeur, 2);
  for (int32_t i = 0; i < FBase->NombreTables(); ++i)
    EXPECT_FALSE(FBase->Tables(i)->EnTransaction());
}

TEST_F(BaseXi, ThePurgeDeletesExactlyTheUnheldArticlesOfItsClasses) {
  const auto parent = [&](StringView ANom) {
    return FBase->Parent->AjouterArticle(
        TypeParentEssai{FBase->Parent->IdentSuivant(), String(ANom)});
  };
  const uint32_t libre = parent(u"libre");
  const uint32_t tenu = parent(u"tenu");
  const uint32_t autreLibre = parent(u"autre");
  // The child's reference to "tenu" is what protects that parent from the purge.
  FBase->Enfant->AjouterArticle(TypeEnfantEssai{1, tenu, TypeGenreObjetEssai::goLibre, 0});
  const uint32_t noeud = FBase->Noeud->AjouterArticle(TypeNoeudEssai{1, 0});
  FBase->PurgerArticlesNonReferences();
  EXPECT_FALSE(FBase->Parent->ArticleExiste(libre));
  EXPECT_FALSE(FBase->Parent->ArticleExiste(autreLibre));
  EXPECT_TRUE(FBase->Parent->ArticleExiste(tenu));
  // The node stays because its class is not in ClassesAPurger.
  EXPECT_TRUE(FBase->Noeud->ArticleExiste(noeud));
}

TEST_F(BaseXi, OperationsReachTheTablesSubscribersFirstAndFailuresAreSkipped) {
  std::vector<std::string> journal;
  TAbonneEssai tous("tous", journal);
  TAbonneEssai parents("parents", journal);
  TAbonneEssai enEchec("echec", journal);
  enEchec.Lever = true;
  TPublisherBaseXi& publisher = FBase->Publisher();
  // A null table subscribes to the operations of all tables.
  EXPECT_TRUE(publisher.Abonner(tous.Callback(), nullptr));
  EXPECT_TRUE(publisher.Abonner(enEchec.Callback(), FBase->Parent));
  EXPECT_TRUE(publisher.Abonner(parents.Callback(), FBase->Parent));
  // The same callback on the same table is refused the second time.
  EXPECT_FALSE(publisher.Abonner(parents.Callback(), FBase->Parent));

  TypeParentEssai contenu;
  const void* contenus[] = {&contenu};
  const uint32_t zero[] = {0};
  const uint32_t numeros[] = {4, 5};
  publisher.NotifierOperationXi(FBase->Parent, 1, zero, contenus);
  publisher.NotifierOperationXi(FBase->Noeud, 6, numeros, {});
  // "tous" subscribed first but hears the parents operation last, after that table's own
  // subscribers. The failure of "echec" does not stop the two after it. The nodes have no
  // subscriber of their own, so only "tous" hears code 6.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"echec 1 TXiParent 0 (1)", "parents 1 TXiParent 0 (1)",
                                      "tous 1 TXiParent 0 (1)", "tous 6 TXiNoeud 4 5 (0)"}));

  journal.clear();
  // Inhibitions nest: after two calls and one release, operations are still silenced.
  publisher.InhiberEvenementsBase();
  publisher.InhiberEvenementsBase();
  publisher.DesinhiberEvenementsBase();
  publisher.NotifierOperationXi(FBase->Noeud, 2, numeros, {});
  EXPECT_TRUE(journal.empty());
  publisher.DesinhiberEvenementsBase();
  publisher.NotifierOperationXi(FBase->Noeud, 2, numeros, {});
  // Only the operation sent after the last release arrives. The silenced one is lost, not
  // replayed.
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_TRUE(publisher.Racine().Suffixes().empty());

  EXPECT_TRUE(publisher.Desabonner(enEchec.Callback(), FBase->Parent));
  EXPECT_TRUE(publisher.Desabonner(parents.Callback(), FBase->Parent));
  EXPECT_FALSE(publisher.Desabonner(parents.Callback(), FBase->Parent));
  // This callback was subscribed with a null table, so asking to remove it from the nodes table
  // finds nothing.
  EXPECT_FALSE(publisher.Desabonner(tous.Callback(), FBase->Noeud));
}

TEST_F(BaseXi, QueryObjectsShareTheRegistriesAndBringTheirTransactionalObjects) {
  // The base takes over the query object and returns a plain pointer to it.
  TRequetesEssai* requetes = FBase->AjouterRequetes(CreerPossede<TRequetesEssai>());
  EXPECT_EQ(requetes->Extensions(), &FBase->Extensions());
  // The member object joined the base's transactional objects without a separate call.
  EXPECT_EQ(FBase->ObjetsTransactionnels().Objets(),
            (std::vector<TObjetTransactionnel*>{&requetes->Objet}));
  TypeChaineChiffree chaine;
  EXPECT_EQ(requetes->DechiffrerChaine(chaine), u"");
  EXPECT_RAISES_MESSAGE(FBase->Parent->ChiffrerChaine(chaine, u"x"), Exception,
                        u"Chiffreur non assigné");
}

}  // namespace
