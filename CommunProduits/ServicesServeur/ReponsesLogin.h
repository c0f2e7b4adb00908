#pragma once

// The results of a login step as the main server reports them, and the kinds of security code a
// client may have checked; the relay counts them against the client's address and machine, and
// traces them.

#include <cstdint>

#include "CommunProduits/Base/String.h"

// Values 7, 8, 9 and 12 are further refusals of the main server, treated like any other refusal.
enum TypeResultatReponseLogin : uint8_t {
  RRL_LoginOk = 0,
  RRL_LoginInconnu = 1,
  RRL_MotDePasseIncorrect = 2,
  RRL_DroitsInsuffisants = 3,
  RRL_GroupeInconnu = 4,
  RRL_DemandeIncompatibleAvecGroupe = 5,
  RRL_LimiteAtteinte = 6,
  RRL_ConnexionRefusee = 10,
  RRL_GenreClientNonAutorise = 11,
  RRL_ErreurCas = 13,
  RRL_UtilisateurNonRapproche = 14,
  RRL_TokenAuthExpire = 15,
  RRL_ClientEnAvance = 16,
  RRL_AnnulationUtilisateur = 17,
  RRL_UtilisateurDesactive = 18,
};

enum TypeGenreCodeSecurite : uint8_t { GCS_ReInitialisationCodePIN, GCS_MFAOTPMail };

// "Ok", "Login inconnu"...; "???" for a value without text.
String TexteResultatReponseLogin(TypeResultatReponseLogin AResultat);
