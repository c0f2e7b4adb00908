#include "CommunProduits/Base/TamponsFil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(TamponFil, UnEmpruntImbriqueAUnTamponASoiEtLeSuivantReprendLaMemoireRendue) {
  {
    TTamponFil externe;
    externe->resize(1000);
    TTamponFil interne;
    interne->resize(1000);
    EXPECT_NE(interne->data(), externe->data());
  }
  TTamponFil suivant;
  EXPECT_TRUE(suivant->empty());
  EXPECT_GE(suivant->capacity(), 1000u);
}

TEST(TamponFil, UnTamponQuiADepasseLaCapaciteGardeeEstLibere) {
  { TTamponFil grand; grand->resize(kCapaciteConserveeTamponFil + 1); }
  std::vector<std::unique_ptr<TTamponFil>> empruntes;
  for (int i = 0; i < 8; ++i) {
    empruntes.push_back(std::make_unique<TTamponFil>());
    EXPECT_LE((*empruntes.back())->capacity(), kCapaciteConserveeTamponFil);
  }
}

TEST(TamponFil, UnMotifRemplitLeTamponPrete) {
  MarquerTamponsFil(0xA5);
  {
    TTamponFil tampon;
    tampon->resize(100);
    EXPECT_EQ((*tampon)[99], 0xA5);
  }
  MarquerTamponsFil(std::nullopt);
}

}  // namespace
