/*
 * Exercises tables whose records refer to one another by article number while carrying a separate
 * Ident. The fixture builds a fresh base in which a child points to a parent through Cible and,
 * through Objet, to a table chosen by Genre, while a node points to another node. The tests follow
 * those links through modification, deletion, search masks and conversion between Idents and
 * numbers, then look at views over a ciphered field. The last test replays random changes in
 * nested transactions against a simple model, so a rollback can be compared with the state saved
 * when the transaction began.
 */
#include "relay/base/Tables/XiClientServeur.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "relay/base/Fichier/SecretChiffrement.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class XiClientServeur : public TEssaiNetBase {
 protected:
  // The Ident comes from the table's counter, so the first parent of a fresh base has Ident 1; the
  // return value is the article number, which is what references store.
  uint32_t AjouterParent(StringView ANom) {
    return FBase->Parent->AjouterArticle(
        TypeParentEssai{FBase->Parent->IdentSuivant(), String(ANom)});
  }
  // ASuivant is the number of an existing node, not its Ident; 0 means no next node.
  uint32_t AjouterNoeud(uint32_t ASuivant = 0) {
    return FBase->Noeud->AjouterArticle(TypeNoeudEssai{FBase->Noeud->IdentSuivant(), ASuivant});
  }
  // ACible is a parent's number, and AGenre decides which table the number AObjet belongs to.
  uint32_t AjouterEnfant(uint32_t ACible, TypeGenreObjetEssai AGenre, uint32_t AObjet) {
    return FBase->Enfant->AjouterArticle(
        TypeEnfantEssai{FBase->Enfant->IdentSuivant(), ACible, AGenre, AObjet});
  }
  // Every child, by number: what a refused change must leave as it was.
  std::map<uint32_t, std::tuple<uint32_t, uint32_t, TypeGenreObjetEssai, uint32_t>> Enfants() {
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, TypeGenreObjetEssai, uint32_t>> enfants;
    for (uint32_t numero : FBase->Enfant->GetNumerosArticles()) {
      const TypeEnfantEssai& e = *FBase->Enfant->Contenu(numero);
      enfants[numero] = {e.Ident, e.Cible, e.Genre, e.Objet};
    }
    return enfants;
  }

  TOptionsRestaurees FOptions;
  // Declared after FOptions, so the base is destroyed first, while FOptions still exists.
  TPossede<TBaseXiEssai> FBase = CreerBaseXiEssai();
};

struct TypeSansIdent {
  int32_t Ident = 0;  // not a Cardinal: no Ident
  uint32_t Valeur = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeSansIdent, KZ_CHAMP(Ident), KZ_CHAMP(Valeur))

class TXiSansIdent : public TXiClientServeur<TypeSansIdent> {
 public:
  KZ_CLASSE(TXiSansIdent, TXiClientServeur<TypeSansIdent>)

  void InitialiserContenu(TypeSansIdent& AContenu) override { AContenu.Valeur = 42; }
};

TEST_F(XiClientServeur, ARecordWithoutACardinalIdentGivesATableWithoutIdents) {
  const auto table = CreerTableXi<TXiSansIdent>();
  EXPECT_FALSE(table->ChampIdent());
  const uint32_t numero = table->AjouterArticle(TypeSansIdent{7, 1});
  TypeSansIdent contenu{7, 2};
  // The field named Ident holds 7, yet the table reports 0 because it does not treat that field as
  // an Ident; the setter below likewise leaves the 7 alone.
  EXPECT_EQ(table->IdentDeContenu(&contenu), 0u);
  table->SetIdentContenu(&contenu, 9);
  EXPECT_EQ(contenu.Ident, 7);
  EXPECT_EQ(table->NumeroArticleParIdent(7), 0u);
  EXPECT_EQ(table->IdentParNumeroArticle(numero), 0u);
  EXPECT_TRUE(table->NumerosParIdent().empty());
  // Here Ident is ordinary data and may change, whereas a table with real Idents refuses such a
  // change.
  contenu.Ident = 8;
  EXPECT_TRUE(table->Modifier(numero, contenu));
  // The table class's default content.
  table->ContenuParDefaut(&contenu);
  EXPECT_EQ(contenu.Valeur, 42u);
}

