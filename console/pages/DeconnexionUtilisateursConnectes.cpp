/*
 * Turns the lines selected in a list of connected users into a confirmation question, a menu
 * caption, disconnections and information requests. PeutDeconnecter is the single eligibility test
 * behind the question, the menu state and the disconnections. DeconnecterLignes builds the
 * question, hands it to the caller's confirmation callback and, on a yes, sends one request per
 * eligible line through the action interface. Nothing is kept between calls: the lines, the
 * console's session and the action interface come in as arguments.
 */
#include "console/pages/DeconnexionUtilisateursConnectes.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

// Left without its question mark because QuestionDeconnexion appends the quoted name and " ?",
// which gives for instance "... déconnecter l'utilisateur 'X' ?".
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionUtilisateur,
                    u"Voulez-vous vraiment déconnecter l'utilisateur");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionVevezo,
                    u"Voulez-vous vraiment déconnecter le Vevezo ?");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionServeurHttp,
                    u"Voulez-vous vraiment déconnecter le Serveur HTTP ?");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionServiceWeb,
                    u"Voulez-vous vraiment déconnecter le Service Web ?");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionEchangeData,
                    u"Voulez-vous vraiment déconnecter le VORNET Orlef.data ?");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, QuestionPlusieurs,
                    u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, MenuVevezo, u"Déconnecter le %s");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, MenuServeurHttp, u"Déconnecter %s");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, MenuUtilisateur,
                    u"Déconnecter l'utilisateur %s");
KZ_CHAINE_RESSOURCE(DeconnexionUtilisateursConnectes, MenuPlusieurs,
                    u"Déconnecter les utilisateurs sélectionnés");

namespace {

using G = TypeGenreApplicationVesk;

// Gives a reference into the line's displayed texts, so it must not outlive the line.
const String& TexteUtilisateur(const TypeAffUtilisateurConnecte& ALigne) {
  return ALigne.StrAffiche[static_cast<size_t>(TypeColonneUtilisateurConnecte::TCUC_NomUtil)];
}

}  // namespace

bool PeutDeconnecter(const TypeAffUtilisateurConnecte& ALigne, const TGUID& AIdSessionConsole) {
  using S = TypeStatutConnexion;
  // The session test keeps an administrator from cutting the console's own connection, whatever
  // its status.
  return ALigne.IdSession != AIdSessionConsole &&
         (ALigne.Statut == S::AutoriseModif || ALigne.Statut == S::AutoriseModifRestreinte ||
          ALigne.Statut == S::AutoriseConsult);
}

std::optional<String> QuestionDeconnexion(
    std::span<const TypeAffUtilisateurConnecte* const> ALignes, const TGUID& AIdSessionConsole) {
  if (ALignes.empty()) return std::nullopt;
  // The rows are not looked at here; DeconnecterLignes filters null and ineligible ones after the
  // answer.
  if (ALignes.size() > 1)
    return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionPlusieurs);
  const TypeAffUtilisateurConnecte* ligne = ALignes.front();
  if (!ligne || !PeutDeconnecter(*ligne, AIdSessionConsole)) return std::nullopt;
  switch (ligne->GenreClient) {
    case G::GAI_Client:
      return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionUtilisateur) + u" '" +
             TexteUtilisateur(*ligne) + u"' ?";
    case G::GAI_Vevezo:
      return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionVevezo);
    case G::GAI_ServeurHttp:
      return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionServeurHttp);
    case G::GAI_ServiceWeb:
      return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionServiceWeb);
    case G::GAI_ClientEchangeData:
      return ChargerChaine(DeconnexionUtilisateursConnectes_RS_QuestionEchangeData);
    // A kind without a case yields no question, and DeconnecterLignes then stops before
    // disconnecting anything.
    default:
      return std::nullopt;
  }
}

String LibelleMenuDeconnexion(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                              const TGUID& AIdSessionConsole, bool& AActif) {
  // This value stands for zero rows (disabled) and for several rows (enabled); a single row
  // overwrites it below with its own eligibility.
  AActif = !ALignes.empty();
  if (ALignes.size() != 1) return ChargerChaine(DeconnexionUtilisateursConnectes_RS_MenuPlusieurs);
  const TypeAffUtilisateurConnecte* ligne = ALignes.front();
  AActif = ligne && PeutDeconnecter(*ligne, AIdSessionConsole);
  if (!ligne) return ChargerChaine(DeconnexionUtilisateursConnectes_RS_MenuUtilisateur);
  // Kinds other than these two, the web service included, fall back to the user caption, with the
  // line's name in place of %s.
  const TChaineRessource& libelle =
      ligne->GenreClient == G::GAI_Vevezo        ? DeconnexionUtilisateursConnectes_RS_MenuVevezo
      : ligne->GenreClient == G::GAI_ServeurHttp ? DeconnexionUtilisateursConnectes_RS_MenuServeurHttp
                                                 : DeconnexionUtilisateursConnectes_RS_MenuUtilisateur;
  return Format(ChargerChaine(libelle), {TexteUtilisateur(*ligne)});
}

void DeconnecterLignes(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                       const TGUID& AIdSessionConsole,
                       const std::function<bool(StringView)>& AConfirmer,
                       IActionAffichageUtilisateurConnecte& AAction) {
  const std::optional<String> question = QuestionDeconnexion(ALignes, AIdSessionConsole);
  // One confirmation covers the whole selection; without a question the callback is not called at
  // all.
  if (!question || !AConfirmer(*question)) return;
  // Each line is tested again because the question for several rows was asked without checking
  // them.
  for (auto ligne = ALignes.rbegin(); ligne != ALignes.rend(); ++ligne)
    if (*ligne && PeutDeconnecter(**ligne, AIdSessionConsole))
      AAction.DeconnecterSession((*ligne)->IdSession, MDA_DeconnexionParAdministrateur);
}

String NomPosteClient(StringView APoste) {
  const size_t deuxPoints = APoste.find(u':');
  // A ":" at index 0 or 1 leaves the text whole, which also keeps the subtraction below from
  // wrapping round on index 0.
  if (deuxPoints == StringView::npos || deuxPoints + 1 < 3) return String(APoste);
  // Drops the ":" and the character just before it: "PC01 : x" has its ":" at index 5, so 4
  // characters remain, "PC01".
  return String(APoste.substr(0, deuxPoints - 1));
}

void DemanderInfosClients(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                          IActionAffichageUtilisateurConnecte& AAction) {
  TypeSessionsClients clients;
  for (const TypeAffUtilisateurConnecte* ligne : ALignes)
    if (ligne) clients.push_back({ligne->IdSession, NomPosteClient(ligne->Poste)});
  // The test is on the selection, not on the collected clients: rows that are all null still send
  // a request, with an empty list.
  if (!ALignes.empty()) AAction.DemanderInfosClientsSelectionnes(clients);
}
