#include "CommunProduits/Transports/PortsTcp.h"

#include <algorithm>

#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Sockets.h"

namespace {

constexpr char16_t kPortInvalideTexte[] = u"%s n'est pas un numéro de port valide.";
// Past the port range, a read value only needs to stay out of it.
constexpr int64_t kPlafondLecturePort = 1000000;

}  // namespace

TypeCategoriePort ClasserPort(uint16_t APort) {
  if (APort == 0) return cpNul;
  if (APort <= 1023) return cpReserve;
  if (APort <= 49151) return cpEnregistre;
  return cpDynamique;
}

TypeCategoriePort AnalyserTextePort(StringView ATexte, uint16_t& APort) {
  APort = 0;
  if (ATexte.empty()) return cpNul;
  int64_t valeur;
  if (LireEntierDecimal(ATexte, kPlafondLecturePort, valeur)) {
    if (valeur < 0 || valeur > 65535) return cpHorsLimites;
    APort = static_cast<uint16_t>(valeur);
    return ClasserPort(APort);
  }
  if (PortService(ATexte, u"tcp", APort) || PortService(ATexte, u"6", APort))
    return ClasserPort(APort);
  return cpServiceInconnu;
}

uint16_t PortDepuisTexte(StringView ATexte) {
  uint16_t port;
  const TypeCategoriePort categorie = AnalyserTextePort(ATexte, port);
  if (categorie < cpReserve) throw Exception(Format(kPortInvalideTexte, {ATexte}));
  return port;
}

String PortEnTexte(uint16_t APort) { return APort == 0 ? String() : Format(u"%d", {APort}); }

bool VerifierPort(uint16_t APort, bool AAccepterReserves, std::span<const uint16_t> AInterdits,
                  int ADernier, String& AMessage) {
  AMessage.clear();
  switch (ClasserPort(APort)) {
    case cpNul:
      AMessage = Format(u"%d n'est pas un numéro de port valide.", {APort});
      return false;
    case cpReserve:
      if (!AAccepterReserves)
        AMessage = Format(
            u"%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes "
            u"de compatibilité avec d'autres applications.",
            {APort});
      break;
    default:
      break;
  }
  const size_t nombre = std::min<size_t>(AInterdits.size(), ADernier < 0 ? 0 : ADernier + 1);
  if (std::find(AInterdits.begin(), AInterdits.begin() + nombre, APort) !=
      AInterdits.begin() + nombre) {
    AMessage = Format(u"Le port %d n'est pas autorisé dans ce contexte", {APort});
    return false;
  }
  return true;
}

bool ValiderPortTexte(StringView ATexte, bool AAccepterReserves,
                      std::span<const uint16_t> AInterdits, int ADernier, uint16_t& APort,
                      String& AMessage) {
  switch (AnalyserTextePort(ATexte, APort)) {
    case cpServiceInconnu:
      AMessage = Format(
          u"Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.",
          {ATexte});
      return false;
    case cpHorsLimites:
      AMessage = Format(kPortInvalideTexte, {ATexte});
      return false;
    default:
      return VerifierPort(APort, AAccepterReserves, AInterdits, ADernier, AMessage);
  }
}

std::vector<String> AdressesIPv4Locales() {
  std::vector<std::array<uint8_t, 4>> octets;
  std::vector<String> adresses;
  if (AdressesIPv4Interfaces(octets) != 0) return adresses;
  for (const auto& o : octets) adresses.push_back(Format(u"%d.%d.%d.%d", {o[0], o[1], o[2], o[3]}));
  return adresses;
}

String AdressesIPv4LocalesEnTexte() {
  String texte;
  for (const String& adresse : AdressesIPv4Locales()) {
    if (!texte.empty()) texte += u", ";
    texte += adresse;
  }
  return texte;
}
