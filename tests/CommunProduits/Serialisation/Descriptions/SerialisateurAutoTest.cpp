#include "CommunProduits/Serialisation/Descriptions/SerialisateurAuto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"

namespace SerialisateurAutoTest {

enum class TypeCouleurAuto : uint8_t { caRouge, caVert, caBleu };
KZ_DECRIRE_ENUMERATION(TypeCouleurAuto, caRouge, caVert, caBleu)

struct TypePointAuto {
  int16_t X = 0;
  String Nom;
  bool operator==(const TypePointAuto&) const = default;
};
KZ_DECRIRE_ENREGISTREMENT(TypePointAuto, KZ_CHAMP(X), KZ_CHAMP(Nom))

struct TypeFicheAuto {
  uint8_t Octet = 0;
  uint16_t Mot = 0;
  int32_t Entier = 0;
  int64_t Long = 0;
  bool Drapeau = false;
  TypeCouleurAuto Couleur = TypeCouleurAuto::caRouge;
  TEnsembleDe<TypeCouleurAuto> Couleurs;
  double Reel = 0;
  String Texte;
  TGUID Guid{};
  std::vector<int16_t> Nombres;
  std::vector<TypePointAuto> Points;
  TypePointAuto Point;
  bool operator==(const TypeFicheAuto&) const = default;
};
KZ_DECRIRE_ENREGISTREMENT(TypeFicheAuto, KZ_CHAMP(Octet), KZ_CHAMP(Mot), KZ_CHAMP(Entier),
                          KZ_CHAMP(Long), KZ_CHAMP(Drapeau), KZ_CHAMP(Couleur), KZ_CHAMP(Couleurs),
                          KZ_CHAMP(Reel), KZ_CHAMP(Texte), KZ_CHAMP(Guid), KZ_CHAMP(Nombres),
                          KZ_CHAMP(Points), KZ_CHAMP(Point))

struct TypeClasseAuto {
  int32_t Numero = 0;
  const TClasse* Classe = nullptr;
};
KZ_DECRIRE_ENREGISTREMENT(TypeClasseAuto, KZ_CHAMP(Numero), KZ_CHAMP(Classe))

// A C++ value written and read through a serialiser built for it.
template <class T>
class TValeurAuto {
 public:
  explicit TValeurAuto(IFournisseurSerialisateursTypes* AFournisseur = nullptr)
      : FSerialisateur(CreerSerialisateurAuto<T>(AFournisseur)),
        FConteneur(FSerialisateur->CreerConteneur(u"V")) {}
  ~TValeurAuto() { FSerialisateur->LibererConteneur(FConteneur, true); }

  T& Valeur() { return *static_cast<T*>(FConteneur->AdresseValeur()); }
  std::string Ecrire() {
    return HexaEcrit([&](IFormatter& AFormateur) {
      FSerialisateur->Serialiser(*FConteneur, AFormateur, TFSTout::Classe(), false);
    });
  }
  void Lire(const std::string& AHexa) {
    TPossede<TBinaryFormatter> formateur = FormateurSur(OctetsHexa(AHexa));
    FSerialisateur->Deserialiser(*FConteneur, Binaire(formateur), TFSTout::Classe(), false);
  }

 private:
  IPtr<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FConteneur;
};

// Notes every type it is asked for; writes Words on one byte; forbids TypePointAuto.
class TFournisseurEssai : public IFournisseurSerialisateursTypes {
 public:
  IPtr<ISerialisateurParametre> SerialisateurPourType(const TTypeInfo& AType) override {
    Demandes.emplace_back(AType.Nom);
    if (&AType == &TypeInfoDe<uint16_t>())
      return CreerReference<TSerialisateurParametreRaw>(1, -1, KOperationsValeur<uint16_t>);
    if (Interdire && &AType == &TypeInfoDe<TypePointAuto>())
      throw Exception(u"Type interdit dans une structure de ce genre");
    return nullptr;
  }

  std::vector<String> Demandes;
  bool Interdire = false;
};

TypeFicheAuto FicheEssai() {
  TypeFicheAuto fiche;
  fiche.Octet = 0x01;
  fiche.Mot = 0x0102;
  fiche.Entier = 0x01020304;
  fiche.Long = -2;
  fiche.Drapeau = true;
  fiche.Couleur = TypeCouleurAuto::caBleu;
  fiche.Couleurs = {TypeCouleurAuto::caRouge, TypeCouleurAuto::caBleu};
  fiche.Reel = 1.0;
  fiche.Texte = u"é";
  fiche.Guid = TGUID("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  fiche.Nombres = {1, -1};
  fiche.Points = {{3, u"a"}};
  fiche.Point = {4, u""};
  return fiche;
}

constexpr char kFicheHexa[] =
    "01 02 01 04 03 02 01 FE FF FF FF FF FF FF FF 01 02 05 00 00 00 00 00 00 F0 3F "
    "02 00 00 00 C3 A9 33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF "
    "02 00 00 00 01 00 FF FF 01 00 00 00 03 00 01 00 00 00 61 04 00 00 00 00 00";

class SerialisateurAuto : public TTestDescriptions {};

TEST_F(SerialisateurAuto, EachKindHasItsStoredFormAndReadsBackEqual) {
  TValeurAuto<TypeFicheAuto> ecrite;
  ecrite.Valeur() = FicheEssai();
  EXPECT_EQ(ecrite.Ecrire(), kFicheHexa);

  TValeurAuto<TypeFicheAuto> lue;
  lue.Lire(kFicheHexa);
  EXPECT_EQ(lue.Valeur(), FicheEssai());
}

TEST_F(SerialisateurAuto, TheProviderIsAskedForEveryTypeFirstAndWins) {
  TFournisseurEssai fournisseur;
  TValeurAuto<TypeFicheAuto> valeur(&fournisseur);
  valeur.Valeur() = FicheEssai();
  EXPECT_EQ(valeur.Ecrire().substr(0, 12), "01 02 04 03 ");
  EXPECT_EQ(fournisseur.Demandes.front(), u"TypeFicheAuto");
  for (const char16_t* nom : {u"TypeCouleurAuto", u"TArray<SmallInt>", u"SmallInt",
                              u"TArray<TypePointAuto>", u"TypePointAuto", u"TGUID"})
    EXPECT_GT(std::count(fournisseur.Demandes.begin(), fournisseur.Demandes.end(), nom), 0);

  fournisseur.Interdire = true;
  EXPECT_THROW(
      {
        try {
          TValeurAuto<TypeFicheAuto> interdite(&fournisseur);
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), u"Type interdit dans une structure de ce genre");
          throw;
        }
      },
      Exception);
}

TEST_F(SerialisateurAuto, AKindWithoutStoredFormIsRefusedWhileBuilding) {
  try {
    TValeurAuto<TypeClasseAuto> valeur;
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Type non sérialisable automatiquement : TClass");
  }
}

// Counts read are bounded by the bytes left, inside nested arrays too.
TEST_F(SerialisateurAuto, ACountPastTheBytesLeftIsAReadError) {
  const std::string avantNombres = std::string(kFicheHexa).substr(0, 48 * 3);
  for (const std::string& hostile :
       {avantNombres + "FF FF FF 7F 01 00", avantNombres + "02 00 00 00 01 00",
        avantNombres + "00 00 00 00 FF FF FF 0F 03 00"}) {
    TValeurAuto<TypeFicheAuto> valeur;
    EXPECT_THROW(valeur.Lire(hostile), Exception) << hostile;
  }
}

}  // namespace SerialisateurAutoTest
