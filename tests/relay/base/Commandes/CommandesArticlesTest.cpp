/*
 * Checks commands that create or delete table articles, by writing them from one base and reading
 * them into another. The source base yields the bytes, which are compared with a section built by
 * hand; the target base reads them through its own context, runs the command on its table and is
 * then inspected through its parent table. Articles are handled by number inside a base but travel
 * by ident, since numbers have a meaning in their own base only. Further tests cover a payload the
 * target cannot decode and sections with a bad mode or count.
 */
#include "relay/base/Commandes/CommandesArticles.h"

#include <gtest/gtest.h>

#include <vector>

#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// A persisted "Parents" table over the parent table of a base of its own, known by name to the
// commands read.
struct TBaseCommandes {
  // Table's initialiser already uses Infos and Base, so both must stay declared before it.
  // AChiffree is the one setting in which two of these bases can differ.
  explicit TBaseCommandes(bool AChiffree = false)
      : Table(CreerReference<TNetXi>(Infos.get(), Base->Parent, u"Parents",
                                     ChoisirSerialisateur<TypeParentEssai>(nullptr),
                                     IPtr<IChiffreurBase>(Base->Parent->Chiffreur()), AChiffree,
                                     TypeSensibiliteDonnees::SD_Normale)) {
    Contexte->SetObjet(u"Parents", Table.get());
  }
  // Adds straight to the parent table, without a command. The result is the article's number,
  // which the commands take, and not the ident passed in.
  uint32_t Ajouter(uint32_t AIdent, String ANom) {
    return Base->Parent->AjouterArticle(TypeParentEssai{AIdent, std::move(ANom)});
  }
  // A null result from the formatter means the command was written; the returned bytes hold that
  // single command.
  TBytes Ecrire(TCommandeModification& ACommande) {
    TFluxMemoire flux;
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, Infos.get(), nullptr);
    EXPECT_EQ(formateur->EcrireCommande(ACommande), nullptr);
    return flux.Octets();
  }
  // The one command of AOctets.
  TObjetPossede Lire(const TBytes& AOctets) {
    // The stream and the formatter end with this call while the command lives on, to be run later
    // by the test.
    TFluxMemoire flux(AOctets);
    const auto formateur = LecteurCommandes(flux, Infos.get(), Contexte);
    TObjetPossede commande;
    EXPECT_TRUE(formateur->CommandeSuivante());
    EXPECT_EQ(formateur->LireCommandeSuivante(commande), nullptr);
    return commande;
  }
  // Gives the names in ident order, whatever the order of insertion. The cast is unchecked and
  // holds because this table's articles are TypeParentEssai.
  std::vector<String> Noms() {
    std::vector<String> noms;
    for (const uint32_t numero : Base->Parent->NumerosParIdent())
      noms.push_back(static_cast<TypeParentEssai*>(Base->Parent->ContenuNumero(numero))->Nom);
    return noms;
  }

  IPtr<TInfosNetBaseEssai> Infos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseXiEssai> Base = CreerBaseXiEssai();
  IPtr<TNetXi> Table;
  IPtr<TContexteSerialisation> Contexte = CreerReference<TContexteSerialisation>(nullptr);
};

TBytes SectionCommande(const TBytes& AContenu) {
  return TConstructeurOctets().Chaine("CMD").Section(AContenu).Fin();
}

// Shares no base between tests: each one builds the source and target it needs.
class CommandesArticles : public TEssaiNetBase {};

TEST_F(CommandesArticles, AnElementaryCommandHasItsLayoutAndReplaysOnAnotherBase) {
  TBaseCommandes source;
  const uint32_t numero = source.Ajouter(5, u"ab");
  const auto commande = CreerReference<TCommandeModificationArticleElementaire>(
      *source.Table, TCommandeModificationArticleElementaire::kModeCreation, numero);
  const TBytes octets = source.Ecrire(*commande);
  // Creation is stored as mode 0. The 14 counts all the bytes after it: the two integers 5, the
  // name's length 2 and its two letters, so 4 + 4 + 4 + 2.
  EXPECT_EQ(EnHexa(octets), EnHexa(SectionCommande(TConstructeurOctets()
                                                       .Hexa("02 00 00 00 4D 41")
                                                       .Chaine("Parents")
                                                       .Entier(0)
                                                       .Entier(14)
                                                       .Entier(5)
                                                       .Hexa("05 00 00 00 02 00 00 00 61 62")
                                                       .Fin())));

  TBaseCommandes cible;
  TObjetPossede lue = cible.Lire(octets);
  auto* elementaire = dynamic_cast<TCommandeModificationArticleElementaire*>(lue.get());
  ASSERT_NE(elementaire, nullptr);
  // Reading must leave the article undecoded; it is the run below that turns the bytes into an
  // article.
  EXPECT_FALSE(elementaire->ArticleDecode());
  EXPECT_EQ(cible.Table->ExecuterCommande(elementaire->CommeInterface()), nullptr);
  EXPECT_EQ(cible.Noms(), (std::vector<String>{u"ab"}));
  // The replayed creation keeps the source's ident, and the target's last ident follows it.
  EXPECT_EQ(cible.Base->Parent->DernierIdent(), 5u);
}