TEST_F(XiClientServeur, IdentsAreHandedOutInOrderAndARollbackTakesTheCounterBack) {
  EXPECT_EQ(FBase->Parent->IdentSuivant(), 1u);
  EXPECT_EQ(FBase->Parent->IdentSuivant(), 2u);
  TCustomXi* transaction = FBase->Parent->DebutTransaction();
  EXPECT_EQ(FBase->Parent->IdentSuivant(), 3u);
  // Ident 3 was handed out inside the transaction; cancelling brings the counter back to 2, so the
  // next transaction hands out 3 again and validating keeps it.
  TCustomXi::AnnulerEtOublier(transaction);
  EXPECT_EQ(FBase->Parent->DernierIdent(), 2u);
  transaction = FBase->Parent->DebutTransaction();
  FBase->Parent->IdentSuivant();
  TCustomXi::ValiderEtOublier(transaction);
  EXPECT_EQ(FBase->Parent->DernierIdent(), 3u);

  // The two values sit on either side of the limit: 4294767296 is 2^32 minus 200000, and it is the
  // first to count as local.
  EXPECT_FALSE(TXiClientServeur_::EstIdentLocal(4294767295u));
  EXPECT_TRUE(TXiClientServeur_::EstIdentLocal(4294767296u));
}

TEST_F(XiClientServeur, ArticlesAreFoundByIdentAndListedInIdentOrder) {
  // The articles below bring their own Idents instead of taking them from the counter, so the
  // counter is set to the highest of them.
  FBase->Parent->SetDernierIdent(30);
  const uint32_t a = FBase->Parent->AjouterArticle(TypeParentEssai{20, u"a"});
  const uint32_t b = FBase->Parent->AjouterArticle(TypeParentEssai{10, u"b"});
  const uint32_t c = FBase->Parent->AjouterArticle(TypeParentEssai{30, u"c"});
  EXPECT_EQ(FBase->Parent->NumeroArticleParIdent(10), b);
  EXPECT_EQ(FBase->Parent->NumeroArticleParIdent(11), 0u);
  EXPECT_EQ(FBase->Parent->IdentParNumeroArticle(c), 30u);
  // By Ident the order is 10, 20, 30, hence b, a, c, while Articles() below gives them in the
  // order they were added.
  EXPECT_EQ(FBase->Parent->NumerosParIdent(), (std::vector<uint32_t>{b, a, c}));
  std::vector<String> noms;
  for (const TypeParentEssai& parent : FBase->Parent->Articles()) noms.push_back(parent.Nom);
  EXPECT_EQ(noms, (std::vector<String>{u"a", u"b", u"c"}));
  // The strict lookup still accepts 0 as no article; only a nonzero Ident that is not found
  // raises.
  EXPECT_EQ(FBase->Parent->NumeroArticleParIdentExistant(0), 0u);
  EXPECT_THROW(FBase->Parent->NumeroArticleParIdentExistant(11), EExceptionArticleInexistant);
  EXPECT_THROW(FBase->Parent->IdentParNumeroArticleExistant(c + 100), EExceptionArticleInexistant);
}

TEST_F(XiClientServeur, RefusedModificationsRaiseTheirMessageAndChangeNothing) {
  const uint32_t parent = AjouterParent(u"p");
  // The child holds the parent through both fields, so each case starts from two valid references
  // and breaks just what it changes.
  const uint32_t enfant = AjouterEnfant(parent, TypeGenreObjetEssai::goParent, parent);
  struct TCas {
    const char* Nom;
    std::function<void(TypeEnfantEssai&)> Changer;
    const char16_t* Message;
    const char16_t* MessageDebug;
  };
  // Each case alters a copy of the stored child. Without debug the reference errors share one
  // text; under debug the text lists every broken reference in the order of declaration. The Ident
  // case has the same text in both modes.
  const TCas cas[] = {
      {"missing target", [](TypeEnfantEssai& e) { e.Cible = 99; }, u"Erreur de référencement",
       u"Erreur de référencement : TXiEnfant : (null_ok) Cible -> TXiParent"},
      {"two missing targets",
       [](TypeEnfantEssai& e) {
         e.Cible = 99;
         e.Objet = 98;
       },
       u"Erreur de référencement",
       u"Erreur de référencement : TXiEnfant : (null_ok) Cible -> TXiParent, TXiEnfant : Objet -> "
       u"Table du genre Genre"},
      {"0 not allowed", [](TypeEnfantEssai& e) { e.Objet = 0; }, u"Erreur de référencement",
       u"Erreur de référencement : TXiEnfant : Objet -> Table du genre Genre"},
      {"kind out of range", [](TypeEnfantEssai& e) { e.Genre = TypeGenreObjetEssai(7); },
       u"Erreur de référencement",
       u"Erreur de référencement : TXiEnfant : Objet -> Table du genre Genre"},
      {"Ident", [](TypeEnfantEssai& e) { ++e.Ident; },
       u"Tentative de modification d'un champ protégé (ident)",
       u"Tentative de modification d'un champ protégé (ident)"},
  };
  for (bool debug : {false, true}) {
    OptionsLibrairies().debug = debug;
    for (const TCas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (debug ? " debug" : ""));
      const auto avant = Enfants();
      // A copy is needed: changing the stored record directly would skip the checks and spoil the
      // comparison with avant.
      TypeEnfantEssai contenu = *FBase->Enfant->Contenu(enfant);
      c.Changer(contenu);
      try {
        FBase->Enfant->Modifier(enfant, contenu);
        ADD_FAILURE() << "modified";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), debug ? c.MessageDebug : c.Message);
      }
      EXPECT_EQ(Enfants(), avant);
      EXPECT_EQ(FBase->Enfant->Contenu(enfant)->Cible, parent);
    }
    TypeEnfantEssai contenu;
    try {
      // No article has this number, so the call raises the missing article exception and not a
      // reference error, although contenu is only a default record.
      FBase->Enfant->Modifier(enfant + 50, contenu);
      ADD_FAILURE() << "modified";
    } catch (const EExceptionArticleInexistant& e) {
      EXPECT_EQ(e.Message(), debug ? u"TXiEnfant Article inexistant" : u"Article inexistant");
    }
  }
}

