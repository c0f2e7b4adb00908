/*
 * Checks the bytes of a table's block and how they are read back, in clear and ciphered. The
 * fixture holds one base to write from and one to read into, both under the same secret, with a
 * fixed clock and a fixed source of bytes. Ecrire turns a table into a block, and Lire feeds a
 * block to a persistence and checks that no byte is left over. Damaged or unusual blocks are
 * written by hand to separate the errors that are collected from those that stop the read.
 */
#include "relay/base/Tables/NetXi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Tables/PersistanceIdentsAuto.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/SourceOctetsFixe.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Drops the articles named "x" as they are read.
class TNetXiFiltre : public TNetXi {
 public:
  using TNetXi::TNetXi;

 protected:
  IPtr<IResultat> ConvertirFichierVersMemoire(const void* AEnregistrement, void* AContenu,
                                              int32_t AMode) override {
    // Returning this kind of error drops the article without reporting it, unlike an ordinary
    // conversion error.
    if (static_cast<const TypeParentEssai*>(AEnregistrement)->Nom == u"x")
      return CreerReference<IErreur, TErreurAbandonLectureArticle>(u"abandon");
    return TNetXi::ConvertirFichierVersMemoire(AEnregistrement, AContenu, AMode);
  }
};

class NetXi : public TEssaiNetBase {
 protected:
  NetXi() {
    FEchangeur->DateSecret = 46000.0;
    // The writing base gets a new secret and the reading base shares it, so a ciphered block can
    // pass from one to the other.
    FEcrite->Chiffreur()->SetGestionSecret(
        TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0, FSource));
    FLue->Chiffreur()->SetGestionSecret(FEcrite->Chiffreur()->GetGestionSecret());
  }

  template <class T = TNetXi>
  IPtr<T> Persistance(TXiParent* ATable, bool AChiffree = false) {
    // A null table also gets a null cipher. That form is used to read past a block without keeping
    // its articles.
    return CreerReference<T>(FInfos.get(), ATable, u"Parents",
                             ChoisirSerialisateur<TypeParentEssai>(nullptr),
                             IPtr<IChiffreurBase>(ATable ? ATable->Chiffreur() : nullptr),
                             AChiffree, TypeSensibiliteDonnees::SD_Normale);
  }
  void Ajouter(uint32_t AIdent, String ANom) {
    FEcrite->Parent->AjouterArticle(TypeParentEssai{AIdent, std::move(ANom)});
    // The Ident is chosen by hand, so the counter has to be moved up here. Local Idents leave it
    // alone, and adding 7 and then 3 keeps it at 7.
    if (!TXiClientServeur_::EstIdentLocal(AIdent) && AIdent > FEcrite->Parent->DernierIdent())
      FEcrite->Parent->SetDernierIdent(AIdent);
  }
  // The block; the errors of its entries, which the item raises once it is written, in
  // AErreurs.
  TBytes Ecrire(TNetXi& ANetXi, std::vector<String>* AErreurs = nullptr) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    try {
      ANetXi.Serialiser(formateur);
    } catch (EExceptionSerializationNetDonnee& e) {
      // A test that passes no list expects no error, so the exception goes on to it.
      if (!AErreurs) throw;
      const IPtr<IResultat> bloc = e.GetResultat()->GetSousResultats().at(0);
      EXPECT_EQ(bloc->GetMessage(), u"Erreur écriture données de la table Parents");
      for (const auto& erreur : bloc->GetSousResultats()) AErreurs->push_back(erreur->GetMessage());
    }
    // The block is complete even after a caught error, since that is raised only once everything
    // is written.
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  void Lire(TNetXi& ANetXi, const TBytes& AOctets) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    ANetXi.Deserialiser(formateur);
    // Bytes left over would mean that the reader lost its place in the block.
    EXPECT_EQ(formateur.GetFlux().OctetsRestants(), 0u);
  }
  // The read's errors, below the item's and the block's headings.
  std::vector<String> ErreursLecture(TNetXi& ANetXi, const TBytes& AOctets) {
    try {
      Lire(ANetXi, AOctets);
    } catch (EExceptionDeserializationNetDonnee& e) {
      const IPtr<IResultat> racine = e.GetResultat();
      EXPECT_EQ(racine->GetMessage(), u"Erreur de désérialisation NetDonnee Parents");
      const IPtr<IResultat> bloc = racine->GetSousResultats().at(0);
      EXPECT_EQ(bloc->GetMessage(), u"LireDonnee Parents : Erreur chargement");
      std::vector<String> messages;
      for (const auto& erreur : bloc->GetSousResultats()) messages.push_back(erreur->GetMessage());
      return messages;
    }
    // No exception means a read without errors, given as an empty list.
    return {};
  }
  std::vector<String> Noms(TXiParent& ATable) {
    std::vector<String> noms;
    for (const uint32_t numero : ATable.NumerosParIdent())
      noms.push_back(static_cast<TypeParentEssai*>(ATable.ContenuNumero(numero))->Nom);
    return noms;
  }
  static TBytes Entree(std::string_view AHexa) { return OctetsHexa(AHexa); }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  TSourceOctetsFixe FSource{OctetsTousDansLOrdre()};
  // The clock stands at the same day value as the secret's date.
  THorlogeManuelle FHorloge{0, DateTimeEnUTCMs(46000.0, true)};
  // Declared after the clock it refers to, and before the bases, so that these are created under
  // the fixed time.
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseXiEssai> FEcrite = CreerBaseXiEssai();
  TPossede<TBaseXiEssai> FLue = CreerBaseXiEssai();
};