// The payload waits as bytes: a table whose cipher cannot read it fails only when the command
// runs.
TEST_F(CommandesArticles, AnElementaryCommandDecodesItsArticleOnlyWhenItRuns) {
  TBaseCommandes source;
  const auto commande = CreerReference<TCommandeModificationArticleElementaire>(
      *source.Table, TCommandeModificationArticleElementaire::kModeCreation,
      source.Ajouter(5, u"ab"));
  const TBytes octets = source.Ecrire(*commande);

  // The source was built without ciphering and this base with it, so the same bytes can be read as
  // a command but not as an article of this table.
  TBaseCommandes chiffree(true);
  TObjetPossede lue = chiffree.Lire(octets);
  auto& elementaire = dynamic_cast<TCommandeModificationArticleElementaire&>(*lue);
  EXPECT_FALSE(elementaire.ArticleDecode());
  EXPECT_THROW(chiffree.Table->ExecuterCommande(elementaire.CommeInterface()),
               EExceptionLectureFichier);
  // The failed run must leave no half-made article behind.
  EXPECT_EQ(chiffree.Base->Parent->NombreArticles(), 0);
}

TEST_F(CommandesArticles, ADeletionTravelsByIdentsAndKeepsThoseStillPresent) {
  TBaseCommandes source;
  const uint32_t cinq = source.Ajouter(5, u"a");
  const uint32_t neuf = source.Ajouter(9, u"b");
  // Given in the reverse of insertion order: the idents 9 then 5 expected below show that the
  // command keeps the order it was given.
  const auto commande = CreerReference<TCommandeSuppressionArticles>(
      *source.Table, std::vector<uint32_t>{neuf, cinq});
  const TBytes octets = source.Ecrire(*commande);
  EXPECT_EQ(EnHexa(octets), EnHexa(SectionCommande(TConstructeurOctets()
                                                       .Chaine("SB")
                                                       .Chaine("Parents")
                                                       .Entier(2)
                                                       .Entier(9)
                                                       .Entier(5)
                                                       .Fin())));

  // Of the idents 5 and 9 this base has just 9, so the command read keeps one number. Its name "y"
  // differs from the source's "b", which shows that articles are matched by ident alone, and
  // article 4 must survive.
  TBaseCommandes cible;
  cible.Ajouter(4, u"x");
  const uint32_t neufCible = cible.Ajouter(9, u"y");
  TObjetPossede lue = cible.Lire(octets);
  auto& suppression = dynamic_cast<TCommandeSuppressionArticles&>(*lue);
  EXPECT_EQ(suppression.Numeros(), (std::vector<uint32_t>{neufCible}));
  EXPECT_EQ(cible.Table->ExecuterCommande(suppression.CommeInterface()), nullptr);
  EXPECT_EQ(cible.Noms(), (std::vector<String>{u"x"}));

  // No article has number 77, so there is no ident to write. Building the command is accepted;
  // writing it throws.
  const auto absente =
      CreerReference<TCommandeSuppressionArticles>(*source.Table, std::vector<uint32_t>{77});
  TFluxMemoire flux;
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, source.Infos.get(), nullptr);
  EXPECT_THROW(formateur->EcrireCommande(*absente), EExceptionEcritureCommande);
}

// A hostile mode or count fails the section's read before anything is sized from it.
TEST_F(CommandesArticles, ABadModeOrACountPastTheSectionFailsTheRead) {
  // In the first case the size 4 fits the content, leaving mode 7 as the sole error. The second
  // announces 0x7FFFFFF0 bytes with none left; added to the 25 bytes already read, that passes the
  // signed 32-bit maximum. The third announces 0x7FFFFFFF idents and holds one.
  const TBytes cas[] = {
      SectionCommande(TConstructeurOctets()
                          .Hexa("02 00 00 00 4D 41")
                          .Chaine("Parents")
                          .Entier(7)
                          .Entier(4)
                          .Entier(5)
                          .Fin()),
      SectionCommande(
          TConstructeurOctets().Chaine("MA").Chaine("Parents").Entier(0).Entier(0x7FFFFFF0).Fin()),
      SectionCommande(
          TConstructeurOctets().Chaine("SB").Chaine("Parents").Entier(0x7FFFFFFF).Entier(5).Fin()),
  };
  for (const TBytes& octets : cas) {
    TBaseCommandes cible;
    TFluxMemoire flux(octets);
    const auto formateur = LecteurCommandes(flux, cible.Infos.get(), cible.Contexte);
    // The enclosing section is well formed, so this step succeeds and the exception can be pinned
    // on the read of the command.
    ASSERT_TRUE(formateur->CommandeSuivante());
    TObjetPossede commande;
    EXPECT_THROW(formateur->LireCommandeSuivante(commande), EExceptionLectureStream)
        << EnHexa(octets);
  }
}

}  // namespace
