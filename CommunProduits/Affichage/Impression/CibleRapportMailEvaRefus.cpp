/*
 * Decides whether a recipient's country can be posted to, keeps the refused recipients grouped by
 * code in FRefus, and turns them into HTML for the confirmation. VerifierPays computes a code and
 * records nothing; a refusal enters the map through AjouterRefus, and TrouverRefus, NombreRefus
 * and TexteRefus then read it. The refusal text therefore covers what was recorded before it is
 * asked for. TexteDejaEnvoyes stands apart from this state: it words the list it is given.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportMailEva.h"

#include <algorithm>
#include <iterator>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

// The recipients a letter is not sent to, and what the confirmation says of them.

KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysFrance, u"FRANCE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysAndorre, u"ANDORRE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysMonaco, u"MONACO");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysGuadeloupe, u"GUADELOUPE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysGuyaneFrancaise, u"GUYANE FRANÇAISE");
// Listed beside the longer name because VerifierPays compares whole names: without this entry,
// GUYANE alone would not match.
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysGuyane, u"GUYANE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysReunion, u"RÉUNION");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysMartinique, u"MARTINIQUE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysMayotte, u"MAYOTTE");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, UnRefus,
                    u"<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong>");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PlusieursRefus,
                    u"<strong>Les courriers de %d destinataires ne seront pas envoyés :</strong>");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PaysHorsAffranchissement,
                    u"Pays hors affranchissements disponibles :");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, UnDejaEnvoye,
                    u"<strong>Attention un des courriers a déjà été envoyé récemment à Maileva "
                    u":</strong>");
KZ_CHAINE_RESSOURCE(CibleRapportMailEvaRefus, PlusieursDejaEnvoyes,
                    u"<strong>Attention certains courriers (%0:d) ont déjà été envoyés récemment à "
                    u"Maileva :</strong>");

namespace {

constexpr char16_t kRetourLigneHtml[] = u"<br />";

// "-", then the title, last and first names that are there.
String LigneDestinataire(const TypeDestinataireMaileva& AChamps) {
  // With Civ "M.", Nom "A" and Prenom "B" the result is "- M.  A  B": the separating spaces are
  // added even when a part is absent, and HTML shows a run of spaces as one.
  String ligne = u"-";
  if (!AChamps.Civ.empty()) ligne += u" " + AChamps.Civ;
  ligne += u" ";
  if (!AChamps.Nom.empty()) ligne += u" " + AChamps.Nom;
  ligne += u" ";
  if (!AChamps.Prenom.empty()) ligne += u" " + AChamps.Prenom;
  return ligne;
}

}  // namespace

bool TCibleRapportMailEva::VerifierPays(const TypeDestinataireImpressionCourrier& ADestinataire,
                                        int32_t& ACode) {
  // The table holds pointers to the resources, not their texts, which ChargerChaine supplies at
  // each comparison.
  static const TChaineRessource* const kPaysAcceptes[] = {
      &CibleRapportMailEvaRefus_RS_PaysFrance,          &CibleRapportMailEvaRefus_RS_PaysAndorre,
      &CibleRapportMailEvaRefus_RS_PaysMonaco,          &CibleRapportMailEvaRefus_RS_PaysGuadeloupe,
      &CibleRapportMailEvaRefus_RS_PaysGuyaneFrancaise, &CibleRapportMailEvaRefus_RS_PaysGuyane,
      &CibleRapportMailEvaRefus_RS_PaysReunion,         &CibleRapportMailEvaRefus_RS_PaysMartinique,
      &CibleRapportMailEvaRefus_RS_PaysMayotte};
  const String& pays = ADestinataire.FChampsMaileva.Pays;
  // The empty test comes first, so a recipient without a country is accepted before any text is
  // loaded. Otherwise the whole name must match: "Réunion" is accepted, "La Réunion" is not.
  const bool accepte =
      pays.empty() ||
      std::any_of(std::begin(kPaysAcceptes), std::end(kPaysAcceptes),
                  [&](const TChaineRessource* AAccepte) {
                    return ComparerChainesSansCasseNiAccents(pays, ChargerChaine(*AAccepte)) == 0;
                  });
  // Written on both outcomes, so the caller may read ACode whatever the result.
  ACode = accepte ? kCodeAccepte : kCodePaysHorsAffranchissement;
  return accepte;
}

void TCibleRapportMailEva::AjouterRefus(const TypeDestinataireImpressionCourrier& ADestinataire,
                                        int32_t ACode) {
  // The first refusal for a code creates its list. Duplicates are not filtered: a recipient added
  // twice counts twice in NombreRefus.
  FRefus[ACode].push_back(ADestinataire);
}

bool TCibleRapportMailEva::TrouverRefus(
    const TypeDestinataireImpressionCourrier& ADestinataire, int32_t& ACode,
    TypeDestinataireImpressionCourrier& ADestinataireRefuse) const {
  // The map is ordered by code, so a recipient refused under several codes is reported with the
  // lowest. Both output arguments keep their former values when nothing is found.
  for (const auto& [code, destinataires] : FRefus) {
    const auto trouve = std::find(destinataires.begin(), destinataires.end(), ADestinataire);
    if (trouve == destinataires.end()) continue;
    ACode = code;
    ADestinataireRefuse = *trouve;
    return true;
  }
  return false;
}

int32_t TCibleRapportMailEva::NombreRefus() const {
  size_t nombre = 0;
  for (const auto& [code, destinataires] : FRefus) nombre += destinataires.size();
  return static_cast<int32_t>(nombre);
}

String TCibleRapportMailEva::TexteRefus() const {
  const int32_t nombre = NombreRefus();
  if (nombre == 0) return {};
  // The heading counts the refusals of all codes, while the lines below cover
  // kCodePaysHorsAffranchissement alone.
  String texte = nombre == 1
                     ? ChargerChaine(CibleRapportMailEvaRefus_RS_UnRefus)
                     : Format(ChargerChaine(CibleRapportMailEvaRefus_RS_PlusieursRefus), {nombre});
  texte += kRetourLigneHtml;
  // Uses find because operator[] would insert an empty list and cannot be called in a const
  // method.
  const auto horsAffranchissement = FRefus.find(kCodePaysHorsAffranchissement);
  if (horsAffranchissement == FRefus.end()) return texte;
  texte += ChargerChaine(CibleRapportMailEvaRefus_RS_PaysHorsAffranchissement) + kRetourLigneHtml;
  for (const TypeDestinataireImpressionCourrier& destinataire : horsAffranchissement->second) {
    const TypeDestinataireMaileva& champs = destinataire.FChampsMaileva;
    texte += LigneDestinataire(champs) + u" (" + champs.Pays + u")" + kRetourLigneHtml;
  }
  return texte;
}

// Takes the list by value because it is sorted here; the caller's order is left alone.
String TCibleRapportMailEva::TexteDejaEnvoyes(
    std::vector<TypeDestinataireImpressionCourrier> ADestinataires) {
  if (ADestinataires.empty()) return {};
  const auto nombre = static_cast<int32_t>(ADestinataires.size());
  String texte =
      nombre == 1
          ? ChargerChaine(CibleRapportMailEvaRefus_RS_UnDejaEnvoye)
          : Format(ChargerChaine(CibleRapportMailEvaRefus_RS_PlusieursDejaEnvoyes), {nombre});
  texte += kRetourLigneHtml;
  // Turns the output argument of ComparerChaines into a signed result, which the sort below needs
  // to tell "before" from "equal".
  const auto comparer = [](const String& A, const String& B) {
    int resultat = 0;
    ComparerChaines(A, B, resultat);
    return resultat;
  };
  std::stable_sort(
      ADestinataires.begin(), ADestinataires.end(),
      [&](const TypeDestinataireImpressionCourrier& A,
          const TypeDestinataireImpressionCourrier& B) {
        // The first name decides only between equal last names: (B, X), (A, Z), (A, Y) becomes (A,
        // Y), (A, Z), (B, X). Recipients equal on both keep their given order, as the sort is
        // stable.
        const int nom = comparer(A.FChampsMaileva.Nom, B.FChampsMaileva.Nom);
        return nom != 0 ? nom < 0 : comparer(A.FChampsMaileva.Prenom, B.FChampsMaileva.Prenom) < 0;
      });
  for (const TypeDestinataireImpressionCourrier& destinataire : ADestinataires)
    texte += LigneDestinataire(destinataire.FChampsMaileva) + kRetourLigneHtml;
  return texte;
}
