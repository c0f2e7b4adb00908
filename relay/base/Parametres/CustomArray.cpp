/*
 * Carries the part of a growable array that does not depend on the element type: settings, the
 * size kept beside the count, cloning, storage and trace. Elements are reached by position through
 * the virtual methods of the concrete class. Declaring an array class runs LierMetaInfos, which
 * puts an instantiator and the element type on the class's meta-information and links the element
 * type back to it; Cloner later finds that instantiator to build an array of the same class.
 * Serialiser and Deserialiser go through the same fields in the same order and must change
 * together.
 */
#include "relay/base/Parametres/CustomArray.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "relay/base/Parametres/ArrayOfString.h"

namespace {

// Clears the element type's back link when it goes.
class TAvecMetaInfoTypeElements
    : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeElements> {
 public:
  KZ_CLASSE(TAvecMetaInfoTypeElements, TObjetInterfacable)

  explicit TAvecMetaInfoTypeElements(IPtr<IMetaInfo> AMetaInfo)
      : TImplemente(true), FMetaInfo(std::move(AMetaInfo)) {}
  ~TAvecMetaInfoTypeElements() override {
    // The back link is a raw pointer: left in place, it would dangle if the element type's
    // meta-information outlived the class's.
    if (IPtr<IAvecClasseArray> lien = Supports<IAvecClasseArray>(FMetaInfo))
      lien->SetClasseArray(nullptr);
  }

  IPtr<IMetaInfo> GetMetaInfoTypeElements() override { return FMetaInfo; }
  void SetMetaInfoTypeElements(IPtr<IMetaInfo> AMetaInfo) override {
    FMetaInfo = std::move(AMetaInfo);
  }

 private:
  IPtr<IMetaInfo> FMetaInfo;
};

// The class's meta-information is not counted: it holds the element type's, which holds this.
class TAvecClasseArray : public TImplemente<TObjetInterfacable, IAvecClasseArray> {
 public:
  KZ_CLASSE(TAvecClasseArray, TObjetInterfacable)

  explicit TAvecClasseArray(IMetaInfoClasse* AMetaInfo) : TImplemente(true), FMetaInfo(AMetaInfo) {}

  IMetaInfoClasse* GetClasseArray() override { return FMetaInfo; }
  void SetClasseArray(IMetaInfoClasse* AMetaInfo) override { FMetaInfo = AMetaInfo; }
  void SignalerClasseArray(const TClasse&) override {}

 private:
  IMetaInfoClasse* FMetaInfo;
};

// Keeps a plain function pointer to the class's factory, so that an array can be created from its
// meta-information alone, without knowing its C++ type.
class TInstanciateurArray : public TImplemente<TCustomInstanciateur, IInstanciateurArray> {
 public:
  KZ_CLASSE(TInstanciateurArray, TCustomInstanciateur)

  using TypeFabrique = TCustomArray* (*)(int32_t ATaille, int32_t AIncrementTaille);
  TInstanciateurArray(const TClasse& AClasse, TypeFabrique AFabrique)
      : TImplemente(&AClasse), FFabrique(AFabrique) {}

  TObject* Instancier() override { return FFabrique(0, 100); }
  TPossede<TCustomArray> InstancierArray(int32_t ATaille, int32_t AIncrementTaille) override {
    return TPossede<TCustomArray>(FFabrique(ATaille, AIncrementTaille));
  }

 private:
  TypeFabrique FFabrique;
};

}  // namespace

TCustomArray::TCustomArray(TCreationVirtuelle ACreation, int32_t ATaille, int32_t AIncrementTaille)
    // No element yet: the size is set without asking the concrete class, not built yet.
    : TImplemente(ACreation), FTaille(std::max(ATaille, 0)), FIncrementTaille(AIncrementTaille) {}

// The test is against the count, not the current size, so the size can also go down: with 5
// elements and a size of 20, 8 is taken and 5 is ignored.
void TCustomArray::SetTaille(int32_t ATaille) {
  if (ATaille > GetNombreElements()) FTaille = ATaille;
}

void TCustomArray::PreparerInsertion() {
  const int32_t nombre = GetNombreElements();
  if (FTaille > nombre) return;
  // Added in 64 bits so that a count near INT32_MAX cannot overflow before the cap applies. With
  // 100 elements and a size of 100, an increment of 100 gives 200 and an increment of 0 gives 101.
  const int64_t taille = int64_t{nombre} + std::max(FIncrementTaille, 1);
  FTaille = static_cast<int32_t>(std::min<int64_t>(taille, INT32_MAX));
}

void TCustomArray::LierMetaInfos(const IPtr<IMetaInfoClasse>& AMetaInfoClasse,
                                 const TClasse& AClasse, IPtr<IMetaInfo> ATypeElements,
                                 TypeFabriqueArray AFabrique) {
  const auto instanciateur =
      CreerReference<IAvecConteneur, TInstanciateurArray>(AClasse, AFabrique);
  AMetaInfoClasse->AjouterInterfaceDeleguee(IInstanciateurArray::IID, instanciateur.get());
  const auto avecType = CreerReference<IAvecConteneur, TAvecMetaInfoTypeElements>(ATypeElements);
  AMetaInfoClasse->AjouterInterfaceDeleguee(IAvecMetaInfoTypeElements::IID, avecType.get());
  // The first array class of an element type takes the else branch; a second one finds the link
  // already there and only signals itself, so GetClasseArray keeps answering the first.
  if (IPtr<IAvecClasseArray> lien = Supports<IAvecClasseArray>(ATypeElements)) {
    lien->SignalerClasseArray(AClasse);
  } else {
    const auto avecClasse = CreerReference<IAvecConteneur, TAvecClasseArray>(AMetaInfoClasse.get());
    ATypeElements->AjouterInterfaceDeleguee(IAvecClasseArray::IID, avecClasse.get());
  }
}

