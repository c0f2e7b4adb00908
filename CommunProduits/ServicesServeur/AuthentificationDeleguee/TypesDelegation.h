#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// What the settings of delegated authentication learn from their providers' documents.

// The outcome of the last contact with a provider's published document.
enum TypeStatutContactServeur : uint8_t { scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur };
KZ_DECRIRE_ENUMERATION(TypeStatutContactServeur, scs_Inconnu, scs_Contacte, scs_EnCours, scs_Erreur)

// One claim offered by an identity provider.
struct TypeClaim {
  String Uri;
  String Description;

  friend bool operator==(const TypeClaim&, const TypeClaim&) = default;
};

// Sorted by description in the order of UTF-16 code units; equal descriptions keep their order.
void TrierClaimsParDescription(std::vector<TypeClaim>& AClaims);

// The same values with the same counts, in any order.
bool MemesValeurs(const std::vector<String>& A, const std::vector<String>& B);

// A local copy's file name: AFormat's "%s" filled with the identifier in its registry form.
String NomFichierCopie(StringView AFormat, const TGUID& AIdentifiant);

// The value of an enumeration named ANom, names compared without regard to case as the type
// information compares them; nothing for another name.
template <class T>
std::optional<T> ValeurNommee(StringView ANom) {
  const TTypeInfo& type = TypeInfoDe<T>();
  const String nom = MajusculesInvariantes(ANom);
  for (size_t rang = 0; rang < type.NomsValeurs.size(); ++rang)
    if (MajusculesInvariantes(type.NomsValeurs[rang]) == nom)
      return static_cast<T>(type.Min + static_cast<int64_t>(rang));
  return std::nullopt;
}