TEST_F(XiClientServeur, OnlyChangedReferencesAreCheckedAndTheBaseClassChangesNone) {
  const uint32_t p1 = AjouterParent(u"p1");
  const uint32_t p2 = AjouterParent(u"p2");
  const uint32_t enfant = AjouterEnfant(p1, TypeGenreObjetEssai::goParent, p1);
  TypeEnfantEssai contenu = *FBase->Enfant->Contenu(enfant);
  contenu.Cible = p2;
  // Through the base class a valid change of reference is refused all the same.
  EXPECT_FALSE(static_cast<TCustomXi*>(FBase->Enfant)->ModifierArticle(enfant, &contenu));
  EXPECT_EQ(FBase->Enfant->Contenu(enfant)->Cible, p1);
  EXPECT_TRUE(FBase->Enfant->Modifier(enfant, contenu));
  EXPECT_EQ(FBase->Enfant->Contenu(enfant)->Cible, p2);
  // A kind without table is valid whatever the value.
  contenu.Genre = TypeGenreObjetEssai::goLibre;
  contenu.Objet = 12345;
  EXPECT_TRUE(FBase->Enfant->Modifier(enfant, contenu));
  // A stored value that became invalid does not block a change of another field.
  const uint32_t tenant = AjouterEnfant(p1, TypeGenreObjetEssai::goLibre, 0);
  // Deleting through TCustomXi succeeds although tenant still holds p1, which Supprimer would
  // refuse. It is how the test obtains a reference to an article that is gone.
  ASSERT_TRUE(static_cast<TCustomXi*>(FBase->Parent)->SupprimerArticle(p1));
  TypeEnfantEssai orphelin = *FBase->Enfant->Contenu(tenant);
  orphelin.Objet = 77;
  EXPECT_TRUE(FBase->Enfant->Modifier(tenant, orphelin));
}

TEST_F(XiClientServeur, AHeldArticleIsNotDeletedAndTheMessageNamesItsHolders) {
  const uint32_t parent = AjouterParent(u"p");
  // One child holds the parent through Cible and the other through Objet, so the debug message has
  // one entry for each reference, with the holder's number in brackets.
  const uint32_t e1 = AjouterEnfant(parent, TypeGenreObjetEssai::goLibre, 0);
  const uint32_t e2 = AjouterEnfant(0, TypeGenreObjetEssai::goParent, parent);
  for (bool debug : {false, true}) {
    OptionsLibrairies().debug = debug;
    try {
      FBase->Parent->Supprimer(std::vector<uint32_t>{parent});
      ADD_FAILURE() << "deleted";
    } catch (const EExceptionReferencementArticleSurSuppression& e) {
      EXPECT_EQ(e.Message(),
                debug ? u"Tentative de suppression d'un article référencé : TXiEnfant : (null_ok) "
                        u"Cible -> TXiParent[" +
                            DepuisLatin1(std::to_string(e1)) +
                            u"], TXiEnfant : Objet -> Table du genre Genre[" +
                            DepuisLatin1(std::to_string(e2)) + u"]"
                      : u"Tentative de suppression d'un article référencé");
      // The list of references is filled only under debug, whereas the article number is given in
      // both modes.
      EXPECT_EQ(e.Referencements().size(), debug ? 2u : 0u);
      EXPECT_EQ(e.NumeroArticle(), parent);
    }
    EXPECT_TRUE(FBase->Parent->ArticleExiste(parent));
  }
  EXPECT_EQ(FBase->Parent->NombreReferences(parent), 2);
  EXPECT_TRUE(FBase->Parent->EstReference(parent));
  FBase->Enfant->Supprimer(std::vector<uint32_t>{e1, e2});
  EXPECT_FALSE(FBase->Parent->EstReference(parent));
  EXPECT_TRUE(FBase->Parent->Supprimer(std::vector<uint32_t>{parent}));
  // Number 0 stands for no article, so checking its deletion raises nothing.
  EXPECT_NO_THROW(FBase->Parent->VerifierSuppression(std::vector<uint32_t>{0}));
}

