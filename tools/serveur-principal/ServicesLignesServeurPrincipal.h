#pragma once

// The main server's row services that a replica calls for the rows it must hold (its single data
// server, its supervisor and that user's assignment) and for the first super administrator: each
// row is made in the stand-in's base, sent as a command batch to the replica's endpoint that the
// last image request on the endpoint named, then its number answered (an Ident on the wire, read in
// the base's context, which the serving endpoint is given). Journalled by method and row names,
// never a login or a password. Thread: the application's.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

// What the three services share: where rows are made and told.
struct TLignesServeurPrincipal {
  TInterlocuteur& Serveur;
  TServicesServeurPrincipal& Services;
  TBaseServeurPrincipal& Base;
  TJournalServeurPrincipal& Journal;

  // The batch of the article ANumero of ANomTable, in the mode of an elementary command, sent to
  // the replica; nothing before a replica named its endpoint.
  void Notifier(StringView ANomTable, int32_t AMode, uint32_t ANumero);
};

class TServiceServeurDonneesPrincipal
    : public TImplemente<TServiceInvocable, IServiceServeurDonnees> {
 public:
  KZ_CLASSE(TServiceServeurDonneesPrincipal, TServiceInvocable)
  TServiceServeurDonneesPrincipal(TListeProxiesServicesInvocables& AListe,
                                  TLignesServeurPrincipal& ALignes)
      : TImplemente(AListe), F(ALignes) {}

  // A server of that name already there is answered, not made again.
  void Creer(const String& ANomSysteme, bool ADevenirAdmin,
             TNumeroServeurDonnees& ANumeroCree) override;

 protected:
  void DeclarerProxy() override;

 private:
  TLignesServeurPrincipal& F;
};

class TServiceUtilisateurPrincipal : public TImplemente<TServiceInvocable, IServiceUtilisateur> {
 public:
  KZ_CLASSE(TServiceUtilisateurPrincipal, TServiceInvocable)
  TServiceUtilisateurPrincipal(TListeProxiesServicesInvocables& AListe,
                               TLignesServeurPrincipal& ALignes)
      : TImplemente(AListe), F(ALignes) {}

  // A login already used is refused with "Login déjà utilisé".
  void Creer(const String& ACivilite, const String& ANom, const String& APrenom,
             const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions,
             TNumeroUtilisateur& ANumeroCree) override;
  void Supprimer(TNumeroUtilisateur ANumeroUtilisateur) override;
  // A super administrator with that login and password.
  void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                       const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override;

 protected:
  void DeclarerProxy() override;

 private:
  TLignesServeurPrincipal& F;
};

class TServiceAffectationUtilisateurPrincipal
    : public TImplemente<TServiceInvocable, IServiceAffectationUtilisateur> {
 public:
  KZ_CLASSE(TServiceAffectationUtilisateurPrincipal, TServiceInvocable)
  TServiceAffectationUtilisateurPrincipal(TListeProxiesServicesInvocables& AListe,
                                          TLignesServeurPrincipal& ALignes)
      : TImplemente(AListe), F(ALignes) {}

  // The user's assignment on the server moved to the group, else a new one.
  void AffecterUtilisateurAuGroupe(TNumeroServeurDonnees ANumeroServeurDonnees,
                                   TNumeroUtilisateur ANumeroUtilisateur,
                                   TNumeroGroupeUtilisateurs ANumeroGroupe,
                                   TNumeroAffectationUtilisateur& ANumeroCreeOuModifie) override;

 protected:
  void DeclarerProxy() override;

 private:
  TLignesServeurPrincipal& F;
};

// The three services on AServeur's list, published while they live.
struct TServicesLignesServeurPrincipal {
  TServicesLignesServeurPrincipal(TInterlocuteur& AServeur, TServicesServeurPrincipal& AServices,
                                  TBaseServeurPrincipal& ABase, TJournalServeurPrincipal& AJournal);

  TLignesServeurPrincipal Lignes;
  IPtr<TServiceServeurDonneesPrincipal> ServeurDonnees;
  IPtr<TServiceUtilisateurPrincipal> Utilisateur;
  IPtr<TServiceAffectationUtilisateurPrincipal> Affectation;
};