TEST_F(NetXi, AClearBlockHasItsHeadThenOneMarkedRecordPerArticleInIdentOrder) {
  Ajouter(7, u"bé");
  Ajouter(3, u"a");
  const TBytes bloc = Ecrire(*Persistance(FEcrite->Parent));
  // The head holds the last Ident, 7, then the number of articles, 2. Each record has a marker,
  // the Ident, the length in bytes and the text. "bé" has length 3 because UTF-8 gives its
  // accented letter two bytes. Ident 3 was added last but is written first.
  EXPECT_EQ(EnHexa(bloc),
            "07 00 00 00 02 00 00 00 "
            "41 72 54 69 03 00 00 00 01 00 00 00 61 "
            "41 72 54 69 07 00 00 00 03 00 00 00 62 C3 A9");
  Lire(*Persistance(FLue->Parent), bloc);
  EXPECT_EQ(Noms(*FLue->Parent), (std::vector<String>{u"a", u"bé"}));
  EXPECT_EQ(FLue->Parent->DernierIdent(), 7u);

  const auto vide = CreerBaseXiEssai();
  EXPECT_EQ(EnHexa(Ecrire(*Persistance(vide->Parent))), "00 00 00 00 00 00 00 00");
  // A block without articles still sets the counter, here to 5.
  Lire(*Persistance(vide->Parent), OctetsHexa("05 00 00 00 00 00 00 00"));
  EXPECT_EQ(vide->Parent->NombreArticles(), 0);
  EXPECT_EQ(vide->Parent->DernierIdent(), 5u);
}

TEST_F(NetXi, ACipheredBlockReadsBackOnlyUnderItsCipher) {
  Ajouter(1, u"secret");
  const TBytes bloc = Ecrire(*Persistance(FEcrite->Parent, true));
  // The head and the first marker stay readable in a ciphered block. The name that follows must
  // not appear in clear.
  EXPECT_EQ(EnHexa(TBytes(bloc.begin(), bloc.begin() + 12)), "01 00 00 00 01 00 00 00 41 72 54 69");
  EXPECT_EQ(EnHexa(bloc).find("73 65 63 72 65 74"), std::string::npos);
  Lire(*Persistance(FLue->Parent, true), bloc);
  EXPECT_EQ(Noms(*FLue->Parent), (std::vector<String>{u"secret"}));

  // This base creates a secret of its own, so it cannot read the block, and its table must stay
  // empty after the failure.
  const auto autre = CreerBaseXiEssai();
  autre->Chiffreur()->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0, FSource));
  EXPECT_THROW(Lire(*Persistance(autre->Parent, true), bloc), EExceptionLectureFichier);
  EXPECT_EQ(autre->Parent->NombreArticles(), 0);
}

TEST_F(NetXi, EntriesThatCannotBeAddedAreReportedAndReadingGoesOn) {
  Ajouter(4, u"a");
  Ajouter(4294767296u, u"local");
  std::vector<String> erreursEcriture;
  const TBytes bloc = Ecrire(*Persistance(FEcrite->Parent), &erreursEcriture);
  EXPECT_EQ(erreursEcriture, (std::vector<String>{u"Article local pour TXiParent"}));
  // An article that could not be written leaves a four-byte marker in place of its record.
  EXPECT_EQ(EnHexa(TBytes(bloc.end() - 4, bloc.end())), "41 6E 45 63");
  // The head announces one article, whose record has Ident 0 and an empty name.
  const TBytes identZero =
      OctetsHexa("00 00 00 00 01 00 00 00 41 72 54 69 00 00 00 00 00 00 00 00");

  // The marker is reported as one error, and the article "a" from the same block is still added.
  EXPECT_EQ(ErreursLecture(*Persistance(FLue->Parent), bloc),
            (std::vector<String>{u"Parents - Article non écrit"}));
  // Meeting an unwritten article puts the base in its partial file state.
  EXPECT_EQ(FInfos->EtatsEntres, (std::vector<int32_t>{kEtatNetBaseFichierPartiel}));
  EXPECT_EQ(Noms(*FLue->Parent), (std::vector<String>{u"a"}));

  const auto autre = CreerBaseXiEssai();
  // An Ident of 0 is reported and the record is not added.
  EXPECT_EQ(ErreursLecture(*Persistance(autre->Parent), identZero),
            (std::vector<String>{u"LireArticle Parents : Ident = 0"}));
  EXPECT_EQ(autre->Parent->NombreArticles(), 0);
}

