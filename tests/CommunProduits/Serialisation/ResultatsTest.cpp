#include "CommunProduits/Serialisation/Resultats.h"

#include <gtest/gtest.h>

#include <map>

#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/TexteResultats.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

// Small trees of errors named by their messages: "A(B(D),C)".
IPtr<IResultat> LireArbre(StringView& ATexte) {
  size_t fin = 0;
  while (fin < ATexte.size() && ATexte[fin] != u'(' && ATexte[fin] != u',' && ATexte[fin] != u')')
    ++fin;
  IPtr<IResultat> resultat(CreerReference<IErreur, TErreur>(String(ATexte.substr(0, fin))));
  ATexte.remove_prefix(fin);
  if (!ATexte.empty() && ATexte.front() == u'(') {
    do {
      ATexte.remove_prefix(1);
      resultat->AjouterSousResultat(LireArbre(ATexte).get());
    } while (ATexte.front() == u',');
    ATexte.remove_prefix(1);
  }
  return resultat;
}

IPtr<IResultat> Arbre(StringView ATexte) { return LireArbre(ATexte); }

// An object's identity: its IInterface (a class answering IErreur and IResultat has two IResultat
// pointers).
template <class I>
IInterface* Identite(const IPtr<I>& AInterface) {
  return Supports<IInterface>(AInterface).get();
}

String Messages(const std::vector<IPtr<IResultat>>& AResultats) {
  String texte;
  for (const IPtr<IResultat>& resultat : AResultats) texte += resultat->GetMessage();
  return texte;
}

class Resultats : public TTestObjets {};

TEST_F(Resultats, TreesAreWalkedDepthFirstAndWrittenWhole) {
  struct {
    const char16_t* Arbre;
    const char16_t* Directs;
    const char16_t* Tous;
    const char16_t* Texte;
  } cas[] = {
      {u"A", u"", u"", u"A"},
      {u"A(B(D),C)", u"BC", u"BDC", u"A\r\nB\r\nD\r\nC"},
      {u"A(B(C),D)", u"BD", u"BCD", u"A\r\nB\r\nC\r\nD"},
      {u"A(B(C(D(E))))", u"B", u"BCDE", u"A\r\nB\r\nC\r\nD\r\nE"},
  };
  for (const auto& c : cas) {
    IPtr<IResultat> arbre = Arbre(c.Arbre);
    EXPECT_EQ(Messages(arbre->GetSousResultats()), c.Directs);
    EXPECT_EQ(Messages(arbre->GetTousLesSousResultats()), c.Tous);
    EXPECT_EQ(ResultatEnTexte(*arbre, u"\r\n"), c.Texte);

    TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
    Binaire(ecrivain).EcrireObjetInterface(arbre.get(), TFSTout::Classe());
    IPtr<IResultat> relu = Supports<IResultat>(
        FormateurSur(OctetsEcrits(Binaire(ecrivain)))->LireObjetInterface(TFSTout::Classe()));
    ASSERT_TRUE(relu);
    EXPECT_EQ(ResultatEnTexte(*relu, u"\r\n"), c.Texte);
  }
}

TEST_F(Resultats, KindsAndExceptionsFollowTheClass) {
  auto resultat = CreerReference<IResultat, TResultat>();
  IPtr<IResultat> erreur(CreerReference<IErreur, TErreur>(u"e"));
  IPtr<IResultat> annulation(CreerReference<IErreur, TErreurAnnulation>(u"a"));
  EXPECT_FALSE(resultat->EstErreur());
  EXPECT_TRUE(erreur->EstErreur() && !erreur->EstAnnulation());
  EXPECT_TRUE(annulation->EstErreur() && annulation->EstAnnulation());

  std::unique_ptr<EResultat> exception = annulation->CreerException();
  EXPECT_EQ(exception->NomClasse(), u"EResultatAnnulation");
  EXPECT_EQ(exception->Message(), u"a");
  EXPECT_EQ(Identite(exception->GetResultat()), Identite(annulation));
  EXPECT_EQ(erreur->CreerException()->NomClasse(), u"EResultat");
  EXPECT_EQ(resultat->CreerException()->Message(), u"");
}

TEST_F(Resultats, NullSubResultsAreIgnored) {
  auto resultat = CreerReference<IResultat, TResultat>();
  resultat->AjouterSousResultat(nullptr);
  resultat->AjouterA(nullptr);
  EXPECT_EQ(resultat->NombreSousResultats(), 0);
  auto parent = CreerReference<IResultat, TResultat>();
  resultat->AjouterA(parent.get());
  EXPECT_EQ(Identite(parent->GetSousResultats().front()), Identite(resultat));
}

