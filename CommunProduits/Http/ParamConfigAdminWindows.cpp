/*
 * Converts an administration task to one line of text and back. Fields have no names in the line:
 * their position in the writer's list is the index the reader uses, so both functions and the
 * element count must change together. The reader refuses a wrong shape first, then converts field
 * by field, and returns nothing partial because each refusal throws.
 */
#include "CommunProduits/Http/ParamConfigAdminWindows.h"

#include <algorithm>
#include <iterator>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

namespace {

constexpr char16_t kMarqueur[] = u"CAW3";
// Counts the marker too.
constexpr size_t kNombreElements = 20;
// Both display bits set: (1 << 0) | (1 << 1) = 3.
constexpr uint8_t kEnsembleMax = 3;

// Must follow the order of TypeGenreActionServiceWindows: the writer indexes it by the action, and
// the reader turns the position found back into the action.
constexpr const char16_t* kNomsActions[] = {
    u"GASW_Aucune",      u"GASW_Creation",
    u"GASW_CreationDemarrage", u"GASW_Suppression",
    u"GASW_SuppressionServicesWindowsVesk", u"GASW_Demarrage",
    u"GASW_Arret",
};

String Booleen(bool AValeur) { return AValeur ? u"-1" : u"0"; }

[[noreturn]] void Refuser() { throw Exception(u"Paramètre incorrect"); }

}  // namespace

String ParamConfigAdminWindowsEnTexte(const TypeParamConfigAdminWindows& AParams) {
  const TypeParamGestionServiceWindows& service = AParams.ServiceWindows;
  const std::vector<String> elements = {
      kMarqueur,
      Booleen(AParams.ModeSilencieux),
      Booleen(AParams.SansMessageReussite),
      Format(u"%.2x", {AParams.Affichages}),
      AParams.Titre,
      Booleen(AParams.SignalementSvcMiseAJour),
      AParams.DossierConfig,
      Booleen(AParams.ChangerConfigHttpSysteme),
      AParams.UrlAReserver,
      AParams.FiltreReservations,
      AParams.HotePourLiaisonSni,
      kNomsActions[service.Action],
      service.NomApplication,
      service.Identifiant,
      service.Titre,
      service.Description,
      service.Executable,
      service.LigneDeCommande,
      service.CritereTitre,
      JoindreAvecEchappement(service.Dependances, u';', u'\\'),
  };
  // The dependencies are already one joined field, whose separators get escaped again here: A and
  // B become "A;B", then "A\;B" in the line.
  return JoindreAvecEchappement(elements, u';', u'\\');
}

TypeParamConfigAdminWindows TexteEnParamConfigAdminWindows(StringView ATexte) {
  const std::vector<String> e = DecouperAvecEchappement(ATexte, u';', u'\\');
  // The size is tested first, so e[0] and the fixed indices below exist.
  if (e.size() != kNombreElements || e[0] != kMarqueur) Refuser();
  TypeParamConfigAdminWindows params;
  params.ModeSilencieux = TexteEnBooleen(e[1]);
  params.SansMessageReussite = TexteEnBooleen(e[2]);
  // The writer emits two hexadecimal digits without a prefix; "$" marks them as hexadecimal for
  // the integer reader.
  const int32_t affichages = TexteEnEntier32(u"$" + e[3]);
  // Checked before narrowing to uint8_t, where 256 would become 0 and pass for an empty set.
  if (affichages < 0 || affichages > kEnsembleMax) Refuser();
  params.Affichages = static_cast<uint8_t>(affichages);
  params.Titre = e[4];
  params.SignalementSvcMiseAJour = TexteEnBooleen(e[5]);
  params.DossierConfig = e[6];
  params.ChangerConfigHttpSysteme = TexteEnBooleen(e[7]);
  params.UrlAReserver = e[8];
  params.FiltreReservations = e[9];
  params.HotePourLiaisonSni = e[10];
  TypeParamGestionServiceWindows& service = params.ServiceWindows;
  // The text crosses a privilege boundary: an action it does not name is refused.
  const auto action = std::find_if(std::begin(kNomsActions), std::end(kNomsActions),
                                   [&](const char16_t* ANom) { return e[11] == ANom; });
  if (action == std::end(kNomsActions)) Refuser();
  service.Action = static_cast<TypeGenreActionServiceWindows>(action - std::begin(kNomsActions));
  service.NomApplication = e[12];
  service.Identifiant = e[13];
  service.Titre = e[14];
  service.Description = e[15];
  service.Executable = e[16];
  service.LigneDeCommande = e[17];
  service.CritereTitre = e[18];
  // Second split: the first removed the outer escapes, leaving the inner list as it was joined.
  service.Dependances = DecouperAvecEchappement(e[19], u';', u'\\');
  return params;
}
