#include "CommunProduits/Objets/Fichiers/FluxTexte.h"

#include <cstdint>
#include <mutex>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

struct TRessources {
  std::mutex Verrou;
  std::map<String, std::span<const uint8_t>> Octets;
};

TRessources& Ressources() {
  static TRessources& ressources = *new TRessources;
  return ressources;
}

}  // namespace

int32_t LireContenuTexte(std::span<const uint8_t> AOctets, String& AContenu,
                         const TEncodageTexte& AEncodageParDefaut) {
  if (AOctets.size() > kTailleTexteMax) RaiserErreurLecture();
  const TEncodageTexte* encodage = nullptr;
  const int32_t marque = DetecterEncodageTampon(AOctets, encodage, AEncodageParDefaut);
  AContenu = encodage->Decoder(AOctets.subspan(static_cast<size_t>(marque)));
  return static_cast<int32_t>(AOctets.size());
}

TBytes OctetsContenuTexte(StringView AContenu, const TEncodageTexte& AEncodage) {
  if (AContenu.empty()) return {};
  const std::span<const uint8_t> marque = AEncodage.Preambule();
  TBytes octets(marque.begin(), marque.end());
  const TBytes texte = AEncodage.Encoder(AContenu);
  octets.insert(octets.end(), texte.begin(), texte.end());
  return octets;
}

std::unique_ptr<TFichier> OuvrirFichier(StringView AChemin, TypeOuvertureFichier AOuverture,
                                        TypePartageFichier APartage, uint32_t AModeCreation) {
  uint32_t erreur = 0;
  std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(AChemin, AOuverture, APartage, erreur, AModeCreation);
  if (!fichier)
    RaiserErreurOuverture(AChemin, erreur, AOuverture == TypeOuvertureFichier::Creation);
  return fichier;
}

int32_t TFichierTexte::LireContenu(String& AContenu, const TEncodageTexte& AEncodageParDefaut) {
  const uint64_t taille = FFichier->Taille();
  if (taille > kTailleTexteMax) RaiserErreurLecture();
  TBytes octets(static_cast<size_t>(taille));
  FFichier->SetPosition(0);
  if (FFichier->Lire(octets.data(), octets.size()) != octets.size()) RaiserErreurLecture();
  return LireContenuTexte(octets, AContenu, AEncodageParDefaut);
}

int32_t TFichierTexte::EcrireContenu(StringView AContenu, const TEncodageTexte& AEncodage) {
  if (FFichier->Tronquer(0) != 0) RaiserErreurEcriture();
  FFichier->SetPosition(0);
  const TBytes octets = OctetsContenuTexte(AContenu, AEncodage);
  if (octets.size() > INT32_MAX || FFichier->Ecrire(octets.data(), octets.size()) != octets.size())
    RaiserErreurEcriture();
  return static_cast<int32_t>(octets.size());
}

void TRessourceTexte::Enregistrer(StringView ANom, std::span<const uint8_t> AOctets) {
  TRessources& ressources = Ressources();
  std::lock_guard garde(ressources.Verrou);
  ressources.Octets[String(ANom)] = AOctets;
}

TRessourceTexte::TRessourceTexte(StringView ANom) {
  TRessources& ressources = Ressources();
  std::lock_guard garde(ressources.Verrou);
  const auto it = ressources.Octets.find(String(ANom));
  if (it == ressources.Octets.end())
    throw EResNotFound(Format(u"Ressource %s introuvable", {ANom}));
  FOctets = it->second;
}

int32_t TRessourceTexte::LireContenu(String& AContenu,
                                     const TEncodageTexte& AEncodageParDefaut) const {
  return LireContenuTexte(FOctets, AContenu, AEncodageParDefaut);
}
