#pragma once

#include <cstdint>

#include "relay/base/Tables/ArticlesInitiaux.h"
#include "relay/utilisateurs/BaseXiUTI.h"

// The rows the relay's replica always holds: its one data server ("MonoServeur"), its supervisor
// user ("SPR") and that user's assignment. Missing ones are asked of the main server through the
// table set's service proxies; every failure of the lookup or the call is swallowed and leaves 0
// (the new rows come back through the database). Only CreerArticlesInitiaux acts. The table set
// is not owned: it outlives its managers.

class TGestionnaireArticlesInitiauxUTI : public TGestionnaireArticlesInitiaux {
 public:
  KZ_CLASSE(TGestionnaireArticlesInitiauxUTI, TGestionnaireArticlesInitiaux)
  explicit TGestionnaireArticlesInitiauxUTI(TBaseXiUTI& ABase) : FBase(ABase) {}

 protected:
  TBaseXiUTI& FBase;
};

class TGestionnaireServeursDonneesInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  KZ_CLASSE(TGestionnaireServeursDonneesInitiaux, TGestionnaireArticlesInitiauxUTI)
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

 protected:
  // The server of that system name; created when missing unless ASansCreation; 0 on failure.
  uint32_t ServeurInitial(bool ASansCreation, StringView ANomSysteme);
};

// Its server is "MonoServeur", which becomes the data-server table's single server.
class TGestionnaireServeursDonneesInitiauxMonoServeur
    : public TGestionnaireServeursDonneesInitiaux {
 public:
  KZ_CLASSE(TGestionnaireServeursDonneesInitiauxMonoServeur, TGestionnaireServeursDonneesInitiaux)
  using TGestionnaireServeursDonneesInitiaux::TGestionnaireServeursDonneesInitiaux;

  void CreerArticlesInitiaux(bool ASansCreation) override;
};

// The supervisor: the first user with FU_SPRHistorique, else created; then protected.
class TGestionnaireUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  KZ_CLASSE(TGestionnaireUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
  TGestionnaireUtilisateursInitiaux(TBaseXiUTI& ABase, bool AActif)
      : TGestionnaireArticlesInitiauxUTI(ABase), FActif(AActif) {}

  static constexpr TypeFonctionsUtilisateur kFonctionsInitiales{
      FU_UtilisateurBase, FU_AdministrateurReseau, FU_AdminBasePotentiel, FU_SuperAdministrateur,
      FU_SPRHistorique};

  void CreerArticlesInitiaux(bool ASansCreation) override;

 private:
  bool FActif;
};

class TGestionnaireAffectationsUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  KZ_CLASSE(TGestionnaireAffectationsUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

 protected:
  // The assignment of the user on the server, asked for with the group when there is none; the
  // existing or new number, else 0.
  uint32_t AffectationInitiale(bool ASansCreation, uint32_t AServeur, uint32_t AUtilisateur,
                               uint32_t AGroupe);
  // The user found by name with the group of the role origin, on the single server.
  uint32_t AffecterParNom(bool ASansCreation, StringView ANom, StringView APrenom,
                          TypeOrigineCreationGroupeUtilisateur AOrigine);
};

// The supervisor on the single server: with the table set's second option, in the group of the
// administrators' role; otherwise, when it has no assignment there, in the first GA_Admin group
// by name.
class TGestionnaireAffectationsUtilisateursInitiauxMonoProfil
    : public TGestionnaireAffectationsUtilisateursInitiaux {
 public:
  KZ_CLASSE(TGestionnaireAffectationsUtilisateursInitiauxMonoProfil,
            TGestionnaireAffectationsUtilisateursInitiaux)
  using TGestionnaireAffectationsUtilisateursInitiaux::
      TGestionnaireAffectationsUtilisateursInitiaux;

  void CreerArticlesInitiaux(bool ASansCreation) override;
};

// The supervisor's name: the resource string "Superviseur".
String NomSuperviseur();
