#include "CommunProduits/Communication/Services/BlocDonneesAnnexes.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/OctetsHexa.h"

namespace {

// Writes its values; reads as many as the block holds. AuMilieu runs in the middle of either, as a
// call made from inside a provider would.
class TGestionValeurs : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  KZ_CLASSE(TGestionValeurs, TObjetInterfacable)
  TGestionValeurs() : TImplemente(true) {}

  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t) override {
    for (size_t i = 0; i < Valeurs.size(); ++i) {
      if (i == 1 && AuMilieu) AuMilieu();
      AFormateur.EcrireEntier(Valeurs[i]);
    }
  }
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur, int32_t) override {
    Lues.clear();
    while (AFormateur.GetFlux().OctetsRestants() >= 4) {
      if (Lues.size() == 1 && AuMilieu) AuMilieu();
      Lues.push_back(AFormateur.LireEntier());
    }
    return nullptr;
  }

  std::vector<int32_t> Valeurs;
  std::vector<int32_t> Lues;
  std::function<void()> AuMilieu;
};

TBytes BlocNeuf(const std::vector<int32_t>& AValeurs) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  for (const int32_t valeur : AValeurs) formateur.EcrireEntier(valeur);
  return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
}

// The thread's formatters serve one block after another: a block never shows what a longer one
// before it left, and each reads only its own bytes.
TEST(BlocDonneesAnnexes, SuccessiveBlocksAreThoseOfNewFormatters) {
  const auto gestion = CreerReference<TGestionValeurs>();
  const std::vector<std::vector<int32_t>> blocs = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {7}, {}, {-1, 0x01020304}};
  for (const std::vector<int32_t>& valeurs : blocs) {
    gestion->Valeurs = valeurs;
    const TBytes bloc = EcrireBlocDonneesAnnexes(*gestion, 0);
    EXPECT_EQ(EnHexa(bloc), EnHexa(BlocNeuf(valeurs)));
    EXPECT_FALSE(LireBlocDonneesAnnexes(*gestion, bloc, 0, 0));
    EXPECT_EQ(gestion->Lues, valeurs);
  }
}

// A block written or read while the thread's formatter is at work gets its own, and neither block
// disturbs the other.
TEST(BlocDonneesAnnexes, ABlockInsideAProvidersWorkHasItsOwnFormatter) {
  const auto exterieure = CreerReference<TGestionValeurs>();
  const auto interieure = CreerReference<TGestionValeurs>();
  exterieure->Valeurs = {1, 2, 3};
  interieure->Valeurs = {40, 50};
  TBytes blocInterieur;
  exterieure->AuMilieu = [&] { blocInterieur = EcrireBlocDonneesAnnexes(*interieure, 0); };
  const TBytes blocExterieur = EcrireBlocDonneesAnnexes(*exterieure, 0);
  EXPECT_EQ(EnHexa(blocExterieur), EnHexa(BlocNeuf({1, 2, 3})));
  EXPECT_EQ(EnHexa(blocInterieur), EnHexa(BlocNeuf({40, 50})));

  exterieure->AuMilieu = [&] { LireBlocDonneesAnnexes(*interieure, blocInterieur, 0, 0); };
  LireBlocDonneesAnnexes(*exterieure, blocExterieur, 0, 0);
  EXPECT_EQ(exterieure->Lues, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(interieure->Lues, (std::vector<int32_t>{40, 50}));
}

// A provider that fails in the middle of its block leaves nothing to the next one.
TEST(BlocDonneesAnnexes, AFailedWriteLeavesNothingBehind) {
  const auto gestion = CreerReference<TGestionValeurs>();
  gestion->Valeurs = {1, 2};
  gestion->AuMilieu = [] { throw Exception(u"session perdue"); };
  EXPECT_THROW(EcrireBlocDonneesAnnexes(*gestion, 0), Exception);
  gestion->AuMilieu = nullptr;
  gestion->Valeurs = {3};
  EXPECT_EQ(EnHexa(EcrireBlocDonneesAnnexes(*gestion, 0)), "03 00 00 00");
}

}  // namespace
