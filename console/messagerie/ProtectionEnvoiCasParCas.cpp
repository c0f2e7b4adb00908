/*
 * Puts a batch of mail recipients before the user in one message box and turns the answer into a
 * yes or no. The instantiator creates the safeguard, whose address check passes straight to
 * ConfirmerEnvoi, so a single answer decides for the whole list.
 */
#include "console/messagerie/ProtectionEnvoiCasParCas.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(ProtectionEnvoiCasParCas, Confirmation,
                    u"Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces "
                    u"adresses : %s");
KZ_CHAINE_RESSOURCE(ProtectionEnvoiCasParCas, Titre,
                    u"Message interne : confirmation d'envoi de courriers électroniques à des "
                    u"adresses hors Morvane");

namespace {

constexpr uint8_t kGenreConfirmationEnvoi = 5;
constexpr uint16_t kBoutonsConfirmationEnvoi = 12;
constexpr int32_t kReponseOk = 1;

}  // namespace

bool TProtectionEnvoiCasParCas::ConfirmerEnvoi(std::span<const String> AAdresses) {
  String adresses;
  // The separator goes in only once the text has content: A then B gives "A, B".
  for (const String& adresse : AAdresses) adresses += (adresses.empty() ? u"" : u", ") + adresse;
  // Any answer other than kReponseOk, such as a cancellation, refuses the sending.
  return AfficherMessageSimple(
             true, Format(ChargerChaine(ProtectionEnvoiCasParCas_RS_Confirmation), {adresses}),
             ChargerChaine(ProtectionEnvoiCasParCas_RS_Titre), kGenreConfirmationEnvoi,
             kBoutonsConfirmationEnvoi, nullptr, false, false, 0, 0) == kReponseOk;
}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoiCasParCas::CreerProtection() {
  return CreerReference<IProtectionEnvoi, TProtectionEnvoiCasParCas>();
}