TEST_F(XiClientServeur, ArticlesHoldingEachOtherGoTogetherAndOneHoldingItselfGoesAlone) {
  const uint32_t n1 = AjouterNoeud();
  const uint32_t n2 = AjouterNoeud(n1);
  // The loop needs two steps: n2 can only point to n1 once n1 exists, so n1 is created with 0 and
  // then modified to point to n2.
  TypeNoeudEssai premier = *FBase->Noeud->Contenu(n1);
  premier.Suivant = n2;
  ASSERT_TRUE(FBase->Noeud->Modifier(n1, premier));
  const uint32_t seul = AjouterNoeud();
  TypeNoeudEssai boucle = *FBase->Noeud->Contenu(seul);
  boucle.Suivant = seul;
  ASSERT_TRUE(FBase->Noeud->Modifier(seul, boucle));
  const uint32_t tenu = AjouterNoeud();
  AjouterNoeud(tenu);

  // n2 would remain and still point to n1. Deleting both in one call is accepted below, since no
  // holder is left outside the list.
  EXPECT_THROW(FBase->Noeud->Supprimer(std::vector<uint32_t>{n1}),
               EExceptionReferencementArticleSurSuppression);
  // One held article refuses the whole list: seul could go alone, but it is still there to be
  // deleted further down.
  EXPECT_THROW(FBase->Noeud->Supprimer(std::vector<uint32_t>{tenu, seul}),
               EExceptionReferencementArticleSurSuppression);
  // A node that points to itself is not counted as its own holder.
  EXPECT_EQ(FBase->Noeud->NombreReferences(seul), 0);
  EXPECT_TRUE(FBase->Noeud->Supprimer(std::vector<uint32_t>{n1, n2}));
  EXPECT_TRUE(FBase->Noeud->Supprimer(std::vector<uint32_t>{seul}));
  EXPECT_TRUE(FBase->Noeud->ArticleExiste(tenu));
}

TEST_F(XiClientServeur, ReferencesDescribeThemselves) {
  const auto& referencements = FBase->Enfant->Referencements();
  ASSERT_EQ(referencements.size(), 2u);
  EXPECT_EQ(referencements[0]->ToString(), u"TXiEnfant : (null_ok) Cible -> TXiParent");
  const uint32_t numeros[] = {1, 2};
  EXPECT_EQ(referencements[0]->ToStringAvecNumeros(numeros),
            u"TXiEnfant : (null_ok) Cible -> TXiParent[1, 2]");
  EXPECT_EQ(referencements[1]->ToString(), u"TXiEnfant : Objet -> Table du genre Genre");
  // With no target table and false as last argument, the description shows NIL and drops the
  // (null_ok) mark.
  TReferencementSimple sansCible(FBase->Enfant, referencements[0]->Champ(), nullptr, false);
  EXPECT_EQ(sansCible.ToString(), u"TXiEnfant : Cible -> NIL");
  std::vector<uint32_t> detenteurs{5};
  // The list starts with a 5 to show that the call empties it even when the reference has no
  // target.
  sansCible.ListeNumerosReferencant(detenteurs, FBase->Parent, 1, true);
  EXPECT_TRUE(detenteurs.empty());
  // Parent and node were registered with the reference by kind, the parent also with Cible.
  EXPECT_EQ(FBase->Parent->Referencants().size(), 2u);
  // The second one for the node table is its own Suivant field.
  EXPECT_EQ(FBase->Noeud->Referencants().size(), 2u);
}

