/*
 * Declares the stored layouts of four kinds of records about senders and sign-in sources, with the
 * table class that converts each one. Every layout is a struct plus the described list of its
 * fields, and every class hands its stored and in-memory types to TNetXiBaseUtilisateursType and
 * overrides both conversions. Field types tell how a value is treated: links are uint32_t Idents
 * resolved in a table, TypeNetChaineChiffree goes through the cipher helpers, and the rest is
 * assigned directly. Only sender information needs an extra helper, to find the table of its user.
 */
#pragma once

#include "relay/base/Fichier/ChainesChiffrees.h"
#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// Stored sender accounts and sender information, identifier sources and known connection
// sources. Logins stay obfuscated; ciphered strings are brought under the table's cipher.
struct TypeNetCompteExpediteur {
  uint32_t Ident = 0;
  // Assigned directly in both conversions, unlike the two ciphered strings that follow.
  TypeLoginOffusque Nom;
  TypeNetChaineChiffree Adresse;
  TypeNetChaineChiffree CleRecuperation;
  bool EstPartage = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetCompteExpediteur, KZ_CHAMP(Ident), KZ_CHAMP(Nom),
                          KZ_CHAMP(Adresse), KZ_CHAMP(CleRecuperation), KZ_CHAMP(EstPartage))

struct TypeNetInformationsExpediteur {
  uint32_t Ident = 0;
  // Has no meaning without GenreUtilisateur, which says whether it is an Ident of the users or of
  // the data-server users.
  uint32_t IdentUtilisateur = 0;
  TypeNetChaineChiffree AdresseReponse;
  // Resolved in the sender-accounts table whatever the kind of user, as IdentServeurDonnees is in
  // the data-server table.
  uint32_t IdentCompteExpediteur = 0;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t IdentServeurDonnees = 0;
  // Starts as GU_BaseUti, so a record whose kind is not set has its user looked up in the users
  // table.
  TypeGenreUtilisateur GenreUtilisateur = GU_BaseUti;
};
// The kind comes last in this list, after the Ident that depends on it. This does not hinder
// reading, since ConvertirDepuisNet receives the whole record.
KZ_DECRIRE_ENREGISTREMENT(TypeNetInformationsExpediteur, KZ_CHAMP(Ident),
                          KZ_CHAMP(IdentUtilisateur), KZ_CHAMP(AdresseReponse),
                          KZ_CHAMP(IdentCompteExpediteur), KZ_CHAMP(TousEnCopieCachee),
                          KZ_CHAMP(EnvoyerSurLeServeur), KZ_CHAMP(Utilise),
                          KZ_CHAMP(AUneQuestionSecrete), KZ_CHAMP(IdentServeurDonnees),
                          KZ_CHAMP(GenreUtilisateur))

struct TypeNetIdSourceIdentifiant {
  uint32_t Ident = 0;
  // Always an Ident of the users table; this record has no kind that could select another one.
  uint32_t IdentUtilisateur = 0;
  TypeSrcIdentifiant SourceIdentifiant = SI_WsFed;
  TypeLoginOffusque Identifiant;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetIdSourceIdentifiant, KZ_CHAMP(Ident), KZ_CHAMP(IdentUtilisateur),
                          KZ_CHAMP(SourceIdentifiant), KZ_CHAMP(Identifiant))

struct TypeNetSourceConnexionConnue {
  uint32_t Ident = 0;
  uint32_t IdentUtilisateur = 0;
  TypeGenreSourceConnexion Genre = GSC_ClientLourd;
  // These three strings have a ciphered stored type, so they cannot be compared or shown from this
  // record without going through LireChaineChiffree.
  TypeNetChaineChiffree IdentifiantSysteme;
  TypeNetChaineChiffree LibelleSysteme;
  TypeNetChaineChiffree LibelleSaisi;
  TDateTime DatePremiereConnexion;
  TDateTime DateDerniereConnexion;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetSourceConnexionConnue, KZ_CHAMP(Ident), KZ_CHAMP(IdentUtilisateur),
                          KZ_CHAMP(Genre), KZ_CHAMP(IdentifiantSysteme), KZ_CHAMP(LibelleSysteme),
                          KZ_CHAMP(LibelleSaisi), KZ_CHAMP(DatePremiereConnexion),
                          KZ_CHAMP(DateDerniereConnexion))

class TNetCompteExpediteur
    : public TNetXiBaseUtilisateursType<TypeCompteExpediteur, TypeNetCompteExpediteur> {
 public:
  KZ_CLASSE(TNetCompteExpediteur, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // Reports nothing through AErreur, since the account holds no link; the parameter is there
  // because the base class requires it.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetCompteExpediteur& ANet,
                          TypeCompteExpediteur& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeCompteExpediteur& AContenu,
                        TypeNetCompteExpediteur& ANet) override;
};

// The user is one of the users table (GU_BaseUti) or of the data-server users
// (GU_ServeurDonnees); another kind leaves the default content, without error.
class TNetInformationsExpediteur
    : public TNetXiBaseUtilisateursType<TypeInformationsExpediteur, TypeNetInformationsExpediteur> {
 public:
  KZ_CLASSE(TNetInformationsExpediteur, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // Fills NumeroUtilisateur only for the two known kinds; for another one the caller's initial
  // value remains.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetInformationsExpediteur& ANet,
                          TypeInformationsExpediteur& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeInformationsExpediteur& AContenu,
                        TypeNetInformationsExpediteur& ANet) override;

 private:
  // The pointer belongs to the base and is not to be released by the caller; null means that the
  // kind has no table.
  TXiClientServeur_* TableUtilisateur(TypeGenreUtilisateur AGenre) const;
};

// Ties an identifier from a given source to a user; the user is the only link that is looked up.
class TNetIdSourceIdentifiant
    : public TNetXiBaseUtilisateursType<TypeIdSourceIdentifiant, TypeNetIdSourceIdentifiant> {
 public:
  KZ_CLASSE(TNetIdSourceIdentifiant, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetIdSourceIdentifiant& ANet,
                          TypeIdSourceIdentifiant& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeIdSourceIdentifiant& AContenu,
                        TypeNetIdSourceIdentifiant& ANet) override;
};

// Resolves one link, the user, and converts three ciphered strings; the kind and both dates pass
// through unchanged.
class TNetSourceConnexionConnue
    : public TNetXiBaseUtilisateursType<TypeSourceConnexionConnue, TypeNetSourceConnexionConnue> {
 public:
  KZ_CLASSE(TNetSourceConnexionConnue, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetSourceConnexionConnue& ANet,
                          TypeSourceConnexionConnue& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeSourceConnexionConnue& AContenu,
                        TypeNetSourceConnexionConnue& ANet) override;
};
