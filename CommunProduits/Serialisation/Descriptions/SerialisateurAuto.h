#pragma once

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/OperationsValeur.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

// The serialiser of a record built at run time from its one description (KZ_DECRIRE_ENREGISTREMENT),
// for the records of stored files:
//
//   kind                                           bytes
//   integers, characters, enumerations, Booleans   their own size, 1, 2, 4 or 8, raw
//   sets                                           their own size, raw
//   Single, Double, TDateTime                      4 or 8 raw
//   string                                         4-byte count, then UTF-8
//   TGUID                                          the platform's layout: 4, 2, 2, 8 x 1
//   dynamic arrays                                 4-byte count, then the elements
//   records                                        their fields in order, nothing between
//
// Any other kind raises "Type non sérialisable automatiquement : %s". Each field is written through
// its own serialiser, never as a copy of the C++ record's memory.
class IFournisseurSerialisateursTypes {
 public:
  // A serialiser of its own for a field of type AType, or null for the table's; may raise to
  // forbid the type.
  virtual IPtr<ISerialisateurParametre> SerialisateurPourType(const TTypeInfo& AType) = 0;

 protected:
  ~IFournisseurSerialisateursTypes() = default;
};

// AFournisseur (may be null) is asked first for every type met, the record itself included.
// AOperations are those of the C++ type AType describes.
IPtr<ISerialisateurParametre> CreerSerialisateurAuto(const TTypeInfo& AType,
                                                     const TOperationsValeur& AOperations,
                                                     IFournisseurSerialisateursTypes* AFournisseur);

template <class T>
IPtr<ISerialisateurParametre> CreerSerialisateurAuto(
    IFournisseurSerialisateursTypes* AFournisseur) {
  return CreerSerialisateurAuto(TypeInfoDe<T>(), KOperationsValeur<T>, AFournisseur);
}