TEST_F(XiClientServeur, AKindNotAllowedIsInvalidAndRemovedKindsNoLongerHoldTheirArticles) {
  // Index 1 is the reference on Objet. The raw pointer is only borrowed from the table, which must
  // outlive it.
  auto* parGenre = dynamic_cast<TReferencementParGenre*>(FBase->Enfant->Referencements()[1].get());
  ASSERT_TRUE(parGenre);
  const uint32_t noeud = AjouterNoeud();
  const uint32_t parent = AjouterParent(u"p");
  AjouterEnfant(0, TypeGenreObjetEssai::goNoeud, noeud);
  TypeEnfantEssai contenu{0, 0, TypeGenreObjetEssai(3), parent};
  EXPECT_FALSE(parGenre->EstValide(&contenu));
  // ErreurGenre reflects the latest EstValide call, so it has to be read before the next one: the
  // valid check below sets it back to false.
  EXPECT_TRUE(parGenre->ErreurGenre());
  contenu.Genre = TypeGenreObjetEssai::goParent;
  EXPECT_TRUE(parGenre->EstValide(&contenu));
  EXPECT_FALSE(parGenre->ErreurGenre());
  EXPECT_TRUE(FBase->Noeud->EstReference(noeud));

  const TypeGenreObjetEssai genres[] = {TypeGenreObjetEssai::goParent};
  // The new list replaces the former one. The stored child keeps kind goNoeud and its number, but
  // this no longer counts as a reference, so the node becomes free to delete.
  FBase->Enfant->DefinirGenresAutorises<TypeGenreObjetEssai>(u"Objet", {genres[0]});
  contenu.Genre = TypeGenreObjetEssai::goNoeud;
  EXPECT_FALSE(parGenre->EstValide(&contenu));
  EXPECT_TRUE(parGenre->ErreurGenre());
  EXPECT_FALSE(FBase->Noeud->EstReference(noeud));
  EXPECT_TRUE(FBase->Noeud->Supprimer(std::vector<uint32_t>{noeud}));
  EXPECT_EQ(parGenre->TablesCibles(), (std::vector<TXiClientServeur_*>{FBase->Parent}));

  // Two distinct refusals: Absent is not a field at all, while Cible is a field whose reference
  // does not depend on a kind.
  EXPECT_RAISES_MESSAGE(FBase->Enfant->DefinirGenresAutorises<TypeGenreObjetEssai>(u"Absent", {}),
                        Exception, u"Reference champ invalide : Absent");
  EXPECT_RAISES_MESSAGE(FBase->Enfant->DefinirGenresAutorises<TypeGenreObjetEssai>(u"Cible", {}),
                        Exception, u"Referencement non declare sur champ : Cible");
}

TEST_F(XiClientServeur, ASearchMaskMayHoldZeroOrAKindErrorWhenTheOptionsAllow) {
  TInfosChamps* champs = FBase->Enfant->InfosChamps();
  TypeEnfantEssai masque{0, 0, TypeGenreObjetEssai::goParent, 0};
  OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche = false;
  // A count of 0 takes in Objet, whose 0 is refused for a kind with a table; a count of 3 stops at
  // Genre.
  EXPECT_FALSE(FBase->Enfant->VerifierValeurs(&masque, champs, 0));
  // Only the considered fields count: Objet is the fourth.
  EXPECT_TRUE(FBase->Enfant->VerifierValeurs(&masque, champs, 3));
  OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche = true;
  EXPECT_TRUE(FBase->Enfant->VerifierValeurs(&masque, champs, 0));
  // Kind goLibre has no table, so any value such as 1 is accepted as long as that kind is allowed.
  masque.Objet = 1;
  masque.Genre = TypeGenreObjetEssai::goLibre;
  EXPECT_TRUE(FBase->Enfant->VerifierValeurs(&masque, champs, 0));
  FBase->Enfant->DefinirGenresAutorises<TypeGenreObjetEssai>(u"Objet",
                                                             {TypeGenreObjetEssai::goNoeud});
  // With only goNoeud allowed, goLibre has become a kind error. The option for zeros does not
  // cover it; the separate option set next does.
  EXPECT_FALSE(FBase->Enfant->VerifierValeurs(&masque, champs, 0));
  OptionsLibrairies().xi.autoriseErreurGenreDansMasqueRecherche = true;
  EXPECT_TRUE(FBase->Enfant->VerifierValeurs(&masque, champs, 0));
}

TEST_F(XiClientServeur, ARefusedCreationNamesTheTableUnderDebug) {
  EXPECT_EQ(CreationImpossible(*FBase->Parent).Message(),
            u"Erreur : création de l'article impossible");
  OptionsLibrairies().debug = true;
  EXPECT_EQ(CreationImpossible(*FBase->Parent).Message(),
            u"Erreur : création de l'article impossible\n\rTXiParent");
}

