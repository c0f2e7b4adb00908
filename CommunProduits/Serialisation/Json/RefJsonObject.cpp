#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

#include "CommunProduits/Plateforme/Json.h"

TRefJsonObject::TRefJsonObject(std::unique_ptr<TJson> AObjet)
    : TImplemente(true), FPossede(std::move(AObjet)), FObjet(FPossede.get()) {}

TRefJsonObject::TRefJsonObject(TJson* AObjet) : TImplemente(true), FObjet(AObjet) {}

IPtr<IRefJsonObject> NouveauRefJsonObject(TJson AObjet) {
  return CreerReference<IRefJsonObject, TRefJsonObject>(std::make_unique<TJson>(std::move(AObjet)));
}

IPtr<IRefJsonObject> NouveauRefJsonObjectNonPossede(TJson& AObjet) {
  return CreerReference<IRefJsonObject, TRefJsonObject>(&AObjet);
}

IPtr<IRefJsonObject> RefJsonObjectDepuisOctets(std::span<const uint8_t> AOctets) {
  if (AOctets.empty()) return nullptr;
  TJson document;
  if (!AnalyserJson(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()),
                    document))
    return NouveauRefJsonObject();
  if (!document.is_object()) throw EInvalidCast(u"Transtypage de classe invalide");
  return NouveauRefJsonObject(std::move(document));
}

TBytes RefJsonObjectEnOctets(const IPtr<IRefJsonObject>& AObjet) {
  if (!AObjet) return {};
  const std::string texte = JsonEnTexte(AObjet->GetObjetJson());
  return TBytes(texte.begin(), texte.end());
}

IPtr<IRefJsonObject> RefJsonObjectDepuisChaine(StringView ATexte) {
  const std::string utf8 = EnUtf8(ATexte);
  return RefJsonObjectDepuisOctets(
      std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

String RefJsonObjectEnChaine(const IPtr<IRefJsonObject>& AObjet) {
  if (!AObjet) return {};
  return DepuisUtf8(JsonEnTexte(AObjet->GetObjetJson()));
}
