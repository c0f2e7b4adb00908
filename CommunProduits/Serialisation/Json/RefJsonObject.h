#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <span>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// JSON values of the programs: members keep their order.
using TJson = nlohmann::ordered_json;

// The platform's invalid-cast error.
KZ_DECLARER_EXCEPTION(EInvalidCast, Exception);

// A counted handle on one JSON object, so that a document goes from owner to owner by interface
// and is freed with its last reference.
class IRefJsonObject : public IInterface {
 public:
  static constexpr TGUID IID{"{0C9D8977-009F-4F92-AF69-8208908A81A4}"};
  using Parent = IInterface;

  // Never nothing.
  virtual TJson& GetObjetJson() = 0;
};

class TRefJsonObject : public TImplemente<TObjetInterfacable, IRefJsonObject> {
 public:
  KZ_CLASSE(TRefJsonObject, TObjetInterfacable)

  // Owns its object.
  explicit TRefJsonObject(std::unique_ptr<TJson> AObjet);
  // Refers to an object that outlives the handle.
  explicit TRefJsonObject(TJson* AObjet);

  TJson& GetObjetJson() override { return *FObjet; }

 private:
  std::unique_ptr<TJson> FPossede;
  TJson* FObjet;
};

// A handle owning AObjet (a new empty object by default).
IPtr<IRefJsonObject> NouveauRefJsonObject(TJson AObjet = TJson::object());
// A handle on an object it does not own.
IPtr<IRefJsonObject> NouveauRefJsonObjectNonPossede(TJson& AObjet);

// No bytes give nothing. Text that does not parse (ill-formed UTF-8, nesting deeper than 512
// levels included) gives a new empty object; a valid value that is not an object raises
// EInvalidCast "Transtypage de classe invalide".
IPtr<IRefJsonObject> RefJsonObjectDepuisOctets(std::span<const uint8_t> AOctets);
// The compact JSON text in UTF-8; nothing for no handle.
TBytes RefJsonObjectEnOctets(const IPtr<IRefJsonObject>& AObjet);
// The text in UTF-8, then RefJsonObjectDepuisOctets.
IPtr<IRefJsonObject> RefJsonObjectDepuisChaine(StringView ATexte);
String RefJsonObjectEnChaine(const IPtr<IRefJsonObject>& AObjet);