TEST_F(XiClientServeur, ConversionFailuresGatherUnderOneHeading) {
  const uint32_t parent = AjouterParent(u"p");
  // Stays null until the first failure, which creates the heading; later failures are added under
  // it.
  IPtr<IResultat> erreurs;
  EXPECT_EQ(FBase->Parent->ConvertirIdentEnNumero(1, true, FBase->Enfant, erreurs), parent);
  EXPECT_EQ(FBase->Parent->ConvertirIdentEnNumero(0, false, FBase->Enfant, erreurs), 0u);
  EXPECT_FALSE(erreurs);
  // With these two last arguments an Ident that is not found gives 3 in place of 0 and records no
  // error.
  EXPECT_EQ(FBase->Parent->ConvertirIdentEnNumero(7, true, FBase->Enfant, erreurs, true, 3), 3u);
  EXPECT_FALSE(erreurs);
  EXPECT_EQ(FBase->Parent->ConvertirIdentEnNumero(7, false, FBase->Enfant, erreurs), 0u);
  // The second argument decides whether 0 is a failure: with false it was accepted above, with
  // true it is reported as IDENT = 0.
  EXPECT_EQ(FBase->Parent->ConvertirIdentEnNumero(0, true, FBase->Enfant, erreurs), 0u);
  ASSERT_TRUE(erreurs);
  EXPECT_EQ(erreurs->GetMessage(), u"Erreur conversion désérialisation TXiEnfant");
  ASSERT_EQ(erreurs->NombreSousResultats(), 2);
  EXPECT_EQ(erreurs->GetSousResultats()[0]->GetMessage(),
            u"Article inexistant TXiParent - IDENT = 7");
  EXPECT_EQ(erreurs->GetSousResultats()[1]->GetMessage(),
            u"Article inexistant TXiParent - IDENT = 0");

  IPtr<IResultat> sansContexte;
  // Without the table being read there is no heading to name, and the result carries another text.
  FBase->Parent->ConvertirIdentEnNumero(9, true, nullptr, sansContexte);
  EXPECT_EQ(sansContexte->GetMessage(), u"Table obsolète et supprimée");

  IPtr<IResultat> ecriture;
  EXPECT_EQ(TXiClientServeur_::ConvertirNumeroEnIdent(FBase->Parent, parent, true, FBase->Enfant,
                                                      ecriture),
            1u);
  TXiClientServeur_::ConvertirNumeroEnIdent(FBase->Parent, parent + 40, true, FBase->Enfant,
                                            ecriture);
  // The method is static, so the table may be null; number 3 is then reported as having no table,
  // even though the third argument is false.
  TXiClientServeur_::ConvertirNumeroEnIdent(nullptr, 3, false, FBase->Enfant, ecriture);
  ASSERT_TRUE(ecriture);
  EXPECT_EQ(ecriture->GetMessage(), u"Erreur conversion sérialisation TXiEnfant");
  ASSERT_EQ(ecriture->NombreSousResultats(), 2);
  EXPECT_EQ(
      ecriture->GetSousResultats()[0]->GetMessage(),
      u"Article inexistant TXiParent - Numero = " + DepuisLatin1(std::to_string(parent + 40)));
  EXPECT_EQ(ecriture->GetSousResultats()[1]->GetMessage(), u"Table inexistante - Numero = 3");
}

