#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"

// A server that answered the console's discovery request, as the search lists it.
struct TypeAffichageServeurUDP {
  String Hote;           // the host name the server gives
  String StrAdresseIp;   // the answer's source address, without port
  uint16_t PortTCP = 0;  // the TCP port the server gives
  TypeProduitMorvane GenreProduit = TypeProduitMorvane::PKW_NONASSIGNE;
  String NomBase;
  String StrVersion;
  TypeCompatibiliteApplications VersionCompatible =
      TypeCompatibiliteApplications::CA_ApplicationsIncompatibles;
  int64_t TickcountMax = 0;  // the tick after which the server leaves the list
};

// The servers that answered, one per source address and TCP port. Rows follow the display order:
// host name descending (case ignored), then address and port ascending. A lookup by key and an
// insertion cost no rebuild. Main thread.
class TXiServeurSignaleUDP {
 public:
  using TypeCle = std::pair<String, uint16_t>;

  // Replaces the server of the same address and port, or adds it.
  void Enregistrer(TypeAffichageServeurUDP AServeur);
  // Removes every server whose deadline is below ATick; true when one left.
  bool Purger(int64_t ATick);
  void Vider();

  size_t Nombre() const { return FOrdre.size(); }
  // The row's server; null outside the rows.
  const TypeAffichageServeurUDP* Ligne(int64_t ARang) const;
  // The row of the server of that address and port, -1 when none is listed.
  int64_t Rang(const TypeCle& ACle) const;
  static TypeCle Cle(const TypeAffichageServeurUDP& AServeur) {
    return {AServeur.StrAdresseIp, AServeur.PortTCP};
  }

 private:
  void RetirerDeLOrdre(const TypeAffichageServeurUDP* AServeur);

  std::map<TypeCle, TypeAffichageServeurUDP> FParCle;
  std::vector<const TypeAffichageServeurUDP*> FOrdre;
};
