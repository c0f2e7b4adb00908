#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"

// The tree fields of a connected-users line, as the list's adapter reaches them by name.
KZ_DECRIRE_ENREGISTREMENT(TypeAffUtilisateurConnecte, KZ_CHAMP(ValeurTri), KZ_CHAMP(Visible),
                          KZ_CHAMP(Deploye), KZ_CHAMP(Deployable), KZ_CHAMP(Pere))

// The connected-users list of a relay page: the sessions its main server reports, one line each
// with its column texts computed once, users reached through another relay grouped under that
// relay's line and, on demand, every line under one line per kind of user; ordered on the list's
// two sort columns. The texts come from outside and are plain text. Main thread.
class TAffichageListeUtilisateurConnecte final
    : public TXiTableAffListe<TypeAffUtilisateurConnecte> {
 public:
  KZ_CLASSE(TAffichageListeUtilisateurConnecte, TXiTableAffListe<TypeAffUtilisateurConnecte>)
  using TColonnes = std::vector<TypeColonneUtilisateurConnecte>;

  TAffichageListeUtilisateurConnecte();

  // Reads the service's sessions, then empties the table and rebuilds it from them; null or a
  // failing call only empties it, a failure while adding leaves the lines added so far, not
  // re-sorted.
  void Remplir(IServiceInfosServeur* AService);
  // The columns of sort criteria 1 and 2, in that order; re-sorts.
  void SetColonnesTri(TColonnes AColonnes);
  bool GetServeurModeExclusif() const { return FServeurModeExclusif; }
  // Read at the next fill.
  void SetAfficherVersions(bool AValeur) { FAfficherVersions = AValeur; }
  void SetOrdonnerParMode(bool AValeur) { FOrdonnerParMode = AValeur; }
  bool GetOrdonnerParMode() const { return FOrdonnerParMode; }

  int ComparerPourTri(const void* AArticle1, const void* AArticle2) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;

 protected:
  ~TAffichageListeUtilisateurConnecte() override = default;

 private:
  using C = TypeColonneUtilisateurConnecte;

  void AjouterLigne(const TypeAffUtilisateurConnecte& ASession, int32_t ANbConnexions);
  void CalculerTextes(TypeAffUtilisateurConnecte& ALigne, int32_t ANbConnexions) const;
  void RattacherParents(TypeAffUtilisateurConnecte& ALigne);
  void RattacherAuGroupeMode(TypeAffUtilisateurConnecte& ALigne);
  void RattacherAuVevezo(TypeAffUtilisateurConnecte& ALigne);
  int ComparerSurColonne(const TypeAffUtilisateurConnecte& A, const TypeAffUtilisateurConnecte& B,
                         C AColonne) const;

  bool FServeurModeExclusif = false;
  TColonnes FColonnesTri;
  bool FAfficherVersions = false;
  // By gateway, the relay's direct line that its users' group line copies.
  std::map<TGUID, TypeAffUtilisateurConnecte> FLignesVevezo;
  bool FOrdonnerParMode = false;
  // Group lines by kind of user, and relay lines by gateway and kind of user.
  std::map<uint8_t, uint32_t> FRechercheGroupesMode;
  std::map<std::pair<TGUID, uint8_t>, uint32_t> FRechercheGroupesVevezo;
};
