/*
 * Decides whether a batch of mails may go out when the sender's address contains one of the
 * protected domains. The factory returns a protection for such an account and null for others; the
 * mails must be set on it before it is asked. Recipients are then sorted into inside and outside
 * by exact domain.
 */
#include "CommunProduits/Internet/ProtectionEnvoi.h"

#include <algorithm>
#include <set>

#include "CommunProduits/Internet/CourrierHtml.h"

bool EstDansDomainesProteges(StringView AAdresse) {
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == StringView::npos) return false;
  const StringView domaine = AAdresse.substr(arobase);
  return std::ranges::find(kDomainesProteges, domaine) != std::end(kDomainesProteges);
}

bool TProtectionEnvoi::Autoriser() {
  // A text form may name a protected domain that its address does not have: the address decides.
  std::set<String> exterieurs;
  for (TObjetMime* element : FCourriers)
    for (const TypeNomsEtAdressesEMail& genre : CommeCourrierHtml(element).Destinataires())
      for (const TypeNomEtAdresseEMail& destinataire : genre) {
        if (EstDansDomainesProteges(destinataire.Adresse)) continue;
        // A blocking protection stops here, so AutoriserAdresses is never reached for it.
        if (FBloquer) return false;
        exterieurs.insert(destinataire.EnChaine());
      }
  if (exterieurs.empty()) return true;
  // Copied because the span needs contiguous storage, which a set does not have.
  const std::vector<String> adresses(exterieurs.begin(), exterieurs.end());
  return AutoriserAdresses(adresses);
}

bool TProtectionEnvoi::AutoriserAdresses(std::span<const String> /*AAdresses*/) { return true; }

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::Instancier(
    const TypeParametresSmtp& AParametres) {
  // The wider substring rule: it only decides whether the batch is guarded.
  const String adresse = AParametres.GetInfoExpediteur().NomEtAdresse.Adresse;
  for (const StringView domaine : kDomainesProteges)
    if (adresse.find(domaine) != String::npos) return CreerProtection();
  return nullptr;
}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtection() {
  return CreerReference<IProtectionEnvoi, TProtectionEnvoi>(true);
}
