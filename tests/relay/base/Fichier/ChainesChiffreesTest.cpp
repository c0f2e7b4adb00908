/*
 * Ciphers texts, compares them in ciphered form, converts the stored fields of a database to their
 * in-memory form and sorts a table on a ciphered column. ChiffrerTexte puts a prefix before the
 * UTF-8 text, so equal texts give different bytes, and a comparison therefore has to decipher. The
 * conversion tests load a secret that is being renewed, with one set of ciphers for reading the
 * file and another for the next write. The last test shows how an index keeps a total order when
 * some values cannot be deciphered.
 */
#include "relay/base/Fichier/ChainesChiffrees.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Xi/IndexComparaison.h"
#include "CommunProduits/Xi/Xi.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/SourceOctetsFixe.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Both 16-byte arrays derive from AOctet, so a different number gives a cipher unrelated to the
// fixture's, as needed to imitate a wrong key.
IPtr<IChiffreur> Chiffreur(uint8_t AOctet) {
  return CreerChiffreurAES(TBytes(16, AOctet), TBytes(16, static_cast<uint8_t>(AOctet + 1)));
}

class ChainesChiffrees : public TEssaiNetBase {
 protected:
  IPtr<IChiffreur> FChiffreur = Chiffreur(1);
  // Passed to ChiffrerTexte where a test wants a prefix that does not vary from run to run; calls
  // without it use the default source, as in the test where two results must differ.
  TSourceOctetsFixe FSource{OctetsTousDansLOrdre()};
};

TEST_F(ChainesChiffrees, TextsRoundTripTrimmedAndBlankTextsAreEmptyArrays) {
  struct TCas {
    String Texte;
    String Relu;
    size_t Taille;
  };
  const String long10000(10000, u'z');
  // The size is a 4-byte prefix plus the UTF-8 length, padded to a multiple of 16 with at least
  // one byte added. So 11 letters make 15 and fit in 16, 12 make 16 and need 32, and 10000 make
  // 10004 and take 10016. A text with nothing left after trimming gets neither prefix nor padding:
  // its array is empty.
  const TCas cas[] = {
      {u" a ", u"a", 16},
      {u"a", u"a", 16},
      {u"", u"", 0},
      {u"   ", u"", 0},
      {u"\t\r\n \x01", u"", 0},
      {u"éééééé", u"éééééé", 32},  // 12 bytes of UTF-8, 16 with the prefix: a second block
      {u"abcdefghijkl", u"abcdefghijkl", 32},
      {u"abcdefghijk", u"abcdefghijk", 16},
      {String(u"x\xD800y"), u"x\xFFFDy", 16},  // a lone surrogate
      {long10000, long10000, 10016},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Texte.substr(0, 20)));
    const TBytes chiffre = ChiffrerTexte(c.Texte, FChiffreur.get(), FSource);
    EXPECT_EQ(chiffre.size(), c.Taille);
    EXPECT_EQ(DechiffrerTexte(chiffre, FChiffreur.get()), c.Relu);
  }
}

TEST_F(ChainesChiffrees, TheSameTextTwiceGivesOtherBytesThatCompareEqual) {
  const TBytes premier = ChiffrerTexte(u"Dupont", FChiffreur.get());
  const TBytes second = ChiffrerTexte(u"Dupont", FChiffreur.get());
  EXPECT_NE(premier, second);
  EXPECT_EQ(ComparerChainesChiffrees(premier, second, FChiffreur.get()), 0);
  EXPECT_EQ(ComparerChainesChiffrees(ChiffrerTexte(u"abc", FChiffreur.get()),
                                     ChiffrerTexte(u"ABC", FChiffreur.get()), FChiffreur.get()),
            0);
  // Case is ignored here too: by character code "B" would come before "a", yet the expected answer
  // is -1.
  EXPECT_EQ(ComparerChainesChiffrees(ChiffrerTexte(u"a", FChiffreur.get()),
                                     ChiffrerTexte(u"B", FChiffreur.get()), FChiffreur.get()),
            -1);
  // An empty array counts as the empty text and sorts before other texts, without being an error.
  EXPECT_EQ(
      ComparerChainesChiffrees(TBytes(), ChiffrerTexte(u"a", FChiffreur.get()), FChiffreur.get()),
      -1);
  // The same array is equal to itself without deciphering, even under no cipher.
  EXPECT_EQ(ComparerChainesChiffrees(premier, premier, nullptr), 0);
}

