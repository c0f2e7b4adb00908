// Counts read from outside never size anything before they are checked against the bytes left:
// the largest allocation made while reading a hostile count is watched by replacing the global
// allocation functions of this test program.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

namespace {

thread_local bool GMesure = false;
thread_local size_t GPlusGrande = 0;

}  // namespace

void* operator new(size_t ATaille) {
  if (GMesure && ATaille > GPlusGrande) GPlusGrande = ATaille;
  if (void* p = std::malloc(ATaille ? ATaille : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* APointeur) noexcept { std::free(APointeur); }
void operator delete(void* APointeur, size_t) noexcept { std::free(APointeur); }

namespace {

// The largest allocation made by AAction.
size_t PlusGrandeAllocation(const std::function<void()>& AAction) {
  GPlusGrande = 0;
  GMesure = true;
  try {
    AAction();
  } catch (...) {
    GMesure = false;
    throw;
  }
  GMesure = false;
  return GPlusGrande;
}

// Ten bytes: a count, then six bytes.
TBytes DixOctets(int32_t ACompte) {
  TBytes octets(10, 0x41);
  std::memcpy(octets.data(), &ACompte, sizeof ACompte);
  return octets;
}

class CompteursHostiles : public TTestObjets {};

TEST_F(CompteursHostiles, CountsAreCheckedBeforeAnythingIsSized) {
  const std::pair<const char*, std::function<void(IBinaryFormatter&)>> lecteurs[] = {
      {"LireOctets", [](IBinaryFormatter& f) { f.LireOctets(); }},
      {"LireChaine", [](IBinaryFormatter& f) { f.LireChaine(); }},
      {"LireTableauEntiers", [](IBinaryFormatter& f) { f.LireTableauEntiers(); }},
      {"LireTableauCardinaux", [](IBinaryFormatter& f) { f.LireTableauCardinaux(); }},
      {"TArray<Integer>",
       [](IBinaryFormatter& f) { f.GetMethodesParametrees().Lire<std::vector<int32_t>>(); }},
      {"TArray<string>",
       [](IBinaryFormatter& f) { f.GetMethodesParametrees().Lire<std::vector<String>>(); }},
      {"TArray<TArray<Byte>>",
       [](IBinaryFormatter& f) {
         f.GetMethodesParametrees().Lire<std::vector<std::vector<uint8_t>>>();
       }},
      {"TArray<set of 0..255>",
       [](IBinaryFormatter& f) {
         f.GetMethodesParametrees().Lire<std::vector<TEnsembleDe<TIntervalle<0, 255>>>>();
       }},
  };
  for (const auto& [nom, lire] : lecteurs) {
    // Negative counts are range errors; 7 bytes, or 7 elements of 4 bytes or more, exceed the
    // 6 bytes left.
    for (int32_t compte : {-1, INT32_MIN, 7, INT32_MAX}) {
      TPossede<TBinaryFormatter> lecteur = FormateurSur(DixOctets(compte));
      try {
        // clang 14 cannot capture a structured binding: captured through an init-capture.
        PlusGrandeAllocation([&, &lire = lire] { lire(Binaire(lecteur)); });
        ADD_FAILURE() << nom << " " << compte << " read";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Erreur de lecture du flux") << nom << " " << compte;
        EXPECT_EQ(e.NomClasse(), compte < 0 ? u"ERangeError" : u"Exception")
            << nom << " " << compte;
      }
      EXPECT_LT(GPlusGrande, 256u) << nom << " " << compte << ": allocated before checking";
      EXPECT_EQ(lecteur->GetFlux().Position(), 4u) << nom << " " << compte;
    }
  }
}

TEST_F(CompteursHostiles, AStreamBlockLongerThanTheBytesLeftLeavesTheTargetUnchanged) {
  TFluxMemoire cible(TBytes{1, 2});
  TPossede<TBinaryFormatter> lecteur = FormateurSur(DixOctets(-1));
  try {
    PlusGrandeAllocation([&] { lecteur->LireContenuFlux(cible); });
    ADD_FAILURE() << "4 GiB announced, 6 bytes left";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
  EXPECT_LT(GPlusGrande, 256u);
  EXPECT_EQ(cible.Octets(), (TBytes{1, 2}));
}

TEST_F(CompteursHostiles, AResultAnnouncingMillionsOfSubResultsFailsOnTheFirstMissingOne) {
  TBytes octets = OctetsHexa("09 00 00 00 54 52 45 53 55 4C 54 41 54 FF FF FF 7F");
  TPossede<TBinaryFormatter> lecteur = FormateurSur(octets);
  try {
    PlusGrandeAllocation([&] { Binaire(lecteur).LireObjet(TFSTout::Classe()); });
    ADD_FAILURE() << "no sub-result follows";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
  EXPECT_LT(GPlusGrande, 256u);
}

}  // namespace
