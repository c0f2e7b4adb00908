// Counts read from outside never size anything before they are checked against the bytes left:
// the largest allocation made while reading a hostile count is watched.

#include <gtest/gtest.h>

#include <cstring>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"
#include "tests/CommunProduits/Serialisation/Descriptions/InterfacesTest.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/MesureAllocations.h"

namespace {

TMesureAllocations GMesure;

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
        PlusGrandeAllocation(GMesure, [&, &lire = lire] { lire(Binaire(lecteur)); });
        ADD_FAILURE() << nom << " " << compte << " read";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Erreur de lecture du flux") << nom << " " << compte;
        EXPECT_EQ(e.NomClasse(), compte < 0 ? u"ERangeError" : u"Exception")
            << nom << " " << compte;
      }
      EXPECT_LT(GMesure.PlusGrande, 256u) << nom << " " << compte << ": allocated before checking";
      EXPECT_EQ(lecteur->GetFlux().Position(), 4u) << nom << " " << compte;
    }
  }
}

TEST_F(CompteursHostiles, AStreamBlockLongerThanTheBytesLeftLeavesTheTargetUnchanged) {
  TFluxMemoire cible(TBytes{1, 2});
  TPossede<TBinaryFormatter> lecteur = FormateurSur(DixOctets(-1));
  try {
    PlusGrandeAllocation(GMesure, [&] { lecteur->LireContenuFlux(cible); });
    ADD_FAILURE() << "4 GiB announced, 6 bytes left";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
  EXPECT_LT(GMesure.PlusGrande, 256u);
  EXPECT_EQ(cible.Octets(), (TBytes{1, 2}));
}

TEST_F(CompteursHostiles, AResultAnnouncingMillionsOfSubResultsFailsOnTheFirstMissingOne) {
  TBytes octets = OctetsHexa("09 00 00 00 54 52 45 53 55 4C 54 41 54 FF FF FF 7F");
  TPossede<TBinaryFormatter> lecteur = FormateurSur(octets);
  try {
    PlusGrandeAllocation(GMesure, [&] { Binaire(lecteur).LireObjet(TFSTout::Classe()); });
    ADD_FAILURE() << "no sub-result follows";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
  EXPECT_LT(GMesure.PlusGrande, 256u);
}

// A message of the budget table: a 32-bit count, then the same element up to kTailleMessage
// bytes. The budget is proportional to the message, so 1 MiB shows what the 64 MiB cap would.
constexpr size_t kTailleMessage = 1 << 20;
// The error raised holds its own message.
constexpr uint64_t kTailleErreur = 256;
constexpr uint64_t kBudget = kFacteurBudgetLecture * kTailleMessage + kMargeBudgetLecture;

TBytes Repete(size_t AEnTete, TBytes AElement) {
  TBytes octets;
  octets.reserve(kTailleMessage);
  const size_t nombre = (kTailleMessage - AEnTete - 4) / AElement.size();
  const auto compte = static_cast<int32_t>(nombre);
  octets.resize(AEnTete);
  octets.insert(octets.end(), reinterpret_cast<const uint8_t*>(&compte),
                reinterpret_cast<const uint8_t*>(&compte) + 4);
  for (size_t i = 0; i < nombre; ++i) octets.insert(octets.end(), AElement.begin(), AElement.end());
  octets.resize(kTailleMessage);
  return octets;
}

// A string of ALongueur letters.
TBytes Chaine(uint8_t ALongueur) {
  TBytes octets{ALongueur, 0, 0, 0};
  octets.insert(octets.end(), ALongueur, 'a');
  return octets;
}

TBytes Concatener(TBytes AAvant, const TBytes& AApres) {
  AAvant.insert(AAvant.end(), AApres.begin(), AApres.end());
  return AAvant;
}

// A result holding empty sub-results, each its class name and a zero count.
TBytes ResultatDeSousResultats() {
  const TBytes nom = OctetsHexa("09 00 00 00 54 52 45 53 55 4C 54 41 54");
  TBytes octets = Repete(nom.size(), Concatener(nom, {0, 0, 0, 0}));
  std::copy(nom.begin(), nom.end(), octets.begin());
  return octets;
}

class BudgetLecture : public TTestObjets {};

TEST_F(BudgetLecture, AHostileMessageAllocatesAtMostItsBudgetAndALegitimateOneReads) {
  using namespace InterfacesTest;
  const auto parametre = [](IPtr<ISerialisateurParametre> ASerialisateur) {
    return [ASerialisateur](IBinaryFormatter& f) {
      TConteneurParametre* conteneur = ASerialisateur->CreerConteneur(u"P");
      try {
        ASerialisateur->Deserialiser(*conteneur, f, TFSTout::Classe(), false);
      } catch (...) {
        ASerialisateur->LibererConteneur(conteneur, true);
        throw;
      }
      ASerialisateur->LibererConteneur(conteneur, true);
    };
  };
  const struct {
    const char* Forme;
    TBytes Message;
    std::function<void(IBinaryFormatter&)> Lire;
    bool Refuse;
  } cas[] = {
      // 32 bytes of string object per 4 bytes: 8 times the message.
      {"TArray<string> of empty strings", Repete(0, Chaine(0)),
       [](IBinaryFormatter& f) { f.GetMethodesParametrees().Lire<std::vector<String>>(); }, true},
      // 32 + 18 bytes per 12: just over 4 times, refused on the way.
      {"TArray<string> of 8 letters", Repete(0, Chaine(8)),
       [](IBinaryFormatter& f) { f.GetMethodesParametrees().Lire<std::vector<String>>(); }, true},
      {"TArray<string> of 16 letters", Repete(0, Chaine(16)),
       [](IBinaryFormatter& f) { f.GetMethodesParametrees().Lire<std::vector<String>>(); }, false},
      {"one string of the whole message", Repete(0, {'a'}),
       [](IBinaryFormatter& f) { f.LireChaine(); }, false},
      {"one byte block of the whole message", Repete(0, {1}),
       [](IBinaryFormatter& f) { f.LireOctets(); }, false},
      {"TArray<TArray<Byte>> of empty arrays", Repete(0, {0, 0, 0, 0}),
       [](IBinaryFormatter& f) {
         f.GetMethodesParametrees().Lire<std::vector<std::vector<uint8_t>>>();
       },
       true},
      {"TArray<TArray<Byte>> of one byte", Repete(0, {1, 0, 0, 0, 7}),
       [](IBinaryFormatter& f) {
         f.GetMethodesParametrees().Lire<std::vector<std::vector<uint8_t>>>();
       },
       true},
      {"TArray<Integer>", Repete(0, {1, 0, 0, 0}),
       [](IBinaryFormatter& f) { f.LireTableauEntiers(); }, false},
      // Two strings and three integers: 80 bytes per 20 at the least.
      {"parameter TArray<TypeFiche> of empty names", Repete(0, TBytes(20, 0)),
       parametre(SerialisateurDe<std::vector<TypeFiche>>()), false},
      {"parameter TArray<string> of empty strings", Repete(0, Chaine(0)),
       parametre(SerialisateurDe<std::vector<String>>()), true},
      {"object holding empty sub-results", ResultatDeSousResultats(),
       [](IBinaryFormatter& f) { f.LireObjet(TFSTout::Classe()); }, true},
      {"interface holding empty sub-results", ResultatDeSousResultats(),
       [](IBinaryFormatter& f) { f.LireObjetInterface(TFSTout::Classe()); }, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Forme);
    ASSERT_EQ(c.Message.size(), kTailleMessage);
    TPossede<TBinaryFormatter> lecteur = FormateurSur(c.Message);
    try {
      MesurerAllocations(GMesure, [&] { c.Lire(Binaire(lecteur)); });
      EXPECT_FALSE(c.Refuse) << "read";
    } catch (const Exception& e) {
      EXPECT_TRUE(c.Refuse) << EnUtf8(e.Message());
      EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
    }
    EXPECT_LE(GMesure.Pic, kBudget + kTailleErreur)
        << GMesure.Pic * 100 / kTailleMessage << " % of the message";
  }
}

}  // namespace