TEST_F(NetXi, ErrorsOfOneReadAreKeptUpToTheCap) {
  // DC 05 is 1500 with the low byte first, matching the 1500 markers added below. That number must
  // stay above the cap for the test to mean anything.
  TBytes bloc = OctetsHexa("00 00 00 00 DC 05 00 00");
  for (int i = 0; i < 1500; ++i) {
    const TBytes marque = OctetsHexa("41 6E 45 63");
    bloc.insert(bloc.end(), marque.begin(), marque.end());
  }
  EXPECT_EQ(ErreursLecture(*Persistance(FLue->Parent), bloc).size(),
            size_t{TNetXi::kNombreMaxErreursLecture});
}

TEST_F(NetXi, ABadMarkerOrAFilledTableStopsTheRead) {
  try {
    // The last byte of the marker is 68 instead of 69. A wrong marker stops the read, because the
    // place of the next record can no longer be known.
    Lire(*Persistance(FLue->Parent), OctetsHexa("00 00 00 00 01 00 00 00 41 72 54 68"));
    ADD_FAILURE();
  } catch (EExceptionLectureFichier& e) {
    EXPECT_EQ(e.GetResultat()->GetMessage(), u"Parents - Canary article non vérifié (décalage ?)");
  }
  Ajouter(1, u"a");
  const TBytes bloc = Ecrire(*Persistance(FEcrite->Parent));
  try {
    // The block is read back into the table it came from, which still holds its article, and this
    // is refused.
    Lire(*Persistance(FEcrite->Parent), bloc);
    ADD_FAILURE();
  } catch (EExceptionLectureFichier& e) {
    EXPECT_EQ(e.GetResultat()->GetMessage(), u"Lecture table contenant des articles Parents");
  }
  // A block that announces no articles is accepted even by a filled table.
  Lire(*Persistance(FEcrite->Parent), OctetsHexa("01 00 00 00 00 00 00 00"));
  // Both counts announce more entries than the single marker that follows, so the read must end
  // with an exception.
  for (const char* compte : {"FF FF FF FF", "02 00 00 00"})
    EXPECT_THROW(Lire(*Persistance(FLue->Parent),
                      OctetsHexa(std::string("00 00 00 00 ") + compte + " 41 6E 45 63")),
                 Exception)
        << compte;
}

TEST_F(NetXi, ADroppedConversionLeavesNoTraceAndATableWithoutMemoryStaysAligned) {
  Ajouter(1, u"x");
  Ajouter(2, u"y");
  const TBytes bloc = Ecrire(*Persistance(FEcrite->Parent));
  // Lire lets errors through, so reaching the next line shows that dropping "x" raised nothing.
  Lire(*Persistance<TNetXiFiltre>(FLue->Parent), bloc);
  EXPECT_EQ(Noms(*FLue->Parent), (std::vector<String>{u"y"}));
  // With no table to fill, the records must still be consumed to the end, which Lire checks
  // through the bytes left.
  Lire(*Persistance(nullptr), bloc);
}

// Refuses every addition.
class TRefus : public THookXi {
 public:
  using THookXi::THookXi;
  bool AvantAjout(uint32_t, const void*) override { return false; }
  // A refusal needs no state to undo, so the three transaction calls have nothing to do.
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return nullptr; }
  void AnnulerTransactionHook(TObject*) override {}
  void ValiderTransactionHook(TObject*) override {}
};

TEST_F(NetXi, ATableThatIsNotPersistedStillHandsOutIdents) {
  TXiParent& table = *FEcrite->Parent;
  // This persistence stands in for a table that is not saved, and its name is the table's class
  // followed by "_tmp".
  const auto persistance = CreerReference<TPersistanceBidonPourIdentsAuto>(&table);
  EXPECT_EQ(persistance->NomPersistance(), u"TXiParent_tmp");
  TypeParentEssai contenu{0, u"a"};
  const uint32_t numero = persistance->CreerArticle(&contenu);
  // The record came with Ident 0 and received 1, the first one of the counter.
  EXPECT_EQ(table.IdentParNumeroArticle(numero), 1u);
  contenu.Nom = u"b";
  EXPECT_TRUE(persistance->ModifierArticle(numero, &contenu));
  EXPECT_EQ(Noms(table), (std::vector<String>{u"b"}));

  // From here on additions are refused, while the deletion below still goes through.
  table.AjouterHook(Creer<TRefus>(&table));
  EXPECT_THROW(persistance->CreerArticle(&contenu), EExceptionCreationImpossible);
  // The refused creation does not use up an Ident: the counter stays at 1 instead of moving to 2.
  EXPECT_EQ(table.DernierIdent(), 1u);
  EXPECT_TRUE(persistance->SupprimerArticles(std::vector<uint32_t>{numero}));
  // The number is gone after the first deletion, so a second one raises instead of returning
  // false.
  EXPECT_THROW(persistance->SupprimerArticles(std::vector<uint32_t>{numero}),
               EExceptionArticleInexistant);
}

}  // namespace
