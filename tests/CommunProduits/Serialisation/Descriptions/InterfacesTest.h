#pragma once

// The interfaces and types of the tests, the benchmarks and the fuzz target: every row of the
// table of parameter types, in, const, var, out, in place and null.

#include <array>
#include <span>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

namespace InterfacesTest {

enum TypeCouleur : uint8_t { Rouge, Vert, Bleu };
KZ_DECRIRE_ENUMERATION(TypeCouleur, Rouge, Vert, Bleu)
using TypeCouleurs = TEnsembleDe<TypeCouleur>;

// Three 1-byte fields: 3 bytes on the platform.
struct TypeTrois {
  uint8_t A = 0;
  uint8_t B = 0;
  uint8_t C = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeTrois, 3, (A, 0), (B, 1), (C, 2))

// Two strings and three integers: 8 + 8 + 3 x 4, rounded to 8.
struct TypeFiche {
  String Nom;
  String Prenom;
  int32_t Age = 0;
  int32_t Taille = 0;
  int32_t Poids = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeFiche, 32, (Nom, 0), (Prenom, 8), (Age, 16), (Taille, 20),
                            (Poids, 24))

using TypeOctets3 = std::array<uint8_t, 3>;

// A serialisable object that counts the live ones.
class TObjetTest : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TObjetTest, TObjetSerialisable)
  explicit TObjetTest(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) { ++Vivantes; }
  explicit TObjetTest(int32_t AValeur) : TObjetSerialisable({false}), Valeur(AValeur) {
    ++Vivantes;
  }
  ~TObjetTest() override { --Vivantes; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireEntier(Valeur);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    Valeur = AFormateur.LireEntier();
  }

  int32_t Valeur = 0;
  static inline int Vivantes = 0;
};

KZ_INTERFACE_INVOCABLE(IRappel, "{6B1E2B51-4C7A-4E0B-9D55-0A3F1C2D4E01}", IInterface,
                       (GetValeur, int32_t));

// A serialisable implementation of IRappel, counted like the probe.
class TRappelTest : public TImplemente<TObjetSerialisable, IRappel> {
 public:
  KZ_OBJET_SERIALISABLE(TRappelTest, TObjetSerialisable)
  explicit TRappelTest(TCreationVirtuelle) : TImplemente(TCreationVirtuelle{true}) { ++Vivants; }
  explicit TRappelTest(int32_t AValeur) : TRappelTest(TCreationVirtuelle{true}) {
    Valeur = AValeur;
  }
  ~TRappelTest() override { --Vivants; }

  int32_t GetValeur() override { return Valeur; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireEntier(Valeur);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    Valeur = AFormateur.LireEntier();
  }

  int32_t Valeur = 0;
  static inline int Vivants = 0;
};

KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurServiceTest, EExceptionSerialisable);

KZ_INTERFACE_INVOCABLE(
    IServiceTest, "{0F7A3C10-2B64-4E8D-A1C3-5D9E7B2F4A60}", IInterface, (Vider, void),
    (Melanger, int32_t, (Valeur, int32_t, A), (Var, int32_t, B), (Out, String, C)),
    (Scalaires, double, (Valeur, bool, ABooleen), (Valeur, int8_t, AEntier8),
     (Valeur, uint16_t, ANaturel16), (Valeur, char16_t, ACaractere),
     (Valeur, TypeCouleur, ACouleur), (Valeur, int64_t, AEntier64), (Valeur, float, ASimple),
     (Const, TDateTime, ADate), (Valeur, TypeCouleurs, ACouleurs)),
    (Chaines, String, (Const, String, ATexte), (Var, String, AModifie),
     (Out, std::vector<int32_t>, ATableau)),
    (Enregistrements, TypeFiche, (Const, TypeFiche, AFiche), (Var, TypeTrois, ATrois),
     (Valeur, TGUID, AGuid), (Const, TypeOctets3, AOctets)),
    (Ouverts, int32_t, (Const, std::span<int32_t>, AValeurs), (Var, std::span<String>, ATextes)),
    (Objets, TObjetTest*, (Valeur, TObjetTest*, AEnPlace), (Const, TObjetTest*, AConstante),
     (Var, TObjetTest*, AModifie), (Out, TObjetTest*, ASortie)),
    (Interfaces, IPtr<IRappel>, (Valeur, IPtr<IRappel>, AEnPlace),
     (Const, IPtr<IRappel>, AConstante), (Out, IPtr<IRappel>, ASortie)),
    (Tableaux, void, (Var, std::vector<String>, ATextes), (Var, std::vector<TypeFiche>, AFiches)),
    (Lever, void, (Const, String, AMessage)));

// Three methods, and an interface that extends it.
KZ_INTERFACE_INVOCABLE(IBaseTrois, "{3C2E8A41-77D0-4B6A-9E12-6F0A1B2C3D40}", IInterface, (Un, void),
                       (Deux, void), (Trois, void));
KZ_INTERFACE_INVOCABLE(IDerivee, "{3C2E8A41-77D0-4B6A-9E12-6F0A1B2C3D41}", IBaseTrois,
                       (Quatre, int32_t, (Valeur, int32_t, A)));

}  // namespace InterfacesTest