// Views over a ciphered field use the writing cipher: the reading one is dropped after a read and
// differs after a renewal.
TEST_F(XiClientServeur, ACipheredViewFindsAndRefusesDuplicatesAcrossSecretChanges) {
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  // The block is kept because the same one is loaded a second time below, when renewal is allowed.
  const TBytes bloc =
      TGestionSecretChiffrementSymetrique::CreerNouveau(echangeur, 0)->ConstruireBloc(0, 2, false);
  FBase->Chiffreur()->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(echangeur, bloc, 0, nullptr));
  const String champs[] = {u"Nom"};
  // The view compares the deciphered names without regard to case and refuses a second equal one.
  TIndexComparaison_* vue = FBase->Contact->CreerVue(true, champs);
  const auto contact = [&](StringView ANom) {
    // In memory, values are under the writing cipher.
    return TypeContactEssai{FBase->Contact->IdentSuivant(),
                            {ChiffrerTexte(ANom, FBase->Chiffreur()->GetChiffreur(1, 0).get())}};
  };
  // The search key is a full record, so each search also uses up an Ident; the view looks at Nom
  // alone.
  const auto chercher = [&](StringView ANom) {
    const TypeContactEssai cle = contact(ANom);
    return vue->Chercher(&cle);
  };
  const uint32_t dupont = FBase->Contact->AjouterArticle(contact(u"Dupont"));
  // Dropping the reading ciphers between two additions shows that comparing Martin with the stored
  // Dupont does not need them.
  FBase->Chiffreur()->OublierChiffreursLecture();
  FBase->Contact->AjouterArticle(contact(u"Martin"));
  EXPECT_EQ(chercher(u"dupont"), dupont);
  // A returned number of 0 means that the article was refused, here because Martin is already
  // present.
  EXPECT_EQ(FBase->Contact->AjouterArticle(contact(u"MARTIN")), 0u);

  // Renewed: values re-ciphered under the new writing cipher, the reading one is the old.
  echangeur->RenouvellementAutorise = true;
  FBase->Chiffreur()->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(echangeur, bloc, 2, nullptr));
  ASSERT_TRUE(FBase->Chiffreur()->SecretChange());
  // The table is emptied so that it holds only values under the new cipher; the view stays in
  // place and is filled again.
  FBase->Contact->Vider();
  const uint32_t durand = FBase->Contact->AjouterArticle(contact(u"Durand"));
  FBase->Contact->AjouterArticle(contact(u"Martin"));
  EXPECT_EQ(chercher(u"DURAND"), durand);
  EXPECT_EQ(FBase->Contact->AjouterArticle(contact(u"durand")), 0u);
  EXPECT_EQ(vue->Nombre(), 2);
  TypeChaineChiffreeSensible sensible;
  FBase->Contact->ChiffrerChaineSensible(sensible, u" a@b.fr ");
  // The spaces around the address are gone after the round trip.
  EXPECT_EQ(FBase->Contact->DechiffrerChaineSensible(sensible), u"a@b.fr");
}

struct TypeEtatCompteur {
  int32_t Valeur = 0;
};

// A minimal object whose state follows the transactions of the base. Changes must go through
// EtatAModifier, while Etat is enough for reading.
class TCompteurEssai : public TObjetTransactionnelAvecEtat<TypeEtatCompteur> {
 public:
  TCompteurEssai() : TObjetTransactionnelAvecEtat(false) {}
  void Changer(int32_t AValeur) { EtatAModifier().Valeur = AValeur; }
};