void TCustomArray::Vider() {
  // Elements are released while the count still covers them, because LibererElement works by
  // position. FTaille keeps its value.
  for (int32_t i = 0; i < GetNombreElements(); ++i) LibererElement(i);
  SetNombreElements(0);
}

void TCustomArray::Assigner(TCustomArray& ASource) {
  // Without this test, assigning an array to itself would empty it.
  if (&ASource == this) return;
  // The old elements go before FLibererElements changes, so they are released under the setting
  // they were held with. FTaille is not copied.
  Vider();
  FIncrementTaille = ASource.FIncrementTaille;
  FLibererElements = ASource.FLibererElements;
  FTrie = ASource.FTrie;
  FModeComparaison = ASource.FModeComparaison;
  FParamComparaison = ASource.FParamComparaison;
  FToujoursTrie = ASource.FToujoursTrie;
  FDoublonsAutorises = ASource.FDoublonsAutorises;
}

TPossede<TCustomArray> TCustomArray::Cloner() {
  // GetMetaInfoClasse is virtual, so the instantiator is the one of the real class. The increment
  // of 100 is provisional: Assigner replaces it with this array's.
  TPossede<TCustomArray> copie =
      As<IInstanciateurArray>(GetMetaInfoClasse())->InstancierArray(0, 100);
  copie->Assigner(*this);
  return copie;
}

void TCustomArray::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier32(FTaille);
  AFormateur.EcrireEntier32(FIncrementTaille);
  AFormateur.EcrireBooleen(FLibererElements);
  AFormateur.EcrireBooleen(FTrie);
  AFormateur.EcrireEntier32(FModeComparaison);
  AFormateur.EcrireObjetInterface(FParamComparaison.get(), AFormat);
  AFormateur.EcrireBooleen(FToujoursTrie);
  AFormateur.EcrireBooleen(FDoublonsAutorises);
  const int32_t nombre = GetNombreElements();
  // The count comes just before the elements, so that the reader can check it and make room before
  // reading the first one.
  AFormateur.EcrireEntier32(nombre);
  for (int32_t i = 0; i < nombre; ++i) SerialiserElement(i, AFormateur, AFormat);
}

void TCustomArray::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Vider();
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Vider leaves the old size, and SetTaille ignores a value not above the count, now 0. Without
  // this reset, a stored size of 0 would leave the previous size in place.
  FTaille = 0;
  SetTaille(AFormateur.LireEntier32());
  FIncrementTaille = AFormateur.LireEntier32();
  FLibererElements = AFormateur.LireBooleen();
  FTrie = AFormateur.LireBooleen();
  FModeComparaison = AFormateur.LireEntier32();
  FParamComparaison = AFormateur.LireObjetInterface(AFormat);
  FToujoursTrie = AFormateur.LireBooleen();
  FDoublonsAutorises = AFormateur.LireBooleen();
  const int32_t nombre = AFormateur.LireEntier32();
  // With a minimum of 4 bytes, as for strings, a count of 1000 needs at least 4000 bytes left.
  VerifierNombreLu(AFormateur, nombre, OctetsMinimumElement());
  SetNombreElements(nombre);
  // Restores the rule that the size is at least the count: a stored size of 10 with 12 elements
  // becomes 12.
  AjusterTaille();
  for (int32_t i = 0; i < nombre; ++i) DeserialiserElement(i, AFormateur, AFormat);
}

// A labelled form with its own field order and the class name added, which Deserialiser cannot
// read back.
void TCustomArray::SerialiserPourTrace(IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
  const auto entier = [&](StringView ANom, int32_t AValeur) {
    EcrireElementTrace(AFormateur, ANom, [&] { AFormateur.EcrireEntier32(AValeur); });
  };
  const auto booleen = [&](StringView ANom, bool AValeur) {
    EcrireElementTrace(AFormateur, ANom, [&] { AFormateur.EcrireBooleen(AValeur); });
  };
  entier(u"NombreElements", GetNombreElements());
  entier(u"Taille", FTaille);
  entier(u"IncrementTaille", FIncrementTaille);
  booleen(u"LibererElements", FLibererElements);
  booleen(u"Trie", FTrie);
  entier(u"ModeComparaison", FModeComparaison);
  booleen(u"ToujoursTrie", FToujoursTrie);
  booleen(u"DoublonsAutorises", FDoublonsAutorises);
  EcrireElementTrace(AFormateur, u"ParamComparaison",
                     [&] { AFormateur.EcrireObjetInterface(FParamComparaison.get(), AFormat); });
  EcrireElementTrace(AFormateur, u"Elements", [&] {
    for (int32_t i = 0; i < GetNombreElements(); ++i) {
      EcrireElementTrace(AFormateur, u"Element " + DepuisUtf8(std::to_string(i)),
                         [&] { SerialiserElement(i, AFormateur, AFormat); });
    }
  });
}

// The interfaces are named before TArrayOfString is declared, since LierMetaInfos works with them
// during that declaration.
void EnregistrerMetaInfoArrays() {
  TSingletonMetaInfo::GetMetaInfo(IInstanciateurArray::IID, u"IInstanciateurArray");
  TSingletonMetaInfo::GetMetaInfo(IAvecMetaInfoTypeElements::IID, u"IAvecMetaInfoTypeElements");
  TSingletonMetaInfo::GetMetaInfo(IAvecClasseArray::IID, u"IAvecClasseArray");
  TArrayOfString::DeclarerMetaInfoClasse();
}