TEST_F(ChainesChiffrees, AValueThatDoesNotDecipherRaisesTheCiphersError) {
  const TBytes chiffre = ChiffrerTexte(u"Martin", FChiffreur.get(), FSource);
  EXPECT_THROW(DechiffrerTexte(chiffre, Chiffreur(9).get()), EExceptionChiffrement);
  // A single byte is not a whole cipher block. This direct comparison raises the error, unlike the
  // table's comparer in the last test, which must return an order.
  EXPECT_THROW(ComparerChainesChiffrees(chiffre, TBytes{1}, FChiffreur.get()),
               EExceptionChiffrement);
  // Fewer bytes than the prefix.
  EXPECT_THROW(DechiffrerTexte(FChiffreur->Chiffrer(TBytes{'a', 'b'}), FChiffreur.get()),
               EExceptionChiffrement);
  EXPECT_RAISES_MESSAGE(DechiffrerTexte(chiffre, nullptr), Exception, u"Chiffreur non assigné");
  EXPECT_RAISES_MESSAGE(ChiffrerTexte(u"a", nullptr), Exception, u"Chiffreur non assigné");
}

TEST_F(ChainesChiffrees, FieldsUseTheCipherOfTheirKind) {
  const auto normale = CreerReference<TFournisseurChiffreurNormale>(FChiffreur);
  TypeChaineChiffree valeur;
  valeur.DepuisTexte(u" Rue des Lilas ", *normale, false);
  EXPECT_EQ(valeur.EnTexte(*normale, true), u"Rue des Lilas");
  EXPECT_EQ(DechiffrerTexte(valeur.FValeurChiffree, FChiffreur.get()), u"Rue des Lilas");
  TypeChaineChiffreeSensible sensible;
  // This provider was given the normal cipher alone, so a sensitive field is refused instead of
  // being silently ciphered under the wrong kind.
  EXPECT_RAISES_MESSAGE(sensible.DepuisTexte(u"x", *normale, false), Exception,
                        u"Appel hors de propos");
  EXPECT_EQ(CopierChaineChiffreeNet(valeur).FValeurChiffree, valeur.FValeurChiffree);
}

// A database whose secret was renewed: reading ciphers of the file, writing ciphers of the next
// write.
class ConversionsChaines : public ChainesChiffrees {
 protected:
  // Builds the block of a first secret, then loads the database's secret from it with renewal
  // allowed. The permission must be set before CreerDepuisBloc, as the loading is where a new
  // secret can be obtained; SecretChange is then true.
  ConversionsChaines() {
    const TBytes bloc = TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0)
                            ->ConstruireBloc(0, 2, false);
    FEchangeur->RenouvellementAutorise = true;
    FBase->SetGestionSecret(
        TGestionSecretChiffrementSymetrique::CreerDepuisBloc(FEchangeur, bloc, 2, nullptr));
  }
  // AGenre 0 selects the reading ciphers and 1 the writing ones; APosition 0 is the normal cipher
  // and 1 the sensitive one.
  TBytes Chiffre(StringView ATexte, uint8_t AGenre, int32_t APosition) {
    return ChiffrerTexte(ATexte, FBase->GetChiffreur(AGenre, APosition).get());
  }
  String Clair(const TBytes& AOctets, uint8_t AGenre, int32_t APosition) {
    return DechiffrerTexte(AOctets, FBase->GetChiffreur(AGenre, APosition).get());
  }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  IPtr<TChiffreurBase> FBase = CreerReference<TChiffreurBase>();
};

