#pragma once

#include <map>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "relay/base/Fichier/ConvertisseurPostLecture.h"

// A converter run once one table of such a file has been read.
class IConvertisseurPostTable : public IInterface {
 public:
  static constexpr TGUID IID{"{49DBCA0E-3D3E-442F-8615-5E4E19E2E3C5}"};
  using Parent = IInterface;

  virtual IPtr<IResultat> TraiterPostTable(const TClasse& AClasseTable) = 0;
};

inline constexpr char16_t kTitreConvertisseursPostLecture[] =
    u"---------------------------------------\r\nCONVERTISSEURS TraiterPostLecture";

// The named converters of a database reading an older file. A name is held once: a second
// converter under it is refused, so that no conversion runs twice.
class TDictionnaireConvertisseurs {
 public:
  // False, the first kept, when the name is already held.
  bool AjouterConvertisseur(const String& ANom, IPtr<IInterface> AConvertisseur);
  void AjouterConvertisseurPostTable(const TClasse& AClasseTable,
                                     IPtr<IConvertisseurPostTable> AConvertisseur);
  IInterface* Convertisseur(const String& ANom) const;

  // Each post-read converter in the order it was added; an exception becomes its error. The
  // errors go under kTitreConvertisseursPostLecture.
  void TraiterPostLecture(IPtr<IResultat>& AResultat);
  // The converters of the class in order, their errors under "Erreurs".
  void TraiterPostTable(IPtr<IResultat>& AResultat, const TClasse& AClasseTable);

 private:
  std::map<String, IPtr<IInterface>> FDictionnaire;
  std::vector<String> FListeConvertisseursPostLecture;
  std::map<const TClasse*, std::vector<IPtr<IConvertisseurPostTable>>> FConvertisseursPostTable;
};