TEST_F(Resultats, AnErrorAddedToAnEmptyVariableGetsAParentOfTheMessage) {
  auto erreur = CreerReference<IErreur, TErreur>(u"détail");
  IPtr<IResultat> variable;
  erreur->AjouterAResultat(variable, u"m");
  ASSERT_TRUE(variable);
  EXPECT_TRUE(variable->EstErreur());
  EXPECT_EQ(variable->GetMessage(), u"m");
  ASSERT_EQ(variable->NombreSousResultats(), 1);
  EXPECT_EQ(Identite(variable->GetSousResultats().front()), Identite(erreur));

  auto seconde = CreerReference<IErreur, TErreur>(u"autre");
  seconde->AjouterAResultat(variable, u"ignoré");
  EXPECT_EQ(Messages(variable->GetSousResultats()), u"détailautre");
}

TEST_F(Resultats, ResultsAreGatheredUnderTheMessageOfTheFirst) {
  IPtr<IErreur> accumulateur;
  CumulerDansErreur(nullptr, accumulateur, u"zéro");
  EXPECT_FALSE(accumulateur);
  IPtr<IResultat> r1 = Arbre(u"r1");
  IPtr<IResultat> r2 = Arbre(u"r2");
  CumulerDansErreur(r1.get(), accumulateur, u"premier");
  CumulerDansErreur(r2.get(), accumulateur, u"second");
  EXPECT_EQ(accumulateur->GetMessage(), u"premier");
  EXPECT_EQ(Messages(accumulateur->GetSousResultats()), u"r1r2");
}

TEST_F(Resultats, ReadingAppendsResultsAndDropsOtherObjects) {
  // A result holding a result, an exception and null: only the result stays.
  TBytes octets = OctetsHexa("09 00 00 00 54 52 45 53 55 4C 54 41 54 03 00 00 00");
  for (const char* sous :
       {"07 00 00 00 54 45 52 52 45 55 52 00 00 00 00 01 00 00 00 78",
        "09 00 00 00 45 52 45 53 55 4C 54 41 54 00 00 00 00 03 00 00 00 4E 49 4C",
        "03 00 00 00 4E 49 4C"}) {
    const TBytes morceau = OctetsHexa(sous);
    octets.insert(octets.end(), morceau.begin(), morceau.end());
  }
  IPtr<IResultat> lu =
      Supports<IResultat>(FormateurSur(octets)->LireObjetInterface(TFSTout::Classe()));
  EXPECT_EQ(Messages(lu->GetSousResultats()), u"x");

  auto existant = CreerReference<TResultat>();
  IPtr<IResultat> garde(existant);
  existant->AjouterSousResultat(Arbre(u"déjà").get());
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsHexa("01 00 00 00 03 00 00 00 4E 49 4C"));
  existant->Deserialiser(Binaire(lecteur), TFSTout::Classe());
  EXPECT_EQ(existant->NombreSousResultats(), 1) << "kept, and null is not a result";
}

// Context chains: each row sets entries on a parent or a child, then reads one name from the child.
TEST(ContexteSerialisation, ChildrenAnswerTheirOwnNamesElseTheirParents) {
  TObject a, b;
  struct {
    std::vector<std::tuple<bool, const char16_t*, TObject*>>
        Entrees;  // on the child?, name, object
    const char16_t* Nom;
    TObject* Attendu;  // null: "Élément introuvable"
  } cas[] = {
      {{{false, u"s", &a}, {true, u"s", &b}}, u"s", &b},
      {{{false, u"s", &a}, {true, u"s", &b}, {true, u"s", nullptr}}, u"s", &a},
      {{{false, u"s", &a}}, u"S", nullptr},
      {{{true, u"s", &a}, {true, u"s", nullptr}}, u"s", nullptr},
      {{}, u"s", nullptr},
  };
  for (const auto& c : cas) {
    auto parent = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
    auto enfant = CreerReference<IContexteSerialisation, TContexteSerialisation>(parent);
    for (const auto& [surEnfant, nom, objet] : c.Entrees)
      (surEnfant ? enfant : parent)->SetObjet(nom, objet);
    if (c.Attendu) {
      EXPECT_EQ(enfant->GetObjet(c.Nom), c.Attendu);
    } else {
      TObject* trouve = &a;
      EXPECT_FALSE(enfant->TryGetObjet(c.Nom, trouve));
      EXPECT_EQ(trouve, nullptr);
      EXPECT_RAISES_MESSAGE(enfant->GetObjet(c.Nom), Exception, u"Élément introuvable");
    }
  }
}

TEST(ContexteSerialisation, InterfacesAreCountedAndFoundAlongTheChain) {
  auto parent = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  auto enfant = CreerReference<IContexteSerialisation, TContexteSerialisation>(parent);
  auto session = CreerReference<IResultat, TResultat>();
  parent->SetInterface(u"Session", session.get());
  EXPECT_EQ(enfant->GetInterface(u"Session"), session);
  EXPECT_RAISES_MESSAGE(enfant->GetInterface(u"session"), Exception, u"Élément introuvable");
  parent->SetInterface(u"Session", nullptr);
  IPtr<IInterface> trouvee;
  EXPECT_FALSE(enfant->TryGetInterface(u"Session", trouvee));

  // A formatter carries its context to the serialisers.
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  Binaire(formateur).SetContexte(enfant);
  EXPECT_EQ(Binaire(formateur).GetContexte(), enfant);
}

}  // namespace
