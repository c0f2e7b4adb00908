/*
 * Converts a hosted-installation order between its one-line text and its structure. Both
 * directions rely on the same field positions, so a change to one must be matched in the other.
 * Since the order holds a password, the working copies are overwritten when reading fails, and the
 * password's copy is overwritten after writing.
 */
#include "relay/application/ParamInstallationHebergee.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(ParamInstallationHebergee, ParametreIncorrect, u"Paramètre incorrect");

namespace {

constexpr StringView kEtiquette = u"CIHB3";
// Counts the tag and the reserved empty field too, so the valid indexes run from 0 to 10.
constexpr size_t kNombreChamps = 11;
constexpr char16_t kSeparateur = u';';
constexpr char16_t kEchappement = u'\\';

uint16_t LirePort(StringView ATexte) {
  const int32_t port = TexteEnEntier32(ATexte);
  // The range is checked before the cast, which would otherwise turn 65536 into port 0.
  if (port < 0 || port > 65535) RaiserParametreIncorrect();
  return static_cast<uint16_t>(port);
}

String EnTexte(uint32_t AValeur) {
  const std::string texte = std::to_string(AValeur);
  return String(texte.begin(), texte.end());
}

}  // namespace

TypeParamInstallationHebergee LireParamInstallationHebergee(StringView ATexte) {
  std::vector<String> champs = DecouperAvecEchappement(ATexte, kSeparateur, kEchappement);
  // The count is tested first, so champs[0] is not read from an empty list.
  if (champs.size() != kNombreChamps || champs[0] != kEtiquette) {
    std::for_each(champs.begin(), champs.end(), EffacerSecret);
    RaiserParametreIncorrect();
  }
  TypeParamInstallationHebergee param;
  TypeConfigInstallationServiceNT& service = param.ConfigInstallationServiceNT;
  TypeConfigAdministrationDistance& administration = param.ConfigAdministrationDistance;
  try {
    if (!TryValeurDepuisIdentifiant(champs[1], service.Action)) RaiserParametreIncorrect();
    // The fields are moved, not copied, so no second copy of the list is built; champs must not be
    // read for its values afterwards.
    service.GUID = std::move(champs[2]);
    service.Libelle = std::move(champs[3]);
    service.NomCompte = std::move(champs[4]);
    service.MotDePasse = std::move(champs[5]);
    administration.EstSecurise = TexteEnBooleen(champs[6]);
    // Field 7 is skipped without a check: whatever it holds is accepted and lost, and the writer
    // puts an empty text there.
    administration.PortEcoute = LirePort(champs[8]);
    administration.RacineUrl = std::move(champs[9]);
    param.ConfigDivers.SurchargeProgramData = std::move(champs[10]);
  } catch (...) {
    std::for_each(champs.begin(), champs.end(), EffacerSecret);
    // The password may already have moved out of the list when a later field, such as the port,
    // fails to read, so both places are wiped before the same exception goes on.
    EffacerSecret(service.MotDePasse);
    throw;
  }
  return param;
}

String TexteParamInstallationHebergee(const TypeParamInstallationHebergee& AParam) {
  const TypeConfigInstallationServiceNT& service = AParam.ConfigInstallationServiceNT;
  const TypeConfigAdministrationDistance& administration = AParam.ConfigAdministrationDistance;
  std::vector<String> champs{String(kEtiquette),
                             IdentifiantValeur(service.Action),
                             service.GUID,
                             service.Libelle,
                             service.NomCompte,
                             service.MotDePasse,
                             administration.EstSecurise ? u"-1" : u"0",
                             String(),
                             EnTexte(administration.PortEcoute),
                             administration.RacineUrl,
                             AParam.ConfigDivers.SurchargeProgramData};
  String texte = JoindreAvecEchappement(champs, kSeparateur, kEchappement);
  // Wipes the list's own copy of the password; the returned text still carries it, so the caller
  // has to treat that text as a secret.
  EffacerSecret(champs[5]);
  return texte;
}

void RaiserParametreIncorrect() {
  throw Exception(ChargerChaine(ParamInstallationHebergee_RS_ParametreIncorrect));
}

// Clearing alone would set the length to zero and leave the characters in the buffer.
void EffacerSecret(String& ATexte) {
  std::fill(ATexte.begin(), ATexte.end(), u'\0');
  ATexte.clear();
}