TEST_F(ConversionsChaines, AfterARenewalStoredValuesComeUnderTheWritingCiphers) {
  ASSERT_TRUE(FBase->SecretChange());
  const TypeNetChaineChiffree stocke{Chiffre(u"Lyon", 0, 0)};
  const TypeChaineChiffree enMemoire = ConvertirChaineChiffreeNet(stocke, *FBase);
  EXPECT_EQ(Clair(enMemoire.FValeurChiffree, 1, 0), u"Lyon");
  // The value was really ciphered again: the reading cipher that produced the stored bytes no
  // longer opens it.
  EXPECT_THROW(Clair(enMemoire.FValeurChiffree, 0, 0), EExceptionChiffrement);

  const TypeNetChaineChiffreeSensible sensible{Chiffre(u"a@b.fr", 0, 1)};
  const TypeChaineChiffreeSensible courriel =
      ConvertirChaineChiffreeSensibleNet(sensible, *FBase, true);
  EXPECT_EQ(Clair(courriel.FValeurChiffree, 1, 1), u"a@b.fr");
  EXPECT_EQ(ConvertirChaineChiffreeNet(TypeNetChaineChiffree{}, *FBase).FValeurChiffree, TBytes());
}

TEST_F(ConversionsChaines, WithAnUnchangedSecretOnlyNormalValuesReadAsSensitiveAreCiphered) {
  // Dropping the reading ciphers brings the database to the state where SecretChange is false and
  // stored values are already under the writing ciphers.
  FBase->GetGestionSecret()->OublierChiffreursLecture();
  ASSERT_FALSE(FBase->SecretChange());
  const TypeNetChaineChiffree stocke{Chiffre(u"Lyon", 1, 0)};
  // Equal bytes prove that the value was passed through, since ciphering it again would have drawn
  // another prefix.
  EXPECT_EQ(ConvertirChaineChiffreeNet(stocke, *FBase).FValeurChiffree, stocke.FValeurChiffree);
  const TypeNetChaineChiffreeSensible sensible{Chiffre(u"a@b.fr", 1, 1)};
  EXPECT_EQ(ConvertirChaineChiffreeSensibleNet(sensible, *FBase, true).FValeurChiffree,
            sensible.FValeurChiffree);
  // An e-mail an older record kept as normal data.
  const TypeNetChaineChiffreeSensible ancien{Chiffre(u"c@d.fr", 1, 0)};
  // The last argument is false because the stored value is normal data: it must move from cipher 0
  // to cipher 1 even though the secret is unchanged.
  const TypeChaineChiffreeSensible converti =
      ConvertirChaineChiffreeSensibleNet(ancien, *FBase, false);
  EXPECT_EQ(Clair(converti.FValeurChiffree, 1, 1), u"c@d.fr");
}

TEST_F(ConversionsChaines, TheCheckOnReadingRefusesADamagedValue) {
  FBase->GetGestionSecret()->OublierChiffreursLecture();
  // The 32 bytes make two whole blocks, so the length alone does not give the damage away. Without
  // the option the value passes through unread and the error would appear at its first use.
  const TypeNetChaineChiffree abime{TBytes(32, 0x33)};
  EXPECT_EQ(ConvertirChaineChiffreeNet(abime, *FBase).FValeurChiffree, abime.FValeurChiffree);
  // Has to stand before the assignment, because the library options are shared by the whole
  // process and the change must not reach other tests.
  TOptionsRestaurees options;
  OptionsLibrairies().netbase.VerifierDechiffrementALaLecture = true;
  EXPECT_THROW(ConvertirChaineChiffreeNet(abime, *FBase), EExceptionChiffrement);
  EXPECT_THROW(ConvertirChaineChiffreeSensibleNet(
                   TypeNetChaineChiffreeSensible{abime.FValeurChiffree}, *FBase, true),
               EExceptionChiffrement);
  const TypeNetChaineChiffree bon{Chiffre(u"Nantes", 1, 0)};
  EXPECT_EQ(ConvertirChaineChiffreeNet(bon, *FBase).FValeurChiffree, bon.FValeurChiffree);
}

