#include "CommunProduits/Plateforme/InterfacesReseau.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

namespace fs = std::filesystem;

// "52:54:00:12:ab:34" as "52540012AB34"; empty for any other text or an all-zero address.
std::string AdresseMacLue(const fs::path& AFichier) {
  std::ifstream fichier(AFichier);
  std::string texte;
  std::getline(fichier, texte);
  std::string chiffres;
  for (size_t i = 0; i < texte.size(); ++i) {
    if (i % 3 == 2) {
      if (texte[i] != ':') return {};
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(texte[i]))) return {};
    chiffres += static_cast<char>(std::toupper(static_cast<unsigned char>(texte[i])));
  }
  if (chiffres.size() != 12 || chiffres == "000000000000") return {};
  return chiffres;
}

}  // namespace

String PremiereAdresseMac() {
  const fs::path dossier = EnUtf8(CheminSysteme(u"/sys/class/net"));
  std::error_code erreur;
  std::vector<fs::path> interfaces;
  for (fs::directory_iterator i(dossier, erreur), fin; !erreur && i != fin; i.increment(erreur))
    interfaces.push_back(i->path());
  std::sort(interfaces.begin(), interfaces.end());
  for (const fs::path& interface : interfaces) {
    if (!fs::exists(interface / "device", erreur)) continue;
    const std::string adresse = AdresseMacLue(interface / "address");
    if (!adresse.empty()) return DepuisUtf8(adresse);
  }
  return {};
}

uint32_t LireAdressesIPLocales(String& AAdresses) {
  AAdresses.clear();
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) return DerniereErreurSysteme();
  std::string adresses;
  for (const ifaddrs* i = liste; i; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    char texte[INET6_ADDRSTRLEN] = {};
    const int famille = i->ifa_addr->sa_family;
    const void* adresse = nullptr;
    if (famille == AF_INET)
      adresse = &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    else if (famille == AF_INET6)
      adresse = &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
    if (!adresse || !inet_ntop(famille, adresse, texte, sizeof texte)) continue;
    if (!adresses.empty()) adresses += ", ";
    adresses += texte;
  }
  freeifaddrs(liste);
  AAdresses = DepuisUtf8(adresses);
  return 0;
}
