/*
 * Checks the language list that accompanies a call, on both the writing and the receiving side.
 * The writer sends its merged preferred languages as a 32-bit count and 16-bit identifiers, and
 * the reader turns those bytes into a transaction. Debuter installs the list read as the current
 * thread's list and Terminer puts the previous one back, so the two calls are paired on one
 * thread. The user's list comes from the environment that a test supplies.
 */
#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/CommunProduits/Application/Traduction/LanguesEssai.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace {

class DonneesAnnexesLangues : public LanguesPrefereesInjectees {
 protected:
  TBytes Ecrire(int32_t AAutorisations) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    FGestion->EcrireDonneesAnnexes(formateur, AAutorisations);
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  // The transaction read from AOctets, and how many bytes the read left.
  IPtr<ITransactionBackendServices> Lire(const TBytes& AOctets, int32_t AAutorisations,
                                         uint64_t* ARestants = nullptr) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    IPtr<ITransactionBackendServices> transaction =
        FGestion->CreerTransaction(formateur, AAutorisations);
    // Measured after the transaction is created, so the remainder shows what that read consumed.
    if (ARestants) *ARestants = formateur.GetFlux().OctetsRestants();
    return transaction;
  }

  IPtr<IGestionDonneesAnnexes> FGestion = TGestionDonneesAnnexesPreferencesLinguistiques::Creer();
};

TEST_F(DonneesAnnexesLangues, TheCallerWritesItsMergedListAsACountAndLangids) {
  Environnement(nullptr, "en_US.UTF-8");
  // en_US gives 0x0409 and its neutral 0x0009: a count of 2 in four bytes, then 09 04 and 09 00,
  // low byte first.
  EXPECT_EQ(EnHexa(Ecrire(0)), "02 00 00 00 09 04 09 00");
  EXPECT_TRUE(Ecrire(kMessageNotification | kMessageRequete).empty());
  uint64_t restants = 0;
  EXPECT_FALSE(Lire(OctetsHexa("02 00 00 00 09 04 09 00"), kMessageNotification, &restants));
  EXPECT_EQ(restants, 8u) << "a notification's read takes nothing";
}

TEST_F(DonneesAnnexesLangues, TheCallRunsWithTheCallersListAndThePreviousOneComesBack) {
  Environnement(nullptr, "fr_FR.UTF-8");
  // Both an empty and a filled previous list are tried, because Terminer has to restore the list
  // and not merely clear it.
  for (const TypeListeLangues& precedente : {TypeListeLangues{}, TypeListeLangues{0x0407}}) {
    DefinirLanguesPrefereesThread(precedente);
    IPtr<ITransactionBackendServices> transaction = Lire(OctetsHexa("01 00 00 00 09 04"), 0);
    ASSERT_TRUE(transaction);
    transaction->Debuter(nullptr);
    EXPECT_EQ(GetLanguesPrefereesThread(), (TypeListeLangues{0x0409}));
    EXPECT_EQ(GetLanguesPreferees().front(), 0x0409);
    transaction->Terminer(false);
    EXPECT_EQ(GetLanguesPrefereesThread(), precedente);
  }
}

// A call received while another one runs on the same thread (its wait dispatches) has a list of
// its own: the outer call's list is back once the inner call ends.
TEST_F(DonneesAnnexesLangues, ACallReceivedDuringAnotherOneKeepsEachItsOwnList) {
  Environnement(nullptr, "fr_FR.UTF-8");
  DefinirLanguesPrefereesThread({});
  IPtr<ITransactionBackendServices> exterieure = Lire(OctetsHexa("01 00 00 00 09 04"), 0);
  exterieure->Debuter(nullptr);
  IPtr<ITransactionBackendServices> interieure = Lire(OctetsHexa("02 00 00 00 07 04 07 00"), 0);
  // Both transactions are alive at this point and must be distinct objects, since each has its own
  // previous list to put back.
  ASSERT_NE(interieure, exterieure);
  interieure->Debuter(nullptr);
  EXPECT_EQ(GetLanguesPrefereesThread(), (TypeListeLangues{0x0407, 0x0007}));
  interieure->Terminer(true);
  EXPECT_EQ(GetLanguesPrefereesThread(), (TypeListeLangues{0x0409}));
  exterieure->Terminer(true);
  EXPECT_TRUE(GetLanguesPrefereesThread().empty());

  // Once released, the next call's transaction reads its own list in full.
  interieure = nullptr;
  exterieure = nullptr;
  IPtr<ITransactionBackendServices> suivante = Lire(OctetsHexa("01 00 00 00 0C 04"), 0);
  suivante->Debuter(nullptr);
  EXPECT_EQ(GetLanguesPrefereesThread(), (TypeListeLangues{0x040C}));
  suivante->Terminer(true);
}

TEST_F(DonneesAnnexesLangues, AHostileCountRaisesTheReadErrorBeforeAllocating) {
  // Counts larger than the data that follows: 0x3E8 = 1000 with two identifiers, the largest
  // 32-bit value with none, 3 with two, and 1 with half an identifier.
  for (const char* hexa :
       {"E8 03 00 00 09 04 09 04", "FF FF FF FF", "03 00 00 00 09 04 09 04", "01 00 00 00 09"}) {
    TMesureAllocations mesure;
    EXPECT_RAISES_MESSAGE(MesurerAllocations(mesure, [&] { Lire(OctetsHexa(hexa), 0); }), Exception,
                          u"Erreur de lecture du flux");
    // 1000 identifiers of two bytes take 2000 bytes, so a buffer sized from the first count would
    // exceed this limit.
    EXPECT_LT(mesure.PlusGrande, 1000u) << hexa;
  }
}

}  // namespace