// The table side of the comparer: the writing normal cipher of the database.
class TComparateurEssai : public TComparateurChaineChiffree_ {
 public:
  explicit TComparateurEssai(IPtr<IChiffreur> AChiffreur) : FChiffreur(std::move(AChiffreur)) {}
  IPtr<IChiffreur> Chiffreur() override { return FChiffreur; }

 private:
  IPtr<IChiffreur> FChiffreur;
};

struct TypeFicheEssai {
  TypeChaineChiffree Nom;
  int32_t Rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeFicheEssai, KZ_CHAMP(Nom), KZ_CHAMP(Rang))

int ParNom(void* AContexte, const void* A, const void* B, int32_t) {
  // The context is the bare pointer given to TComparateurContenu_, so the comparer must live as
  // long as the index may compare.
  return static_cast<TComparateurEssai*>(AContexte)->Comparer(
      &static_cast<const TypeFicheEssai*>(A)->Nom, &static_cast<const TypeFicheEssai*>(B)->Nom);
}

TEST_F(ChainesChiffrees, ASortedViewStaysOrderedAroundADamagedValue) {
  const auto comparateur = CreerReference<TComparateurEssai>(FChiffreur);
  TPossede<TXi<TypeFicheEssai>> table = CreerPossede<TXi<TypeFicheEssai>>();
  TIndexComparaison_* index = Creer<TIndexComparaison_>(
      table.get(), nullptr, TComparateurContenu_{&ParNom, comparateur.get()},
      std::vector<const TInfoChamp*>{}, TAuxDeclIndex::ModeTousArticles(true), nullptr);
  const auto contact = [&](StringView ANom, int32_t ARang) {
    return TypeFicheEssai{{ChiffrerTexte(ANom, FChiffreur.get(), FSource)}, ARang};
  };
  TypeFicheEssai abime = contact(u"Zoé", 5);
  // Altering the last byte damages the final block; the EXPECT_THROW below confirms that the value
  // no longer deciphers.
  abime.Nom.FValeurChiffree.back() ^= 0xFF;
  TypeFicheEssai autreCle = contact(u"Zoé", 6);
  autreCle.Nom = {ChiffrerTexte(u"Zoé", Chiffreur(7).get(), FSource)};
  EXPECT_THROW(DechiffrerTexte(abime.Nom.FValeurChiffree, FChiffreur.get()), EExceptionChiffrement);

  for (const TypeFicheEssai& c : {contact(u"Charlie", 1), abime, contact(u"alice", 2),
                                    contact(u"", 3), autreCle, contact(u"Bob", 4)})
    EXPECT_NE(table->AjouterArticle(c), 0u);
  std::vector<int32_t> rangs;
  for (uint32_t numero : index->TousLesNumeros()) rangs.push_back(table->Contenu(numero)->Rang);
  // Unreadable values come after the readable ones and are ordered among themselves by their raw
  // bytes, so the expected order of 5 and 6 is computed from the arrays. The readable part is "",
  // alice, Bob, Charlie, hence 3, 2, 4, 1. An error or a tie in the comparer would instead make
  // insertion or search unreliable.
  const int32_t abimesDansLOrdre[2] = {
      abime.Nom.FValeurChiffree < autreCle.Nom.FValeurChiffree ? 5 : 6,
      abime.Nom.FValeurChiffree < autreCle.Nom.FValeurChiffree ? 6 : 5};
  EXPECT_EQ(rangs, (std::vector<int32_t>{3, 2, 4, 1, abimesDansLOrdre[0], abimesDansLOrdre[1]}));
  // Uniqueness ignores case and the random prefix.
  EXPECT_EQ(table->AjouterArticle(contact(u"ALICE", 7)), 0u);
  // The key carries rank 0 and another case, yet finds the record of rank 4: the search looks at
  // the name alone.
  TypeFicheEssai cle = contact(u"bob", 0);
  EXPECT_EQ(table->Contenu(index->Chercher(&cle))->Rang, 4);
}

}  // namespace