// Random changes inside nested whole-database transactions against a plain model: contents,
// Idents, the counter, the references and a transactional object must come back exactly on every
// rollback. Numbers are shifted away from Idents so that one is never taken for the other.
TEST_F(XiClientServeur, NestedTransactionsBringEverythingBackOnRollback) {
  // Must come before the base is created, which is why the test builds its own: FBase already
  // exists when the test body starts.
  OptionsLibrairies().xi.decalagenumeros = TypeOptionDecalage::cDecalageFixe;
  TPossede<TBaseXiEssai> base = CreerBaseXiEssai();
  TCompteurEssai compteur;
  TObjetTransactionnel* objets[] = {&compteur};
  base->AjouterObjetsTransactionnels(objets);
  struct TModele {
    std::map<uint32_t, uint32_t> SuivantParIdent;  // Ident -> Ident of the next node, 0 none
    uint32_t DernierIdent = 0;
    int32_t Compteur = 0;
  };
  // Compares the base with the model in both directions. References are stored as numbers and
  // modelled as Idents, so each is converted back before comparing. A fatal assertion leaves only
  // this lambda, hence the failure check in the main loop.
  const auto verifier = [&](const TModele& AModele) {
    EXPECT_EQ(compteur.Etat().Valeur, AModele.Compteur);
    ASSERT_EQ(base->Noeud->NombreArticles(), static_cast<int32_t>(AModele.SuivantParIdent.size()));
    EXPECT_EQ(base->Noeud->DernierIdent(), AModele.DernierIdent);
    std::vector<uint32_t> idents;
    for (uint32_t numero : base->Noeud->NumerosParIdent())
      idents.push_back(base->Noeud->IdentParNumeroArticle(numero));
    std::vector<uint32_t> attendus;
    for (const auto& [ident, suivant] : AModele.SuivantParIdent) {
      attendus.push_back(ident);
      const uint32_t numero = base->Noeud->NumeroArticleParIdent(ident);
      ASSERT_NE(numero, 0u);
      EXPECT_NE(numero, ident);
      const uint32_t numeroSuivant = base->Noeud->Contenu(numero)->Suivant;
      EXPECT_EQ(numeroSuivant ? base->Noeud->IdentParNumeroArticle(numeroSuivant) : 0u, suivant);
      int32_t tenus = 0;
      // A node pointing to itself is left out, as NombreReferences does.
      for (const auto& [autre, suivantAutre] : AModele.SuivantParIdent)
        tenus += suivantAutre == ident && autre != ident;
      EXPECT_EQ(base->Noeud->NombreReferences(numero), tenus);
    }
    EXPECT_EQ(idents, attendus);
  };

  // The fixed seed gives the same sequence on every run, so a failure can be replayed.
  std::mt19937 hasard(4);
  // One entry per open transaction, innermost last, with the model as it was when that transaction
  // began.
  std::vector<std::pair<TypeTransactionBaseXi, TModele>> niveaux;
  TModele modele;
  for (int pas = 0; pas < 600; ++pas) {
    // 0 opens a transaction, 1 validates, 2 cancels, 3 to 5 add, 6 and 7 modify, 8 and 9 delete.
    // When its condition fails, a choice falls through: a 0 with four levels open, or a 1 with
    // none, becomes an addition. With no node, 6 to 9 do nothing.
    const int choix = static_cast<int>(hasard() % 10);
    std::vector<uint32_t> idents;
    for (const auto& entree : modele.SuivantParIdent) idents.push_back(entree.first);
    const auto identAuHasard = [&]() -> uint32_t {
      return idents.empty() ? 0 : idents[hasard() % idents.size()];
    };
    if (choix == 0 && niveaux.size() < 4) {
      niveaux.emplace_back(TypeTransactionBaseXi(), modele);
      TSetupBaseXi::DemarrerTransaction(niveaux.back().first, *base);
    } else if (choix == 1 && !niveaux.empty()) {
      // The model stays as it is, but the enclosing level keeps its older copy, so cancelling that
      // level also undoes what was validated here.
      niveaux.back().first.Valider();
      niveaux.pop_back();
    } else if (choix == 2 && !niveaux.empty()) {
      niveaux.back().first.Annuler();
      modele = niveaux.back().second;
      niveaux.pop_back();
    } else if (choix <= 5) {
      // Picked before the new Ident exists, so a node never points to itself when created; it is 0
      // while there are no nodes.
      const uint32_t suivant = identAuHasard();
      const uint32_t ident = base->Noeud->IdentSuivant();
      base->Noeud->AjouterArticle(
          TypeNoeudEssai{ident, base->Noeud->NumeroArticleParIdent(suivant)});
      modele.SuivantParIdent[ident] = suivant;
      modele.DernierIdent = ident;
      // The step number gives the counter a new value at each addition, so a state that was not
      // restored shows up.
      compteur.Changer(pas);
      modele.Compteur = pas;
    } else if (choix <= 7 && !idents.empty()) {
      const uint32_t ident = identAuHasard();
      // Both draws may give the same node, which is how nodes pointing to themselves arise.
      const uint32_t suivant = identAuHasard();
      TypeNoeudEssai contenu = *base->Noeud->Contenu(base->Noeud->NumeroArticleParIdent(ident));
      contenu.Suivant = base->Noeud->NumeroArticleParIdent(suivant);
      base->Noeud->Modifier(base->Noeud->NumeroArticleParIdent(ident), contenu);
      modele.SuivantParIdent[ident] = suivant;
    } else if (!idents.empty()) {
      const uint32_t ident = identAuHasard();
      // Works out from the model whether another node holds this one, so the expected outcome does
      // not depend on the code under test.
      bool tenu = false;
      for (const auto& [autre, suivant] : modele.SuivantParIdent)
        tenu |= suivant == ident && autre != ident;
      const uint32_t numero = base->Noeud->NumeroArticleParIdent(ident);
      if (tenu) {
        // The refused deletion leaves the model untouched, and the check that follows confirms
        // that the base did not change either.
        EXPECT_THROW(base->Noeud->Supprimer(std::vector<uint32_t>{numero}),
                     EExceptionReferencementArticleSurSuppression);
      } else {
        EXPECT_TRUE(base->Noeud->Supprimer(std::vector<uint32_t>{numero}));
        modele.SuivantParIdent.erase(ident);
      }
    }
    verifier(modele);
    // Stops at the first difference, since later steps would only repeat it.
    if (HasFatalFailure() || HasFailure()) break;
  }
  // Transactions still open are cancelled from the innermost outwards, and after each one the base
  // must match the model saved at that level.
  while (!niveaux.empty()) {
    niveaux.back().first.Annuler();
    modele = niveaux.back().second;
    niveaux.pop_back();
    verifier(modele);
  }
}

}  // namespace
