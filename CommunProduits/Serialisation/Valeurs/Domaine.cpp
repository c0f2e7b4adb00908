#include "CommunProduits/Serialisation/Valeurs/Domaine.h"

#include "CommunProduits/Serialisation/Formateur.h"

namespace {

constexpr int32_t kDernierCycle = 208;

bool BitsEtendus(const TypeDomaine& ADomaine) {
  return (ADomaine.Valeur[1] | ADomaine.Valeur[2] | ADomaine.Valeur[3]) != 0;
}

}  // namespace

bool TypeDomaine::ContientCycle(int32_t ACycle) const {
  if (ACycle < 1 || ACycle > kDernierCycle) return false;
  return (Valeur[static_cast<size_t>(ACycle / 64)] >> (ACycle % 64)) & 1;
}

void TypeDomaine::InclureCycle(int32_t ACycle) {
  if (ACycle >= 1 && ACycle <= kDernierCycle)
    Valeur[static_cast<size_t>(ACycle / 64)] |= uint64_t{1} << (ACycle % 64);
}

void TypeDomaine::SetMarqueEtendue(bool AMarque) {
  Valeur[0] = AMarque ? Valeur[0] | 1 : Valeur[0] & ~uint64_t{1};
}

TypeNumsCycles TypeDomaine::Cycles() const {
  TypeNumsCycles cycles;
  for (int32_t n = 1; n <= kDernierCycle; ++n)
    if (ContientCycle(n)) cycles.Inclure({static_cast<uint8_t>(n)});
  return cycles;
}

void TypeDomaine::SetCycles(const TypeNumsCycles& ACycles) {
  const bool marque = MarqueEtendue();
  Valeur = {};
  SetMarqueEtendue(marque);
  for (int32_t n = 1; n <= kDernierCycle; ++n)
    if (ACycles.Contient({static_cast<uint8_t>(n)})) InclureCycle(n);
}

TypeNumsCycles62 TypeDomaine::Cycles62() const {
  TypeNumsCycles62 cycles;
  for (int32_t n = 1; n <= 62; ++n)
    if (ContientCycle(n)) cycles.Inclure({static_cast<uint8_t>(n)});
  return cycles;
}

void TypeDomaine::SetCycles62(const TypeNumsCycles62& ACycles) {
  Valeur[0] &= 1 | uint64_t{1} << 63;
  for (int32_t n = 1; n <= 62; ++n)
    if (ACycles.Contient({static_cast<uint8_t>(n)})) InclureCycle(n);
}

int TypeDomaine::Comparer(const TypeDomaine& A, const TypeDomaine& B) {
  for (size_t mot = 3; mot > 0; --mot)
    if (A.Valeur[mot] != B.Valeur[mot]) return A.Valeur[mot] < B.Valeur[mot] ? -1 : 1;
  const uint64_t a = A.Valeur[0] & ~uint64_t{1};
  const uint64_t b = B.Valeur[0] & ~uint64_t{1};
  return a < b ? -1 : (a > b ? 1 : 0);
}

String TypeDomaine::ToString() const {
  String texte = u"[";
  const auto nombre = [](int32_t ANombre) { return DepuisLatin1(std::to_string(ANombre)); };
  for (int32_t n = 1; n <= kDernierCycle; ++n) {
    if (!ContientCycle(n)) continue;
    int32_t fin = n;
    while (fin < kDernierCycle && ContientCycle(fin + 1)) ++fin;
    if (texte.size() > 1) texte += u',';
    texte += nombre(n);
    if (fin > n) texte += u".." + nombre(fin);
    n = fin;
  }
  return texte + u"]";
}

void TypeDomaine::Serialiser(IFormatter& AFormateur) const {
  const bool etendu = MarqueEtendue() || BitsEtendus(*this);
  AFormateur.EcrireNaturel64(etendu ? Valeur[0] | 1 : Valeur[0]);
  if (etendu)
    for (size_t mot = 1; mot < 4; ++mot) AFormateur.EcrireNaturel64(Valeur[mot]);
}

void TypeDomaine::Deserialiser(IFormatter& AFormateur) {
  Valeur = {AFormateur.LireNaturel64(), 0, 0, 0};
  if (MarqueEtendue())
    for (size_t mot = 1; mot < 4; ++mot) Valeur[mot] = AFormateur.LireNaturel64();
}

IPtr<IComparateurNonType> TComparerDomaine::GetComparateur() const {
  return CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(
      [](const void* A, const void* B) {
        return TypeDomaine::Comparer(*static_cast<const TypeDomaine*>(A),
                                     *static_cast<const TypeDomaine*>(B));
      });
}

TSerialiseur_ TSerializerDomaine::GetSerialiseur() const {
  return [](bool AMode, void* AContenu, IFormatter& AFormateur) {
    if (AMode)
      static_cast<TypeDomaine*>(AContenu)->Deserialiser(AFormateur);
    else
      static_cast<const TypeDomaine*>(AContenu)->Serialiser(AFormateur);
  };
}

String TStringReprDomaine::ToStringRepr(const void* AContenu) const {
  return static_cast<const TypeDomaine*>(AContenu)->ToString();
}
