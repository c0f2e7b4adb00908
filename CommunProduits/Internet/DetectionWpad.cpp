/*
 * Looks for a proxy configuration address by trying "wpad." names built from the machine's domain
 * until one resolves. A detector installed by DefinirDetecteurWpad takes the place of that search;
 * the mutex protects only this replaceable function.
 */
#include "CommunProduits/Internet/DetectionWpad.h"

#include <libpsl.h>
#include <netdb.h>

#include <cstring>
#include <mutex>
#include <string>

#include "CommunProduits/Securite/Systeme/Utilisateur.h"

namespace {

std::mutex GVerrouDetecteur;
TDetecteurWpad GDetecteur;  // guarded by GVerrouDetecteur

bool NomResolu(StringView ANom) {
  const std::string nom = EnUtf8(ANom);
  addrinfo indications{};
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* adresses = nullptr;
  // On failure there is no list to free; on success only the fact that the name resolves matters.
  if (getaddrinfo(nom.c_str(), nullptr, &indications, &adresses) != 0) return false;
  freeaddrinfo(adresses);
  return true;
}

String DetecterSurLaMachine(uint32_t ACibles) {
  if ((ACibles & CiblesWpad::Dns) == 0) return {};
  String hote;
  String domaine;
  try {
    ParametresReseau(hote, domaine);
  } catch (...) {
    return {};  // a failed detection is silent
  }
  return DetecterWpadDns(domaine, NomResolu);
}

}  // namespace

std::vector<String> CandidatsWpad(StringView ADomaine) {
  std::vector<String> candidats;
  std::string domaine = EnUtf8(ADomaine);
  while (!domaine.empty() && domaine.back() == '.') domaine.pop_back();
  if (domaine.empty()) return candidats;
  const psl_ctx_t* psl = psl_builtin();
  const char* enregistrable = psl_registrable_domain(psl, domaine.c_str());
  if (!enregistrable) return candidats;
  const size_t minimum = std::strlen(enregistrable);
  // For "a.b.example.com" the registrable domain is "example.com", so minimum is 11: the
  // candidates start with "wpad.a.b.example.com", then "wpad.b.example.com" and
  // "wpad.example.com". The next suffix, "com", is shorter than 11 and ends the loop.
  while (domaine.size() >= minimum && !psl_is_public_suffix(psl, domaine.c_str())) {
    candidats.push_back(DepuisUtf8("wpad." + domaine));
    const size_t point = domaine.find('.');
    if (point == std::string::npos) break;
    domaine.erase(0, point + 1);
  }
  return candidats;
}

String DetecterWpadDns(StringView ADomaine, const std::function<bool(StringView)>& AResoudre) {
  for (const String& candidat : CandidatsWpad(ADomaine))
    if (AResoudre(candidat)) return u"http://" + candidat + u"/wpad.dat";
  return {};
}

String DetecterUrlWpad(uint32_t ACibles) {
  TDetecteurWpad detecteur;
  {
    std::lock_guard verrou(GVerrouDetecteur);
    detecteur = GDetecteur;
  }
  // The copy runs outside the lock, so a slow lookup does not block DefinirDetecteurWpad, and a
  // detector may call it without a deadlock.
  return detecteur ? detecteur(ACibles) : DetecterSurLaMachine(ACibles);
}

void DefinirDetecteurWpad(TDetecteurWpad ADetecteur) {
  std::lock_guard verrou(GVerrouDetecteur);
  GDetecteur = std::move(ADetecteur);
}
