#include "CommunProduits/Serialisation/Descriptions/SerialisateurAuto.h"

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "CommunProduits/Serialisation/Descriptions/SerialisateurRecord.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTableaux.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

namespace {

[[noreturn]] void TypeNonSerialisable(const TTypeInfo& AType) {
  throw Exception(u"Type non sérialisable automatiquement : " + String(AType.Nom));
}

// Raw values of 1 to 32 bytes (the largest set), moved as bytes.
constexpr size_t kTailleBruteMax = 32;

template <size_t... N>
constexpr std::array<const TOperationsValeur*, sizeof...(N)> OperationsOctets(
    std::index_sequence<N...>) {
  return {&KOperationsValeur<std::array<uint8_t, N + 1>>...};
}
constexpr auto kOperationsOctets = OperationsOctets(std::make_index_sequence<kTailleBruteMax>());

const TOperationsValeur& OperationsBrutes(const TTypeInfo& AType) {
  if (AType.Taille < 1 || AType.Taille > kTailleBruteMax) TypeNonSerialisable(AType);
  return *kOperationsOctets[AType.Taille - 1];
}

// A nested record or a dynamic array is known here only by its description: its serialiser works
// on the enclosing record's memory (the record's fields are referenced, never copied), so the
// value its container holds of its own is bare storage that nothing reads. One per size.
[[noreturn]] void ValeurSansOperations(void*, void*) { std::terminate(); }

const TOperationsValeur& OperationsStockage(uint32_t ATaille) {
  static std::mutex verrou;
  static std::map<uint32_t, TOperationsValeur> operations;
  const std::scoped_lock garde(verrou);
  auto [position, nouveau] = operations.try_emplace(ATaille);
  if (nouveau)
    position->second = {ATaille,
                        alignof(std::max_align_t),
                        [](void*) {},
                        [](void*) {},
                        nullptr,
                        &ValeurSansOperations,
                        [](void*) { std::terminate(); }};
  return position->second;
}

IPtr<ISerialisateurParametre> Creer(const TTypeInfo& AType, const TOperationsValeur& AOperations,
                                    IFournisseurSerialisateursTypes* AFournisseur);

const TOperationsValeur& OperationsChamp(const TTypeInfo& AType) {
  if (&AType == &TypeInfoDe<TGUID>()) return KOperationsValeur<TGUID>;
  switch (AType.Genre) {
    case TypeGenre::tkRecord:
    case TypeGenre::tkDynArray:
      return OperationsStockage(AType.Taille);
    case TypeGenre::tkUString:
      return KOperationsValeur<String>;
    default:
      return OperationsBrutes(AType);
  }
}

IPtr<ISerialisateurParametre> CreerChamp(const TTypeInfo& AType,
                                         IFournisseurSerialisateursTypes* AFournisseur) {
  return Creer(AType, OperationsChamp(AType), AFournisseur);
}

IPtr<ISerialisateurParametre> CreerRecord(const TTypeInfo& AType,
                                          const TOperationsValeur& AOperations,
                                          IFournisseurSerialisateursTypes* AFournisseur) {
  if (AType.Champs.empty()) TypeNonSerialisable(AType);
  auto record = CreerReference<TSerialisateurParametreRecord>(AOperations);
  for (const TChampDecrit& champ : AType.Champs)
    record->AjouterChamp(String(champ.Nom), CreerChamp(champ.Type(), AFournisseur), champ.Adresse);
  record->CalculerDisposition();
  return record;
}

IPtr<ISerialisateurParametre> Creer(const TTypeInfo& AType, const TOperationsValeur& AOperations,
                                    IFournisseurSerialisateursTypes* AFournisseur) {
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propre = AFournisseur->SerialisateurPourType(AType))
      return propre;
  const auto taille = static_cast<int32_t>(AType.Taille);
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
    case TypeGenre::tkInt64:
    case TypeGenre::tkChar:
    case TypeGenre::tkWChar:
    case TypeGenre::tkEnumeration:
      return CreerReference<TSerialisateurParametreRaw>(taille, -1, AOperations,
                                                        &AType == &TypeInfoDe<bool>());
    case TypeGenre::tkSet:
      return CreerReference<TSerialisateurParametreRaw>(taille, 1, AOperations);
    case TypeGenre::tkFloat:
      return CreerReference<TSerialisateurParametreFlottant>(taille, -1, AOperations);
    case TypeGenre::tkUString:
      return CreerReference<TSerialisateurParametreString>();
    case TypeGenre::tkRecord:
      if (&AType == &TypeInfoDe<TGUID>()) return ChoisirSerialisateur<TGUID>(nullptr);
      return CreerRecord(AType, AOperations, AFournisseur);
    case TypeGenre::tkDynArray: {
      if (!AType.Element || !AType.Tableau) TypeNonSerialisable(AType);
      const TTypeInfo& element = AType.Element();
      auto tableau = CreerReference<TSerialisateurParametreTableauDynamique>(
          AOperations, *AType.Tableau, static_cast<size_t>(element.Taille));
      tableau->SetSerialisateurElements(CreerChamp(element, AFournisseur));
      return tableau;
    }
    default:
      TypeNonSerialisable(AType);
  }
}

}  // namespace

IPtr<ISerialisateurParametre> CreerSerialisateurAuto(
    const TTypeInfo& AType, const TOperationsValeur& AOperations,
    IFournisseurSerialisateursTypes* AFournisseur) {
  return Creer(AType, AOperations, AFournisseur);
}
