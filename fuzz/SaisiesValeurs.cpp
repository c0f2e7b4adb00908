// Reads arbitrary UTF-8 as what a user types in a value field: the first byte chooses the reader
// (typed time, hours and minutes, hours, minutes and seconds, date, support ticket) and its
// options. No reader may raise; a duration read is finite, an error leaves NaN, and an hours and
// minutes text written back reads as the same minutes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Objets/Declarations/TicketAssistance.h"
#include "CommunProduits/Objets/Durees/SaisieHoraire.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "CommunProduits/Serialisation/Durees/FormateursDuree.h"

namespace {

void LireHeures(const String& ATexte, bool AAvecSecondes) {
  TFormateurDureeEnHeuresEtMinutes heuresMinutes(u"h", u"", u".");
  TFormateurDureeEnHeuresEtMinutesEtSecondes avecSecondes(u"h", u"mn", u"s", u" ");
  TCustomFormateurDuree& formateur =
      AAvecSecondes ? static_cast<TCustomFormateurDuree&>(avecSecondes) : heuresMinutes;
  double duree = 0;
  if (formateur.TryChaineEnDuree(ATexte, duree)) {
    if (!std::isnan(duree)) __builtin_trap();
    return;
  }
  if (!std::isfinite(duree)) __builtin_trap();
  double relue = 0;
  if (formateur.TryChaineEnDuree(formateur.DureeEnChaine(duree), relue) ||
      DureeEnNombreEntier(relue, kSecondesParJour) != DureeEnNombreEntier(duree, kSecondesParJour))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const uint8_t choix = AOctets[0];
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  switch (choix % 5) {
    case 0: {
      TypeOptionsSaisieDuree options;
      if (choix & 0x10) options.Inclure(TypeOptionSaisieDuree::SD_EnCentieme);
      if (choix & 0x20) options.Inclure(TypeOptionSaisieDuree::SD_EnSequence);
      double duree = 0;
      const auto erreur = TSaisieHoraire::ValiderSaisie(texte, options, -1, 1, 1.0 / 24, duree);
      if (erreur != TSaisieHoraire::esFormatInvalide && std::isnan(duree)) __builtin_trap();
      break;
    }
    case 1:
    case 2:
      LireHeures(texte, choix % 5 == 2);
      break;
    case 3: {
      int32_t annee = 0, mois = 0, jour = 0;
      if (DecoderDateSaisie(texte, annee, mois, jour) &&
          (jour < 1 || jour > 31 || mois < 0 || mois > 12))
        __builtin_trap();
      break;
    }
    default: {
      String message;
      if (VerifierNumeroTicket(texte, texte, choix & 0x10, message) != message.empty())
        __builtin_trap();
      break;
    }
  }
  return 0;
}
