#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

namespace {

// The least bytes an entry and a step take.
constexpr size_t kTailleMinimaleEntree = 4 * 16 + 4 + 4 + 16 + 4;
constexpr size_t kTailleMinimaleEtape = 4 + 1;

[[noreturn]] void FormatIncorrect() { throw Exception(MessageFormatDeclarationsIncorrect()); }

// A count that the bytes left can hold, each element taking at least ATailleMinimale bytes.
size_t LireNombre(IBinaryFormatter& AFormateur, size_t ATailleMinimale) {
  const int32_t nombre = AFormateur.LireEntier32();
  if (nombre < 0 ||
      static_cast<uint64_t>(nombre) * ATailleMinimale > AFormateur.GetFlux().OctetsRestants())
    FormatIncorrect();
  return static_cast<size_t>(nombre);
}

IPtr<IRefJsonObject> LireJson(IBinaryFormatter& AFormateur) {
  const TBytes octets = AFormateur.LireOctets();
  return RefJsonObjectDepuisOctets(octets);
}

void EcrireJson(IBinaryFormatter& AFormateur, const IPtr<IRefJsonObject>& AObjet) {
  AFormateur.EcrireOctets(RefJsonObjectEnOctets(AObjet));
}

}  // namespace

String MessageFormatDeclarationsIncorrect() {
  return u"Les informations de routage ont un format incorrect";
}

TypeInfoInterlocuteurConnectePortable EnPortable(const TypeInfoInterlocuteurConnecte& AInfo) {
  const IPtr<IInterlocuteur>& cible = AInfo.Cible;
  return {AInfo.Identifiant,
          cible->GetIdentifiant(),
          cible->GetIdInterlocuteurOrig(),
          cible->GetIdInterlocuteurDeclarant(),
          cible->GetRoles(),
          cible->GetInfoProtection(),
          AInfo.IdIsolation,
          AInfo.InfoItineraireProvisoire ? TypeItineraire() : AInfo.InfoItineraire.Etapes()};
}

TBytes EcrireDeclarationsRoutage(
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& f = *ecrivain;
  f.EcrireEntier32(kVersionDeclarationsRoutage);
  f.EcrireGuid(AMessage.IdInterlocuteurDeclarant);
  f.EcrireEntier32(static_cast<int32_t>(AMessage.InfoConnectes.size()));
  for (const TypeInfoInterlocuteurConnectePortable& entree : AMessage.InfoConnectes) {
    f.EcrireGuid(entree.Identifiant);
    f.EcrireGuid(entree.IdCible);
    f.EcrireGuid(entree.IdInterlocuteurOrig);
    f.EcrireGuid(entree.IdInterlocuteurDeclarant);
    f.EcrireEntier32(entree.Roles);
    EcrireJson(f, entree.InfoProtection);
    f.EcrireGuid(entree.IdIsolation);
    f.EcrireEntier32(static_cast<int32_t>(entree.InfoItineraire.size()));
    for (const TypeInfoEtapeItineraire& etape : entree.InfoItineraire) {
      EcrireJson(f, etape.InfoProtection_);
      f.EcrireBooleen(etape.EstInterlocuteur);
      if (etape.EstInterlocuteur) f.EcrireGuid(etape.IDInterlocuteur);
    }
  }
  return static_cast<TFluxMemoire&>(f.GetFlux()).Octets();
}

TypeInfoInterlocuteursConnectesPortableEtDeclarant LireDeclarationsRoutage(
    std::span<const uint8_t> AOctets, size_t AEtapesMax) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message;
  try {
    auto lecteur = CreerPossede<TBinaryFormatter>(
        TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(AOctets.begin(), AOctets.end())));
    IBinaryFormatter& f = *lecteur;
    if (f.LireEntier32() != kVersionDeclarationsRoutage) FormatIncorrect();
    message.IdInterlocuteurDeclarant = f.LireGuid();
    const size_t nombre = LireNombre(f, kTailleMinimaleEntree);
    message.InfoConnectes.reserve(nombre);
    for (size_t i = 0; i < nombre; ++i) {
      TypeInfoInterlocuteurConnectePortable& entree = message.InfoConnectes.emplace_back();
      entree.Identifiant = f.LireGuid();
      entree.IdCible = f.LireGuid();
      entree.IdInterlocuteurOrig = f.LireGuid();
      entree.IdInterlocuteurDeclarant = f.LireGuid();
      entree.Roles = f.LireEntier32();
      entree.InfoProtection = LireJson(f);
      entree.IdIsolation = f.LireGuid();
      const size_t etapes = LireNombre(f, kTailleMinimaleEtape);
      if (etapes > AEtapesMax) FormatIncorrect();
      entree.InfoItineraire.reserve(etapes);
      for (size_t j = 0; j < etapes; ++j) {
        TypeInfoEtapeItineraire& etape = entree.InfoItineraire.emplace_back();
        etape.InfoProtection_ = LireJson(f);
        etape.EstInterlocuteur = f.LireBooleen();
        if (etape.EstInterlocuteur) etape.IDInterlocuteur = f.LireGuid();
      }
    }
    if (f.GetFlux().OctetsRestants() != 0) FormatIncorrect();
  } catch (const Exception&) {
    FormatIncorrect();
  }
  return message;
}
