#pragma once

// The stand-in main server's mail services, shared by its endpoints: the mail-sending profiles in
// memory, under identifiers it draws, and its own sending, allowed by a switch, with a journal
// document. Each call is journalled. Thread: the application's.

#include <string>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

struct TMessagerieServeurPrincipal {
  TArrayProfilMessagerie Profils;
  // The next EchecsProfils profile calls fail with MessageEchec.
  int32_t EchecsProfils = 0;
  String MessageEchec;
  bool PermetEnvoi = false;
  // The journal's XML text, whatever the categories.
  String Journal;

  // The commands of the standard input:
  //   echec-profils N MESSAGE   the next N profile calls fail with MESSAGE
  //   envoi-mail oui|non        whether the server may send mail
  // false for any other line.
  bool Appliquer(const std::string& ALigne);
  // Raises MessageEchec while failures remain.
  void EchouerSiDemande();
};

class TServiceProfilsMessageriePrincipal final
    : public TImplemente<TServiceInvocable, IServiceProfilsMessagerie> {
 public:
  KZ_CLASSE(TServiceProfilsMessageriePrincipal, TServiceInvocable)
  TServiceProfilsMessageriePrincipal(TListeProxiesServicesInvocables& AListe,
                                     TMessagerieServeurPrincipal& AMessagerie,
                                     TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FMessagerie(AMessagerie), FJournal(AJournal) {}

  // Journalled as "RecupererListe", "AjouterProfil <name>", "ModifierProfil <id> <name>" and
  // "SupprimerProfil <id>"; an unknown identifier is refused.
  TArrayProfilMessagerie RecupererListe() override;
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const String& AIdentifiant) override;

 protected:
  void DeclarerProxy() override;

 private:
  TypeProfilMessagerie& Profil(const String& AIdentifiant);

  TMessagerieServeurPrincipal& FMessagerie;
  TJournalServeurPrincipal& FJournal;
};

class TServiceEnvoiMailServeurPrincipal final
    : public TImplemente<TServiceInvocable, IServiceEnvoiMailServeur> {
 public:
  KZ_CLASSE(TServiceEnvoiMailServeurPrincipal, TServiceInvocable)
  TServiceEnvoiMailServeurPrincipal(TListeProxiesServicesInvocables& AListe,
                                    TMessagerieServeurPrincipal& AMessagerie,
                                    TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FMessagerie(AMessagerie), FJournal(AJournal) {}

  bool PermetEnvoi() override;
  // Journalled as "GetJournal <categories joined by commas> <number>".
  String GetJournal(const TypeCategoriesJournal& ACategories, int32_t AIndiceJournal) override;

 protected:
  void DeclarerProxy() override;

 private:
  TMessagerieServeurPrincipal& FMessagerie;
  TJournalServeurPrincipal& FJournal;
};
